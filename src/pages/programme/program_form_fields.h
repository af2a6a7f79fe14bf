#pragma once

// The form pieces of the programme dialogs: captions over fields, the indented topic choice and the
// stepper with its two arrows.

#include "programme/program_topic_choice.h"

#include <QFrame>
#include <QList>
#include <QString>
#include <QStyledItemDelegate>

#include <functional>

class QComboBox;
class QLabel;

namespace program_form {

// The item data role that marks a topic indented under its subject heading.
inline constexpr int kTopicIndentRole = Qt::UserRole + 1;

// Topic items under a subject heading are indented; the heading itself cannot be chosen.
class TopicItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem shifted = option;
        if (index.data(kTopicIndentRole).toBool())
            shifted.rect.adjust(18, 0, 0, 0);
        QStyledItemDelegate::paint(painter, shifted, index);
    }
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), 26));
        if (index.data(kTopicIndentRole).toBool())
            size.rwidth() += 18;
        return size;
    }
};

// A small muted caption over a field.
QLabel *caption(const QString &text, QWidget *parent);
QWidget *captioned(const QString &text, QWidget *field, QWidget *parent);
// The same box for a field made in place, with the box as its parent: add it to the box's layout.
QWidget *captionBox(const QString &text, QWidget *parent);
// The first entry whose data is the value and that is no heading (Qt::UserRole + 2), or -1.
int comboIndexOfValue(const QComboBox *combo, const QString &value);
// Hands `choose` the data of each entry the coach picks; what the form sets while `*refreshing` is
// true (showing its own state) is not handed on.
void onChosen(QComboBox *combo, QObject *context, const bool *refreshing, std::function<void(const QString &)> choose);
// Appends the topic entries: subject headings bold, blue and not choosable, their topics indented,
// each entry's whole text as its tool tip.
void addTopicItems(QComboBox *combo, const QList<TopicDropdownItem> &items);

} // namespace program_form

// A small label over a value with an up and a down arrow.
class ProgramStepperField : public QFrame {
    Q_OBJECT

public:
    ProgramStepperField(const QString &label, std::function<void()> onIncrement, std::function<void()> onDecrement,
                        QWidget *parent = nullptr);
    void setValue(const QString &value);
    QString value() const;

private:
    QLabel *m_value;
};
