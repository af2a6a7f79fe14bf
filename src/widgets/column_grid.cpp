/*
 * Two wrapping layouts over the visible items: one with equal columns chosen by a rule, one with
 * items at their own widths. In both, arrange walks the items once from the top left, returns the
 * height used, and sets geometry only when `apply` is true, so measuring and placing cannot
 * disagree.
 */
#include "widgets/column_grid.h"

#include <algorithm>
#include <cmath>

ColumnGridLayout::ColumnGridLayout(ColumnRule columnsFor, int gap, int preferredWidth, QWidget *parent)
    : ComputedLayout(parent), m_columnsFor(std::move(columnsFor)), m_gap(gap), m_rowGap(gap),
      m_preferredWidth(preferredWidth)
{
}

void ColumnGridLayout::setRowGap(int rowGap)
{
    m_rowGap = rowGap;
    invalidate();
}

int ColumnGridLayout::columnsAt(int availableWidth) const
{
    // At least 1, also without a rule: arrange divides by this count and steps its row loop by it.
    return std::max(1, m_columnsFor ? m_columnsFor(availableWidth) : 1);
}

int ColumnGridLayout::arrange(const QRect &rect, bool apply) const
{
    QList<QLayoutItem *> shown;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            shown.append(item);
    if (shown.isEmpty())
        return 0;
    const int columns = columnsAt(rect.width());
    const double cell = (rect.width() - m_gap * (columns - 1)) / double(columns);
    // Whole-pixel edges from the exact cell width, so a full row ends at the right edge.
    auto span = [&](int column) {
        // Both edges are rounded from the exact position, so rounding errors do not add up. For
        // width 100, gap 10 and 3 columns a cell is 26.67, giving spans 0-27, 37-63 and 73-100:
        // widths 27, 26 and 27.
        const int left = int(std::lround(column * (cell + m_gap)));
        const int right = int(std::lround(column * (cell + m_gap) + cell));
        return std::pair{left, right - left};
    };
    int y = rect.y();
    for (qsizetype start = 0; start < shown.size(); start += columns) {
        const qsizetype end = std::min<qsizetype>(start + columns, shown.size());
        int rowHeight = 0;
        // The height is measured at the pixel width the item will get, and before placing, since
        // each item is stretched to the row's full height.
        for (qsizetype i = start; i < end; ++i)
            rowHeight = std::max(rowHeight, itemHeightAt(shown.at(i), span(int(i - start)).second));
        if (apply) {
            for (qsizetype i = start; i < end; ++i) {
                const auto [x, width] = span(int(i - start));
                shown.at(i)->setGeometry(QRect(rect.x() + x, y, width, rowHeight));
            }
        }
        y += rowHeight + m_rowGap;
    }
    // The loop adds a gap after the last row too; it is taken off here.
    return y - m_rowGap - rect.y();
}

FlowRowLayout::FlowRowLayout(int gap, QWidget *parent) : ComputedLayout(parent), m_gap(gap) {}

int FlowRowLayout::preferredWidth() const
{
    int width = 0;
    for (QLayoutItem *item : m_items)
        if (!item->isEmpty())
            width += item->sizeHint().width() + (width > 0 ? m_gap : 0);
    return width;
}

int FlowRowLayout::arrange(const QRect &rect, bool apply) const
{
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    bool any = false;
    for (QLayoutItem *item : m_items) {
        if (item->isEmpty())
            continue;
        const int width = std::min(item->sizeHint().width(), rect.width());
        // A wrapping text cut to the row's width needs the height of its wrapped lines.
        const int height = itemHeightAt(item, width);
        // x already includes the gap after the previous item. With width 200, gap 8 and items of
        // 120 and 80, 128 + 80 = 208 wraps. An item at x 0 stays, as a new row would give it no
        // more room.
        if (x > 0 && x + width > rect.width()) {
            x = 0;
            y += rowHeight + m_gap;
            rowHeight = 0;
        }
        if (apply)
            item->setGeometry(QRect(rect.x() + x, rect.y() + y, width, height));
        x += width + m_gap;
        rowHeight = std::max(rowHeight, height);
        any = true;
    }
    return any ? y + rowHeight : 0;
}
