/*
 * Opens the real picker dialog over a small parent window and answers it the way a user would,
 * then compares the day that comes back. Each test queues a zero-delay timer first and only then
 * awaits the pick, so the answer runs inside the event loop that the await keeps turning. The
 * tests share no state beyond the theme set up at the start.
 */
#include "widgets/date_picker_dialog.h"

#include "support/async_support.h"
#include "support/ui_test_support.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace Qt::StringLiterals;

namespace {

// The shown picker; a test answers it from a timer while the picker is awaited.
QDialog *openPicker()
{
    // A dialog is a window of its own even when it has a parent, so it is found among the
    // top-level widgets. The visibility check passes over a picker that is closed but not yet
    // deleted.
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (widget->objectName() == QStringLiteral("datePickerDialog") && widget->isVisible())
            return qobject_cast<QDialog *>(widget);
    return nullptr;
}

} // namespace

class DatePickerDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void aChosenDayComesBack()
    {
        QWidget parent;
        parent.show();
        // Must be queued before the await below, which does not return until the dialog is
        // answered.
        QTimer::singleShot(0, &parent, [] {
            QDialog *dialog = openPicker();
            QVERIFY(dialog);
            auto *calendar = dialog->findChild<QCalendarWidget *>();
            QCOMPARE(calendar->selectedDate(), QDate(2026, 3, 5));
            // Selecting a day here does not end the wait; the click on the button below does.
            calendar->setSelectedDate(QDate(2026, 2, 11));
            for (auto *button : dialog->findChildren<QPushButton *>())
                if (button->text() == QStringLiteral("Tamam"))
                    button->click();
        });
        const auto picked = testing_support::await(
            DatePickerDialog::pick(&parent, QDate(2026, 3, 5), QDate(2024, 1, 1), QDate(2035, 1, 1)), 5000);
        QCOMPARE(picked, std::optional<QDate>(QDate(2026, 2, 11)));
    }

    void aTypedDayIsTakenOnlyWhenItIsOneInTheRange_data()
    {
        // An accepted row has a valid day and an empty message; a refused row has a null day and
        // the message expected in the dialog.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QDate>("picked");
        QTest::addColumn<QString>("message");
        QTest::newRow("a day typed with Enter is chosen") << u"11.02.2026"_s << QDate(2026, 2, 11) << QString();
        QTest::newRow("a day without leading zeros is chosen") << u"6.1.2027"_s << QDate(2027, 1, 6) << QString();
        // Has the right shape but names no day of the calendar, so it gets the same message as
        // letters do.
        QTest::newRow("the thirty-first of February is refused")
            << u"31.02.2026"_s << QDate() << u"Geçerli bir tarih yazın (gg.aa.yyyy)."_s;
        QTest::newRow("letters are refused") << u"ab.cd.2026"_s << QDate() << u"Geçerli bir tarih yazın (gg.aa.yyyy)."_s;
        // A real day outside 2024 to 2035, so the message names the range and not the format.
        QTest::newRow("a day after the last one is refused")
            << u"01.01.2040"_s << QDate() << u"Tarih 01.01.2024 ile 01.01.2035 arasında olmalı."_s;
    }
    void aTypedDayIsTakenOnlyWhenItIsOneInTheRange()
    {
        QFETCH(QString, typed);
        QFETCH(QDate, picked);
        QFETCH(QString, message);
        QWidget parent;
        parent.show();
        QTimer::singleShot(0, &parent, [typed, message] {
            QDialog *dialog = openPicker();
            QVERIFY(dialog);
            auto *field = dialog->findChild<QLineEdit *>(u"datePickerInput"_s);
            QCOMPARE(field->text(), u"05.03.2026"_s);
            field->setFocus();
            // The field opens filled with the initial day; selecting it all makes the first typed
            // key replace that text instead of adding to it.
            field->selectAll();
            QTest::keyClicks(field, typed);
            QTest::keyClick(field, Qt::Key_Return);
            // On accepted rows Enter has already answered the dialog, and the day is compared
            // after the await.
            if (message.isEmpty())
                return;
            // Refused: the dialog stays open with the text and says why.
            QVERIFY(dialog->isVisible());
            QCOMPARE(field->text(), typed);
            auto *error = dialog->findChild<QLabel *>(u"datePickerError"_s);
            QVERIFY(error->isVisible());
            QCOMPARE(error->text(), message);
            // Refused text leaves the calendar on the initial day.
            QCOMPARE(dialog->findChild<QCalendarWidget *>()->selectedDate(), QDate(2026, 3, 5));
            ui_testing::saveImage(dialog->grab().toImage(), u"date_picker_refused"_s);
            // A refused day does not close the dialog, so it is closed here to let the await
            // finish.
            dialog->reject();
        });
        const auto result = testing_support::await(
            DatePickerDialog::pick(&parent, QDate(2026, 3, 5), QDate(2024, 1, 1), QDate(2035, 1, 1)), 5000);
        // The null day of a refused row stands for an empty result.
        QCOMPARE(result, picked.isValid() ? std::optional<QDate>(picked) : std::nullopt);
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
