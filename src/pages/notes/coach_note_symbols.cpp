#include "pages/notes/coach_note_symbols.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void drawShape(QPainter &p, NoteSymbol symbol, const QColor &color)
{
    switch (symbol) {
    case NoteSymbol::Repeat:
        p.drawPolyline(QPolygonF({{4, 11}, {4, 8}, {18.5, 8}}));
        p.drawPolyline(QPolygonF({{15.5, 5}, {18.5, 8}, {15.5, 11}}));
        p.drawPolyline(QPolygonF({{20, 13}, {20, 16}, {5.5, 16}}));
        p.drawPolyline(QPolygonF({{8.5, 13}, {5.5, 16}, {8.5, 19}}));
        break;
    case NoteSymbol::Today:
    case NoteSymbol::Event:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
        p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        p.setBrush(color);
        if (symbol == NoteSymbol::Today)
            p.drawRect(QRectF(7, 13, 4, 4));
        else
            p.drawRect(QRectF(13, 14, 4, 3.5));
        p.setBrush(Qt::NoBrush);
        break;
    case NoteSymbol::TickCircle:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({{8, 12.3}, {11, 15.3}, {16.3, 9.2}}));
        break;
    case NoteSymbol::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case NoteSymbol::Minus:
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        break;
    case NoteSymbol::Exclamation:
        p.drawLine(QPointF(12, 4.5), QPointF(12, 14.5));
        p.drawPoint(QPointF(12, 19));
        break;
    case NoteSymbol::Save:
        p.drawPolygon(QPolygonF({{4, 4}, {16.5, 4}, {20, 7.5}, {20, 20}, {4, 20}}));
        p.drawRect(QRectF(8, 4, 7, 4.5));
        p.drawRect(QRectF(7.5, 13, 9, 7));
        break;
    case NoteSymbol::Snooze:
        p.drawEllipse(QPointF(12, 13), 7.5, 7.5);
        p.drawPolyline(QPolygonF({{12, 9}, {12, 13}, {14.8, 14.8}}));
        p.drawLine(QPointF(3.5, 6), QPointF(6.5, 3.2));
        p.drawLine(QPointF(20.5, 6), QPointF(17.5, 3.2));
        break;
    }
}

} // namespace

void paintNoteSymbol(QPainter &painter, NoteSymbol symbol, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(box.width(), box.height());
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    drawShape(painter, symbol, color);
    painter.restore();
}

QIcon noteSymbol(NoteSymbol symbol, const QColor &color)
{
    // Drawn at the sizes the page uses, twice as dense for high-resolution screens.
    QIcon icon;
    for (int side : {14, 16, 18, 20, 24, 40}) {
        QPixmap pixmap(side * 2, side * 2);
        pixmap.setDevicePixelRatio(2);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintNoteSymbol(painter, symbol, QRectF(0, 0, side, side), color);
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}
