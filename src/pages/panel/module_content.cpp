#include "pages/panel/module_content.h"

#include "widgets/gradual_delete.h"

#include <QApplication>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

PageHost::PageHost(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

void PageHost::clear()
{
    replace(QString(), nullptr);
}

void PageHost::replace(const QString &key, QWidget *page)
{
    // A hidden widget hands its focus on to the next one in the window's chain, which is the
    // sidebar: the focus stays here instead, with the new page, or with the host until the panel
    // shows another view.
    const QWidget *focused = QApplication::focusWidget();
    const bool hadFocus = m_page && focused && (focused == m_page || m_page->isAncestorOf(focused));
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    if (m_page) {
        m_page->hide();
        layout()->removeWidget(m_page);
        // A page may be made of a thousand widgets: it goes a part per turn.
        deleteGradually(m_page);
    }
    m_key = key;
    m_page = page;
    if (m_page) {
        layout()->addWidget(m_page);
        m_page->show();
        if (hadFocus)
            m_page->setFocus(Qt::OtherFocusReason);
    }
}

ModuleContent::ModuleContent(QWidget *parent) : PageHost(parent)
{
    setObjectName(u"moduleContent"_s);
}
