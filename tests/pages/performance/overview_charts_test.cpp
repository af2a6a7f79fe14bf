/*
 * Checks the charts at three levels: the pure functions in trend_chart by exact numbers, the two
 * paint functions by the colours of pixels in an image, and the TrendChart widget by its size and
 * scrolling in a real window. The image helpers paint on white, so a pixel that is not white was
 * drawn. Positions to probe are mostly computed with plotArea and valueY, so the pixel tests build
 * on the geometry that is checked separately by numbers.
 */
#include "pages/performance/overview_charts.h"

#include "support/ui_test_support.h"

#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// The trend painter takes no colour, so this has to equal the one it uses for the series. The
// green below is handed to the ring painter and could be any clear colour.
const QColor kBlue(0x25, 0x63, 0xEB);
const QColor kGreen(0x16, 0x87, 0x6C);

QList<LineChartPoint> series(std::initializer_list<double> values)
{
    QList<LineChartPoint> points;
    int day = 1;
    for (const double value : values)
        points.append({QString::number(day++) + u".03"_s, value});
    return points;
}

// Image pixels and chart coordinates coincide, so a position from plotArea can be used directly as
// a pixel position. The default of 600 by 220 is also the size used by the number tests.
QImage trendImage(const QList<LineChartPoint> &points, double maxNet, double targetNet, QSize size = {600, 220})
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintTrendChart(painter, image.size(), points, maxNet, targetNet);
    return image;
}

QImage ringImage(double progress)
{
    QImage image(82, 82, QImage::Format_ARGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    paintProgressRing(painter, image.size(), progress, kGreen);
    return image;
}

// Amber or a blend of it with white: far more red than blue (the grid and the series are bluish).
bool amberish(const QColor &c) { return c.red() - c.blue() > 80; }

// A row of 0 or more is scanned alone, a negative one stands for the whole image. For row 101 the
// loop runs from 101 up to, but not including, 102.
int amberPixels(const QImage &image, int row)
{
    int count = 0;
    for (int y = row < 0 ? 0 : row; y < (row < 0 ? image.height() : row + 1); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += amberish(image.pixelColor(x, y)) ? 1 : 0;
    return count;
}

// The tolerance applies to the three channel differences added up: 40 allows one channel to be 40
// off, or all three by about 13. Smooth edges need that room, while a tolerance of 0 demands the
// exact colour.
bool near(const QColor &a, const QColor &b, int tolerance = 40)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()) <= tolerance;
}

// How many pixels of the row (or of the whole image when row < 0) are close to the colour.
int pixelsNear(const QImage &image, const QColor &color, int row = -1)
{
    int count = 0;
    for (int y = row < 0 ? 0 : row; y < (row < 0 ? image.height() : row + 1); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += near(image.pixelColor(x, y), color) ? 1 : 0;
    return count;
}

// Puts a chart into a window without margins, so the chart gets the full width. The stretch below
// takes the spare height, which leaves the chart at its own. The window owns the chart and deletes
// it, so the pointer is valid as long as the Host.
struct Host {
    QWidget window;
    TrendChart *chart = nullptr;

    explicit Host(int width)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        chart = new TrendChart(&window);
        layout->addWidget(chart);
        layout->addStretch(1);
        window.resize(width, 320);
    }
    QScrollBar *bar() const { return chart->viewport()->horizontalScrollBar(); }
};

} // namespace

class OverviewChartsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    // The top of the scale is the largest of the values, the exam maximum and the target, but at
    // least 1. The labels are the top, its half and 0: a value of 95.5 beats the maximum of 90 and
    // gives 95.5, 47.75 and 0.
    void scale_data()
    {
        QTest::addColumn<QList<double>>("values");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("target");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("an LGS student at or below 90 reads 90, 45 and 0")
            << QList<double>{70, 90} << 90.0 << 80.0 << QStringList{u"90"_s, u"45"_s, u"0"_s};
        QTest::newRow("a value above the exam maximum raises the top")
            << QList<double>{95.5, 40} << 90.0 << 0.0 << QStringList{u"95.5"_s, u"47.75"_s, u"0"_s};
        QTest::newRow("a target above everything becomes the top")
            << QList<double>{40} << 120.0 << 130.0 << QStringList{u"130"_s, u"65"_s, u"0"_s};
        // Zero and negative values with no maximum would leave a scale without height, so the
        // lower limit of 1 applies.
        QTest::newRow("without a maximum the top is at least 1")
            << QList<double>{0, -3} << 0.0 << 0.0 << QStringList{u"1"_s, u"0.5"_s, u"0"_s};
    }
    void scale()
    {
        QFETCH(QList<double>, values);
        QFETCH(double, maximum);
        QFETCH(double, target);
        QFETCH(QStringList, labels);
        QList<LineChartPoint> points;
        for (const double value : values)
            points.append({u"1.01"_s, value});
        const double top = trend_chart::scaleTop(points, maximum, target);
        const QRectF plot = trend_chart::plotArea({600, 220});
        QStringList texts;
        for (const trend_chart::ScaleLabel &label : trend_chart::scaleLabels(top, plot))
            texts.append(label.text);
        QCOMPARE(texts, labels);
    }

    void geometry()
    {
        const QRectF plot = trend_chart::plotArea({600, 220});
        // The margins are 38 on the left for the labels, 12 at the top, 10 on the right and 30 at
        // the bottom for the dates. Many numbers in the tests below follow from them.
        QCOMPARE(plot, QRectF(QPointF(38, 12), QPointF(590, 190)));
        const QList<trend_chart::ScaleLabel> labels = trend_chart::scaleLabels(90, plot);
        QCOMPARE(labels.at(0).origin, QPointF(0, 6));
        QCOMPARE(labels.at(1).origin, QPointF(5, 94));
        QCOMPARE(labels.at(2).origin, QPointF(20, 182));
        // The plot is 178 high, so half the scale lies at 190 - 89 = 101. Values outside the scale
        // are held at its edges, as the next two checks show: -4 at the bottom and 200 at the top.
        QCOMPARE(trend_chart::valueY(45, 90, plot), 101.0);
        QCOMPARE(trend_chart::valueY(-4, 90, plot), 190.0);
        QCOMPARE(trend_chart::valueY(200, 90, plot), 12.0);
        // The text normally starts 21 above its point. From 15 that would be -6, outside the
        // image, so it is held at 0, while 60 gives 39.
        QCOMPARE(trend_chart::valueTextOrigin({100, 15}, 600, 30), QPointF(88, 0));
        QCOMPARE(trend_chart::valueTextOrigin({100, 60}, 600, 30), QPointF(88, 39));
        // The newest value at the right end moves left far enough to stay whole.
        QCOMPARE(trend_chart::valueTextOrigin({590, 60}, 600, 34), QPointF(566, 39));
        // A text wider than the canvas cannot fit: the right limit would be 20 - 34 = -14, and the
        // left edge wins with 0, so the beginning stays readable.
        QCOMPARE(trend_chart::valueTextOrigin({5, 60}, 20, 34), QPointF(0, 39));
        using Dashes = QList<std::pair<double, double>>;
        // Dashes of 6 with gaps of 4 repeat every 10. The last one is cut at the end of the line,
        // here from 58 to 60, and a line without length has none.
        QCOMPARE(trend_chart::dashes(38, 60), (Dashes{{38, 44}, {48, 54}, {58, 60}}));
        QCOMPARE(trend_chart::dashes(38, 38), Dashes{});
    }

    // Up to six points share the visible width. From seven on, each interval keeps a fifth of the
    // plot width: 552 / 5 = 110.4, so seven points need 6 * 110.4 + 48 = 710.4. The 48 are the
    // left and right margins together.
    void canvasWidth_data()
    {
        QTest::addColumn<int>("points");
        QTest::addColumn<double>("width");
        QTest::newRow("one point fills the card") << 1 << 600.0;
        QTest::newRow("six points fill the card") << 6 << 600.0;
        QTest::newRow("seven points give five intervals of the visible width") << 7 << 552.0 / 5 * 6 + 48;
        QTest::newRow("each further point adds an interval") << 12 << 552.0 / 5 * 11 + 48;
    }
    void canvasWidth()
    {
        QFETCH(int, points);
        QFETCH(double, width);
        QCOMPARE(trend_chart::canvasWidth(points, 600), width);
    }

    void targetLine()
    {
        const QRectF plot = trend_chart::plotArea({600, 220});
        // The target of 60 is half of 120, which puts the line on row 101.
        const int y = int(trend_chart::valueY(60, 120, plot));
        const QImage withTarget = trendImage(series({30, 50}), 120, 60);
        // Dashes: about six of every ten pixels along the 552 of the line are amber (a solid line: all).
        const int amber = amberPixels(withTarget, y);
        QVERIFY2(amber > 250 && amber < 500, qPrintable(QString::number(amber)));
        // A target of 0 or below means there is none, so not one amber pixel may appear anywhere
        // in the image.
        QCOMPARE(amberPixels(trendImage(series({30, 50}), 120, 0), -1), 0);
        QCOMPARE(amberPixels(trendImage(series({30, 50}), 120, -5), -1), 0);

        // A target above every value and the maximum lies on the top grid line.
        const QImage topTarget = trendImage(series({30, 50}), 120, 150);
        // The target of 150 raises the top of the scale to 150, so its line lies at the upper edge
        // of the plot, on row 12.
        QVERIFY(amberPixels(topTarget, 12) > 250);
    }

    // A scrolled canvas paints only what reaches the part its paint event exposes; inside that
    // part the pixels are those of a paint of the whole canvas.
    void aPartPaintsAsTheWhole_data()
    {
        QTest::addColumn<QRect>("exposed");
        QTest::addColumn<double>("target");
        // 40 points over 5852 px, as a student's full net list opens: one every 148.8 px from x 38.
        QTest::newRow("the newest points at the right end") << QRect(5060, 0, 792, 220) << 95.0;
        QTest::newRow("the oldest points with the scale") << QRect(0, 0, 792, 220) << 95.0;
        QTest::newRow("a strip between two points") << QRect(2900, 0, 90, 220) << 0.0;
        // The point with index 20 lies at 38 + 20 * 148.8, about 3014. This strip begins there and
        // the next one ends there, so only half of the point and its text is exposed, and a
        // painter choosing points by their centre alone would lose a piece.
        QTest::newRow("a strip starting on a point") << QRect(3014, 0, 40, 220) << 95.0;
        QTest::newRow("a strip ending on a point") << QRect(2900, 0, 114, 220) << 0.0;
        // Starts at row 180, so it exposes the baseline at 190 and the dates but hardly any of the
        // curve.
        QTest::newRow("the dates under a few points") << QRect(1200, 180, 500, 40) << 0.0;
        QTest::newRow("one column") << QRect(4000, 0, 1, 220) << 95.0;
    }

    void aPartPaintsAsTheWhole()
    {
        QFETCH(QRect, exposed);
        QFETCH(double, target);
        QList<double> values;
        // The sine with a small step on top gives an uneven curve between about 5 and 83.5. It
        // stays inside the scale of 120, so no value is held at an edge.
        for (int i = 0; i < 40; ++i)
            values.append(40 + 35 * std::sin(i * 0.7) + (i % 3) * 4.25);
        QList<LineChartPoint> points;
        for (qsizetype i = 0; i < values.size(); ++i)
            points.append({QString::number(1 + i % 28) + u".0"_s + QString::number(1 + i / 28), values.at(i)});
        // The helper gets the painting as a function with the part to paint, and an empty text
        // back means there is no difference.
        const QString difference = ui_testing::partialPaintDifference(
            {5852, 220}, exposed, [&](QPainter &painter, const QRectF &part) {
                paintTrendChart(painter, {5852, 220}, points, 120, target, part);
            });
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // One point has no interval to spread over, so it is placed halfway between 38 and 590, at x
    // 314.
    void onePointStandsInTheMiddleWithoutCurve()
    {
        const QImage image = trendImage(series({60}), 120, 0);
        const QRectF plot = trend_chart::plotArea(image.size());
        const double x = 38 + (plot.right() - 38) / 2;
        const double y = trend_chart::valueY(60, 120, plot);
        // Probes three pixels beside the centre, still on the point.
        QVERIFY(near(image.pixelColor(int(x) + 3, int(y)), kBlue));
        // No shaded area under it and no line towards the edges.
        QVERIFY(near(image.pixelColor(int(x), int(y) + 30), Qt::white, 6));
        // The point covers only a few pixels of its row. A curve or line towards the edges would
        // colour far more than 14.
        QCOMPARE(pixelsNear(image, kBlue, int(y)) < 14, true);
    }

    // The values 30 and 90 average 60, so the curve crosses the middle of the plot on the row of
    // 60, which is 101. The probes lie well above and below that row.
    void twoPointsDrawTheShadedCurve()
    {
        const QImage image = trendImage(series({30, 90}), 120, 0);
        const QRectF plot = trend_chart::plotArea(image.size());
        const int midX = int(plot.center().x());
        const int curveY = int(trend_chart::valueY(60, 120, plot));
        // Under the curve the area is tinted blue, above it white.
        const QColor under = image.pixelColor(midX, int(plot.bottom()) - 8);
        QVERIFY(under.blue() > under.red() && under != QColor(Qt::white));
        QVERIFY(near(image.pixelColor(midX, curveY - 40), Qt::white, 6));
        QVERIFY(pixelsNear(image, kBlue, curveY) >= 2);
    }

    // A negative net is held at the baseline, row 190, so its point is still seen and does not
    // slip down among the dates.
    void aNegativeValueSitsOnTheBaseline()
    {
        const QImage image = trendImage(series({-6}), 120, 0);
        const QRectF plot = trend_chart::plotArea(image.size());
        const int x = int(38 + (plot.right() - 38) / 2);
        QVERIFY(near(image.pixelColor(x + 3, int(plot.bottom())), kBlue));
    }

    void ring_data()
    {
        QTest::addColumn<double>("progress");
        QTest::addColumn<bool>("top");
        QTest::addColumn<bool>("right");
        QTest::addColumn<bool>("bottom");
        QTest::addColumn<bool>("left");
        QTest::newRow("0 draws only the grey ring") << 0.0 << false << false << false << false;
        // A quarter ends at 90 degrees, so the probe at 80 is green and the one at 170 is not.
        // Three quarters end at 270, just past the probe at 260, and progress outside 0 to 1 is
        // treated as the nearest limit.
        QTest::newRow("a quarter sweeps from the top to the right") << 0.25 << true << true << false << false;
        QTest::newRow("three quarters leave the upper left") << 0.75 << true << true << true << true;
        QTest::newRow("1 is a full circle") << 1.0 << true << true << true << true;
        QTest::newRow("more than 1 is a full circle too") << 1.6 << true << true << true << true;
        QTest::newRow("a negative progress is empty") << -0.5 << false << false << false << false;
    }
    void ring()
    {
        QFETCH(double, progress);
        QFETCH(bool, top);
        QFETCH(bool, right);
        QFETCH(bool, bottom);
        QFETCH(bool, left);
        const QImage image = ringImage(progress);
        // Radius 35 around (41, 41); the quarter points lie just past each compass point, clockwise.
        const auto green = [&image](double degrees) {
            const double a = degrees * M_PI / 180.0;
            return near(image.pixelColor(int(std::lround(41 + 35 * std::sin(a))), int(std::lround(41 - 35 * std::cos(a)))),
                        kGreen, 60);
        };
        QCOMPARE(green(10), top);
        QCOMPARE(green(80), right);
        QCOMPARE(green(170), bottom);
        QCOMPARE(green(260), left);
        // An empty ring must not leave even a dot of green, which the four probes alone could
        // miss.
        if (!top)
            QCOMPARE(pixelsNear(image, kGreen, -1), 0);
        // The centre has to be untouched white, so the progress is drawn as a ring and not as a
        // filled sector.
        QVERIFY(near(image.pixelColor(41, 41), Qt::white, 0));
    }

    // The middle figure is the average: 30 + 40 + 45.5 = 115.5, and a third of that is 38.5. With
    // a single point the three figures are equal.
    void summaryFigures()
    {
        Host host(600);
        host.chart->setData(series({42}), 120, 0);
        QCOMPARE(host.chart->values(), (QStringList{u"42"_s, u"42"_s, u"42"_s}));
        host.chart->setData(series({30, 40, 45.5}), 120, 0);
        QCOMPARE(host.chart->values(), (QStringList{u"30"_s, u"38.5"_s, u"45.5"_s}));
    }

    void sixPointsFitTheCardWithoutScrolling()
    {
        Host host(600);
        host.chart->setData(series({1, 2, 3, 4, 5, 6}), 120, 0);
        host.window.show();
        // The viewport has its real width only once the window is shown and laid out, and the
        // canvas is measured against it.
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        ScrollableTrendViewport *viewport = host.chart->viewport();
        QCOMPARE(viewport->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
        QCOMPARE(viewport->height(), 220);
        QCOMPARE(viewport->canvas()->width(), viewport->width());
    }

    void sevenPointsScrollAndOpenAtTheNewest()
    {
        Host host(600);
        host.chart->setData(series({1, 2, 3, 4, 5, 6, 7}), 120, 0);
        host.window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host.window));
        ScrollableTrendViewport *viewport = host.chart->viewport();
        QCOMPARE(viewport->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        // The scroll bar gets extra room below the chart, so the chart itself keeps its height of
        // 220.
        QCOMPARE(viewport->height(), 220 + trend_chart::kScrollbarRoom);
        // Widgets have whole pixel widths, so the canvas is rounded up. At 600 visible pixels
        // 710.4 becomes 711, and rounding down would cut the right end.
        QCOMPARE(viewport->canvas()->width(),
                 int(std::ceil(trend_chart::canvasWidth(7, viewport->width()))));
        // The range of the bar is set by the layout, so it is awaited first. Before that, value
        // and maximum could both be 0 and the next check would pass without any scrolling.
        QTRY_VERIFY(host.bar()->maximum() > 0);
        QTRY_COMPARE(host.bar()->value(), host.bar()->maximum());

        // A redraw with as many points leaves the coach's position alone.
        host.bar()->setValue(0);
        host.chart->setData(series({1, 2, 3, 4, 5, 6, 9}), 120, 40);
        // Gives a delayed jump to the end time to happen. Checked at once, the position would
        // still be 0 even if the redraw had asked for one.
        QTest::qWait(30);
        QCOMPARE(host.bar()->value(), 0);

        // A new point moves the view to the newest points again.
        host.chart->setData(series({1, 2, 3, 4, 5, 6, 9, 10}), 120, 40);
        QTRY_COMPARE(host.bar()->value(), host.bar()->maximum());
        // Rules out that the comparison above held merely because both were 0.
        QVERIFY(host.bar()->maximum() > 0);
    }

};

QTEST_MAIN(OverviewChartsTest)
#include "overview_charts_test.moc"
