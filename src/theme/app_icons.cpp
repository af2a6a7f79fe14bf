#include "theme/app_icons.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace {

void drawShape(QPainter &p, AppIcon icon)
{
    switch (icon) {
    case AppIcon::Mail:
        p.drawRoundedRect(QRectF(3, 5, 18, 14), 2.5, 2.5);
        p.drawPolyline(QPolygonF({{3.5, 6.5}, {12, 13}, {20.5, 6.5}}));
        break;
    case AppIcon::Lock:
        p.drawRoundedRect(QRectF(5, 11, 14, 10), 2.5, 2.5);
        p.drawArc(QRectF(8, 4, 8, 10), 0, 180 * 16);
        p.drawLine(QPointF(8, 9), QPointF(8, 11));
        p.drawLine(QPointF(16, 9), QPointF(16, 11));
        p.drawPoint(QPointF(12, 16));
        break;
    case AppIcon::Eye:
    case AppIcon::EyeOff: {
        QPainterPath eye;
        eye.moveTo(2.5, 12);
        eye.cubicTo(5.5, 6, 18.5, 6, 21.5, 12);
        eye.cubicTo(18.5, 18, 5.5, 18, 2.5, 12);
        p.drawPath(eye);
        p.drawEllipse(QPointF(12, 12), 3, 3);
        if (icon == AppIcon::EyeOff)
            p.drawLine(QPointF(4, 4), QPointF(20, 20));
        break;
    }
    case AppIcon::SignIn:
        p.drawPolyline(QPolygonF({{14, 4}, {19, 4}, {19, 20}, {14, 20}}));
        p.drawLine(QPointF(4, 12), QPointF(14, 12));
        p.drawPolyline(QPolygonF({{10.5, 8}, {14.5, 12}, {10.5, 16}}));
        break;
    case AppIcon::SignOut:
        p.drawPolyline(QPolygonF({{10, 4}, {5, 4}, {5, 20}, {10, 20}}));
        p.drawLine(QPointF(10, 12), QPointF(20, 12));
        p.drawPolyline(QPolygonF({{16.5, 8}, {20.5, 12}, {16.5, 16}}));
        break;
    case AppIcon::Info:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawLine(QPointF(12, 11), QPointF(12, 16.5));
        p.drawPoint(QPointF(12, 7.8));
        break;
    case AppIcon::ChartLine:
        p.drawPolyline(QPolygonF({{3.5, 3.5}, {3.5, 20.5}, {20.5, 20.5}}));
        p.drawPolyline(QPolygonF({{7, 15.5}, {11, 11}, {14, 13.5}, {19.5, 7}}));
        break;
    case AppIcon::Calendar:
        p.drawRoundedRect(QRectF(3.5, 5, 17, 15.5), 2.5, 2.5);
        p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        break;
    case AppIcon::Book:
        p.drawPolyline(QPolygonF({{12, 6.5}, {12, 20}}));
        p.drawPolygon(QPolygonF({{3, 5}, {9, 5}, {12, 7}, {12, 20}, {9, 18}, {3, 18}}));
        p.drawPolygon(QPolygonF({{21, 5}, {15, 5}, {12, 7}, {12, 20}, {15, 18}, {21, 18}}));
        break;
    case AppIcon::Note:
        p.drawPolygon(QPolygonF({{5, 3.5}, {14.5, 3.5}, {19, 8}, {19, 20.5}, {5, 20.5}}));
        p.drawPolyline(QPolygonF({{14.5, 3.5}, {14.5, 8}, {19, 8}}));
        p.drawLine(QPointF(8.5, 12.5), QPointF(15.5, 12.5));
        p.drawLine(QPointF(8.5, 16.5), QPointF(13.5, 16.5));
        break;
    case AppIcon::User:
        p.drawEllipse(QPointF(12, 8), 4, 4);
        p.drawArc(QRectF(5, 14, 14, 12), 0, 180 * 16);
        break;
    case AppIcon::Users:
        p.drawEllipse(QPointF(9, 8.5), 3.5, 3.5);
        p.drawArc(QRectF(3, 15, 12, 10), 0, 180 * 16);
        p.drawArc(QRectF(13, 4.5, 6, 7.5), -90 * 16, 180 * 16);
        p.drawArc(QRectF(14.5, 15, 7, 10), 0, 90 * 16);
        break;
    case AppIcon::Target:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawEllipse(QPointF(12, 12), 5, 5);
        p.drawEllipse(QPointF(12, 12), 1, 1);
        break;
    case AppIcon::Clock:
        p.drawEllipse(QPointF(12, 12), 9, 9);
        p.drawPolyline(QPolygonF({{12, 7}, {12, 12}, {15.5, 14}}));
        break;
    case AppIcon::Check:
        p.drawPolyline(QPolygonF({{4.5, 12.5}, {9.5, 17.5}, {19.5, 6.5}}));
        break;
    case AppIcon::Warning:
        p.drawPolygon(QPolygonF({{12, 3.5}, {21.5, 20}, {2.5, 20}}));
        p.drawLine(QPointF(12, 9.5), QPointF(12, 14));
        p.drawPoint(QPointF(12, 17));
        break;
    case AppIcon::School:
        p.drawPolygon(QPolygonF({{12, 4}, {22, 9}, {12, 14}, {2, 9}}));
        p.drawPolyline(QPolygonF({{6, 11}, {6, 16}, {12, 19}, {18, 16}, {18, 11}}));
        break;
    case AppIcon::Sparkle: {
        QPainterPath star;
        star.moveTo(12, 3);
        star.quadTo(13, 11, 21, 12);
        star.quadTo(13, 13, 12, 21);
        star.quadTo(11, 13, 3, 12);
        star.quadTo(11, 11, 12, 3);
        p.drawPath(star);
        break;
    }
    case AppIcon::Plus:
        p.drawLine(QPointF(12, 5), QPointF(12, 19));
        p.drawLine(QPointF(5, 12), QPointF(19, 12));
        break;
    case AppIcon::Trophy:
        p.drawPolyline(QPolygonF({{7, 4}, {17, 4}, {17, 9}}));
        p.drawArc(QRectF(7, 4, 10, 10), 180 * 16, 180 * 16);
        p.drawLine(QPointF(7, 4), QPointF(7, 9));
        p.drawArc(QRectF(3, 5, 5, 5), 90 * 16, 180 * 16);
        p.drawArc(QRectF(16, 5, 5, 5), -90 * 16, 180 * 16);
        p.drawLine(QPointF(12, 14), QPointF(12, 18));
        p.drawLine(QPointF(8, 20), QPointF(16, 20));
        break;
    case AppIcon::Dashboard:
        p.drawRoundedRect(QRectF(3.5, 3.5, 7, 9.5), 1.8, 1.8);
        p.drawRoundedRect(QRectF(13.5, 3.5, 7, 5.5), 1.8, 1.8);
        p.drawRoundedRect(QRectF(13.5, 11.5, 7, 9), 1.8, 1.8);
        p.drawRoundedRect(QRectF(3.5, 15.5, 7, 5), 1.8, 1.8);
        break;
    case AppIcon::Psychology: {
        QPainterPath head;
        head.moveTo(8, 21);
        head.lineTo(8, 16.5);
        head.cubicTo(5.5, 15, 4, 12.5, 4.2, 9.8);
        head.cubicTo(4.6, 5.6, 8, 3, 12, 3);
        head.cubicTo(16.2, 3, 19, 6, 19.2, 9.5);
        head.lineTo(20.8, 13.2);
        head.lineTo(18.8, 13.2);
        head.lineTo(18.8, 16);
        head.cubicTo(18.8, 17, 18, 17.6, 17, 17.6);
        head.lineTo(15, 17.6);
        head.lineTo(15, 21);
        p.drawPath(head);
        QPainterPath spark;
        spark.moveTo(11.5, 6.5);
        spark.quadTo(12, 9.5, 15, 10);
        spark.quadTo(12, 10.5, 11.5, 13.5);
        spark.quadTo(11, 10.5, 8, 10);
        spark.quadTo(11, 9.5, 11.5, 6.5);
        p.drawPath(spark);
        break;
    }
    case AppIcon::Table:
        p.drawRoundedRect(QRectF(3.5, 4.5, 17, 15), 2, 2);
        p.drawLine(QPointF(3.5, 9.5), QPointF(20.5, 9.5));
        p.drawLine(QPointF(3.5, 14.5), QPointF(20.5, 14.5));
        p.drawLine(QPointF(9.5, 4.5), QPointF(9.5, 19.5));
        break;
    case AppIcon::StackedChart:
        p.drawPolyline(QPolygonF({{3.5, 3.5}, {3.5, 20.5}, {20.5, 20.5}}));
        p.drawPolyline(QPolygonF({{7, 12}, {11, 8}, {14.5, 10.5}, {19.5, 5.5}}));
        p.drawPolyline(QPolygonF({{7, 17}, {11, 13.5}, {14.5, 15.5}, {19.5, 11}}));
        break;
    case AppIcon::Checklist:
        p.drawPolyline(QPolygonF({{3.5, 6.5}, {5.5, 8.5}, {9, 4.5}}));
        p.drawLine(QPointF(12, 6.5), QPointF(20.5, 6.5));
        p.drawPolyline(QPolygonF({{3.5, 15}, {5.5, 17}, {9, 13}}));
        p.drawLine(QPointF(12, 15), QPointF(20.5, 15));
        break;
    case AppIcon::Analytics:
        p.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2.5, 2.5);
        p.drawLine(QPointF(8, 16.5), QPointF(8, 12.5));
        p.drawLine(QPointF(12, 16.5), QPointF(12, 7.5));
        p.drawLine(QPointF(16, 16.5), QPointF(16, 10.5));
        break;
    case AppIcon::CalendarEdit:
        p.drawPolyline(QPolygonF({{11, 20.5}, {6, 20.5}, {3.5, 18}, {3.5, 7.5}, {6, 5}, {18, 5}, {20.5, 7.5}, {20.5, 10}}));
        p.drawLine(QPointF(3.5, 10), QPointF(20.5, 10));
        p.drawLine(QPointF(8, 3), QPointF(8, 7));
        p.drawLine(QPointF(16, 3), QPointF(16, 7));
        p.drawPolygon(QPolygonF({{13.5, 21}, {14, 18.5}, {19.5, 13}, {21.5, 15}, {16, 20.5}}));
        break;
    case AppIcon::Books:
        p.drawRoundedRect(QRectF(3.5, 4, 4.5, 16.5), 1, 1);
        p.drawRoundedRect(QRectF(8, 6.5, 4.5, 14), 1, 1);
        p.drawPolygon(QPolygonF({{13.5, 6.8}, {17.6, 5.6}, {21.2, 19.2}, {17.1, 20.4}}));
        p.drawLine(QPointF(3.5, 8), QPointF(8, 8));
        p.drawLine(QPointF(8, 10), QPointF(12.5, 10));
        break;
    case AppIcon::Bell: {
        QPainterPath bell;
        bell.moveTo(5, 17);
        bell.lineTo(6.5, 15);
        bell.lineTo(6.5, 10.5);
        bell.cubicTo(6.5, 7, 9, 4.5, 12, 4.5);
        bell.cubicTo(15, 4.5, 17.5, 7, 17.5, 10.5);
        bell.lineTo(17.5, 15);
        bell.lineTo(19, 17);
        bell.closeSubpath();
        p.drawPath(bell);
        p.drawArc(QRectF(9.8, 17.5, 4.4, 4), 180 * 16, 180 * 16);
        p.drawArc(QRectF(1.5, 4, 6, 9), 110 * 16, 70 * 16);
        p.drawArc(QRectF(16.5, 4, 6, 9), 0, 70 * 16);
        break;
    }
    case AppIcon::Search:
        p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
        p.drawLine(QPointF(15.5, 15.5), QPointF(20.5, 20.5));
        break;
    case AppIcon::Pencil:
        p.drawPolygon(QPolygonF({{4, 20}, {5, 15.5}, {15.5, 5}, {19, 8.5}, {8.5, 19}}));
        p.drawLine(QPointF(13.5, 7), QPointF(17, 10.5));
        break;
    case AppIcon::Trash:
        p.drawLine(QPointF(4, 6.5), QPointF(20, 6.5));
        p.drawPolyline(QPolygonF({{9, 6.5}, {9, 4}, {15, 4}, {15, 6.5}}));
        p.drawPolygon(QPolygonF({{6, 6.5}, {7, 20}, {17, 20}, {18, 6.5}}));
        p.drawLine(QPointF(10, 10.5), QPointF(10, 16));
        p.drawLine(QPointF(14, 10.5), QPointF(14, 16));
        break;
    case AppIcon::Folder:
        p.drawPolygon(QPolygonF({{3, 6}, {9, 6}, {11, 8.5}, {21, 8.5}, {21, 19}, {3, 19}}));
        break;
    case AppIcon::CloudOff:
    case AppIcon::CloudUpload: {
        QPainterPath cloud;
        cloud.moveTo(7, 18.5);
        cloud.cubicTo(3.8, 18.5, 2.8, 13.6, 6.4, 12.6);
        cloud.cubicTo(6.8, 8.2, 12.6, 6.8, 14.6, 10.6);
        cloud.cubicTo(18.4, 9.6, 21.4, 12.8, 20.2, 15.8);
        cloud.cubicTo(19.6, 17.6, 18.4, 18.5, 17, 18.5);
        cloud.closeSubpath();
        p.drawPath(cloud);
        if (icon == AppIcon::CloudOff) {
            p.drawLine(QPointF(3.5, 4), QPointF(20.5, 21));
        } else {
            p.drawLine(QPointF(12, 17), QPointF(12, 12.5));
            p.drawPolyline(QPolygonF({{10, 14.5}, {12, 12.5}, {14, 14.5}}));
        }
        break;
    }
    case AppIcon::Refresh:
        p.drawArc(QRectF(4.5, 4.5, 15, 15), 60 * 16, 290 * 16);
        p.drawPolyline(QPolygonF({{16, 3.5}, {16.2, 7.4}, {12.4, 7.8}}));
        break;
    case AppIcon::Shield: {
        QPainterPath shield;
        shield.moveTo(12, 3);
        shield.lineTo(19.5, 6);
        shield.lineTo(19.5, 11);
        shield.cubicTo(19.5, 15.8, 16.4, 19.2, 12, 21);
        shield.cubicTo(7.6, 19.2, 4.5, 15.8, 4.5, 11);
        shield.lineTo(4.5, 6);
        shield.closeSubpath();
        p.drawPath(shield);
        p.drawPolyline(QPolygonF({{8.8, 12}, {11, 14.2}, {15.4, 9.6}}));
        break;
    }
    case AppIcon::Library:
        p.drawLine(QPointF(3, 20.5), QPointF(21, 20.5));
        p.drawRect(QRectF(4.5, 5, 3.5, 15.5));
        p.drawRect(QRectF(8, 8, 3.5, 12.5));
        p.drawPolygon(QPolygonF({{12.8, 8.6}, {16.2, 7.6}, {19.8, 19.8}, {16.4, 20.5}}));
        break;
    case AppIcon::ChevronDown:
        p.drawPolyline(QPolygonF({{6.5, 9.5}, {12, 15}, {17.5, 9.5}}));
        break;
    case AppIcon::ChevronRight:
        p.drawPolyline(QPolygonF({{9.5, 6.5}, {15, 12}, {9.5, 17.5}}));
        break;
    case AppIcon::Save:
        p.drawPolygon(QPolygonF({{4, 4}, {17, 4}, {20, 7}, {20, 20}, {4, 20}}));
        p.drawPolyline(QPolygonF({{8, 4}, {8, 9}, {15, 9}, {15, 4}}));
        p.drawRect(QRectF(7.5, 13, 9, 7));
        break;
    case AppIcon::Flag:
        p.drawLine(QPointF(5.5, 3.5), QPointF(5.5, 21));
        p.drawPolygon(QPolygonF({{5.5, 4.5}, {18.5, 4.5}, {15.5, 9}, {18.5, 13.5}, {5.5, 13.5}}));
        break;
    case AppIcon::Sun:
        p.drawEllipse(QPointF(12, 12), 4, 4);
        for (int i = 0; i < 8; ++i) {
            const double angle = i * 3.14159265358979 / 4;
            p.drawLine(QPointF(12 + 6.5 * std::cos(angle), 12 + 6.5 * std::sin(angle)),
                       QPointF(12 + 9 * std::cos(angle), 12 + 9 * std::sin(angle)));
        }
        break;
    }
}

class PaintedIconEngine final : public QIconEngine {
public:
    PaintedIconEngine(AppIcon icon, QColor color) : m_icon(icon), m_color(color) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State) override
    {
        QColor color = m_color;
        if (mode == QIcon::Disabled)
            color.setAlphaF(0.45);
        paintAppIcon(*painter, m_icon, rect, color);
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return scaledPixmap(size, mode, state, 1.0);
    }

    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        QPixmap pixmap(size * scale);
        pixmap.fill(Qt::transparent);
        pixmap.setDevicePixelRatio(scale);
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return pixmap;
    }

    QIconEngine *clone() const override { return new PaintedIconEngine(m_icon, m_color); }

private:
    AppIcon m_icon;
    QColor m_color;
};

} // namespace

void paintAppIcon(QPainter &painter, AppIcon icon, const QRectF &box, const QColor &color)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(box.width(), box.height());
    painter.translate(box.center().x() - side / 2, box.center().y() - side / 2);
    painter.scale(side / 24.0, side / 24.0);
    QPen pen(color, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    drawShape(painter, icon);
    painter.restore();
}

QIcon appIcon(AppIcon icon, const QColor &color)
{
    return QIcon(new PaintedIconEngine(icon, color));
}
