/*
 * Frames a content widget in a rounded box of fixed height and turns wheel input into moves of the
 * vertical scroll bar. Wheel events come in by two ways, wheelEvent for the box itself and the
 * event filter for the scroll bar, and both end in handleWheel, so the same step and the same
 * limits hold wherever the pointer is.
 */
#include "widgets/scrollable_window.h"

#include "theme/app_theme.h"
#include "widgets/layout_support.h"

#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

using namespace Qt::StringLiterals;

ScrollableWindow::ScrollableWindow(int height, QWidget *content, QWidget *parent) : QScrollArea(parent)
{
    setObjectName(u"scrollableWindow"_s);
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The content is fitted to the viewport's width, which matters because no horizontal bar is
    // there to reach a cut-off part.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const AppColors &colors = appColors();
    setStyleSheet(QStringLiteral("ScrollableWindow { background: %1; border: 1px solid %2; border-radius: 12px; }"
                                 "ScrollableWindow > QWidget > QWidget { background: transparent; }"
                                 "QScrollBar:vertical { width: %3px; margin: 4px 2px 4px 0; background: transparent; }"
                                 "QScrollBar::handle:vertical { background: %4; border-radius: 4px; min-height: 28px; }"
                                 "QScrollBar::add-line:vertical, QScrollBar::sub-line:vertical { height: 0; }"
                                 "QScrollBar::add-page:vertical, QScrollBar::sub-page:vertical { background: transparent; }")
                      .arg(u"#FBFDFF"_s, colors.border.name(), QString::number(kScrollBarWidth),
                           colors.outline.name()));
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    // Transparent by the rule above.
    repaintOnlyGrowth(content);
    verticalScrollBar()->installEventFilter(this);
}

void ScrollableWindow::wheelEvent(QWheelEvent *event) { handleWheel(event); }

bool ScrollableWindow::eventFilter(QObject *watched, QEvent *event)
{
    // The bar would otherwise scroll by its own step; returning true keeps the event from it.
    if (watched == verticalScrollBar() && event->type() == QEvent::Wheel) {
        handleWheel(static_cast<QWheelEvent *>(event));
        return true;
    }
    // QScrollArea filters its content widget to follow its resizes, so other events must still
    // reach the base class.
    return QScrollArea::eventFilter(watched, event);
}

void ScrollableWindow::handleWheel(QWheelEvent *event)
{
    // The window claims every wheel turned over it, so the page behind never moves, even at an end.
    event->accept();
    QScrollBar *bar = verticalScrollBar();
    // A pixel delta is used as it comes. Otherwise a notch of 120 gives -120 * 60 / 120 = -60,
    // towards the top; multiplying first keeps small turns, as 15 gives -7, not 0.
    const int distance = !event->pixelDelta().isNull() ? -event->pixelDelta().y()
                                                        : -event->angleDelta().y() * kWheelStep / 120;
    const int target = std::clamp(bar->value() + distance, bar->minimum(), bar->maximum());
    if (target != bar->value())
        bar->setValue(target);
}
