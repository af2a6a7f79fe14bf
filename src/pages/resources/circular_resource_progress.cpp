/*
 * Draws a progress ring, either an arc with its percentage or a turning arc with a dash. The
 * drawing is a function of plain values, so it works without the widget, which adds the stored
 * state and an endless animation supplying the phase. Progress changes, showing and hiding all
 * pass through updateTurning, which decides whether that animation runs.
 */
#include "pages/resources/circular_resource_progress.h"

#include "resources/resource_progress_texts.h"

#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <tuple>

using namespace Qt::StringLiterals;

namespace resource_ring {

int textPixelSize(double size)
{
    return size >= 56 ? 11 : 10;
}

QString centreText(double value, bool indeterminate)
{
    return indeterminate ? u"—"_s : resourcePercentText(value);
}

double valueSweep(double value)
{
    // Clamping would let NaN through to the angle arithmetic, so it is caught first. Finite values
    // are limited: 0.25 gives 90 degrees, 1.2 gives 360.
    if (!std::isfinite(value))
        return 0;
    return std::clamp(value, 0.0, 1.0) * 360.0;
}

std::pair<double, double> turningArc(double phase)
{
    // The arc grows and shrinks once per turn while it goes round twice, as a busy ring does.
    const double t = phase - std::floor(phase);
    // The length goes from 40 degrees at phase 0 to 240 at 0.5 and back to 40. The start covers
    // 720 degrees, two whole rounds, so the loop closes without a jump.
    const double length = 40.0 + 200.0 * (0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * t));
    return {t * 720.0, length};
}

void paint(QPainter &painter, const QRectF &box, double value, const QColor &color, bool indeterminate,
           double phase)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const double side = std::min(box.width(), box.height());
    const QRectF square(box.center().x() - side / 2, box.center().y() - side / 2, side, side);
    // A pen paints to both sides of its path, so the circle moves in by half the stroke, 2.5
    // pixels, to stay inside the square.
    const QRectF ring = square.adjusted(kStroke / 2, kStroke / 2, -kStroke / 2, -kStroke / 2);
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(kTrack, kStroke, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(ring);

    double start = 0;
    double sweep = 0;
    if (indeterminate)
        std::tie(start, sweep) = turningArc(phase);
    else
        sweep = valueSweep(value);
    if (sweep > 0) {
        painter.setPen(QPen(color, kStroke, Qt::SolidLine, Qt::RoundCap));
        // Qt counts angles counter-clockwise from three o'clock in sixteenths of a degree.
        painter.drawArc(ring, int(std::lround((90.0 - start) * 16)), int(std::lround(-sweep * 16)));
    }

    QFont font = painter.font();
    font.setPixelSize(textPixelSize(side));
    font.setWeight(QFont::ExtraBold);
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(square, Qt::AlignCenter, centreText(value, indeterminate));
    painter.restore();
}

} // namespace resource_ring

CircularResourceProgress::CircularResourceProgress(double side, QWidget *parent)
    : QWidget(parent), m_side(side)
{
    // A fractional side is rounded up so the ring fits: 45.5 makes a widget of 46 pixels, while
    // painting still uses 45.5.
    const int pixels = int(std::ceil(side));
    setFixedSize(pixels, pixels);
    m_turn = new QVariantAnimation(this);
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(1.0);
    m_turn->setDuration(resource_ring::kTurnMs);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this] { update(); });
}

void CircularResourceProgress::setProgress(double value, const QColor &color, bool withoutTotal)
{
    // Without a total the passed value is discarded, and value() reports 0.
    m_value = withoutTotal ? 0 : value;
    m_color = color;
    m_indeterminate = withoutTotal;
    setAccessibleName(text());
    updateTurning();
    update();
}

bool CircularResourceProgress::isTurning() const
{
    return m_turn->state() == QAbstractAnimation::Running;
}

void CircularResourceProgress::updateTurning()
{
    // Starts or stops only on a real change, so repeated progress updates leave a running turn
    // where it is.
    const bool turn = m_indeterminate && isVisible();
    if (turn && !isTurning())
        m_turn->start();
    else if (!turn && isTurning())
        m_turn->stop();
}

void CircularResourceProgress::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const double phase = isTurning() ? m_turn->currentValue().toDouble() : 0.0;
    resource_ring::paint(painter, QRectF(0, 0, m_side, m_side), m_value, m_color, m_indeterminate, phase);
}

void CircularResourceProgress::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    updateTurning();
}

void CircularResourceProgress::hideEvent(QHideEvent *event)
{
    QWidget::hideEvent(event);
    updateTurning();
}
