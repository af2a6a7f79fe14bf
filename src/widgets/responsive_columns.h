#pragma once

#include "widgets/layout_support.h"

#include <QWidget>

#include <functional>

class PanelCard;

// Where the two cards of ResponsiveColumns stand at a given available width.
struct ResponsiveColumnsGeometry {
    bool sideBySide = false;
    int leftWidth = 0; // the left card's width (the whole width when stacked)
    int rightX = 0;    // the right card's left edge (0 when stacked)
    int rightWidth = 0;
};

inline constexpr int kResponsiveColumnsThreshold = 900;
inline constexpr int kResponsiveColumnsGap = 14;
inline constexpr int kResponsiveColumnsLeftMax = 450;

// At 900 or more: side by side, the left min(0.42 × width, 450) wide, 14 apart; below: stacked.
ResponsiveColumnsGeometry responsiveColumnsGeometry(int availableWidth);

// Two items side by side, top-aligned, or stacked 14 apart (the first above), where a geometry rule
// of the available width puts them.
class TwoColumnLayout final : public ComputedLayout {
public:
    using GeometryRule = std::function<ResponsiveColumnsGeometry(int availableWidth)>;

    // `preferredWidth`: the width the layout asks for when nothing constrains it.
    TwoColumnLayout(GeometryRule geometry, int preferredWidth, QWidget *parent = nullptr);

protected:
    int arrange(const QRect &rect, bool apply) const override;
    int preferredWidth() const override { return m_preferredWidth; }

private:
    GeometryRule m_geometry;
    int m_preferredWidth = 0;
};

// Two panel cards side by side from a width of 900, stacked (left first) below it, 14 apart.
class ResponsiveColumns : public QWidget {
    Q_OBJECT

public:
    ResponsiveColumns(PanelCard *left, PanelCard *right, QWidget *parent = nullptr);
    // For cards made in place, with the columns as their parent (a card moved in from elsewhere
    // takes its look again, every widget in it): hand them over with setCards once they are built.
    explicit ResponsiveColumns(QWidget *parent);
    void setCards(PanelCard *left, PanelCard *right);

    PanelCard *left() const { return m_left; }
    PanelCard *right() const { return m_right; }

private:
    PanelCard *m_left = nullptr;
    PanelCard *m_right = nullptr;
};
