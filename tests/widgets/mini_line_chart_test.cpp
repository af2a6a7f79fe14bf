/*
 * Checks the line chart at three levels: the geometry functions by exact numbers, the painting by
 * pixels of an off-screen image, and the widget by showing it and reading its scroll bar and
 * canvas. The numbers hang together: the plot keeps 40 px free on the left and 12 on the right,
 * and that sum of 52 returns in the canvas widths. A change to the margins therefore moves
 * expectations in several tests at once.
 */
#include "support/ui_test_support.h"
#include "theme/app_theme.h"
#include "widgets/line_chart_painting.h"
#include "widgets/mini_line_chart.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// Labels count up from the position, so the first point is "01.03" and the twelfth "12.03"; the
// values are passed on unchanged.
QList<LineChartPoint> series(const QList<double> &values)
{
    QList<LineChartPoint> points;
    for (qsizetype i = 0; i < values.size(); ++i)
        points.append({u"%1.03"_s.arg(i + 1, 2, 10, QLatin1Char('0')), values.at(i)});
    return points;
}

// How many pixels of `image` inside `box` are close to `colour` (any opacity above a trace).
int pixelsNear(const QImage &image, const QRect &box, const QColor &colour, int tolerance = 40)
{
    int count = 0;
    // The box is cut to the image, so one that reaches over an edge is counted only where pixels
    // exist. Both ends are included, since the bottom of a QRect is its last row.
    for (int y = std::max(0, box.top()); y <= std::min(image.height() - 1, box.bottom()); ++y) {
        for (int x = std::max(0, box.left()); x <= std::min(image.width() - 1, box.right()); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The tolerance applies to the sum of the three channel differences: 13 off in each
            // gives 39 and counts, 14 in each gives 42 and does not.
            if (std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                    std::abs(pixel.blue() - colour.blue()) <=
                tolerance)
                ++count;
        }
    }
    return count;
}

QImage paintToImage(const QList<LineChartPoint> &points, double maxValue, QSize size = {420, 245})
{
    QImage image(size, QImage::Format_ARGB32);
    // A new QImage holds undefined pixels; the white ground lets tests read white as nothing
    // painted.
    image.fill(Qt::white);
    QPainter painter(&image);
    paintLineChart(painter, size, points, maxValue);
    return image;
}

} // namespace

class MiniLineChartTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once before the tests, so the theme is in place when they read the primary colour.
    void initTestCase() { ui_testing::applyTheme(); }

    void axisTopFollowsMaxValueOrThePeak_data()
    {
        QTest::addColumn<double>("maxValue");
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("top");
        // The given maximum wins even over a higher value, here 45.
        QTest::newRow("a given maximum is the top") << 40.0 << QList<double>{45, -2} << 40.0;
        QTest::newRow("a peak of 35 gives 40") << 0.0 << QList<double>{12, 35} << 40.0;
        QTest::newRow("a peak of 10 gives 10") << 0.0 << QList<double>{10} << 10.0;
        // Just over 20 goes to 40, not to 30, so the top is not simply the next ten.
        QTest::newRow("a peak of 20.5 gives 40") << 0.0 << QList<double>{20.5} << 40.0;
        QTest::newRow("a peak of 120 gives 120") << 0.0 << QList<double>{120} << 120.0;
        QTest::newRow("a peak of 121 gives 140") << 0.0 << QList<double>{121} << 140.0;
        QTest::newRow("a peak of 0 counts as 1 and gives 10") << 0.0 << QList<double>{0, 0} << 10.0;
        // A maximum below zero counts as not given, just as 0 does, and the peak decides.
        QTest::newRow("negative values only give 10") << -5.0 << QList<double>{-3, -8} << 10.0;
        // The top is capped at 1000, even when the peak lies above it.
        QTest::newRow("a peak of 5000 gives 1000") << 0.0 << QList<double>{5000} << 1000.0;
        QTest::newRow("no points give 10") << 0.0 << QList<double>{} << 10.0;
    }
    void axisTopFollowsMaxValueOrThePeak()
    {
        QFETCH(double, maxValue);
        QFETCH(QList<double>, values);
        QFETCH(double, top);
        QCOMPARE(line_chart::axisTop(series(values), maxValue), top);
    }

    void canvasWidthKeepsFiveIntervalsInView_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("available");
        QTest::addColumn<double>("width");
        // The step is a fifth of the width left after the 52 px reserve, and the canvas holds one
        // step fewer than it has points. For six points that is (500 - 52) / 5 * 5 + 52 = 500, the
        // card itself.
        QTest::newRow("six points fill the card") << 6 << 500.0 << 500.0;
        // 448 / 5 = 89.6 per step, six steps and the reserve: 589.6.
        QTest::newRow("seven points add one interval") << 7 << 500.0 << (500.0 - 52) * 6 / 5 + 52;
        // 500 / 5 = 100 per step, eleven steps and the reserve: 1152.
        QTest::newRow("twelve points add six intervals") << 12 << 552.0 << 100.0 * 11 + 52;
        QTest::newRow("a card narrower than the reserve keeps a step of one")
            << 8 << 30.0 << 1.0 / 5 * 7 + 52;
    }
    void canvasWidthKeepsFiveIntervalsInView()
    {
        QFETCH(int, points);
        QFETCH(double, available);
        QFETCH(double, width);
        QCOMPARE(line_chart::canvasWidth(points, available), width);
        // Six points make five intervals and still fit; the seventh is the first to need
        // scrolling.
        QCOMPARE(line_chart::scrolls(points), points > 6);
    }

    void pointsAreSpreadAndClampedToTheAxis()
    {
        const QSizeF canvas(452, 245);
        const QRectF plot = line_chart::plotArea(canvas);
        // 452 less the 52 px reserve leaves 400 px, so three points stand 200 px apart at 40, 240
        // and 440.
        QCOMPARE(plot, QRectF(QPointF(40, 14), QPointF(440, 211)));
        const QList<QPointF> positions = line_chart::pointPositions(series({45, -2, 20}), 40, canvas);
        QCOMPARE(positions.at(0), QPointF(40, plot.top()));     // above the top: on the top line
        QCOMPARE(positions.at(1), QPointF(240, plot.bottom())); // negative: on the bottom line
        // 20 is half of the top of 40, so the point lies half of the 197 px height above the
        // bottom line, at y 112.5.
        QCOMPARE(positions.at(2), QPointF(440, plot.bottom() - 0.5 * plot.height()));
        const QList<QPointF> single = line_chart::pointPositions(series({10}), 10, canvas);
        // One point has no interval to be spread over and goes to the middle of the plot.
        QCOMPARE(single.at(0).x(), (40 + 440) / 2.0);
    }

    void textsStayInsideTheCanvas()
    {
        const QSizeF canvas(300, 245);
        // The text starts 10 px left of the point and 24 px above it, but not above the canvas: 14
        // - 24 is held at 0.
        QCOMPARE(line_chart::valueTextOrigin({40, 14}, canvas), QPointF(30, 0));
        // 295 - 10 = 285 would run over the right edge, so a text of the default width is held at
        // 300 - 28 = 272.
        QCOMPARE(line_chart::valueTextOrigin({295, 211}, canvas), QPointF(272, 187));
        // A wider value at the right edge moves left far enough to stay whole.
        QCOMPARE(line_chart::valueTextOrigin({295, 211}, canvas, 34), QPointF(canvas.width() - 34, 187));
        QCOMPARE(line_chart::valueTextOrigin({40, 14}, canvas, 34), QPointF(30, 0));
        // Labels are centred on their point, 40 - 50 / 2 = 15, and then held between 0 and the
        // canvas width less their own.
        QCOMPARE(line_chart::labelLeft(40, 50, 300), 15.0);
        QCOMPARE(line_chart::labelLeft(10, 50, 300), 0.0);
        QCOMPARE(line_chart::labelLeft(290, 50, 300), 250.0);
        QCOMPARE(line_chart::labelLeft(100, 400, 300), 0.0); // wider than the canvas: from the left edge
    }

    void smoothPathNeverOvershootsItsPoints()
    {
        // The steep rise before the third point tests the limit: a sixth of the way between its
        // neighbours, (95 - 10) / 6, would put a control point at about y 114, beyond the 100 of
        // the points.
        const QList<QPointF> peak{{0, 100}, {50, 10}, {100, 100}, {150, 95}};
        const QPainterPath path = smoothChartPath(peak);
        // One move to the start, then three elements for each of the three curves: two control
        // points and an end.
        QCOMPARE(path.elementCount(), 1 + 3 * 3);
        QCOMPARE(QPointF(path.elementAt(0)), peak.at(0));
        for (qreal t = 0; t <= 1.0; t += 0.01) {
            const QPointF p = path.pointAtPercent(t);
            QVERIFY2(p.y() >= 10 - 1e-9 && p.y() <= 100 + 1e-9,
                     qPrintable(u"y %1 at %2"_s.arg(p.y()).arg(t)));
        }
        // First control point of the middle segment: x from the neighbours, y clamped into 10..100.
        QCOMPARE(QPointF(path.elementAt(4)), QPointF(50 + (100 - 0) / 6.0, 10.0));
        // Elements 7 to 9 are the last curve, so 9 is its end and must meet the last point
        // exactly.
        QCOMPARE(QPointF(path.elementAt(9)), peak.at(3));

        // Control points are checked too, so equal values give a straight line without any ripple.
        const QPainterPath flat = smoothChartPath({{0, 50}, {50, 50}, {100, 50}});
        for (int i = 0; i < flat.elementCount(); ++i)
            QCOMPARE(flat.elementAt(i).y, 50.0);
    }

    void paintsCurveDotsAndShadedArea()
    {
        const QColor primary = appColors().primary;
        const QImage image = paintToImage(series({10, 30, 20}), 40, {452, 245});
        const QList<QPointF> positions =
            line_chart::pointPositions(series({10, 30, 20}), 40, QSizeF(452, 245));
        // The square holds 25 pixels; asking for 20 leaves room for softened edges of the dot.
        for (const QPointF &p : positions)
            QVERIFY(pixelsNear(image, QRect(p.toPoint() - QPoint(2, 2), QSize(5, 5)), primary) >= 20);
        // The area under the curve is shaded, the area above it is not.
        const QPoint under(static_cast<int>(positions.at(1).x()), 200);
        // The middle point, 30 of 40, lies at about y 63, so 200 is well below the curve and still
        // above the bottom line at 211. The white check at y 30 is above both the curve and the
        // value text.
        const QColor shade = image.pixelColor(under);
        // White has equal channels, so more blue than red proves that a tint was laid over it.
        QVERIFY(shade.blue() > shade.red());
        QCOMPARE(image.pixelColor(QPoint(static_cast<int>(positions.at(1).x()), 30)), QColor(Qt::white));
        ui_testing::saveImage(image, u"chart_painted"_s);
    }

    void onePointHasNoCurveAndNoArea()
    {
        const QColor primary = appColors().primary;
        const QSize size(452, 245);
        const QImage image = paintToImage(series({20}), 40, size);
        // The dot sits at x 240. The two boxes checked below span x 60 to 179 and 300 to 429, on
        // either side of it, and their wider tolerance of 120 also catches paler shades of the
        // colour.
        const QPointF dot = line_chart::pointPositions(series({20}), 40, size).constFirst();
        QVERIFY(pixelsNear(image, QRect(dot.toPoint() - QPoint(2, 2), QSize(5, 5)), primary) >= 20);
        // Away from the dot and its value text there is no series colour at all.
        QCOMPARE(pixelsNear(image, QRect(60, 20, 120, 180), primary, 120), 0);
        QCOMPARE(pixelsNear(image, QRect(300, 20, 130, 180), primary, 120), 0);
    }

    void noPointsShowOnlyTheEmptyText()
    {
        MiniLineChart chart({}, 0, u"Henüz net kaydı yok."_s);
        chart.resize(500, chart.sizeHint().height());
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        QVERIFY(chart.showsEmptyMessage());
        QVERIFY(!chart.viewport()->isVisible());
        auto *empty = chart.findChild<QLabel *>(u"emptyChartMessage"_s);
        QCOMPARE(empty->text(), u"Henüz net kaydı yok."_s);
        // As plain text, a message containing markup is shown as written.
        QCOMPARE(empty->textFormat(), Qt::PlainText);
        ui_testing::saveScreenshot(&chart, u"chart_empty"_s);
    }

    void sixPointsFitTheCardWithoutScrolling()
    {
        MiniLineChart chart(series({10, 14, 12, 18, 22, 19}), 40, u"Boş"_s);
        chart.resize(520, chart.sizeHint().height());
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        MiniLineChartViewport *viewport = chart.viewport();
        QCOMPARE(viewport->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        // With six points the canvas is exactly as wide as the viewport, so there is nothing to
        // scroll.
        QCOMPARE(viewport->canvas()->width(), viewport->width());
        QCOMPARE(viewport->canvas()->height(), 245);
        ui_testing::saveScreenshot(&chart, u"chart_six"_s);
    }

    // A scrolled canvas paints only what reaches the part its paint event exposes; inside that
    // part the pixels are those of a paint of the whole canvas.
    void aPartPaintsAsTheWhole_data()
    {
        QTest::addColumn<QRect>("exposed");
        // 30 points over 3000 px: one every 100.2 px from x 40.
        QTest::newRow("the newest points at the right end") << QRect(2400, 0, 600, 245);
        QTest::newRow("the oldest points with the axis") << QRect(0, 0, 600, 245);
        QTest::newRow("a strip between two points") << QRect(1410, 0, 80, 245);
        QTest::newRow("a strip starting on a point") << QRect(1543, 0, 30, 245);
        QTest::newRow("the values above a few points") << QRect(700, 0, 400, 60);
        // The narrowest part there can be, a single pixel wide.
        QTest::newRow("one column") << QRect(2000, 0, 1, 245);
    }

    void aPartPaintsAsTheWhole()
    {
        QFETCH(QRect, exposed);
        QList<double> values;
        // The wave and the small sawtooth keep the values between 5 and 39.5 and make neighbours
        // differ, so a curve piece left out or bent differently shows in the pixels.
        for (int i = 0; i < 30; ++i)
            values.append(20 + 15 * std::cos(i * 0.9) + (i % 4) * 1.5);
        const QList<LineChartPoint> points = series(values);
        // Returns an empty text when the pixels agree; otherwise the text becomes the failure
        // message.
        const QString difference = ui_testing::partialPaintDifference(
            {3000, 245}, exposed, [&](QPainter &painter, const QRectF &part) {
                paintLineChart(painter, {3000, 245}, points, 0, part);
            });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void morePointsScrollAndOpenAtTheNewest()
    {
        MiniLineChart chart(series({10, 14, 12, 18, 22, 19, 25}), 0, u"Boş"_s);
        chart.resize(520, chart.sizeHint().height());
        chart.show();
        QVERIFY(QTest::qWaitForWindowExposed(&chart));
        MiniLineChartViewport *viewport = chart.viewport();
        QScrollBar *bar = viewport->horizontalScrollBar();
        QVERIFY(bar->isVisible());
        // The canvas width is a whole number of pixels, rounded up: a viewport of 520 would give
        // 613.6 and so 614.
        QCOMPARE(viewport->canvas()->width(), qCeil((viewport->width() - 52) * 6 / 5.0 + 52));
        // The range must exist first; with a maximum of 0, the comparison of value and maximum
        // below would pass without any scrolling.
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
        ui_testing::saveScreenshot(&chart, u"chart_seven"_s);

        // The coach scrolls back; a new list with the same values opens at the end again.
        bar->setValue(0);
        // The values are the same on purpose: setting points goes back to the newest even when
        // nothing in them changed.
        chart.setPoints(series({10, 14, 12, 18, 22, 19, 25}), 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }

    void chartInsideAPageOpensAtTheEndWhenShownLater()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        // The layout hands the chart to the page, which deletes it. The chart is built before it
        // has its final width, so the scroll to the end has to hold after the page has laid it
        // out.
        auto *chart = new MiniLineChart(series({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), 10, u"Boş"_s);
        layout->addWidget(chart);
        page.resize(600, 320);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QScrollBar *bar = chart->viewport()->horizontalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());
    }
};

QTEST_MAIN(MiniLineChartTest)
#include "mini_line_chart_test.moc"
