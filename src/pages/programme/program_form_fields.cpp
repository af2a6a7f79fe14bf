/*
 * Builds captioned fields and steppers, and fills and reads topic combos. A topic entry carries
 * its value as item data, its indent under kTopicIndentRole and a heading mark under Qt::UserRole
 * + 2; the filling, the lookup and the delegate agree only through these roles. Choices leave
 * through callbacks, and a flag owned by the form tells its own changes from those of the user.
 */
#include "pages/programme/program_form_fields.h"

#include "pages/programme/program_symbols.h"
#include "theme/app_theme.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QStandardItemModel>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

QLabel *program_form::caption(const QString &text, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setStyleSheet(u"color: %1; font-size: 12px; font-weight: 600;"_s.arg(appColors().mutedText.name()));
    return label;
}

QWidget *program_form::captioned(const QString &text, QWidget *field, QWidget *parent)
{
    QWidget *box = captionBox(text, parent);
    // The layout makes the field a child of the box, whatever parent it had before, so the box
    // owns it from here.
    box->layout()->addWidget(field);
    return box;
}

QWidget *program_form::captionBox(const QString &text, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(5);
    layout->addWidget(caption(text, box));
    return box;
}

int program_form::comboIndexOfValue(const QComboBox *combo, const QString &value)
{
    // A heading may carry the same value as a topic, so the mark is checked too. Entries that were
    // never marked give an invalid variant, which reads as false and lets them match.
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toString() == value && (combo->itemData(i, Qt::UserRole + 2).toBool() == false))
            return i;
    return -1;
}

void program_form::onChosen(QComboBox *combo, QObject *context, const bool *refreshing,
                            std::function<void(const QString &)> choose)
{
    // The flag is read through its pointer at each change, not copied here, so it must outlive the
    // connection, which ends with the combo or the context. A cleared combo reports index -1,
    // which is no choice.
    QObject::connect(combo, &QComboBox::currentIndexChanged, context,
                     [combo, refreshing, choose = std::move(choose)](int index) {
                         if (!*refreshing && index >= 0)
                             choose(combo->itemData(index).toString());
                     });
}

void program_form::addTopicItems(QComboBox *combo, const QList<TopicDropdownItem> &items)
{
    // Single entries can be disabled only through a standard item model. With any other model the
    // cast gives null and headings are added as plain entries.
    auto *model = qobject_cast<QStandardItemModel *>(combo->model());
    for (const TopicDropdownItem &item : items) {
        // The first entry added to an empty combo becomes current and emits currentIndexChanged,
        // so a combo already wired with onChosen has to be filled while its flag is true.
        combo->addItem(item.text, item.value);
        const int row = combo->count() - 1;
        combo->setItemData(row, item.indented, kTopicIndentRole);
        combo->setItemData(row, item.text, Qt::ToolTipRole);
        if (item.isHeading && model) {
            combo->setItemData(row, true, Qt::UserRole + 2);
            QStandardItem *entry = model->item(row);
            // Without these two flags neither the mouse nor the keyboard can land on the heading.
            entry->setFlags(entry->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
            QFont bold = combo->font();
            bold.setBold(true);
            entry->setFont(bold);
            entry->setForeground(appColors().primary);
        }
    }
}

// ---- stepper ----------------------------------------------------------------------------------

ProgramStepperField::ProgramStepperField(const QString &label, std::function<void()> onIncrement,
                                         std::function<void()> onDecrement, QWidget *parent)
    : QFrame(parent), m_value(new QLabel(this))
{
    // The selector names the class, which keeps this border and fill to the frame itself and off
    // its child widgets.
    setStyleSheet(u"ProgramStepperField { background: %1; border: 1px solid %2; border-radius: 10px; }"_s.arg(
        appColors().fieldFill.name(), appColors().outline.name()));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(12, 6, 6, 6);
    layout->setSpacing(4);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(0);
    auto *small = new QLabel(label, this);
    small->setTextFormat(Qt::PlainText);
    small->setStyleSheet(u"color: %1; font-size: 11px; font-weight: 600; background: transparent; border: none;"_s.arg(
        appColors().mutedText.name()));
    m_value->setObjectName(u"stepperValue"_s);
    m_value->setTextFormat(Qt::PlainText);
    m_value->setStyleSheet(u"font-size: 17px; font-weight: 800; background: transparent; border: none;"_s);
    texts->addWidget(small);
    texts->addWidget(m_value);
    layout->addLayout(texts, 1);
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    // Makes one arrow button, which keeps its own action. The action is called unchecked, so both
    // callbacks must be set.
    const auto arrow = [this](const QString &name, ProgramSymbol symbol, std::function<void()> action) {
        auto *button = new QToolButton(this);
        button->setObjectName(name);
        button->setProperty(kThemeRoleProperty, u"icon"_s);
        button->setIcon(programSymbol(symbol, appColors().primary));
        button->setIconSize(QSize(16, 16));
        button->setFixedSize(26, 20);
        // A held button sends clicked again and again, so the callback runs once for each repeat
        // and should be cheap.
        button->setAutoRepeat(true);
        button->setCursor(Qt::PointingHandCursor);
        connect(button, &QToolButton::clicked, this, [action = std::move(action)] { action(); });
        return button;
    };
    arrows->addWidget(arrow(u"incrementButton"_s, ProgramSymbol::chevronUp, std::move(onIncrement)));
    arrows->addWidget(arrow(u"decrementButton"_s, ProgramSymbol::chevronDown, std::move(onDecrement)));
    layout->addLayout(arrows);
}

// The arrows do not change the shown text themselves: the owner works out the new value in its
// callback and hands it in here.
void ProgramStepperField::setValue(const QString &value) { m_value->setText(value); }
QString ProgramStepperField::value() const { return m_value->text(); }
