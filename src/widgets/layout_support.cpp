/*
 * Helpers that size, paint and arrange the contents of pages and dialogs. Some build rows, columns
 * and scrolling bodies with set margins, others limit repainting when a container only grows in
 * height. The computed layouts use one arrange() pass both to measure a height and to place the
 * items, so the two cannot drift apart.
 */
#include "widgets/layout_support.h"

#include <QAbstractScrollArea>
#include <QDialog>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

QHBoxLayout *bareRow(QWidget *owner, int spacing)
{
    auto *layout = new QHBoxLayout(owner);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing);
    return layout;
}

// Uses the dialog's current width, so set that first; content must already have a layout. With 700
// wanted, chrome of 60 and 728 available on screen, the height is min(760, 668) = 668. The floor
// of 200 wins even over a smaller screen.
void fitDialogHeight(QDialog *dialog, QWidget *content, int chrome)
{
    QLayout *layout = content->layout();
    const int wanted = (layout->hasHeightForWidth() ? layout->totalHeightForWidth(dialog->width())
                                                     : layout->totalSizeHint().height()) + chrome;
    const QScreen *screen = dialog->screen();
    const int room = screen ? screen->availableGeometry().height() - 60 : wanted;
    dialog->resize(dialog->width(), std::max(200, std::min(wanted, room)));
}

// With this attribute Qt keeps the pixels already drawn and paints only the newly exposed area, so
// the contents must stay fixed to the top left corner.
void repaintOnlyGrowth(QWidget *container)
{
    if (!container->testAttribute(Qt::WA_StaticContents))
        container->setAttribute(Qt::WA_StaticContents);
}

namespace {

// Repaints the band along the bottom of its container that a change of height moved.
class EdgeRepaint final : public QObject {
public:
    // A child of the container, so the filter lives exactly as long as the widget it watches.
    EdgeRepaint(QWidget *container, int edge) : QObject(container), m_edge(edge) { container->installEventFilter(this); }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Resize)
            return false;
        auto *container = static_cast<QWidget *>(watched);
        const auto *resize = static_cast<QResizeEvent *>(event);
        const QSize before = resize->oldSize();
        const QSize now = resize->size();
        // A new width can move anything in the container, and a first resize has no valid old
        // size, so both repaint it whole.
        if (!before.isValid() || before.width() != now.width()) {
            container->update();
        } else if (before.height() != now.height()) {
            // With an edge of 20, growing from 300 to 340 repaints rows 280 to 299, where the old
            // bottom edge stood; the rows below are newly exposed anyway. Shrinking from 340 to
            // 300 repaints the same rows, now the new bottom edge.
            const int bottom = std::min(before.height(), now.height());
            container->update(QRect(0, bottom - m_edge, now.width(), m_edge));
        }
        return false;
    }

private:
    int m_edge;
};

} // namespace

void repaintOnlyGrowthWithinEdge(QWidget *container, int edge)
{
    // The attribute doubles as a mark that the container is set up, which keeps a repeated call
    // from adding a second filter.
    if (container->testAttribute(Qt::WA_StaticContents))
        return;
    container->setAttribute(Qt::WA_StaticContents);
    new EdgeRepaint(container, edge);
}

bool repaintOnlyGrowthIfPlain(QWidget *widget)
{
    // Compares the exact meta-object, where a qobject_cast would also let subclasses with their
    // own painting through.
    if (widget->metaObject() != &QWidget::staticMetaObject || widget->isWindow() ||
        widget->testAttribute(Qt::WA_StyledBackground) || widget->autoFillBackground())
        return false;
    // The scroll bars' holders of a scroll area are the area's own: they are moved, not grown.
    if (qobject_cast<QAbstractScrollArea *>(widget->parentWidget()))
        return false;
    repaintOnlyGrowth(widget);
    return true;
}

void FullHeightColumn::setGeometry(const QRect &rect)
{
    // For a wanted height of 500, a rect of 300 is laid out at 500 rather than squeezed. A rect of
    // 800 stays 800, or becomes 500 with leftBelow.
    const int wanted = hasHeightForWidth() ? heightForWidth(rect.width()) : sizeHint().height();
    QRect laid = rect;
    if (laid.height() < wanted || m_spare == SpareRoom::leftBelow)
        laid.setHeight(wanted);
    QVBoxLayout::setGeometry(laid);
}

FullHeightColumn *pageColumn(QWidget *body, int spacing)
{
    auto *column = new FullHeightColumn(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(spacing);
    return column;
}

QVBoxLayout *scrollingDialogBody(QDialog *dialog, QWidget *&content)
{
    auto *outer = new QVBoxLayout(dialog);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto *scroll = new QScrollArea(dialog);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    outer->addWidget(scroll);
    content = new QWidget(scroll);
    scroll->setWidget(content);
    repaintOnlyGrowth(content);
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(28, 24, 28, 22);
    return layout;
}

int itemHeightAt(QLayoutItem *item, int width)
{
    if (item->hasHeightForWidth())
        return item->heightForWidth(width);
    return item->sizeHint().height();
}

ComputedLayout::~ComputedLayout()
{
    // Deletes the layout items, not their widgets, which belong to their parent. The null from
    // takeAt() on an empty list ends the loop.
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

QLayoutItem *ComputedLayout::takeAt(int index)
{
    if (index < 0 || index >= m_items.size())
        return nullptr;
    return m_items.takeAt(index);
}

int ComputedLayout::heightForWidth(int width) const
{
    const QMargins m = contentsMargins();
    // With margins of 10 all round, a width of 300 arranges the items in 280, and a result of 120
    // gives 140.
    return arrange(QRect(0, 0, width - m.left() - m.right(), 0), false) + m.top() + m.bottom();
}

QSize ComputedLayout::sizeHint() const
{
    const int width = preferredWidth();
    return {width, heightForWidth(width)};
}

QSize ComputedLayout::minimumSize() const
{
    const QMargins m = contentsMargins();
    int width = 0;
    for (QLayoutItem *item : m_items)
        width = std::max(width, item->minimumSize().width());
    // The height is left at 0 because it depends on the width; heightForWidth() gives it.
    return {width + m.left() + m.right(), 0};
}

void ComputedLayout::setGeometry(const QRect &rect)
{
    // Stores the rect that geometry() returns, which isWideNow() reads.
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

bool ThresholdLayout::isWide(int contentWidth) const
{
    const QMargins m = contentsMargins();
    // The threshold counts the margins: at 600 with side margins of 10, a content width of 580 is
    // wide and 579 is not.
    return contentWidth + m.left() + m.right() >= m_threshold;
}

bool ThresholdLayout::isWideNow() const
{
    return isWide(geometry().marginsRemoved(contentsMargins()).width());
}
