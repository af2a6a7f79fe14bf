#include "widgets/scroll_surface.h"

#include "widgets/layout_support.h"

#include <QEvent>
#include <QScrollBar>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace {

// A plain holder of the page's parts grows with them, as the content around it does.
void addChild(QBoxLayout *layout, QWidget *child, int index = -1)
{
    // Once it is ours: a child handed in without a parent is a window until then.
    layout->insertWidget(index, child);
    repaintOnlyGrowthIfPlain(child);
}

QWidget *wrap(QWidget *child, const QMargins &insets, QWidget *owner)
{
    auto *content = new QWidget(owner);
    content->setObjectName(u"scrollContent"_s);
    // Transparent (the theme's rule for a scroll area's content), its children from the top.
    repaintOnlyGrowth(content);
    auto *layout = new FullHeightColumn(content);
    layout->setContentsMargins(insets);
    layout->setSpacing(0);
    if (child)
        addChild(layout, child);
    return content;
}

} // namespace

ScrollSurface::ScrollSurface(QWidget *child, QWidget *parent) : QScrollArea(parent), m_child(child)
{
    setObjectName(u"scrollSurface"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QWidget *content = wrap(child, QMargins(kInset, kInset, kInset, kInset), this);
    if (auto *layout = qobject_cast<QVBoxLayout *>(content->layout()))
        layout->addStretch(1);
    setWidget(content);
}

void ScrollSurface::setChild(QWidget *child)
{
    Q_ASSERT(!m_child);
    m_child = child;
    if (auto *layout = qobject_cast<QVBoxLayout *>(widget()->layout()))
        addChild(layout, child, 0);
}

HorizontalScrollArea::HorizontalScrollArea(QWidget *child, const QMargins &insets, QWidget *parent)
    : QScrollArea(parent), m_child(child)
{
    setObjectName(u"horizontalScrollArea"_s);
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setWidget(wrap(child, insets, this));
    // Its height follows the child's, which grows as its page is built: the area (no frame, a
    // transparent ground) and its view (a flat fill) repaint only what they gained.
    repaintOnlyGrowth(this);
    repaintOnlyGrowth(viewport());
    if (m_child)
        m_child->installEventFilter(this);
}

HorizontalScrollArea::HorizontalScrollArea(const QMargins &insets, QWidget *parent)
    : HorizontalScrollArea(nullptr, insets, parent)
{
}

void HorizontalScrollArea::setChild(QWidget *child)
{
    Q_ASSERT(!m_child);
    m_child = child;
    if (auto *layout = qobject_cast<QVBoxLayout *>(widget()->layout()))
        addChild(layout, child);
    m_child->installEventFilter(this);
    updateGeometry();
}

QSize HorizontalScrollArea::sizeHint() const
{
    const QWidget *content = widget();
    const int height = (content ? content->sizeHint().height() : 0) +
                       horizontalScrollBar()->sizeHint().height() + 2 * frameWidth();
    return {QScrollArea::sizeHint().width(), height};
}

QSize HorizontalScrollArea::minimumSizeHint() const
{
    return {0, sizeHint().height()};
}

bool HorizontalScrollArea::eventFilter(QObject *watched, QEvent *event)
{
    // The child's height decides ours: follow it when it changes its size or hint.
    if (watched == m_child && (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize))
        updateGeometry();
    return QScrollArea::eventFilter(watched, event);
}
