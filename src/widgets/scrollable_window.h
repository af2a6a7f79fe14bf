#pragma once

#include <QScrollArea>

// A box of fixed height inside a scrolling page whose content scrolls on its own. A wheel turned
// over it moves only this box, never the page behind it, also when the box is at its end or its
// content fits; the content follows no drag. The scrollbar at its right is always shown.
class ScrollableWindow : public QScrollArea {
    Q_OBJECT

public:
    ScrollableWindow(int height, QWidget *content, QWidget *parent = nullptr);

    static constexpr int kScrollBarWidth = 10;
    // Pixels moved by one notch of a mouse wheel.
    static constexpr int kWheelStep = 60;

    QWidget *content() const { return widget(); }

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleWheel(QWheelEvent *event);
};
