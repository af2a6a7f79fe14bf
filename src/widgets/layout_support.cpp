#include "widgets/layout_support.h"

#include <QDialog>
#include <QHBoxLayout>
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

void fitDialogHeight(QDialog *dialog, QWidget *content, int chrome)
{
    QLayout *layout = content->layout();
    const int wanted = (layout->hasHeightForWidth() ? layout->totalHeightForWidth(dialog->width())
                                                     : layout->totalSizeHint().height()) + chrome;
    const QScreen *screen = dialog->screen();
    const int room = screen ? screen->availableGeometry().height() - 60 : wanted;
    dialog->resize(dialog->width(), std::max(200, std::min(wanted, room)));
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
    return {width + m.left() + m.right(), 0};
}

void ComputedLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    arrange(rect.marginsRemoved(contentsMargins()), true);
}

bool ThresholdLayout::isWide(int contentWidth) const
{
    const QMargins m = contentsMargins();
    return contentWidth + m.left() + m.right() >= m_threshold;
}

bool ThresholdLayout::isWideNow() const
{
    return isWide(geometry().marginsRemoved(contentsMargins()).width());
}
