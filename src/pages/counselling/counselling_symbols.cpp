#include "pages/counselling/counselling_symbols.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

void drawSymbol(QPainter &p, CounsellingSymbol symbol)
{
    switch (symbol) {
    case CounsellingSymbol::Print:
        p.drawPolyline(QPolygonF({{7, 8}, {7, 3.5}, {17, 3.5}, {17, 8}}));
        p.drawRoundedRect(QRectF(3.5, 8, 17, 8.5), 1.5, 1.5);
        p.drawRect(QRectF(7, 13.5, 10, 7));
        break;
    case CounsellingSymbol::Verified:
        p.drawPolygon(QPolygonF({{12, 2.5}, {14.5, 4.6}, {17.8, 4.4}, {18.4, 7.6}, {21, 9.8}, {19.6, 12.8},
                                 {20.6, 16}, {17.5, 17.2}, {16, 20.2}, {12.8, 19.4}, {12, 21.5}, {11.2, 19.4},
                                 {8, 20.2}, {6.5, 17.2}, {3.4, 16}, {4.4, 12.8}, {3, 9.8}, {5.6, 7.6}, {6.2, 4.4},
                                 {9.5, 4.6}}));
        p.drawPolyline(QPolygonF({{8.5, 12}, {11, 14.5}, {15.8, 9.5}}));
        break;
    case CounsellingSymbol::FilterOff:
        p.drawPolygon(QPolygonF({{4, 5}, {20, 5}, {14, 12.5}, {14, 19}, {10, 17}, {10, 12.5}}));
        p.drawLine(QPointF(3.5, 3.5), QPointF(20.5, 20.5));
        break;
    case CounsellingSymbol::DragHandle:
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 2; ++column) {
                QPainterPath dot;
                dot.addEllipse(QPointF(9 + column * 6, 6 + row * 6), 1.5, 1.5);
                p.fillPath(dot, p.pen().color());
            }
        break;
    case CounsellingSymbol::Close:
        p.drawLine(QPointF(6, 6), QPointF(18, 18));
        p.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    case CounsellingSymbol::PlaylistAdd:
        p.drawLine(QPointF(3.5, 6), QPointF(15, 6));
        p.drawLine(QPointF(3.5, 11), QPointF(15, 11));
        p.drawLine(QPointF(3.5, 16), QPointF(10.5, 16));
        p.drawLine(QPointF(17.5, 12.5), QPointF(17.5, 20.5));
        p.drawLine(QPointF(13.5, 16.5), QPointF(21.5, 16.5));
        break;
    case CounsellingSymbol::ArrowUp:
        p.drawPolyline(QPolygonF({{7, 14.5}, {12, 9.5}, {17, 14.5}}));
        break;
    case CounsellingSymbol::ArrowDown:
        p.drawPolyline(QPolygonF({{7, 9.5}, {12, 14.5}, {17, 9.5}}));
        break;
    }
}

} // namespace

void paintCounsellingSymbol(QPainter &painter, CounsellingSymbol symbol, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    QPen pen(color, 1.8, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawSymbol(painter, symbol);
    painter.restore();
}

QIcon counsellingIcon(CounsellingSymbol symbol, const QColor &color, int size)
{
    // Painted once for each symbol, colour and size: the page asks for the same ones each time it
    // is made, and its list rows for the same ones each.
    static QHash<quint64, QIcon> painted;
    const quint64 key = quint64(symbol) << 48 | quint64(quint16(size)) << 32 | color.rgba();
    if (const auto found = painted.constFind(key); found != painted.cend())
        return *found;
    QIcon icon;
    for (const qreal ratio : {1.0, 2.0}) {
        QPixmap pixmap(int(size * ratio), int(size * ratio));
        pixmap.setDevicePixelRatio(ratio);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        paintCounsellingSymbol(painter, symbol, QRectF(0, 0, size, size), color);
        painter.end();
        icon.addPixmap(pixmap);
    }
    painted.insert(key, icon);
    return icon;
}
