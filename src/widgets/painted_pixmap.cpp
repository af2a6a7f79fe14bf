#include "widgets/painted_pixmap.h"

#include <QPainter>
#include <QWidget>

void PaintedPixmap::draw(QPainter &painter, const QWidget *widget, const QRect &target, quint64 key,
                         const std::function<void(QPainter &)> &paint)
{
    if (target.isEmpty())
        return;
    const qreal ratio = widget->devicePixelRatioF();
    if (m_pixmap.isNull() || m_size != target.size() || !qFuzzyCompare(m_ratio, ratio) || m_key != key) {
        m_pixmap = QPixmap(target.size() * ratio);
        m_pixmap.setDevicePixelRatio(ratio);
        m_pixmap.fill(Qt::transparent);
        QPainter into(&m_pixmap);
        paint(into);
        into.end();
        m_size = target.size();
        m_ratio = ratio;
        m_key = key;
    }
    painter.drawPixmap(target.topLeft(), m_pixmap);
}
