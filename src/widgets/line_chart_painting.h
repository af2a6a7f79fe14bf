#pragma once

#include <QList>
#include <QPainterPath>
#include <QFontMetricsF>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

class QPainter;

// One chart point: the label under it (a date) and its value.
struct LineChartPoint {
    QString label;
    double value = 0.0;

    bool operator==(const LineChartPoint &) const = default;
};

// The geometry of the mini line chart, in plain functions so tests reach every rule.
namespace line_chart {

inline constexpr double kCanvasHeight = 245;
inline constexpr double kPlotLeft = 40;
inline constexpr double kPlotTop = 14;
inline constexpr double kPlotRightInset = 12;
inline constexpr double kPlotBottomInset = 34;
inline constexpr double kWidthReserve = 52;
inline constexpr int kVisiblePoints = 6;

// The top of the value axis: `maxValue` when above 0; otherwise from the peak (clamped to
// 1..999): 10, 20, 40, 80 or 120 when the peak is at most that, else the peak rounded up to 20.
double axisTop(const QList<LineChartPoint> &points, double maxValue);

// The canvas width for `pointCount` points in `availableWidth`: the available width for six points
// or fewer, else five intervals of the visible width less `reserve` per step, plus the reserve.
double canvasWidth(qsizetype pointCount, double availableWidth, double reserve = kWidthReserve);

// Whether the canvas needs its own sideways scroll view (more than six points).
bool scrolls(qsizetype pointCount);

// The plot area inside a canvas: left 40, top 14, right w − 12, bottom h − 34.
QRectF plotArea(const QSizeF &canvas);

// Where the points stand: evenly spread over the plot width (one point in the middle), each value
// divided by the axis top and clamped to 0..1 (above the top on the top line, negative on the bottom).
QList<QPointF> pointPositions(const QList<LineChartPoint> &points, double axisTop, const QSizeF &canvas);
// The same over any plot area: x from its left to its right, y from its bottom up to its top.
QList<QPointF> pointPositions(const QList<LineChartPoint> &points, double axisTop, const QRectF &plot);

// The top-left corner of a point's value text: x − 10 in 0..w − 28, y − 24 in 0..bottom − 18.
// `textWidth` keeps a value wider than the usual 28 px (such as "28.35") whole at the right edge.
QPointF valueTextOrigin(const QPointF &position, const QSizeF &canvas, double textWidth = 28);

// The left edge of a label of `labelWidth` centred under x, kept inside 0..w − labelWidth
// (at 0 when the label is wider than the canvas).
double labelLeft(double x, double labelWidth, double canvasWidth);

// A wide canvas under a sideways scroll view shows a few of its points at a time, and a paint of
// the whole of it shapes every text and strokes the whole curve however little of it shows. A paint
// of a part (`exposed`, the paint event's rect) draws only what can reach into that part, so that
// inside it the pixels are those of a whole paint. A null rect means the whole canvas.

// The span of positions whose curve segments can reach the x-range [left, right] widened by
// `margin`: from the last position left of it to the first right of it (indexes, first <= last),
// all of them for a null exposed rect.
std::pair<qsizetype, qsizetype> curveSpan(const QList<QPointF> &positions, const QRectF &exposed, double margin);

// Whether something drawn about `x`, reaching at most `reach` to either side, can touch `exposed`
// (always for a null rect).
bool reaches(double x, double reach, const QRectF &exposed);

// The widest a text of `length` characters can be in the metrics' font: no shaping, so it bounds
// what a point's texts cover before they are laid out.
double widestText(const QFontMetricsF &metrics, qsizetype length);

} // namespace line_chart

// The smoothed curve through `positions` (at least two): a Catmull-Rom spline as cubic Bézier
// segments with the factor 1/6, each control point's y clamped between its segment's end points,
// so the curve never overshoots a point. Fewer than two positions give a path with only a move.
QPainterPath smoothChartPath(const QList<QPointF> &positions);
// Its segments from positions[first] to positions[last] alone, each exactly as in the whole curve
// (its neighbours taken from the whole list).
QPainterPath smoothChartPath(const QList<QPointF> &positions, qsizetype first, qsizetype last);

// The smoothed curve through `positions` (two or more; fewer paint nothing) over its shaded area
// down to the plot's bottom: a vertical gradient of the colour from `topOpacity` at the plot's top
// to `bottomOpacity` at its bottom, then the curve stroked `width` wide with round caps and joins.
// Only the segments that can reach `exposed` are drawn.
void paintShadedCurve(QPainter &painter, const QList<QPointF> &positions, const QRectF &plot, const QColor &color,
                      double width, double topOpacity, double bottomOpacity, const QRectF &exposed = QRectF());

// Paints the chart (grid, axes, axis texts, shaded area, curve, dots, values and labels) on a
// canvas of `canvas` size at the painter's origin; what cannot reach `exposed` is left out.
void paintLineChart(QPainter &painter, const QSizeF &canvas, const QList<LineChartPoint> &points,
                    double maxValue, const QRectF &exposed = QRectF());
