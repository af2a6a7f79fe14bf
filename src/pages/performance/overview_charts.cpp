/*
 * Lays out and paints a net trend line chart and a progress ring, and wraps both in widgets. Data
 * goes from TrendChart to its scrolling viewport and on to the canvas, which stores it and asks
 * for a repaint; the paint event then hands the exposed rectangle to paintTrendChart so that parts
 * out of view can be skipped. Grid, target line, curve and texts take their heights from one plot
 * rectangle and one scale top, worked out afresh on each paint. Changed data needs the canvas
 * filled before the viewport is laid out, since the layout's point count is read from the canvas.
 */
#include "pages/performance/overview_charts.h"

#include "base/formatters.h"
#include "theme/app_theme.h"
#include "widgets/page_pieces.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

const QColor kSeries(0x25, 0x63, 0xEB);
const QColor kValueText(0x1D, 0x4E, 0xD8);
const QColor kGrid(0xE2, 0xE8, 0xF0);
const QColor kTarget(0xD9, 0x77, 0x06);

} // namespace

namespace trend_chart {

double scaleTop(const QList<LineChartPoint> &points, double maxNet, double targetNet)
{
    // Non-finite inputs count as 0 here and are skipped in the loop, because comparisons with NaN
    // would make the result depend on argument order. The floor of 1 keeps the top positive, so an
    // empty list with no maximum and no target still gives a usable scale.
    double top = std::max({1.0, std::isfinite(maxNet) ? maxNet : 0.0, std::isfinite(targetNet) ? targetNet : 0.0});
    for (const LineChartPoint &point : points)
        if (std::isfinite(point.value))
            top = std::max(top, point.value);
    return top;
}

QRectF plotArea(const QSizeF &canvas)
{
    // A canvas of 400 by 220 gives a plot from (38, 12) to (390, 190), which is 178 high.
    return QRectF(QPointF(kPlotLeft, kPlotTop),
                  QPointF(canvas.width() - kPlotRightInset, canvas.height() - kPlotBottomInset));
}

double canvasWidth(qsizetype pointCount, double cardWidth)
{
    return line_chart::canvasWidth(pointCount, cardWidth, kWidthReserve);
}

double valueY(double value, double top, const QRectF &plot)
{
    double ratio = top > 0 ? value / top : 0.0;
    // std::clamp lets NaN through, so the finite test has to come first; non-finite ratios land on
    // the baseline.
    ratio = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;
    // Painter y grows downward, so the height is taken off the bottom. In a plot from 12 to 190
    // with a top of 120, the value 90 has ratio 0.75 and lands at 190 - 133.5 = 56.5.
    return plot.bottom() - ratio * (plot.bottom() - plot.top());
}

QList<ScaleLabel> scaleLabels(double top, const QRectF &plot)
{
    // The x offsets are fixed and the texts are not measured. In a plot from 12 to 190 the half
    // label starts at 101 - 7 = 94, so that it straddles the middle grid line at 101.
    return {
        {formatNet(top), QPointF(0, 6)},
        {formatNet(top / 2), QPointF(5, (plot.top() + plot.bottom()) / 2 - 7)},
        {u"0"_s, QPointF(20, plot.bottom() - 8)},
    };
}

QPointF valueTextOrigin(const QPointF &position, double canvasWidth, double textWidth)
{
    // The outer maximum wins, so a text wider than the canvas starts at 0 and overruns on the
    // right. On a canvas 400 wide, a text of 30 for a point at x 390 starts at min(378, 370) =
    // 370; a point at y 12 has its text at 0 instead of -9.
    return {std::max(0.0, std::min(position.x() - 12, canvasWidth - textWidth)), std::max(position.y() - 21, 0.0)};
}

QList<std::pair<double, double>> dashes(double startX, double endX)
{
    QList<std::pair<double, double>> out;
    // From 38 to 60 this gives 38-44, 48-54 and 58-60. A start at or past the end gives no dashes.
    for (double x = startX; x < endX; x += 10)
        out.append({x, std::min(x + 6, endX)});
    return out;
}

} // namespace trend_chart

QFont trendChartFont(QFont::Weight weight)
{
    return appFontAt(9, true, weight);
}

double chartTextWidth(const QString &text)
{
    return QFontMetricsF(trendChartFont(QFont::Bold)).horizontalAdvance(text);
}

void drawChartText(QPainter &painter, const QString &text, const QPointF &offset, const QColor &color,
                   QFont::Weight weight)
{
    const QFont font = trendChartFont(weight);
    painter.setFont(font);
    painter.setPen(color);
    // drawText takes the baseline, so the ascent is added to turn a top-left corner into one. The
    // metrics are those of the painter's device, whose resolution can differ from the screen's.
    painter.drawText(QPointF(offset.x(), offset.y() + QFontMetricsF(font, painter.device()).ascent()), text);
}

