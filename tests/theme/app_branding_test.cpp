// The branding image's prepared copies: each is the master at its size, the smallest copy large
// enough is the one taken, and reading them loads none of Qt's image plugins (which the start would
// otherwise load, all of them, before the window shows).

#include "theme/app_branding.h"

#include <QApplication>
#include <QFile>
#include <QImageReader>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

QImage master()
{
    QImageReader reader(u":/assets/branding/master_ves_app_icon.png"_s, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read().convertToFormat(QImage::Format_ARGB32);
}

// The largest difference of one colour channel between two images of the same size.
int largestDifference(const QImage &a, const QImage &b)
{
    int largest = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)),
                                std::abs(qBlue(p) - qBlue(q)), std::abs(qAlpha(p) - qAlpha(q))});
        }
    }
    return largest;
}

bool imagePluginLoaded()
{
    QFile maps(u"/proc/self/maps"_s);
    return maps.open(QIODevice::ReadOnly) && maps.readAll().contains("/imageformats/");
}

} // namespace

class AppBrandingTest : public QObject {
    Q_OBJECT

private slots:
    // First, before anything here reads an image another way.
    void theWindowIconAndTheLogosLoadNoImagePlugin()
    {
        const QIcon icon = brandingWindowIcon();
        QCOMPARE(icon.availableSizes(), (QList<QSize>{QSize(16, 16), QSize(32, 32), QSize(48, 48), QSize(64, 64)}));
        QVERIFY(!brandingImage(184).isNull());
        QVERIFY(!brandingImage(600).isNull());
        QVERIFY(!imagePluginLoaded());
    }

    void eachPreparedCopyIsTheMasterAtItsSize_data()
    {
        QTest::addColumn<int>("size");
        for (int size : brandingImageSizes())
            QTest::addRow("the %d-pixel copy", size) << size;
    }
    void eachPreparedCopyIsTheMasterAtItsSize()
    {
        QFETCH(int, size);
        const QImage copy = brandingImage(size).convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(copy.size(), QSize(size, size));
        const QImage expected = master().scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_ARGB32);
        QVERIFY2(largestDifference(copy, expected) <= 2, "a copy no longer matches the master: make it again from the master");
    }

    void theSmallestCopyLargeEnoughIsTaken_data()
    {
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("given");
        QTest::newRow("a single pixel gets the smallest copy") << 1 << 16;
        QTest::newRow("a size between two copies gets the larger") << 33 << 48;
        QTest::newRow("the login logo at twice its size gets its own copy") << 184 << 184;
        QTest::newRow("more than every copy gets the master") << 185 << 512;
    }
    void theSmallestCopyLargeEnoughIsTaken()
    {
        QFETCH(int, asked);
        QFETCH(int, given);
        QCOMPARE(brandingImage(asked).size(), QSize(given, given));
    }
};

QTEST_MAIN(AppBrandingTest)
#include "app_branding_test.moc"
