#pragma once

#include "widgets/chart_scroll_viewport.h"
#include "widgets/line_chart_painting.h"

#include <QFrame>
#include <QList>
#include <QString>

class QLabel;

// The canvas the chart is painted on; it repaints whenever it is handed points.
class MiniLineChartCanvas : public QWidget {
    Q_OBJECT

public:
    explicit MiniLineChartCanvas(QWidget *parent = nullptr);
    void setPoints(const QList<LineChartPoint> &points, double maxValue);
    const QList<LineChartPoint> &points() const { return m_points; }
    double maxValue() const { return m_maxValue; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<LineChartPoint> m_points;
    double m_maxValue = 0;
};

// The chart's sideways view: as wide as the card for six points or fewer, wider with its own
// scrollbar for more, and opened at its right end (the newest points) after it is first shown and
// after every new points list.
class MiniLineChartViewport : public ChartScrollViewport {
    Q_OBJECT

public:
    explicit MiniLineChartViewport(QWidget *parent = nullptr);
    void setPoints(const QList<LineChartPoint> &points, double maxValue);
    MiniLineChartCanvas *canvas() const { return m_canvas; }

protected:
    qsizetype pointCount() const override { return m_canvas->points().size(); }
    double canvasWidth(qsizetype pointCount, double viewWidth) const override;

private:
    MiniLineChartCanvas *m_canvas = nullptr;
};

// The small line chart card of the net analysis page: the points as a smoothed curve over a shaded
// area, or the caller's empty text in a light box when there are none.
class MiniLineChart : public QFrame {
    Q_OBJECT

public:
    MiniLineChart(const QList<LineChartPoint> &points, double maxValue, const QString &emptyText,
                  QWidget *parent = nullptr);

    // Hands the chart a new points list: it repaints and jumps to its end again, even when the
    // values are the same as before.
    void setPoints(const QList<LineChartPoint> &points, double maxValue);
    void setEmptyText(const QString &text);

    const QList<LineChartPoint> &points() const { return m_viewport->canvas()->points(); }
    MiniLineChartViewport *viewport() const { return m_viewport; }
    bool showsEmptyMessage() const;

private:
    MiniLineChartViewport *m_viewport = nullptr;
    QLabel *m_empty = nullptr;
};
