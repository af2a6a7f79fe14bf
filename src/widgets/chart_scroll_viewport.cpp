/*
 * Keeps a chart canvas sized to its points and can bring its right end into view. A resize runs
 * layoutCanvas, which asks the subclass for the point count and the canvas width. A wanted jump is
 * held in m_jumpPending, shared by the range handler, the timer and showEvent, so a request made
 * while hidden waits for the view to be shown.
 */
#include "widgets/chart_scroll_viewport.h"

#include "widgets/line_chart_painting.h"

#include <QScrollBar>
#include <QTimer>

#include <cmath>

// Lays nothing out yet: pointCount and canvasWidth are pure virtual and cannot be called before
// the subclass is built.
ChartScrollViewport::ChartScrollViewport(QWidget *canvas, int canvasHeight, int scrollbarRoom, QWidget *parent)
    : QScrollArea(parent), m_canvas(canvas), m_canvasHeight(canvasHeight), m_scrollbarRoom(scrollbarRoom)
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(false);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWidget(m_canvas);
    connect(horizontalScrollBar(), &QScrollBar::rangeChanged, this, [this](int, int maximum) {
        if (m_jumpPending)
            horizontalScrollBar()->setValue(maximum);
    });
}

void ChartScrollViewport::layoutCanvas()
{
    const qsizetype count = pointCount();
    const bool scrolls = line_chart::scrolls(count);
    setHorizontalScrollBarPolicy(scrolls ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    setFixedHeight(scrolls ? m_canvasHeight + m_scrollbarRoom : m_canvasHeight);
    m_canvas->setFixedSize(int(std::ceil(canvasWidth(count, width()))), m_canvasHeight);
}

void ChartScrollViewport::scheduleJumpToEnd()
{
    m_jumpPending = true;
    if (!isVisible())
        return; // the first frame after showing takes it
    // Until this fires, a range change also moves to the new maximum; clearing the flag then
    // leaves the user's scroll position alone.
    QTimer::singleShot(0, this, [this] {
        m_jumpPending = false;
        if (isVisible())
            horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
    });
}

void ChartScrollViewport::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    layoutCanvas();
}

void ChartScrollViewport::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    if (m_jumpPending)
        scheduleJumpToEnd();
}
