#include "theme/app_style.h"

#include "theme/app_theme.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyleOption>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace {

// Marks a label that got its room, so that a second polish (a style sheet set later) adds none.
constexpr const char *kRoomGivenProperty = "vestrelLabelTopRoom";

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

AppStyle::AppStyle(QStyle *base, const QFont &textFont) : QProxyStyle(base), m_textFont(textFont) {}

QIcon AppStyle::standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const
{
    if (icon != SP_LineEditClearButton)
        return QProxyStyle::standardIcon(icon, option, widget);
    if (m_clearIcon.isNull()) {
        // Qt's own images of the button, in its resources.
        for (const int size : {16, 32}) {
            QImageReader reader(u":/qt-project.org/styles/commonstyle/images/cleartext-%1.png"_s.arg(size), "png");
            reader.setAutoDetectImageFormat(false);
            const QImage image = reader.read();
            if (!image.isNull())
                m_clearIcon.addPixmap(QPixmap::fromImage(image));
        }
        if (m_clearIcon.isNull())
            m_clearIcon = QProxyStyle::standardIcon(icon, option, widget);
    }
    return m_clearIcon;
}

int AppStyle::labelTopRoom(const QFont &font)
{
    // Measured on the family the font resolves to (a family list would be walked again for every
    // size), at the caption, body, card-title and heading sizes in both weights: enough to find a
    // family whose ascent falls short, and cheap enough to run before the first window shows.
    const QString family = QFontInfo(font).family();
    int room = 0;
    for (int pixelSize : {12, 13, 15, 20}) {
        for (QFont::Weight weight : {QFont::Normal, QFont::Bold}) {
            QFont sized(family);
            sized.setPixelSize(pixelSize);
            sized.setWeight(weight);
            const QFontMetrics metrics(sized);
            room = std::max(room, -metrics.tightBoundingRect(u"ÖÜİĞŞÇÂ"_s).top() - metrics.ascent());
        }
    }
    return room;
}

void AppStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // Contents margins rather than style-sheet padding: padding counts as a frame, and a framed
    // label indents its text.
    auto *label = qobject_cast<QLabel *>(widget);
    if (!label || label->property(kRoomGivenProperty).isValid() || !label->pixmap().isNull())
        return;
    if (!m_labelTopRoom)
        m_labelTopRoom = labelTopRoom(m_textFont);
    if (*m_labelTopRoom <= 0)
        return;
    label->setProperty(kRoomGivenProperty, *m_labelTopRoom);
    QMargins margins = label->contentsMargins();
    margins.setTop(margins.top() + *m_labelTopRoom);
    label->setContentsMargins(margins);
}

void AppStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    if (element != PE_FrameFocusRect || !widget || !drawsRing(widget)) {
        QProxyStyle::drawPrimitive(element, option, painter, widget);
        return;
    }
    if (!(option->state & State_KeyboardFocusChange))
        return;
    const QRectF edge = QRectF(widget->rect()).adjusted(1, 1, -1, -1);
    const qreal radius = std::min(ringRadius(widget), edge.height() / 2);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setBrush(Qt::NoBrush);
    painter->setPen(QPen(appColors().primary, 2));
    painter->drawRoundedRect(edge, radius - 1, radius - 1);
    painter->setPen(QPen(Qt::white, 1));
    painter->drawRoundedRect(edge.adjusted(1.5, 1.5, -1.5, -1.5), radius - 2.5, radius - 2.5);
    painter->restore();
}
