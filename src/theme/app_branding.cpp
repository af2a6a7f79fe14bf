#include "theme/app_branding.h"

#include <QImageReader>
#include <QPixmap>

using namespace Qt::StringLiterals;

// The branding images sit in the core library's resources; a static library needs them named.
static void initBrandingResources()
{
    Q_INIT_RESOURCE(branding);
}

namespace {

// Window icons: 16 and 32 on a title bar and a task bar, 48 and 64 where the screen is scaled.
constexpr int kLargestWindowIcon = 64;

QImage readPng(const QString &path)
{
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

} // namespace

QList<int> brandingImageSizes()
{
    return {16, 32, 48, 64, 92, 184};
}

QImage brandingImage(int pixels)
{
    initBrandingResources();
    for (int size : brandingImageSizes()) {
        if (size >= pixels)
            return readPng(u":/assets/branding/ves_app_icon_%1.png"_s.arg(size));
    }
    return readPng(u":/assets/branding/master_ves_app_icon.png"_s);
}

QIcon brandingWindowIcon()
{
    QIcon icon;
    for (int size : brandingImageSizes()) {
        if (size > kLargestWindowIcon)
            break;
        const QImage image = brandingImage(size);
        if (!image.isNull())
            icon.addPixmap(QPixmap::fromImage(image));
    }
    return icon;
}
