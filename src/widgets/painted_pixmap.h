#pragma once

#include <QPixmap>

#include <functional>

class QPainter;
class QWidget;

// A drawing of a widget's that costs more than a copy of its pixels (antialiased curves, clipped
// images, layered shadows) and changes seldom: drawn once into a pixmap of the size it fills, in
// the widget's device pixels, and copied from there until its size, the screen's scale or the key
// (whatever else the drawing depends on) changes.
class PaintedPixmap {
public:
    // Draws onto `painter` at `target` what `paint` draws into a rectangle of the target's size
    // at (0, 0), from the kept pixmap where it still fits.
    void draw(QPainter &painter, const QWidget *widget, const QRect &target, quint64 key,
              const std::function<void(QPainter &)> &paint);

private:
    QPixmap m_pixmap;
    QSize m_size;
    qreal m_ratio = 0;
    quint64 m_key = 0;
};
