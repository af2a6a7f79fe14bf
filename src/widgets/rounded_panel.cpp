#include "widgets/rounded_panel.h"

#include <QPainter>

#include <cmath>
#include <utility>

RoundedPanel::RoundedPanel(const QColor &fill, const QColor &border, int radius, QWidget *parent)
    : QFrame(parent), m_fill(fill), m_border(border), m_radius(radius)
{
    setContentsMargins(1, 1, 1, 1);
}

void RoundedPanel::setColours(const QColor &fill, const QColor &border)
{
    if (fill == m_fill && border == m_border)
        return;
    m_fill = fill;
    m_border = border;
    update();
}

void RoundedPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const int width = this->width();
    const int height = this->height();
    const int r = m_radius;
    // The outline of a panel of that size; its edge stands on the middle of the border's pixels.
    const auto outline = [&](const QRect &area) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_border, 1));
        painter.setBrush(m_fill);
        const qreal radius = qreal(r) - 0.5;
        painter.drawRoundedRect(QRectF(area).adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);
    };
    // Plain rectangles meet the curve's pixels exactly only where the panel's units are whole
    // device pixels (a scale of 1 or 2, not 1.5), and where the border covers what lies under it.
    const QTransform device = painter.deviceTransform();
    const auto whole = [](qreal value) { return std::floor(value) == value; };
    const bool wholePixels = device.type() <= QTransform::TxScale && device.m11() == device.m22() &&
                             whole(device.m11()) && whole(device.dx()) && whole(device.dy());
    if (!wholePixels || m_border.alpha() != 255 || width < 2 * r || height < 2 * r) {
        outline(rect());
        return;
    }
    // A tall column is mostly straight edges and plain inside, which plain rectangles fill at a
    // fraction of what an antialiased outline of the whole costs. Only the corners take the curve:
    // each is the corner of a panel just large enough for its corners, drawn within its square.
    painter.fillRect(QRect(r, 1, width - 2 * r, height - 2), m_fill);
    painter.fillRect(QRect(1, r, r - 1, height - 2 * r), m_fill);
    painter.fillRect(QRect(width - r, r, r - 1, height - 2 * r), m_fill);
    painter.fillRect(QRect(r, 0, width - 2 * r, 1), m_border);
    painter.fillRect(QRect(r, height - 1, width - 2 * r, 1), m_border);
    painter.fillRect(QRect(0, r, 1, height - 2 * r), m_border);
    painter.fillRect(QRect(width - 1, r, 1, height - 2 * r), m_border);
    const QSize small(2 * r, 2 * r);
    const std::pair<QPoint, QPoint> corners[] = {
        {QPoint(0, 0), QPoint(0, 0)},
        {QPoint(width - r, 0), QPoint(width - 2 * r, 0)},
        {QPoint(0, height - r), QPoint(0, height - 2 * r)},
        {QPoint(width - r, height - r), QPoint(width - 2 * r, height - 2 * r)},
    };
    for (const auto &[square, panel] : corners) {
        painter.setClipRect(QRect(square, QSize(r, r)));
        outline(QRect(panel, small));
    }
}
