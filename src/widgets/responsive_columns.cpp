#include "widgets/responsive_columns.h"

#include "widgets/layout_support.h"
#include "widgets/panel_card.h"

using namespace Qt::StringLiterals;

ResponsiveColumnsGeometry responsiveColumnsGeometry(int availableWidth)
{
    ResponsiveColumnsGeometry g;
    if (availableWidth < kResponsiveColumnsThreshold) {
        g.leftWidth = availableWidth;
        g.rightWidth = availableWidth;
        return g;
    }
    g.sideBySide = true;
    // 42 % in whole numbers: 0.42 × 900 is 378 exactly, without a binary fraction to round.
    g.leftWidth = std::min(availableWidth * 42 / 100, kResponsiveColumnsLeftMax);
    g.rightX = g.leftWidth + kResponsiveColumnsGap;
    g.rightWidth = std::max(0, availableWidth - g.rightX);
    return g;
}

TwoColumnLayout::TwoColumnLayout(GeometryRule geometry, int preferredWidth, QWidget *parent)
    : ComputedLayout(parent), m_geometry(std::move(geometry)), m_preferredWidth(preferredWidth)
{
}

int TwoColumnLayout::arrange(const QRect &rect, bool apply) const
{
    if (m_items.size() < 2)
        return 0;
    QLayoutItem *left = m_items.at(0);
    QLayoutItem *right = m_items.at(1);
    const ResponsiveColumnsGeometry g = m_geometry(rect.width());
    const int leftHeight = itemHeightAt(left, g.leftWidth);
    const int rightHeight = itemHeightAt(right, g.rightWidth);
    if (g.sideBySide) {
        if (apply) {
            left->setGeometry(QRect(rect.x(), rect.y(), g.leftWidth, leftHeight));
            right->setGeometry(QRect(rect.x() + g.rightX, rect.y(), g.rightWidth, rightHeight));
        }
        return std::max(leftHeight, rightHeight);
    }
    if (apply) {
        left->setGeometry(QRect(rect.x(), rect.y(), g.leftWidth, leftHeight));
        right->setGeometry(QRect(rect.x(), rect.y() + leftHeight + kResponsiveColumnsGap, g.rightWidth, rightHeight));
    }
    return leftHeight + kResponsiveColumnsGap + rightHeight;
}

ResponsiveColumns::ResponsiveColumns(PanelCard *left, PanelCard *right, QWidget *parent) : ResponsiveColumns(parent)
{
    setCards(left, right);
}

ResponsiveColumns::ResponsiveColumns(QWidget *parent) : QWidget(parent)
{
    setObjectName(u"responsiveColumns"_s);
    // It paints nothing of its own; its cards grow a part at a time.
    repaintOnlyGrowth(this);
    auto *layout = new TwoColumnLayout(&responsiveColumnsGeometry, kResponsiveColumnsThreshold, this);
    layout->setContentsMargins(0, 0, 0, 0);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ResponsiveColumns::setCards(PanelCard *left, PanelCard *right)
{
    Q_ASSERT(!m_left && !m_right);
    m_left = left;
    m_right = right;
    layout()->addWidget(m_left);
    layout()->addWidget(m_right);
}
