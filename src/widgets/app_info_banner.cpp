/*
 * Builds a banner row of symbol, texts and optional button once in the constructor, and leaves
 * colours to the application's style sheet or theme, which can find each part by its object name
 * or role property. The two labels are the only store of the title and message, so the setters and
 * getters go straight to them.
 */
#include "widgets/app_info_banner.h"

#include "theme/app_theme.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

AppInfoBanner::AppInfoBanner(const QString &title, const QString &message, AppIcon icon,
                             QAbstractButton *action, QWidget *parent)
    : AppInfoBanner(title, message, appIcon(icon, Qt::white), action, parent)
{
}

AppInfoBanner::AppInfoBanner(const QString &title, const QString &message, const QIcon &icon,
                             QAbstractButton *action, QWidget *parent)
    : QFrame(parent), m_action(action)
{
    setObjectName(u"appInfoBanner"_s);
    setProperty(kThemeRoleProperty, u"banner"_s);
    // Maximum makes the size hint the upper limit of the height, so spare room on a page doesn't
    // stretch the banner.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);

    auto *symbol = new QLabel(this);
    symbol->setObjectName(u"bannerIcon"_s);
    symbol->setProperty(kThemeRoleProperty, u"bannerIcon"_s);
    symbol->setFixedSize(46, 46);
    symbol->setAlignment(Qt::AlignCenter);
    // Rendered for the screen's pixel ratio to stay sharp: at ratio 2 the 24 by 24 symbol has 48
    // by 48 pixels.
    symbol->setPixmap(icon.pixmap(QSize(24, 24), devicePixelRatioF()));

    m_title = new QLabel(title, this);
    m_title->setObjectName(u"bannerTitle"_s);
    m_title->setProperty(kThemeRoleProperty, u"bannerTitle"_s);
    // Without this, QLabel would guess the format and render a text such as "<b>x</b>" as markup.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setWordWrap(true);
    m_message = new QLabel(message, this);
    m_message->setObjectName(u"bannerMessage"_s);
    m_message->setProperty(kThemeRoleProperty, u"bannerMessage"_s);
    m_message->setTextFormat(Qt::PlainText);
    m_message->setWordWrap(true);

    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(0, 0, 0, 0);
    texts->setSpacing(4);
    texts->addWidget(m_title);
    texts->addWidget(m_message);

    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(22, 20, 22, 20);
    row->setSpacing(16);
    row->addWidget(symbol, 0, Qt::AlignTop);
    // The stretch of 1 gives the texts all spare width, which pushes the action to the right edge.
    row->addLayout(texts, 1);
    if (m_action) {
        // A role the caller set beforehand is kept; only a button without one gets the banner's
        // look.
        if (m_action->property(kThemeRoleProperty).isNull())
            m_action->setProperty(kThemeRoleProperty, u"bannerAction"_s);
        // Adding the button to this layout makes the banner its parent, so it is deleted with the
        // banner.
        row->addWidget(m_action, 0, Qt::AlignTop);
    }
}

void AppInfoBanner::setTitle(const QString &title)
{
    m_title->setText(title);
}
void AppInfoBanner::setMessage(const QString &message)
{
    m_message->setText(message);
}
QString AppInfoBanner::title() const
{
    return m_title->text();
}
QString AppInfoBanner::message() const
{
    return m_message->text();
}
