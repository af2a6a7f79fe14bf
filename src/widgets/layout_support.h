#pragma once

#include <QLayout>
#include <QList>

// The height an item wants at a given width: its height-for-width when it has one, else its hint.
int itemHeightAt(QLayoutItem *item, int width);

// Base of the shared components' own layouts: keeps the items and leaves only the geometry rule
// to the subclass, which lays the items out into a rectangle and reports the height it used.
class ComputedLayout : public QLayout {
public:
    using QLayout::QLayout;
    ~ComputedLayout() override;

    void addItem(QLayoutItem *item) override { m_items.append(item); }
    int count() const override { return static_cast<int>(m_items.size()); }
    QLayoutItem *itemAt(int index) const override { return m_items.value(index); }
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override { return Qt::Horizontal; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

protected:
    // Lays the items out in `rect` (only measures when `apply` is false); returns the height used.
    virtual int arrange(const QRect &rect, bool apply) const = 0;
    // The width the layout would like when nothing constrains it.
    virtual int preferredWidth() const = 0;

    QList<QLayoutItem *> m_items;
};
