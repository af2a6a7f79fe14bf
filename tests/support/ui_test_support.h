#pragma once

#include <QString>

class QImage;
class QWidget;

// Helpers of the widget tests.
namespace ui_testing {

// Installs the application theme on the test's QApplication, as the root view does.
void applyTheme();

// Saves a picture of `widget` as <dir>/<name>.png when VESTREL_SCREENSHOT_DIR names a folder,
// so a developer can look at what a test built. Does nothing otherwise.
void saveScreenshot(QWidget *widget, const QString &name);
void saveImage(const QImage &image, const QString &name);

} // namespace ui_testing
