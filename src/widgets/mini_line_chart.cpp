/*
 * Shows a line chart through three nested widgets: a card that switches between chart and message,
 * a scrolling view that sets the canvas width, and a canvas that paints. New points pass from card
 * to view to canvas, where they are stored and read back by the outer two. After each handover the
 * view lays the canvas out again and schedules the jump to its end.
 */
#include "widgets/mini_line_chart.h"

#include "theme/app_theme.h"

#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {
constexpr int kScrollbarRoom = 14;
} // namespace

MiniLineChartCanvas::MiniLineChartCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"miniLineChartCanvas"_s);
}

void MiniLineChartCanvas::setPoints(const QList<LineChartPoint> &points, double maxValue)
{
    m_points = points;
    m_maxValue = maxValue;
    // Schedules a repaint without comparing old and new points; several calls before the next
    // paint event are merged into one.
    update();
}

void MiniLineChartCanvas::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    // The canvas is many views wide once it scrolls; only the shown part is drawn.
    paintLineChart(painter, size(), m_points, m_maxValue, event->rect());
}

MiniLineChartViewport::MiniLineChartViewport(QWidget *parent)
    : ChartScrollViewport(new MiniLineChartCanvas, int(line_chart::kCanvasHeight), kScrollbarRoom, parent)
{
    setObjectName(u"miniLineChartViewport"_s);
    horizontalScrollBar()->setProperty(kThemeRoleProperty, u"chartScrollBar"_s);
    horizontalScrollBar()->setObjectName(u"miniLineChartScrollBar"_s);
    // The canvas is created in the base class's initializer, before this class has members, so its
    // pointer is fetched back here. pointCount() reads through it, which is why it must be set
    // before the layout call.
    m_canvas = static_cast<MiniLineChartCanvas *>(widget());
    layoutCanvas();
}

void MiniLineChartViewport::setPoints(const QList<LineChartPoint> &points, double maxValue)
{
    m_canvas->setPoints(points, maxValue);
    // The order matters: the width follows from the point count, which is read from the canvas,
    // and where the end lies depends on that width.
    layoutCanvas();
    scheduleJumpToEnd();
}

double MiniLineChartViewport::canvasWidth(qsizetype pointCount, double viewWidth) const
{
    return line_chart::canvasWidth(pointCount, viewWidth);
}

MiniLineChart::MiniLineChart(const QList<LineChartPoint> &points, double maxValue, const QString &emptyText,
                             QWidget *parent)
    : QFrame(parent)
{
    setObjectName(u"miniLineChart"_s);
    setProperty(kThemeRoleProperty, u"card"_s);
    // With Maximum the size hint is the upper limit, so the card doesn't stretch into spare
    // height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    m_viewport = new MiniLineChartViewport(this);
    m_empty = new QLabel(emptyText, this);
    m_empty->setObjectName(u"emptyChartMessage"_s);
    m_empty->setTextFormat(Qt::PlainText);
    m_empty->setWordWrap(true);
    m_empty->setAlignment(Qt::AlignCenter);
    m_empty->setMinimumHeight(96);
    const AppColors &colours = appColors();
    m_empty->setStyleSheet(
        u"QLabel { background: %1; border-radius: 10px; color: %2; font-weight: 700; padding: 16px; }"_s.arg(
            colours.subtleFill.name(), colours.mutedText.name()));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->addWidget(m_empty);
    outer->addWidget(m_viewport);
    // Comes last because it uses both children; it also hides one of them, so they can share the
    // layout.
    setPoints(points, maxValue);
}

void MiniLineChart::setPoints(const QList<LineChartPoint> &points, double maxValue)
{
    m_viewport->setPoints(points, maxValue);
    m_empty->setVisible(points.isEmpty());
    m_viewport->setVisible(!points.isEmpty());
}

void MiniLineChart::setEmptyText(const QString &text)
{
    m_empty->setText(text);
}

bool MiniLineChart::showsEmptyMessage() const
{
    // isVisible() would be false as long as the card itself isn't on screen; isHidden() tells
    // which child was chosen even before that.
    return !m_empty->isHidden();
}
