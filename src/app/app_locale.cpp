#include "app/app_locale.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QLoggingCategory>
#include <QPointer>
#include <QTranslator>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcLocale, "vestrel.locale")

bool installTurkishLocale(QCoreApplication &app)
{
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QLocale::setDefault(turkish);

    static QPointer<QTranslator> installed;
    if (installed)
        return true;
    auto *translator = new QTranslator(&app);
    // Qt's own folder first; a deployed copy beside the executable where Qt's folder is absent.
    const QStringList folders{QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                              QDir(QCoreApplication::applicationDirPath()).filePath(u"translations"_s)};
    for (const QString &folder : folders) {
        if (translator->load(turkish, u"qtbase"_s, u"_"_s, folder)) {
            QCoreApplication::installTranslator(translator);
            installed = translator;
            return true;
        }
    }
    qCWarning(lcLocale)
        << "Qt's Turkish translations (qtbase_tr.qm) were not found; Qt's own texts stay in English";
    delete translator;
    return false;
}
