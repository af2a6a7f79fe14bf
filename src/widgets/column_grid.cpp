#include "widgets/column_grid.h"

#include <algorithm>
#include <cmath>

ColumnGridLayout::ColumnGridLayout(ColumnRule columnsFor, int gap, int preferredWidth, QWidget *parent)
    : ComputedLayout(parent), m_columnsFor(std::move(columnsFor)), m_gap(gap), m_preferredWidth(preferredWidth)
{
}

int ColumnGridLayout::columnsAt(int availableWidth) const
{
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
        const int left = int(std::lround(column * (cell + m_gap)));
        const int right = int(std::lround(column * (cell + m_gap) + cell));
        return std::pair{left, right - left};
    };
    int y = rect.y();
    for (qsizetype start = 0; start < shown.size(); start += columns) {
        const qsizetype end = std::min<qsizetype>(start + columns, shown.size());
        int rowHeight = 0;
        for (qsizetype i = start; i < end; ++i)
            rowHeight = std::max(rowHeight, itemHeightAt(shown.at(i), span(int(i - start)).second));
        if (apply) {
            for (qsizetype i = start; i < end; ++i) {
                const auto [x, width] = span(int(i - start));
                shown.at(i)->setGeometry(QRect(rect.x() + x, y, width, rowHeight));
            }
        }
        y += rowHeight + m_gap;
    }
    return y - m_gap - rect.y();
}
