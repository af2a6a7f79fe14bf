#include "pages/panel/module_content.h"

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
    if (m_page) {
        m_page->hide();
        layout()->removeWidget(m_page);
        m_page->deleteLater();
    }
    m_key = key;
    m_page = page;
    if (m_page) {
        layout()->addWidget(m_page);
        m_page->show();
    }
}

ModuleContent::ModuleContent(QWidget *parent) : PageHost(parent)
{
    setObjectName(u"moduleContent"_s);
}
