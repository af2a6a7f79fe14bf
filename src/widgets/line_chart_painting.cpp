/*
 * Turns a list of points into a painted line chart in two layers: geometry functions that map
 * points and sizes to plain numbers, and painting functions that draw from those numbers.
 * paintLineChart settles the axis top and the plot rectangle first, then places grid, curve, dots
 * and texts by the same two, which is what keeps them aligned. The exposed rectangle travels down
 * with the painter so that segments and texts out of its reach are skipped. Nothing is remembered
 * between calls; each paint works everything out again.
 */
#include "widgets/line_chart_painting.h"

#include "base/formatters.h"
#include "theme/app_theme.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// Clamp whose lower bound wins when the range is empty (a canvas narrower than a text).
double clampLow(double value, double low, double high)
{
    // std::clamp is undefined when low exceeds high, so the bounds are applied one after the
    // other. A 28-wide text on a canvas of 20 gives high = -8, and the result is 0: the text
    // starts at the left edge and runs over on the right.
    return std::max(low, std::min(value, high));
}

QFont chartFont(QFont::Weight weight)
{
    return appFontAt(11, false, weight);
}

QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace

namespace line_chart {

double axisTop(const QList<LineChartPoint> &points, double maxValue)
{
    // Zero, a negative number or NaN fails this test and leaves the scale to the data.
    if (maxValue > 0)
        return maxValue;
    double peak = 1;
    if (!points.isEmpty()) {
        peak = points.constFirst().value;
        for (const LineChartPoint &point : points)
            peak = std::max(peak, point.value);
        // An infinite peak, or a NaN in the first point (std::max then keeps it), ends here as 1.
        // The test has to come before the clamp, which would hand a NaN on to the axis.
        if (!std::isfinite(peak))
            peak = 1;
        peak = std::clamp(peak, 1.0, 999.0);
    }
    for (const double step : {10.0, 20.0, 40.0, 80.0, 120.0}) {
        if (peak <= step)
            return step;
    }
    // Peaks above 120 go up to the next multiple of 20: 130 gives ceil(6.5) * 20 = 140, and the
    // highest clamped peak, 999, gives 1000.
    return std::min(std::ceil(peak / 20.0) * 20.0, 1000.0);
}

double canvasWidth(qsizetype pointCount, double availableWidth, double reserve)
{
    if (!scrolls(pointCount))
        return availableWidth;
    // Six points span five intervals, so one interval is a fifth of the view without the reserve.
    // With 352 available and 52 reserved that is 300 / 5 = 60, and 11 points need 10 * 60 + 52 =
    // 652. For six points the formula would give the available width itself, so the width doesn't
    // jump when scrolling sets in. The default reserve equals the plot's left offset plus its
    // right inset (40 + 12). The lower bound of 1 keeps the width positive in a view narrower than
    // the reserve.
    const double base = std::max(1.0, availableWidth - reserve);
    return base / 5.0 * static_cast<double>(pointCount - 1) + reserve;
}

bool scrolls(qsizetype pointCount)
{
    return pointCount > kVisiblePoints;
}

QRectF plotArea(const QSizeF &canvas)
{
    // Built from two corners, not from a size: a 400 x 245 canvas gives x from 40 to 388 and y
    // from 14 to 211. A canvas smaller than the insets gives a rectangle with negative extent.
    return QRectF(QPointF(kPlotLeft, kPlotTop),
                  QPointF(canvas.width() - kPlotRightInset, canvas.height() - kPlotBottomInset));
}

QList<QPointF> pointPositions(const QList<LineChartPoint> &points, double top, const QSizeF &canvas)
{
    return pointPositions(points, top, plotArea(canvas));
}

QList<QPointF> pointPositions(const QList<LineChartPoint> &points, double top, const QRectF &plot)
{
    QList<QPointF> positions;
    positions.reserve(points.size());
    const qsizetype n = points.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A single point takes the other branch because n - 1 would divide by zero. Three points
        // over 40 to 388 stand at 40, 214 and 388.
        const double x = n >= 2 ? plot.left() + (plot.right() - plot.left()) * static_cast<double>(i) /
                                                    static_cast<double>(n - 1)
                                : (plot.left() + plot.right()) / 2.0;
        double ratio = top > 0 ? points.at(i).value / top : 0.0;
        // std::clamp lets NaN through, so values that are not finite are put on the bottom line
        // first. With a top of 20, a value of 5 gives 0.25, which over y from 14 to 211 is 211 -
        // 49.25 = 161.75.
        ratio = std::isfinite(ratio) ? std::clamp(ratio, 0.0, 1.0) : 0.0;
        positions.append(QPointF(x, plot.bottom() - ratio * (plot.bottom() - plot.top())));
    }
    return positions;
}

