/*
 * Replaces the focus rectangle of push and tool buttons with a two-line rounded ring and passes
 * every other primitive on to the base style. The ring follows the widget's own rectangle, not the
 * option's, with a radius taken from a dynamic property or the button type.
 */
#include "theme/focus_ring_style.h"

#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOption>
#include <QToolButton>

FocusRingStyle::FocusRingStyle(QStyle *base) : QProxyStyle(base) {}

namespace {

// Buttons that are a shape of their own; check boxes and radio buttons keep the style's frame
// around their label.
bool drawsRing(const QWidget *widget)
{
    return qobject_cast<const QPushButton *>(widget) || qobject_cast<const QToolButton *>(widget);
}

qreal ringRadius(const QWidget *widget)
{
    const QVariant given = widget->property(kFocusRadiusProperty);
    if (given.isValid())
        return given.toReal();
    return qobject_cast<const QToolButton *>(widget) ? 8 : 10;
}

} // namespace

void FocusRingStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                                   const QWidget *widget) const
{
    if (element != PE_FrameFocusRect || !widget || !drawsRing(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    // Returns without calling the base, so focus gained by mouse shows no rectangle either.
    if (!(option->state & State_KeyboardFocusChange))
        return;
    // A 2px pen centred 1px inside covers the outermost two pixels and is not clipped.
    const QRectF edge = QRectF(widget->rect()).adjusted(1, 1, -1, -1);
    // Half the height caps the radius: a 12px high tool button gets 5, not 8.
    const qreal radius = std::min(ringRadius(widget), edge.height() / 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(appColors().primary, 2));
    painter->drawRoundedRect(edge, radius - 1, radius - 1);
    painter->setPen(QPen(Qt::white, 1));
    // Centred 2.5px inside the widget, this line starts where the outer one ends.
    painter->drawRoundedRect(edge.adjusted(1.5, 1.5, -1.5, -1.5), radius - 2.5, radius - 2.5);
    painter->restore();
}
