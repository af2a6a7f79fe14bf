#pragma once

// src/widgets: view components shared by every page (cards, grids, banners, charts, dialogs,
// the snack bar, the update gate).

#include <QFrame>
#include <QString>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

// The titled white card every module page is built from: a header row with the title (and, when
// it is not blank, the subtitle below it) and an optional trailing element at the right, then the
// card body. Its height follows its content. Texts are shown as plain text.
class PanelCard : public QFrame {
    Q_OBJECT

public:
    PanelCard(const QString &title, const QString &subtitle, QWidget *child, QWidget *trailing = nullptr,
              QWidget *parent = nullptr);

    void setTitle(const QString &title);
    // A subtitle that is empty or white space only is left out with its gap; any other is shown as given.
    void setSubtitle(const QString &subtitle);
    QString title() const;
    QString subtitle() const;
    QWidget *child() const { return m_child; }
    // The body of a card made without one: a body made with the card as its parent takes its look
    // once, where one made elsewhere and moved in takes it again.
    void setChild(QWidget *child);
    QWidget *trailing() const { return m_trailing; }
    // The trailing element of a card made without one, made with the card as its parent (one made
    // elsewhere and moved in takes its look again).
    void setTrailing(QWidget *trailing);

private:
    QLabel *m_title = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_child = nullptr;
    QWidget *m_trailing = nullptr;
    QHBoxLayout *m_header = nullptr;
    QVBoxLayout *m_layout = nullptr;
};
