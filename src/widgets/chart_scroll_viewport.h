#pragma once

#include <QScrollArea>

// The sideways view of a chart canvas of fixed height: the canvas is as wide as the view while it
// needs no scrolling, and wider, under an always-visible scrollbar with room kept for it below,
// once it has more points than fit. A subclass says how many points it holds and how wide their
// canvas is, and asks for the jump to the right end (the newest points) when it wants it.
class ChartScrollViewport : public QScrollArea {
    Q_OBJECT

public:
    ChartScrollViewport(QWidget *canvas, int canvasHeight, int scrollbarRoom, QWidget *parent = nullptr);

protected:
    virtual qsizetype pointCount() const = 0;
    virtual double canvasWidth(qsizetype pointCount, double viewWidth) const = 0;

    // Sizes the canvas for the points at the view's width and shows the scrollbar when it scrolls.
    void layoutCanvas();
    // Jumps to the right end, without animation, once the next frame's layout has settled the
    // range; a view that is not shown yet jumps after it is shown.
    void scheduleJumpToEnd();

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *m_canvas = nullptr;
    int m_canvasHeight = 0;
    int m_scrollbarRoom = 0;
    bool m_jumpPending = false;
};
