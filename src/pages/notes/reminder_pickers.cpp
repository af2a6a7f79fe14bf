#include "pages/notes/reminder_pickers.h"

#include "theme/app_theme.h"
#include "widgets/date_picker_dialog.h"
#include "widgets/dialog_await.h"
#include "widgets/dialog_frame.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QTimeEdit>
#include <QVBoxLayout>



using namespace Qt::StringLiterals;

namespace {

// A picker dialog with its heading; the caller adds its field and then the buttons.
QDialog *pickerDialog(QWidget *parent, const QString &objectName, const QString &title)
{
    auto *dialog = new QDialog(parent);
    dialog->setObjectName(objectName);
    useDialogFrame(dialog);
    dialog->setWindowTitle(title);
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(20, 18, 20, 16);
    layout->setSpacing(12);
    auto *heading = new QLabel(title, dialog);
    heading->setTextFormat(Qt::PlainText);
    heading->setStyleSheet(u"font-size: 16px; font-weight: 700;"_s);
    layout->addWidget(heading);
    return dialog;
}

void addButtons(QDialog *dialog)
{
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(u"Vazgeç"_s, dialog);
    cancel->setObjectName(u"pickerCancel"_s);
    cancel->setAutoDefault(false);
    auto *choose = new QPushButton(u"Tamam"_s, dialog);
    choose->setObjectName(u"pickerChoose"_s);
    choose->setProperty(kThemeRoleProperty, u"primary"_s);
    choose->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(choose);
    qobject_cast<QVBoxLayout *>(dialog->layout())->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(choose, &QPushButton::clicked, dialog, &QDialog::accept);
}

} // namespace

QCoro::Task<std::optional<QDate>> ReminderPickers::pickDate(QWidget *parent, QDate initial)
{
    return DatePickerDialog::pick(parent, initial, firstDay(), lastDay());
}

QCoro::Task<std::optional<QTime>> ReminderPickers::pickTime(QWidget *parent, QTime initial)
{
    QPointer<QDialog> dialog = pickerDialog(parent, u"timePickerDialog"_s, u"Saat seç"_s);
    auto *field = new QTimeEdit(initial, dialog);
    field->setObjectName(u"timePickerField"_s);
    field->setDisplayFormat(u"HH:mm"_s);
    field->setMinimumWidth(160);
    // Typed digits fill the hour, then the minute; the arrow keys step the part under the cursor.
    // A time that is no time cannot be typed at all.
    field->setButtonSymbols(QAbstractSpinBox::NoButtons);
    field->setAlignment(Qt::AlignCenter);
    field->setCurrentSection(QDateTimeEdit::HourSection);
    field->setStyleSheet(u"QTimeEdit#timePickerField { font-size: 22px; font-weight: 700; padding: 8px 12px; }"_s);
    dialog->layout()->addWidget(field);
    auto *hint = new QLabel(u"Saati yazın (SS:dd) ya da ok tuşlarıyla değiştirin."_s, dialog);
    hint->setObjectName(u"timePickerHint"_s);
    hint->setStyleSheet(u"color: %1; font-size: 12px;"_s.arg(appColors().mutedText.name()));
    dialog->layout()->addWidget(hint);
    addButtons(dialog);

    QTime chosen = field->time();
    QObject::connect(field, &QTimeEdit::timeChanged, dialog.data(), [&chosen](QTime time) { chosen = time; });
    field->setFocus();
    auto closed = openAndWait(dialog);
    const int result = co_await closed;
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return QTime(chosen.hour(), chosen.minute());
}