void drawDashedLine(QPainter &painter, const QPointF &start, const QPointF &end, const QPen &pen, const QRectF &exposed)
{
    painter.setPen(pen);
    // The dashes are laid out from the line's true start and filtered afterwards. Starting at the
    // exposed edge would shift the pattern on each partial repaint, and dashes would no longer
    // join up while scrolling.
    for (const auto &[from, to] : trend_chart::dashes(start.x(), end.x()))
        if (exposed.isNull() || (to + pen.widthF() >= exposed.left() && from - pen.widthF() <= exposed.right()))
            painter.drawLine(QPointF(from, start.y()), QPointF(to, start.y()));
}

void paintTrendChart(QPainter &painter, const QSizeF &canvas, const QList<LineChartPoint> &points, double maxNet,
                     double targetNet, const QRectF &exposed)
{
    using namespace trend_chart;
    const QRectF plot = plotArea(canvas);
    const double top = scaleTop(points, maxNet, targetNet);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    // Five lines bound four equal bands: a plot from 12 to 190 has them at 12, 56.5, 101, 145.5
    // and 190. The first, third and last belong to the three scale labels.
    painter.setPen(QPen(kGrid, 1));
    for (int i = 0; i <= 4; ++i) {
        const double y = kPlotTop + i * (plot.bottom() - kPlotTop) / 4;
        painter.drawLine(QPointF(kPlotLeft, y), QPointF(plot.right(), y));
    }
    for (const ScaleLabel &label : scaleLabels(top, plot))
        drawChartText(painter, label.text, label.origin);

    // A target of zero or less, or NaN, draws nothing. The line comes before the curve, so the
    // curve and its dots lie on top of it.
    if (targetNet > 0) {
        const double y = valueY(targetNet, top, plot);
        drawDashedLine(painter, QPointF(kPlotLeft, y), QPointF(plot.right(), y), QPen(kTarget, 1.4), exposed);
        drawChartText(painter, u"Hedef "_s + formatNet(targetNet), QPointF(plot.right() - 74, y - 15), kTarget,
                      QFont::ExtraBold);
    }

    // The loop below reads positions.at(i) and points.at(i) together, so the positions must keep
    // the order of the points.
    const QList<QPointF> positions = line_chart::pointPositions(points, top, plot);
    paintShadedCurve(painter, positions, plot, kSeries, 2.6, 0.2, 0.025, exposed);

    // Both metrics are made once, outside the loop. Their weights must match those passed to
    // drawChartText below, or the edge shifts would be worked out for a text of another width.
    const QFontMetricsF labelMetrics(trendChartFont(QFont::Bold), painter.device());
    const QFontMetricsF valueMetrics(trendChartFont(QFont::Black), painter.device());
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const QPointF pos = positions.at(i);
        const QString value = formatNet(points.at(i).value);
        const QString label = points.at(i).label;
        // The dot (4.2 across), the value text (from 12 left of the point, or shifted left by its
        // width at the canvas's end) and the label (centred, or shifted by its width at an end).
        const double reach = std::max({4.2, 12 + line_chart::widestText(valueMetrics, value.size()),
                                       line_chart::widestText(labelMetrics, label.size())}) + 2;
        // The reach is built from character counts alone, so a point out of view is dropped before
        // its texts are measured.
        if (!line_chart::reaches(pos.x(), reach, exposed))
            continue;
        // Without a pen the radii are exact: a white disc of radius 2 on a blue one of 4.2 leaves
        // a ring 2.2 thick.
        painter.setPen(Qt::NoPen);
        painter.setBrush(kSeries);
        painter.drawEllipse(pos, 4.2, 4.2);
        painter.setBrush(Qt::white);
        painter.drawEllipse(pos, 2, 2);
        drawChartText(painter, value, valueTextOrigin(pos, canvas.width(), valueMetrics.horizontalAdvance(value)),
                      kValueText, QFont::Black);
        const double left = line_chart::labelLeft(pos.x(), labelMetrics.horizontalAdvance(label), canvas.width());
        drawChartText(painter, label, QPointF(left, plot.bottom() + 9));
    }
    painter.restore();
}

void paintProgressRing(QPainter &painter, const QSizeF &canvas, double progress, const QColor &color)
{
    const QPointF centre(canvas.width() / 2, canvas.height() / 2);
    // Half of the 7 wide stroke falls outside the circle, so an inset of 6 leaves 2.5 free at the
    // edge. A 60 by 60 canvas gives radius 24; a side of 12 or less draws nothing.
    const double radius = std::min(canvas.width(), canvas.height()) / 2 - 6;
    if (radius <= 0)
        return;
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kGrid, 7));
    painter.drawEllipse(circle);
    const double share = std::isfinite(progress) ? std::clamp(progress, 0.0, 1.0) : 0.0;
    // A zero sweep with round caps would still leave a dot.
    if (share > 0) {
        // The negative sweep runs clockwise from the top: a share of 0.25 gives -1440 sixteenths
        // and ends at three o'clock. The round caps reach 3.5 beyond each end.
        painter.setPen(QPen(color, 7, Qt::SolidLine, Qt::RoundCap));
        // Qt counts sixteenths of a degree, counter-clockwise from three o'clock.
        painter.drawArc(circle, 90 * 16, -int(std::lround(share * 360 * 16)));
    }
    painter.restore();
}

