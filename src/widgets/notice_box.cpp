/*
 * Frames a single wrapping label with margins and forwards reading and writing of the text to it,
 * so the label's text is the one state to keep.
 */
#include "widgets/notice_box.h"

#include "theme/app_theme.h"
#include "widgets/wrapped_label.h"

#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

NoticeBox::NoticeBox(const QString &text, QWidget *parent) : QFrame(parent)
{
    setObjectName(u"noticeBox"_s);
    setProperty(kThemeRoleProperty, u"notice"_s);
    // The size hint is the upper limit for the height, so spare room in a column isn't given to
    // the box.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    m_text = new WrappedLabel(text, this);
    m_text->setObjectName(u"noticeText"_s);
    m_text->setTextFormat(Qt::PlainText);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(14, 12, 14, 12);
    layout->addWidget(m_text);
}

void NoticeBox::setText(const QString &text)
{
    m_text->setText(text);
}
QString NoticeBox::text() const
{
    return m_text->text();
}
