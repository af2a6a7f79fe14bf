#include "widgets/page_symbols.h"

#include "theme/app_icons.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

namespace {

void drawSymbol(QPainter &p, PageSymbol symbol)
{
    switch (symbol) {
    case PageSymbol::EmptyCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        break;
    case PageSymbol::NotePencil:
        p.drawPolyline(QPolygonF({{13, 4}, {5, 4}, {5, 20}, {19, 20}, {19, 12}}));
        p.drawLine(QPointF(8.5, 9), QPointF(12, 9));
        p.drawLine(QPointF(8.5, 13), QPointF(11, 13));
        p.drawPolygon(QPolygonF({{18, 3.5}, {20.5, 6}, {14, 12.5}, {11, 13}, {11.5, 10}}));
        break;
    case PageSymbol::Replay:
        p.drawArc(QRectF(4, 4, 16, 16), 100 * 16, 290 * 16);
        p.drawPolyline(QPolygonF({{6.5, 3}, {9.5, 5}, {7.5, 8.5}}));
        p.drawPolygon(QPolygonF({{10.5, 9}, {15, 12}, {10.5, 15}}));
        break;
    case PageSymbol::TickCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawPolyline(QPolygonF({{8, 12.2}, {11, 15}, {16.2, 9.2}}));
        break;
    case PageSymbol::List:
        for (int i = 0; i < 3; ++i) {
            const double y = 6.5 + i * 5.5;
            p.drawPoint(QPointF(5, y));
            p.drawLine(QPointF(9, y), QPointF(20, y));
        }
        break;
    case PageSymbol::Books:
        p.drawRoundedRect(QRectF(4, 5, 4.5, 15), 1, 1);
        p.drawRoundedRect(QRectF(10, 3.5, 4.5, 16.5), 1, 1);
        p.drawPolygon(QPolygonF({{16, 6.5}, {19.5, 5.5}, {21.5, 19}, {18, 20}}));
        break;
    case PageSymbol::Dots:
        for (int i = 0; i < 3; ++i) {
            QPainterPath dot;
            dot.addEllipse(QPointF(12, 5.5 + i * 6.5), 1.6, 1.6);
            p.fillPath(dot, p.pen().color());
        }
        break;
    case PageSymbol::Search:
        p.drawEllipse(QPointF(10.5, 10.5), 6, 6);
        p.drawLine(QPointF(15, 15), QPointF(20, 20));
        break;
    case PageSymbol::Checklist:
        p.drawPolyline(QPolygonF({{3.5, 6.5}, {5.5, 8.5}, {9, 4.5}}));
        p.drawPolyline(QPolygonF({{3.5, 15}, {5.5, 17}, {9, 13}}));
        p.drawLine(QPointF(12, 6.5), QPointF(20.5, 6.5));
        p.drawLine(QPointF(12, 15), QPointF(20.5, 15));
        break;
    case PageSymbol::BarChart:
        p.drawLine(QPointF(3.5, 20.5), QPointF(20.5, 20.5));
        p.drawRoundedRect(QRectF(5.5, 12, 3, 6), 0.8, 0.8);
        p.drawRoundedRect(QRectF(10.5, 6, 3, 12), 0.8, 0.8);
        p.drawRoundedRect(QRectF(15.5, 9, 3, 9), 0.8, 0.8);
        break;
    case PageSymbol::TrendUp:
        p.drawPolyline(QPolygonF({{3.5, 17}, {9, 11.5}, {13, 15}, {20.5, 7.5}}));
        p.drawPolyline(QPolygonF({{15, 7.5}, {20.5, 7.5}, {20.5, 13}}));
        break;
    case PageSymbol::History:
        p.drawArc(QRectF(4, 4, 16, 16), 200 * 16, -320 * 16);
        p.drawPolyline(QPolygonF({{3, 8}, {4.6, 11.2}, {7.6, 9.6}}));
        p.drawPolyline(QPolygonF({{12, 8}, {12, 12}, {15, 14}}));
        break;
    case PageSymbol::Flag:
        p.drawLine(QPointF(5.5, 3.5), QPointF(5.5, 21));
        p.drawPolygon(QPolygonF({{5.5, 4.5}, {18.5, 4.5}, {15.5, 8.75}, {18.5, 13}, {5.5, 13}}));
        break;
    case PageSymbol::OpenBook:
        p.drawPolygon(QPolygonF({{12, 7}, {8, 5}, {3, 5}, {3, 18}, {8, 18}, {12, 20}}));
        p.drawPolygon(QPolygonF({{12, 7}, {16, 5}, {21, 5}, {21, 18}, {16, 18}, {12, 20}}));
        break;
    case PageSymbol::PlayButton:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 3, 3);
        p.drawPolygon(QPolygonF({{10, 9}, {15, 12}, {10, 15}}));
        break;
    case PageSymbol::Box:
        p.drawPolygon(QPolygonF({{12, 3}, {20.5, 7.5}, {20.5, 16.5}, {12, 21}, {3.5, 16.5}, {3.5, 7.5}}));
        p.drawPolyline(QPolygonF({{3.5, 7.5}, {12, 12}, {20.5, 7.5}}));
        p.drawLine(QPointF(12, 12), QPointF(12, 21));
        break;
    case PageSymbol::Verified: {
        QPolygonF badge;
        for (int i = 0; i < 16; ++i) {
            const double radius = i % 2 == 0 ? 9.5 : 7.8;
            const double angle = i * std::numbers::pi / 8;
            badge.append(QPointF(12 + radius * std::sin(angle), 12 - radius * std::cos(angle)));
        }
        p.drawPolygon(badge);
        p.drawPolyline(QPolygonF({{8.3, 12.2}, {11, 14.8}, {15.8, 9.6}}));
        break;
    }
    case PageSymbol::Archive:
    case PageSymbol::Unarchive:
        p.drawRoundedRect(QRectF(3, 4, 18, 4.5), 1, 1);
        p.drawPolyline(QPolygonF({{4.5, 8.5}, {4.5, 20}, {19.5, 20}, {19.5, 8.5}}));
        if (symbol == PageSymbol::Archive) {
            p.drawLine(QPointF(10, 12.5), QPointF(14, 12.5));
        } else {
            p.drawLine(QPointF(12, 17.5), QPointF(12, 11.5));
            p.drawPolyline(QPolygonF({{9.5, 14}, {12, 11.5}, {14.5, 14}}));
        }
        break;
    case PageSymbol::Bookmark:
        p.drawPolygon(QPolygonF({{6, 3.5}, {18, 3.5}, {18, 20.5}, {12, 16}, {6, 20.5}}));
        break;
    case PageSymbol::Filter:
        p.drawPolygon(QPolygonF({{3.5, 5}, {20.5, 5}, {14, 12.5}, {14, 19}, {10, 20.5}, {10, 12.5}}));
        break;
    case PageSymbol::PlayCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawPolygon(QPolygonF({{10, 8.5}, {15.5, 12}, {10, 15.5}}));
        break;
    case PageSymbol::PauseCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawLine(QPointF(10, 9), QPointF(10, 15));
        p.drawLine(QPointF(14, 9), QPointF(14, 15));
        break;
    case PageSymbol::Close:
        p.drawLine(QPointF(6.5, 6.5), QPointF(17.5, 17.5));
        p.drawLine(QPointF(17.5, 6.5), QPointF(6.5, 17.5));
        break;
    case PageSymbol::ChevronUp:
        p.drawPolyline(QPolygonF({{6, 15}, {12, 9}, {18, 15}}));
        break;
    case PageSymbol::ChevronDown:
        p.drawPolyline(QPolygonF({{6, 9}, {12, 15}, {18, 9}}));
        break;
    case PageSymbol::OpenInNew:
        p.drawPolyline(QPolygonF({{11, 4.5}, {4.5, 4.5}, {4.5, 19.5}, {19.5, 19.5}, {19.5, 13}}));
        p.drawPolyline(QPolygonF({{14, 4}, {20, 4}, {20, 10}}));
        p.drawLine(QPointF(20, 4), QPointF(11, 13));
        break;
    case PageSymbol::PriorityHigh: {
        p.drawLine(QPointF(12, 4), QPointF(12, 14.5));
        QPainterPath dot;
        dot.addEllipse(QPointF(12, 19.5), 1.7, 1.7);
        p.fillPath(dot, p.pen().color());
        break;
    }
    case PageSymbol::ChevronLeft:
        p.drawPolyline(QPolygonF({{14.5, 6.5}, {9, 12}, {14.5, 17.5}}));
        break;
    case PageSymbol::CrossCircle:
        p.drawEllipse(QPointF(12, 12), 8.5, 8.5);
        p.drawLine(QPointF(9, 9), QPointF(15, 15));
        p.drawLine(QPointF(15, 9), QPointF(9, 15));
        break;
    case PageSymbol::Repeat:
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 30 * 16, 150 * 16);
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 210 * 16, 150 * 16);
        p.drawPolyline(QPolygonF({{15.5, 4}, {18.6, 8.2}, {14, 9.6}}));
        p.drawPolyline(QPolygonF({{8.5, 20}, {5.4, 15.8}, {10, 14.4}}));
        break;
    case PageSymbol::Today:
        // The application's calendar with a mark on one day.
        paintAppIcon(p, AppIcon::Calendar, QRectF(0, 0, 24, 24), p.pen().color());
        p.drawEllipse(QPointF(12, 15), 2.2, 2.2);
        break;
    case PageSymbol::PersonAdd:
        p.drawEllipse(QPointF(9.5, 8), 3.8, 3.8);
        p.drawArc(QRectF(2.5, 14, 14, 12), 0, 180 * 16);
        p.drawLine(QPointF(19, 7), QPointF(19, 13));
        p.drawLine(QPointF(16, 10), QPointF(22, 10));
        break;
    }
}

} // namespace

void paintPageSymbol(QPainter &painter, PageSymbol symbol, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    painter.scale(box.width() / 24.0, box.height() / 24.0);
    painter.setPen(QPen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    drawSymbol(painter, symbol);
    painter.restore();
}

QPixmap pageSymbolPixmap(PageSymbol symbol, const QColor &color, int size, qreal devicePixelRatio)
{
    QPixmap pixmap(QSize(size, size) * devicePixelRatio);
    pixmap.setDevicePixelRatio(devicePixelRatio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintPageSymbol(painter, symbol, QRectF(0, 0, size, size), color);
    return pixmap;
}

QIcon pageSymbolIcon(PageSymbol symbol, const QColor &color, int size)
{
    QIcon icon;
    icon.addPixmap(pageSymbolPixmap(symbol, color, size, 1.0));
    icon.addPixmap(pageSymbolPixmap(symbol, color, size * 2, 1.0));
    return icon;
}
