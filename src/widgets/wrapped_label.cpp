#include "widgets/wrapped_label.h"

#include <QEvent>

WrappedLabel::WrappedLabel(QWidget *parent) : WrappedLabel(QString(), parent)
{
}

WrappedLabel::WrappedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setWordWrap(true);
}

WrappedLabel::Shape WrappedLabel::shapeNow() const
{
    return {text(), font(), contentsMargins(), margin(), indent(), alignment(), textFormat()};
}

int WrappedLabel::heightForWidth(int width) const
{
    Shape now = shapeNow();
    if (!(now == m_shape)) {
        m_shape = std::move(now);
        m_known.fill({});
    }
    for (const Known &known : m_known)
        if (known.width == width)
            return known.height;
    const int height = QLabel::heightForWidth(width);
    m_known[m_nextSlot] = {width, height};
    m_nextSlot = (m_nextSlot + 1) % m_known.size();
    return height;
}

void WrappedLabel::changeEvent(QEvent *event)
{
    // A new style may give the label another frame, which the shape does not hold.
    if (event->type() == QEvent::StyleChange)
        m_known.fill({});
    QLabel::changeEvent(event);
}
