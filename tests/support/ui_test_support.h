#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QRectF>
#include <QString>
#include <QTest>
#include <QWidget>

#include <functional>
#include <optional>

class QImage;
class QPainter;

// Helpers of the widget tests.
namespace ui_testing {

// Installs the application theme on the test's QApplication, as the root view does.
void applyTheme();

// Saves a picture of `widget` as <dir>/<name>.png when VESTREL_SCREENSHOT_DIR names a folder,
// so a developer can look at what a test built. Does nothing otherwise.
void saveScreenshot(QWidget *widget, const QString &name);
void saveImage(const QImage &image, const QString &name);

// The widget and its children painted on a white ground, to look for glyphs in.
QImage paintedOnWhite(QWidget &widget);
// Image rows with ink (a pixel clearly darker than the white ground): the first such row (-1
// without any), and the number of bands of such rows, one per painted line of text.
int firstInkRow(const QImage &image);
int inkBands(const QImage &image);

// For painting that leaves out what cannot reach the part a paint event exposes: paints a white
// image of `size` whole (`paint` given a null rect) and a second one clipped to `exposed` (and
// given it), and names the first pixel inside `exposed` where the two differ; empty when none does.
QString partialPaintDifference(QSize size, const QRect &exposed,
                               const std::function<void(QPainter &, const QRectF &)> &paint);

// The pixels where what the window shows now (its backing store) differs from a fresh paint of
// it: a part left from an earlier state that no paint covered. None when the platform keeps no
// image of the window.
struct StalePixels {
    int count = 0;
    QRect box;
};
std::optional<StalePixels> stalePixelsOf(QWidget &window);
// The same as text: empty when no pixel differs, "no image" without an image of the window.
QString stalePixels(QWidget &window);

// Counts the paint events the widgets take while it lives.
class PaintCounter final : public QObject {
public:
    template <class W> explicit PaintCounter(const QList<W *> &widgets)
    {
        for (W *widget : widgets)
            watch(widget);
    }
    ~PaintCounter() override;
    int count() const { return m_count; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch(QWidget *widget);
    QList<QPointer<QWidget>> m_watched;
    int m_count = 0;
};

// The shown widget of that type among `root`'s descendants (an opened dialog), or nullptr.
template <class T> T *shownChild(const QWidget *root)
{
    for (T *child : root->findChildren<T *>())
        if (child->isVisible())
            return child;
    return nullptr;
}

// Waits (up to `timeoutMs`) for shownChild to find one; nullptr when none showed.
template <class T> T *waitForShownChild(const QWidget *root, int timeoutMs = 3000)
{
    T *found = nullptr;
    if (!QTest::qWaitFor([&] { return (found = shownChild<T>(root)) != nullptr; }, timeoutMs))
        return nullptr;
    return found;
}

} // namespace ui_testing
