#pragma once

#include "widgets/chart_scroll_viewport.h"
#include "widgets/line_chart_painting.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QWidget>

class QLabel;
class QPainter;
class QPen;

// The geometry of the overview's net trend chart, in plain functions so tests reach every rule.
namespace trend_chart {

inline constexpr double kCanvasHeight = 220;
inline constexpr double kPlotLeft = 38;
inline constexpr double kPlotTop = 12;
inline constexpr double kPlotRightInset = 10;
inline constexpr double kPlotBottomInset = 30;
// What the card keeps beside the points when it works out the width of five intervals.
inline constexpr double kWidthReserve = 48;
// Room under a scrolling canvas for its scrollbar.
inline constexpr int kScrollbarRoom = 13;

// The scale's top: the largest of 1, the exam maximum, the target and every value.
double scaleTop(const QList<LineChartPoint> &points, double maxNet, double targetNet);

// Left 38, top 12, right w − 10, bottom h − 30.
QRectF plotArea(const QSizeF &canvas);

// The canvas width for the card's width: the card's width up to six points, else five intervals
// of the visible width and one more for every further point.
double canvasWidth(qsizetype pointCount, double cardWidth);

// The y of a value on the scale, clamped to the plot area (a negative value on the baseline).
double valueY(double value, double top, const QRectF &plot);

// The three scale texts (top, half, "0") and where their top-left corners stand.
struct ScaleLabel {
    QString text;
    QPointF origin;

    bool operator==(const ScaleLabel &) const = default;
};
QList<ScaleLabel> scaleLabels(double top, const QRectF &plot);

// Where a point's value text starts: 12 left of the point and 21 above it, never above the canvas
// and never so far right that a text `textWidth` wide would be cut at the canvas's right edge.
QPointF valueTextOrigin(const QPointF &position, double canvasWidth, double textWidth);

// The dashes of a horizontal line from `startX` to `endX`: 6 long, one every 10, the last cut at
// the end. Each pair is a dash's start and end x.
QList<std::pair<double, double>> dashes(double startX, double endX);

} // namespace trend_chart

// The 9 pt chart font in the given weight.
QFont trendChartFont(QFont::Weight weight = QFont::Bold);

// The width of a text in the chart font (9 pt, bold).
double chartTextWidth(const QString &text);

// Paints a text in the chart font with its top-left corner at `offset`; grey and bold unless told.
void drawChartText(QPainter &painter, const QString &text, const QPointF &offset,
                   const QColor &color = QColor(0x64, 0x74, 0x8B), QFont::Weight weight = QFont::Bold);

// Dashes along the horizontal line from `start` to `end` (at start's y) with the pen; only those
// that can reach `exposed` (all for a null rect).
void drawDashedLine(QPainter &painter, const QPointF &start, const QPointF &end, const QPen &pen,
                    const QRectF &exposed = QRectF());

// Paints the net trend chart (grid, scale, target line, shaded curve, points with their values and
// dates) on a canvas of `canvas` size at the painter's origin; what cannot reach `exposed` is left
// out (line_chart::curveSpan).
void paintTrendChart(QPainter &painter, const QSizeF &canvas, const QList<LineChartPoint> &points, double maxNet,
                     double targetNet, const QRectF &exposed = QRectF());

// Paints the progress ring centred in the canvas: a grey track and, from the top clockwise, an arc
// of `progress` (clamped to 0..1) of the circle in the colour.
void paintProgressRing(QPainter &painter, const QSizeF &canvas, double progress, const QColor &color);

// The canvas the trend is painted on; it repaints only when handed other values.
class TrendChartCanvas : public QWidget {
    Q_OBJECT

public:
    explicit TrendChartCanvas(QWidget *parent = nullptr);
    void setData(const QList<LineChartPoint> &points, double maxNet, double targetNet);
    const QList<LineChartPoint> &points() const { return m_points; }
    double maxNet() const { return m_maxNet; }
    double targetNet() const { return m_targetNet; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<LineChartPoint> m_points;
    double m_maxNet = 0;
    double m_targetNet = 0;
};

// The trend's sideways view: as wide as the card up to six points, wider with an always-visible
// scrollbar from seven. It opens at its right end (the newest points) and jumps there again only
// when the number of points changes, so a redraw leaves the coach's scroll position alone.
class ScrollableTrendViewport : public ChartScrollViewport {
    Q_OBJECT

public:
    explicit ScrollableTrendViewport(QWidget *parent = nullptr);
    void setData(const QList<LineChartPoint> &points, double maxNet, double targetNet);
    TrendChartCanvas *canvas() const { return m_canvas; }

protected:
    qsizetype pointCount() const override { return m_canvas->points().size(); }
    double canvasWidth(qsizetype pointCount, double viewWidth) const override;

private:
    TrendChartCanvas *m_canvas = nullptr;
    qsizetype m_shownCount = -1;
};

// The body of the "Net Gelişimi" card: the trend and, under it, "İlk", "Ortalama" and "Son".
class TrendChart : public QWidget {
    Q_OBJECT

public:
    explicit TrendChart(QWidget *parent = nullptr);
    // At least one point.
    void setData(const QList<LineChartPoint> &points, double maxNet, double targetNet);
    ScrollableTrendViewport *viewport() const { return m_viewport; }
    // The texts of "İlk", "Ortalama" and "Son".
    QStringList values() const;

private:
    ScrollableTrendViewport *m_viewport = nullptr;
    QList<QLabel *> m_values;
};

// The progress ring of a square canvas; it repaints only when the progress changes.
class ProgressRing : public QWidget {
    Q_OBJECT

public:
    explicit ProgressRing(const QColor &color, QWidget *parent = nullptr);
    void setProgress(double progress);
    double progress() const { return m_progress; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor m_color;
    double m_progress = 0;
};
