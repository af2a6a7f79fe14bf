#include "reminder_picker_driver.h"

#include <QCalendarWidget>
#include <QDeadlineTimer>
#include <QDialog>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimeEdit>

namespace reminder_picker_driver {

QDialog *waitForPicker(QWidget *root, const char *objectName)
{
    const QString name = QString::fromLatin1(objectName);
    QDeadlineTimer deadline(2000);
    while (!deadline.hasExpired()) {
        for (QDialog *dialog : root->findChildren<QDialog *>(name))
            if (dialog->isVisible())
                return dialog;
        QTest::qWait(10);
    }
    return nullptr;
}

namespace {

// Presses the button and waits until the picker is gone, that is until its caller has its answer.
bool press(QDialog *dialog, const QString &text)
{
    QPushButton *target = nullptr;
    for (QPushButton *button : dialog->findChildren<QPushButton *>())
        if (button->text() == text)
            target = button;
    if (!target)
        return false;
    QPointer<QDialog> guard(dialog);
    QTest::mouseClick(target, Qt::LeftButton);
    QDeadlineTimer deadline(2000);
    while (guard && !deadline.hasExpired())
        QTest::qWait(5);
    return !guard;
}

} // namespace

bool chooseDate(QWidget *root, QDate date)
{
    QDialog *dialog = waitForPicker(root, "datePickerDialog");
    if (!dialog)
        return false;
    dialog->findChild<QCalendarWidget *>(QStringLiteral("datePickerCalendar"))->setSelectedDate(date);
    return press(dialog, QStringLiteral("Tamam"));
}

bool chooseTime(QWidget *root, QTime time)
{
    QDialog *dialog = waitForPicker(root, "timePickerDialog");
    if (!dialog)
        return false;
    dialog->findChild<QTimeEdit *>(QStringLiteral("timePickerField"))->setTime(time);
    return press(dialog, QStringLiteral("Tamam"));
}

bool cancel(QWidget *root, const char *objectName)
{
    QDialog *dialog = waitForPicker(root, objectName);
    return dialog && press(dialog, QStringLiteral("Vazgeç"));
}

} // namespace reminder_picker_driver
