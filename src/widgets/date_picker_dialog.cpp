#include "widgets/date_picker_dialog.h"

#include "theme/app_theme.h"
#include "widgets/dialog_frame.h"

#include <QCalendarWidget>
#include <QDialog>
#include <QHBoxLayout>
#include <QLocale>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

#include <qcoro/qcorosignal.h>

#include <algorithm>
#include <memory>

namespace {

struct Script {
    bool active = false;
    QList<std::optional<QDate>> answers;
};

Script &script()
{
    static Script s;
    return s;
}

} // namespace

void DatePickerDialog::scriptAnswers(const QList<std::optional<QDate>> &answers)
{
    script().active = true;
    script().answers = answers;
}

void DatePickerDialog::resetScript() { script() = Script(); }

QCoro::Task<std::optional<QDate>> DatePickerDialog::pick(QWidget *parent, QDate initial, QDate first, QDate last)
{
    if (script().active) {
        if (script().answers.isEmpty())
            co_return std::nullopt;
        co_return script().answers.takeFirst();
    }

    QPointer<QDialog> dialog = new QDialog(parent);
    dialog->setObjectName(QStringLiteral("datePickerDialog"));
    useDialogFrame(dialog);
    dialog->setWindowTitle(QStringLiteral("Tarih seç"));
    dialog->setModal(true);
    auto *layout = new QVBoxLayout(dialog);
    layout->setContentsMargins(18, 18, 18, 14);
    layout->setSpacing(12);
    auto *calendar = new QCalendarWidget(dialog);
    calendar->setObjectName(QStringLiteral("datePickerCalendar"));
    calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setGridVisible(false);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    calendar->setDateRange(first, last);
    calendar->setSelectedDate(std::clamp(initial, first, last));
    layout->addWidget(calendar);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto *cancel = new QPushButton(QStringLiteral("Vazgeç"), dialog);
    cancel->setAutoDefault(false);
    auto *choose = new QPushButton(QStringLiteral("Tamam"), dialog);
    choose->setProperty(kThemeRoleProperty, QStringLiteral("primary"));
    choose->setDefault(true);
    buttons->addWidget(cancel);
    buttons->addWidget(choose);
    layout->addLayout(buttons);
    QObject::connect(cancel, &QPushButton::clicked, dialog, &QDialog::reject);
    QObject::connect(choose, &QPushButton::clicked, dialog, &QDialog::accept);
    QObject::connect(calendar, &QCalendarWidget::activated, dialog, &QDialog::accept);

    // The choice is kept outside the dialog, so it survives whatever happens to the dialog.
    auto chosen = std::make_shared<QDate>(calendar->selectedDate());
    QObject::connect(calendar, &QCalendarWidget::selectionChanged, dialog,
                     [calendar, chosen] { *chosen = calendar->selectedDate(); });

    dialog->open();
    const int result = co_await qCoro(dialog.data(), &QDialog::finished);
    // Deleted only after the wait: a dialog deleted as it closes would take the resumption with it.
    if (dialog)
        dialog->deleteLater();
    if (result != QDialog::Accepted)
        co_return std::nullopt;
    co_return *chosen;
}