QPointF valueTextOrigin(const QPointF &position, const QSizeF &canvas, double textWidth)
{
    const QRectF plot = plotArea(canvas);
    // A point at x = 388 on a canvas of 400 would start its text at 378; with 28 kept free it
    // starts at 372. A point on the plot's top line (y = 14) would put it at -10 and gets 0.
    return {clampLow(position.x() - 10, 0, canvas.width() - std::max(28.0, textWidth)),
            clampLow(position.y() - 24, 0, plot.bottom() - 18)};
}

double labelLeft(double x, double labelWidth, double canvasWidth)
{
    return clampLow(x - labelWidth / 2.0, 0, canvasWidth - labelWidth);
}

std::pair<qsizetype, qsizetype> curveSpan(const QList<QPointF> &positions, const QRectF &exposed, double margin)
{
    const qsizetype n = positions.size();
    // first > last marks the empty span, so a loop from first to last does nothing.
    if (n == 0)
        return {0, -1};
    if (exposed.isNull())
        return {0, n - 1};
    const double left = exposed.left() - margin;
    const double right = exposed.right() + margin;
    qsizetype first = 0;
    // Both scans need positions in ascending x. Each stops at the nearest position outside the
    // widened range, since the segment from there crosses into it. For positions every 60 from 0
    // to 300 and a range of 130 to 170, the span is 2 to 3 (x = 120 and 180). A range beyond the
    // last position leaves first == last, a span without segments.
    while (first + 1 < n && positions.at(first + 1).x() < left)
        ++first;
    qsizetype last = n - 1;
    while (last - 1 > first && positions.at(last - 1).x() > right)
        --last;
    return {first, last};
}

bool reaches(double x, double reach, const QRectF &exposed)
{
    return exposed.isNull() || (x + reach >= exposed.left() && x - reach <= exposed.right());
}

double widestText(const QFontMetricsF &metrics, qsizetype length)
{
    return metrics.maxWidth() * static_cast<double>(length);
}

} // namespace line_chart

QPainterPath smoothChartPath(const QList<QPointF> &p)
{
    return smoothChartPath(p, 0, p.size() - 1);
}

QPainterPath smoothChartPath(const QList<QPointF> &p, qsizetype from, qsizetype to)
{
    QPainterPath path;
    from = std::max<qsizetype>(from, 0);
    to = std::min(to, p.size() - 1);
    if (p.isEmpty() || from > to)
        return path;
    path.moveTo(p.at(from));
    for (qsizetype i = from; i < to; ++i) {
        // The tangent at a point follows the line between its two neighbours. At either end of the
        // whole list the missing neighbour is replaced by the end point itself. Indexing goes by
        // the whole list, not by from and to, so a partial path has the same shape as the full
        // one.
        const QPointF b = i > 0 ? p.at(i - 1) : p.at(0);
        const QPointF c = p.at(i);
        const QPointF d = p.at(i + 1);
        const QPointF e = i + 2 < p.size() ? p.at(i + 2) : d;
        const double low = std::min(c.y(), d.y());
        const double high = std::max(c.y(), d.y());
        // A cubic segment stays within the hull of its control points, so limiting their y is
        // enough to stop overshoot. With y values 10, 40, 40 the flat second segment would get a
        // first control point at 40 + 30 / 6 = 45; the clamp brings it back to 40.
        const QPointF first(c.x() + (d.x() - b.x()) / 6.0,
                            std::clamp(c.y() + (d.y() - b.y()) / 6.0, low, high));
        const QPointF second(d.x() - (e.x() - c.x()) / 6.0,
                             std::clamp(d.y() - (e.y() - c.y()) / 6.0, low, high));
        path.cubicTo(first, second, d);
    }
    return path;
}

