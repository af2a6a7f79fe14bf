#include "widgets/date_picker_dialog.h"

#include "support/async_support.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

namespace {

// The shown picker; a test answers it from a timer while the picker is awaited.
QDialog *openPicker()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("datePickerDialog") && widget->isVisible())
            return qobject_cast<QDialog *>(widget);
    return nullptr;
}

} // namespace

class DatePickerDialogTest : public QObject {
    Q_OBJECT

private slots:
    void aChosenDayComesBack()
    {
        QWidget parent;
        parent.show();
        QTimer::singleShot(0, &parent, [] {
            QDialog *dialog = openPicker();
            QVERIFY(dialog);
            auto *calendar = dialog->findChild<QCalendarWidget *>();
            QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 5));
            calendar->setSelectedDate(QDate(2026, 2, 11));
            for (auto *button : dialog->findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("Tamam"))
                    button->click();
        });
        const auto picked = testing_support::await(
            DatePickerDialog::pick(&parent, QDate(2026, 3, 5), QDate(2024, 1, 1), QDate(2035, 1, 1)), 5000);
        QCOMPARE(picked, std::optional<QDate>(QDate(2026, 2, 11)));
    }

    void closingChoosesNothingAndTheRangeHolds()
    {
        QWidget parent;
        parent.show();
        QTimer::singleShot(0, &parent, [] {
            QDialog *dialog = openPicker();
            QVERIFY(dialog);
            auto *calendar = dialog->findChild<QCalendarWidget *>();
            // An initial day after the last one opens on the last one.
            QCOMPARE(calendar->selectedDate(), QDate(2035, 1, 1));
            QCOMPARE(calendar->minimumDate(), QDate(2024, 1, 1));
            dialog->reject();
        });
        const auto picked = testing_support::await(
            DatePickerDialog::pick(&parent, QDate(2036, 6, 1), QDate(2024, 1, 1), QDate(2035, 1, 1)), 5000);
        QCOMPARE(picked, std::nullopt);
    }
};

QTEST_MAIN(DatePickerDialogTest)
#include "date_picker_dialog_test.moc"
