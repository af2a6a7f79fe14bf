#pragma once

#include "widgets/layout_support.h"

#include <functional>

// A wrapping grid of equal columns whose count follows the available width: each item is
// (width − gap × (columns − 1)) / columns wide, rows are as high as their highest item, `gap`
// apart both ways unless setRowGap gives the rows a gap of their own. Hidden items take no place.
class ColumnGridLayout final : public ComputedLayout {
public:
    using ColumnRule = std::function<int(int availableWidth)>;

    ColumnGridLayout(ColumnRule columnsFor, int gap, int preferredWidth, QWidget *parent = nullptr);

    int columnsAt(int availableWidth) const;
    void setRowGap(int rowGap);

protected:
    int arrange(const QRect &rect, bool apply) const override;
    int preferredWidth() const override { return m_preferredWidth; }

private:
    ColumnRule m_columnsFor;
    int m_gap = 0;
    int m_rowGap = 0;
    int m_preferredWidth = 0;
};

// Items at their own width, left to right, wrapping onto a new row when the next one does not fit;
// `gap` apart both ways. An item wider than the whole row gets the row's width.
class FlowRowLayout final : public ComputedLayout {
public:
    explicit FlowRowLayout(int gap, QWidget *parent = nullptr);

protected:
    int arrange(const QRect &rect, bool apply) const override;
    int preferredWidth() const override;

private:
    int m_gap = 0;
};