void paintShadedCurve(QPainter &painter, const QList<QPointF> &positions, const QRectF &plot, const QColor &color,
                      double width, double topOpacity, double bottomOpacity, const QRectF &exposed)
{
    if (positions.size() < 2)
        return;
    // The ends of a part of the curve (round caps, the area's closing edges) stay a stroke's width
    // and a pixel of smoothing away from the exposed part.
    const auto [first, last] = line_chart::curveSpan(positions, exposed, width + 2);
    const QPainterPath curve = smoothChartPath(positions, first, last);
    // The area is closed on a copy, so the stroke below follows the open curve and doesn't run
    // down the sides or along the bottom.
    QPainterPath area = curve;
    area.lineTo(positions.at(last).x(), plot.bottom());
    area.lineTo(positions.at(first).x(), plot.bottom());
    area.closeSubpath();
    // The gradient is tied to the plot, not to the area's own bounds, so a partial repaint gets
    // the same shade at each height as a full one.
    QLinearGradient shade(0, plot.top(), 0, plot.bottom());
    shade.setColorAt(0, withOpacity(color, topOpacity));
    shade.setColorAt(1, withOpacity(color, bottomOpacity));
    painter.fillPath(area, shade);
    painter.setPen(QPen(color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // drawPath also fills with the current brush, which would flood the open curve. Pen and brush
    // stay changed on return, so a caller that needs its own must save the painter.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(curve);
}

void paintLineChart(QPainter &painter, const QSizeF &canvas, const QList<LineChartPoint> &points,
                    double maxValue, const QRectF &exposed)
{
    const AppColors &colours = appColors();
    const QColor series = colours.primary;
    const QColor muted = colours.mutedText;
    const QRectF plot = line_chart::plotArea(canvas);
    const double top = line_chart::axisTop(points, maxValue);

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);

    painter.setPen(QPen(colours.border, 1));
    // Five lines split the height into quarters; the last one lies under the heavier bottom axis
    // drawn next.
    for (int i = 0; i <= 4; ++i) {
        const double y = plot.top() + (plot.bottom() - plot.top()) * i / 4.0;
        painter.drawLine(QPointF(line_chart::kPlotLeft, y), QPointF(plot.right(), y));
    }
    painter.setPen(QPen(colours.outline, 1.2));
    painter.drawLine(QPointF(line_chart::kPlotLeft, plot.bottom()), QPointF(plot.right(), plot.bottom()));
    painter.drawLine(QPointF(line_chart::kPlotLeft, plot.top()),
                     QPointF(line_chart::kPlotLeft, plot.bottom()));

    const QFont axisFont = chartFont(QFont::Bold);
    const QFontMetricsF axisMetrics(axisFont);
    painter.setFont(axisFont);
    painter.setPen(muted);
    // Texts are placed by their top-left corner, as the layout rules give them.
    painter.drawText(QPointF(0, 10 + axisMetrics.ascent()), formatNet(top));
    painter.drawText(QPointF(18, plot.bottom() - 10 + axisMetrics.ascent()), u"0"_s);

    const QList<QPointF> positions = line_chart::pointPositions(points, top, canvas);
    paintShadedCurve(painter, positions, plot, series, 3, 0.18, 0.02, exposed);

    const QFont valueFont = chartFont(QFont::Black);
    const QFontMetricsF valueMetrics(valueFont);
    // A point's dot (8 across), its value text (from 10 left of it, or shifted left by its width
    // at the canvas's end) and its label (centred, or shifted by its width at an end).
    std::vector<bool> shown(std::size_t(positions.size()), true);
    for (qsizetype i = 0; i < positions.size(); ++i) {
        const QString valueText = formatNet(points.at(i).value);
        // The largest of the three bounds decides, so one flag serves both loops below. The label
        // counts with its full width, not half, because labelLeft can shift it. Too large a reach
        // costs a needless draw; too small a one would leave cut-off texts after a partial
        // repaint.
        const double reach = std::max({8.0 + 1, 10 + line_chart::widestText(valueMetrics, valueText.size()),
                                       line_chart::widestText(axisMetrics, points.at(i).label.size())}) + 1;
        shown[std::size_t(i)] = line_chart::reaches(positions.at(i).x(), reach, exposed);
    }
    for (qsizetype i = 0; i < positions.size(); ++i) {
        if (!shown[std::size_t(i)])
            continue;
        const QPointF pos = positions.at(i);
        const QString valueText = formatNet(points.at(i).value);
        const QPointF origin =
            line_chart::valueTextOrigin(pos, canvas, valueMetrics.horizontalAdvance(valueText));
        painter.setFont(valueFont);
        painter.setPen(series);
        painter.drawText(QPointF(origin.x(), origin.y() + valueMetrics.ascent()), valueText);
        painter.setPen(Qt::NoPen);
        painter.setBrush(series);
        painter.drawEllipse(pos, 5.2, 5.2);
        // The faint disc goes over the dot in the same colour, so it shows as a ring from 5.2 to 8
        // around it.
        painter.setBrush(withOpacity(series, 0.12));
        painter.drawEllipse(pos, 8, 8);
    }

    painter.setFont(axisFont);
    painter.setPen(muted);
    painter.setBrush(Qt::NoBrush);
    for (qsizetype i = 0; i < positions.size(); ++i) {
        if (!shown[std::size_t(i)])
            continue;
        const QString label = points.at(i).label;
        const double width = axisMetrics.horizontalAdvance(label);
        const double left = line_chart::labelLeft(positions.at(i).x(), width, canvas.width());
        painter.drawText(QPointF(left, plot.bottom() + 10 + axisMetrics.ascent()), label);
    }
    painter.restore();
}