TrendChartCanvas::TrendChartCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"trendChartCanvas"_s);
}

void TrendChartCanvas::setData(const QList<LineChartPoint> &points, double maxNet, double targetNet)
{
    // NaN differs from itself, so a NaN maximum or target repaints on each call.
    if (points == m_points && maxNet == m_maxNet && targetNet == m_targetNet)
        return;
    m_points = points;
    m_maxNet = maxNet;
    m_targetNet = targetNet;
    update();
}

void TrendChartCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The canvas is many views wide once it scrolls; only the shown part is drawn.
    paintTrendChart(painter, size(), m_points, m_maxNet, m_targetNet, event->rect());
}

ScrollableTrendViewport::ScrollableTrendViewport(QWidget *parent)
    : ChartScrollViewport(new TrendChartCanvas, int(trend_chart::kCanvasHeight), trend_chart::kScrollbarRoom, parent)
{
    setObjectName(u"trendViewport"_s);
    horizontalScrollBar()->setObjectName(u"trendScrollBar"_s);
    horizontalScrollBar()->setStyleSheet(
        u"QScrollBar:horizontal { height: 8px; margin: 0; background: #F1F5F9; border: none; border-radius: 4px; }"
        " QScrollBar::handle:horizontal { background: #CBD5E1; border-radius: 4px; min-width: 32px; }"
        " QScrollBar::handle:horizontal:hover { background: #94A3B8; }"
        " QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
        " QScrollBar::add-page, QScrollBar::sub-page { background: transparent; }"_s);
    // The canvas was created in the base initialiser above, so the cast holds. pointCount()
    // dereferences m_canvas, which is why it is set before the layout is asked for.
    m_canvas = static_cast<TrendChartCanvas *>(widget());
    layoutCanvas();
}

void ScrollableTrendViewport::setData(const QList<LineChartPoint> &points, double maxNet, double targetNet)
{
    // pointCount() reads the canvas's list, so the canvas needs the new points before
    // layoutCanvas() runs.
    m_canvas->setData(points, maxNet, targetNet);
    layoutCanvas();
    // Only a new number of points moves the view: a redraw leaves the coach's position alone.
    if (points.size() != m_shownCount) {
        // The count starts at -1, which no list size equals, so the first call schedules a jump
        // even for an empty list.
        m_shownCount = points.size();
        scheduleJumpToEnd();
    }
}

double ScrollableTrendViewport::canvasWidth(qsizetype pointCount, double viewWidth) const
{
    // The namespace is needed: the bare name would find this method and call it without end.
    return trend_chart::canvasWidth(pointCount, viewWidth);
}

TrendChart::TrendChart(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"trendChart"_s);
    m_viewport = new ScrollableTrendViewport(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(10);
    column->addWidget(m_viewport);

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    // setData() fills m_values by index, so this order has to match its array of texts.
    const QStringList labels{u"İlk"_s, u"Ortalama"_s, u"Son"_s};
    for (qsizetype i = 0; i < labels.size(); ++i) {
        if (i > 0) {
            auto *divider = new QFrame(this);
            divider->setObjectName(u"chartDivider"_s);
            divider->setFixedSize(1, 34);
            divider->setStyleSheet(u"background: #E2E8F0; border: none;"_s);
            row->addWidget(divider, 0, Qt::AlignVCenter);
        }
        auto *value = new MetricLabel(labels.at(i), QColor(0x0F, 0x17, 0x2A), 16, Qt::AlignHCenter, this);
        value->setObjectName(u"chartValue"_s);
        value->valueLabel()->setObjectName(u"chartValueText"_s);
        row->addWidget(value, 1);
        m_values.append(value->valueLabel());
    }
    column->addLayout(row);
}

void TrendChart::setData(const QList<LineChartPoint> &points, double maxNet, double targetNet)
{
    m_viewport->setData(points, maxNet, targetNet);
    // The chart is already emptied here, but the three texts keep their old values. Going on would
    // divide by zero and read the first element of an empty list.
    if (points.isEmpty())
        return;
    double sum = 0;
    for (const LineChartPoint &point : points)
        sum += point.value;
    // First and last go by list order, not by any date: values 60, 72 and 90 show 60, the average
    // 74, and 90.
    const QString texts[] = {formatNet(points.constFirst().value), formatNet(sum / double(points.size())),
                             formatNet(points.constLast().value)};
    for (int i = 0; i < 3; ++i)
        m_values.at(i)->setText(texts[i]);
}

QStringList TrendChart::values() const
{
    QStringList out;
    for (const QLabel *label : m_values)
        out.append(label->text());
    return out;
}

ProgressRing::ProgressRing(const QColor &color, QWidget *parent) : QWidget(parent), m_color(color)
{
    setObjectName(u"progressRing"_s);
}

void ProgressRing::setProgress(double progress)
{
    if (progress == m_progress)
        return;
    // The value is kept as given, so progress() can return one outside 0 to 1; the clamping
    // happens only when painting.
    m_progress = progress;
    update();
}

void ProgressRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintProgressRing(painter, size(), m_progress, m_color);
}
