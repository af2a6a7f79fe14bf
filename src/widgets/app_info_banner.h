#pragma once

#include "theme/app_icons.h"

#include <QFrame>
#include <QString>

class QAbstractButton;
class QLabel;

// The deep blue banner at the top of a page: a white symbol on a lighter square, the title and the
// message, and an optional action button at the right.
class AppInfoBanner : public QFrame {
    Q_OBJECT

public:
    AppInfoBanner(const QString &title, const QString &message, AppIcon icon,
                  QAbstractButton *action = nullptr, QWidget *parent = nullptr);
    // With a symbol of another set, drawn in white.
    AppInfoBanner(const QString &title, const QString &message, const QIcon &icon,
                  QAbstractButton *action = nullptr, QWidget *parent = nullptr);

    void setTitle(const QString &title);
    void setMessage(const QString &message);
    QString title() const;
    QString message() const;
    QAbstractButton *action() const { return m_action; }

private:
    QLabel *m_title = nullptr;
    QLabel *m_message = nullptr;
    QAbstractButton *m_action = nullptr;
};
