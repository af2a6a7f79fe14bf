#pragma once

#include <QLayout>
#include <QList>
#include <QVBoxLayout>

class QDialog;
class QHBoxLayout;

// For a container that paints nothing of its own that depends on its size (no border, no rounded
// corners; at most a flat fill) and holds its children where its layout puts them: when it grows,
// only the room it gained is repainted, not everything in it. A page built in parts grows with
// every part, and would otherwise repaint whole after each.
void repaintOnlyGrowth(QWidget *container);
// The same for a container that paints a flat fill inside a border with rounded corners (a card):
// what changes when it grows or shrinks is the room it gained and the band of `edge` pixels along
// the side that moved (its border and corners), which is repainted too; a change of width repaints
// it whole.
void repaintOnlyGrowthWithinEdge(QWidget *container, int edge);
// The same for `widget` when it is a plain QWidget that paints nothing at all: no style sheet
// background or border and no filled background. False for any other widget, left as it is.
bool repaintOnlyGrowthIfPlain(QWidget *widget);

// A top-to-bottom column for what changes as it is filled on screen (a page's body under a scroll
// surface, the surface's content, a card): given less height than its parts want, it lays them out
// at the height they want and lets its bottom run over, out of sight, until its widget has grown to
// match. A plain column would squeeze the parts first and hand their room back a moment later,
// each time repainting them and all below. Given more, a page's column leaves the room below empty
// until its widget has shrunk (its widget is never meant to be taller than its parts); a card's
// column shares it out as a plain column does (a card may be stretched beside its neighbour).
class FullHeightColumn : public QVBoxLayout {
public:
    enum class SpareRoom { leftBelow, shared };
    explicit FullHeightColumn(QWidget *parent = nullptr, SpareRoom spare = SpareRoom::leftBelow)
        : QVBoxLayout(parent), m_spare(spare)
    {
    }
    void setGeometry(const QRect &rect) override;

private:
    SpareRoom m_spare;
};

// The column of a page's body: no margins, `spacing` between its parts.
FullHeightColumn *pageColumn(QWidget *body, int spacing);

// A row layout on `owner` without margins.
QHBoxLayout *bareRow(QWidget *owner, int spacing);
// Makes a dialog whose body scrolls as tall as its content wants at the dialog's width, plus
// `chrome` for what stands outside the scrolling part, but never taller than the screen allows.
void fitDialogHeight(QDialog *dialog, QWidget *content, int chrome);

// Gives the dialog a body that scrolls vertically when the window is too low for it (never
// sideways), with the margins of a form dialog; returns the body's top-to-bottom layout and the
// body in `content`.
QVBoxLayout *scrollingDialogBody(QDialog *dialog, QWidget *&content);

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

// A computed layout with two arrangements: the wide one while the laid-out width (margins
// included) is at least `threshold`, the narrow one below it. Subclasses lay out both.
class ThresholdLayout : public ComputedLayout {
public:
    ThresholdLayout(int threshold, QWidget *parent = nullptr) : ComputedLayout(parent), m_threshold(threshold) {}

    // Whether a content width (margins left out) gets the wide arrangement.
    bool isWide(int contentWidth) const;
    // Whether the layout as it stands now has the wide arrangement.
    bool isWideNow() const;

protected:
    int preferredWidth() const override { return m_threshold; }

private:
    int m_threshold;
};
