#include "platform/font_folder.h"

#include "build_settings.h"

#include <QStandardPaths>

namespace platform {

QString fontFolder()
{
#ifdef Q_OS_WIN
    // The Fonts folder of wherever Windows is installed, not a fixed drive.
    const QString windows = qEnvironmentVariable("WINDIR");
    if (!windows.isEmpty())
        return windows + QStringLiteral("/Fonts");
    return QStandardPaths::writableLocation(QStandardPaths::FontsLocation);
#else
    return QStringLiteral(VESTREL_PDF_FONT_DIR);
#endif
}

} // namespace platform
