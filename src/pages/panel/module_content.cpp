#include "pages/panel/module_content.h"

#include "widgets/background_turns.h"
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
    // A page made before and still waiting goes unseen.
    if (m_page && m_page != m_shown)
        deleteGradually(m_page);
    m_key = key;
    m_page = page;
    if (!m_page) {
        showPending();
        return;
    }
    // A host out of sight (the calendar's while the panel shows a student) would show the new page
    // with itself at once when the panel switches to it, making and showing it in one pass: the
    // page waits hidden for its turn instead.
    if (!isVisible())
        m_page->hide();
    if (!m_showPosted) {
        m_showPosted = true;
        background_turns::post(this, [this] { return showTurn(); });
    }
}

bool PageHost::showTurn()
{
    m_showPosted = false;
    showPending();
    return false;
}

void PageHost::showPending()
{
    if (m_page == m_shown)
        return;
    // A hidden widget hands its focus on to the next one in the window's chain, which is the
    // sidebar: the focus stays here instead, with the new page, or with the host until the panel
    // shows another view.
    const QWidget *focused = QApplication::focusWidget();
    const bool hadFocus = m_shown && focused && (focused == m_shown || m_shown->isAncestorOf(focused));
    if (hadFocus)
        setFocus(Qt::OtherFocusReason);
    if (m_shown) {
        m_shown->hide();
        layout()->removeWidget(m_shown);
        // A page may be made of a thousand widgets: it goes a part per turn.
        deleteGradually(m_shown);
    }
    m_shown = m_page;
    if (m_shown) {
        // Its first drawing is most of the window's: no background turn shares that pass.
        background_turns::yieldToRedraw();
        layout()->addWidget(m_shown);
        m_shown->show();
        if (hadFocus)
            m_shown->setFocus(Qt::OtherFocusReason);
    }
}

ModuleContent::ModuleContent(QWidget *parent) : PageHost(parent)
{
    setObjectName(u"moduleContent"_s);
}
