#include "ui_test_support.h"

#include "theme/app_theme.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTest>
#include <QWidget>

void ui_testing::applyTheme()
{
    if (auto *app = qobject_cast<QApplication *>(QCoreApplication::instance()))
        applyAppTheme(*app, buildAppTheme());
}

void ui_testing::saveImage(const QImage &image, const QString &name)
{
    const QString dir = qEnvironmentVariable("VESTREL_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

void ui_testing::saveScreenshot(QWidget *widget, const QString &name)
{
    if (!widget || qEnvironmentVariable("VESTREL_SCREENSHOT_DIR").isEmpty())
        return;
    // Let pending layout requests settle, so the picture shows what a coach would see.
    QTest::qWait(40);
    saveImage(widget->grab().toImage(), name);
}
