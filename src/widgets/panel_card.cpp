#include "widgets/panel_card.h"

#include "theme/app_theme.h"
#include "widgets/layout_support.h"
#include "widgets/wrapped_label.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PanelCard::PanelCard(const QString &title, const QString &subtitle, QWidget *child, QWidget *trailing,
                     QWidget *parent)
    : QFrame(parent), m_child(child)
{
    setObjectName(u"panelCard"_s);
    setProperty(kThemeRoleProperty, u"card"_s);
    // A flat fill in a border with 14 px corners: a card that grows as its page is built repaints
    // only what it gained and its bottom edge.
    repaintOnlyGrowthWithinEdge(this, 16);
    // Preferred, not Maximum: a card whose text wraps needs more height than its size hint says.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    m_title = new WrappedLabel(this);
    m_title->setObjectName(u"panelCardTitle"_s);
    m_title->setProperty(kThemeRoleProperty, u"cardTitle"_s);
    m_title->setTextFormat(Qt::PlainText);
    m_subtitle = new WrappedLabel(this);
    m_subtitle->setObjectName(u"panelCardSubtitle"_s);
    m_subtitle->setProperty(kThemeRoleProperty, u"cardSubtitle"_s);
    m_subtitle->setTextFormat(Qt::PlainText);

    auto *headings = new QVBoxLayout;
    headings->setContentsMargins(0, 0, 0, 0);
    headings->setSpacing(3);
    headings->addWidget(m_title);
    headings->addWidget(m_subtitle);

    m_header = new QHBoxLayout;
    m_header->setContentsMargins(0, 0, 0, 0);
    m_header->setSpacing(12);
    m_header->addLayout(headings, 1);
    setTrailing(trailing);

    m_layout = new FullHeightColumn(this, FullHeightColumn::SpareRoom::shared);
    m_layout->setContentsMargins(18, 16, 18, 18);
    m_layout->setSpacing(14);
    m_layout->addLayout(m_header);
    if (m_child)
        m_layout->addWidget(m_child);

    setTitle(title);
    setSubtitle(subtitle);
}

void PanelCard::setChild(QWidget *child)
{
    Q_ASSERT(!m_child);
    m_child = child;
    if (m_child)
        m_layout->addWidget(m_child);
}

void PanelCard::setTrailing(QWidget *trailing)
{
    Q_ASSERT(!m_trailing);
    m_trailing = trailing;
    if (m_trailing)
        m_header->addWidget(m_trailing, 0, Qt::AlignTop | Qt::AlignRight);
}

void PanelCard::setTitle(const QString &title)
{
    m_title->setText(title);
}

void PanelCard::setSubtitle(const QString &subtitle)
{
    m_subtitle->setText(subtitle);
    m_subtitle->setVisible(!subtitle.trimmed().isEmpty());
}

QString PanelCard::title() const
{
    return m_title->text();
}
QString PanelCard::subtitle() const
{
    return m_subtitle->text();
}
