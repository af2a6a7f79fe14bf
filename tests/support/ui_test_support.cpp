/*
 * Renders widgets into images and inspects the pixels, and saves pictures when an environment
 * variable names a folder. The repaint checks compare two renderings: stalePixelsOf() sets the
 * window's retained image against a fresh grab, and partialPaintDifference() sets a clipped paint
 * against a whole one. The text checks take dark pixels on a white ground as ink and work on rows
 * of them.
 */
#include "ui_test_support.h"

#include "theme/app_theme.h"

#include <algorithm>

#include <QApplication>
#include <QBackingStore>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QTest>
#include <QWidget>

void ui_testing::applyTheme()
{
    // The cast gives null when there is no application or only a non-widget one, and then nothing
    // is themed.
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
    // Checked before the wait, so runs that save no pictures don't spend the 40 ms.
    if (!widget || qEnvironmentVariable("VESTREL_SCREENSHOT_DIR").isEmpty())
        return;
    // Let pending layout requests settle, so the picture shows what a coach would see.
    QTest::qWait(40);
    saveImage(widget->grab().toImage(), name);
}

std::optional<ui_testing::StalePixels> ui_testing::stalePixelsOf(QWidget &window)
{
    // Only a backing store that paints into a QImage can be read here; with another paint device
    // the cast gives null.
    auto *image = window.backingStore() ? dynamic_cast<QImage *>(window.backingStore()->paintDevice()) : nullptr;
    if (!image)
        return std::nullopt;
    // A deep copy, taken before the grab so that later painting can't change it.
    const QImage shown = image->copy(window.rect());
    const QImage fresh = window.grab().toImage().convertToFormat(shown.format());
    StalePixels out;
    for (int y = 0; y < std::min(fresh.height(), shown.height()); ++y)
        for (int x = 0; x < std::min(fresh.width(), shown.width()); ++x)
            if (fresh.pixel(x, y) != shown.pixel(x, y)) {
                ++out.count;
                // Uniting one-pixel rectangles grows the bounding box: differences at (2,3) and
                // (5,3) give a box at 2,3 of 4x1.
                out.box |= QRect(x, y, 1, 1);
            }
    // What one image has and the other lacks differs too.
    if (fresh.size() != shown.size()) {
        // A size mismatch counts as one more difference, however many pixels it covers, so the
        // count can't stay zero. For 100x50 against 100x60 the box becomes the whole 100x60.
        out.box |= QRect(QPoint(), fresh.size().expandedTo(shown.size()));
        ++out.count;
    }
    return out;
}

QString ui_testing::stalePixels(QWidget &window)
{
    const std::optional<StalePixels> stale = stalePixelsOf(window);
    if (!stale)
        return QStringLiteral("no image");
    if (stale->count == 0)
        return QString();
    const QRect &box = stale->box;
    return QStringLiteral("%1 pixels differ in %2,%3 %4x%5")
        .arg(stale->count).arg(box.x()).arg(box.y()).arg(box.width()).arg(box.height());
}

ui_testing::PaintCounter::~PaintCounter()
{
    // The guarded pointers turn null when a widget is destroyed first, so only living widgets are
    // touched.
    for (const QPointer<QWidget> &widget : std::as_const(m_watched))
        if (widget)
            widget->removeEventFilter(this);
}

void ui_testing::PaintCounter::watch(QWidget *widget)
{
    widget->installEventFilter(this);
    m_watched.append(widget);
}

bool ui_testing::PaintCounter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Paint)
        ++m_count;
    // The base class returns false, so the counted event still reaches the widget and it paints as
    // usual.
    return QObject::eventFilter(watched, event);
}

QImage ui_testing::paintedOnWhite(QWidget &widget)
{
    QImage image(widget.size(), QImage::Format_ARGB32);
    image.fill(Qt::white);
    // DrawWindowBackground is left out, so the widget's own background doesn't replace the white
    // that the ink search relies on.
    widget.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
    return image;
}

namespace {

bool rowHasInk(const QImage &image, int y)
{
    // Grey runs from 0 (black) to 255 (white); the limit of 200 leaves out pale edge pixels.
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, y)) < 200)
            return true;
    return false;
}

} // namespace

int ui_testing::firstInkRow(const QImage &image)
{
    for (int y = 0; y < image.height(); ++y)
        if (rowHasInk(image, y))
            return y;
    return -1;
}

int ui_testing::inkBands(const QImage &image)
{
    // A band of one or two rows is the dots or breve over a capital (Ö, İ, Ğ), not a line of its own.
    constexpr int kThinnestLine = 3;
    int bands = 0;
    int run = 0;
    // Runs one row past the image, so a band touching the bottom edge is closed and counted too.
    // With ink in rows 5 to 6 and 9 to 20, the first run is too thin and the result is 1.
    for (int y = 0; y <= image.height(); ++y) {
        if (y < image.height() && rowHasInk(image, y)) {
            ++run;
            continue;
        }
        if (run >= kThinnestLine)
            ++bands;
        run = 0;
    }
    return bands;
}

QString ui_testing::partialPaintDifference(QSize size, const QRect &exposed,
                                           const std::function<void(QPainter &, const QRectF &)> &paint)
{
    QImage whole(size, QImage::Format_ARGB32_Premultiplied);
    whole.fill(Qt::white);
    {
        QPainter painter(&whole);
        paint(painter, QRectF());
    }
    QImage part(size, QImage::Format_ARGB32_Premultiplied);
    part.fill(Qt::white);
    {
        QPainter painter(&part);
        // As a paint event clips its painter to the exposed region.
        painter.setClipRect(exposed);
        paint(painter, QRectF(exposed));
    }
    // Cut to the image so pixel() is never asked for a point outside it. Beyond `exposed` the
    // clipped image is still white, so comparing there would mean nothing.
    const QRect inside = exposed.intersected(whole.rect());
    for (int y = inside.top(); y <= inside.bottom(); ++y)
        for (int x = inside.left(); x <= inside.right(); ++x)
            if (whole.pixel(x, y) != part.pixel(x, y))
                return QStringLiteral("(%1, %2): %3 in the whole paint, %4 in the part")
                    .arg(x)
                    .arg(y)
                    .arg(whole.pixel(x, y), 8, 16)
                    .arg(part.pixel(x, y), 8, 16);
    return {};
}
