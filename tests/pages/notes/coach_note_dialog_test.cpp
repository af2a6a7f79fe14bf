/*
 * Drives CoachNoteDialog through its real widgets, by clicks and typed keys, and checks the note
 * that result() holds afterwards. Each test builds its own Driver, which pairs a dialog with a
 * fixed clock, so ids, timestamps and proposed reminders have exact expected values. A Driver
 * given no note tests creation, and one given a stored note tests editing. The result stays empty
 * until a save succeeds.
 */
#include "pages/notes/coach_note_dialog.h"

#include "support/key_typing.h"
#include "support/reminder_picker_driver.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;
namespace picker = reminder_picker_driver;

namespace {

// The moment the clock shows when a dialog opens. Proposed reminders are counted from it: 25 hours
// after 5 March 14:20 is 6 March 15:20.
const DateTime kOpened = at(2026, 3, 5, 14, 20);

// Category, priority, reminder and repeat all differ from what a new note gets, so an edit that
// fell back to defaults would show up. The note is not completed; tests that need that set it
// themselves.
CoachNote storedNote()
{
    CoachNote note;
    note.id = u"note-7"_s;
    note.title = u"Deneme analizi"_s;
    note.description = u"Matematik yanlışları"_s;
    note.category = CoachNoteCategory::exam;
    note.priority = CoachNotePriority::important;
    note.reminderAt = at(2026, 3, 10, 16, 45);
    note.repeat = CoachNoteRepeat::weekly;
    note.createdAt = at(2026, 2, 1, 10);
    note.updatedAt = at(2026, 2, 2, 10);
    return note;
}

// Owns the clock and the dialog that reads it. The clock is declared first because members are
// destroyed in reverse order, so the dialog goes before its clock does.
struct Driver {
    FixedClock clock{kOpened};
    std::unique_ptr<CoachNoteDialog> dialog;

    explicit Driver(std::optional<CoachNote> note)
    {
        dialog = std::make_unique<CoachNoteDialog>(std::move(note), nullptr, clock);
        dialog->show();
    }
    // Finds a child by object name and type. It gives null when either does not match, and the
    // callers use the pointer unchecked, so renaming a widget in the dialog crashes the test
    // instead of failing a comparison.
    template <class T> T *get(const char *name) const { return dialog->findChild<T *>(QString::fromLatin1(name)); }
    // Looking up QAbstractButton lets one helper serve push buttons and the reminder switch alike.
    void click(const char *name) const { QTest::mouseClick(get<QAbstractButton>(name), Qt::LeftButton); }
    void typeTitle(const QString &text) const { key_typing::typeText(get<QLineEdit>("titleField"), text); }
    // Selects by the enum value kept as item data, so the order and wording of the entries do not
    // matter. A value without an entry would give index -1 and clear the selection.
    void chooseRepeat(CoachNoteRepeat repeat) const
    {
        auto *combo = get<QComboBox>("repeatField");
        combo->setCurrentIndex(combo->findData(int(repeat)));
    }
};

} // namespace

class CoachNoteDialogTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The expected dates carry Turkish month names, so the locale is fixed here instead of
        // being taken from the machine.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        ui_testing::applyTheme();
    }

    void newNoteWithOnlyATitle()
    {
        Driver d(std::nullopt);
        QCOMPARE(d.dialog->windowTitle(), u"Yeni Koç Notu"_s);
        QVERIFY(d.get<QWidget>("reminderRow")->isHidden());
        d.typeTitle(u"Veli görüşmesi"_s);
        d.click("saveButton");
        QVERIFY(d.dialog->result().has_value());
        const CoachNote &note = *d.dialog->result();
        // A new note's id is the clock time in microseconds, written as decimal text.
        QCOMPARE(note.id, QString::number(kOpened.epochMicros()));
        QCOMPARE(note.title, u"Veli görüşmesi"_s);
        QVERIFY(note.description.isEmpty());
        QCOMPARE(note.category, CoachNoteCategory::general);
        QCOMPARE(note.priority, CoachNotePriority::normal);
        QVERIFY(!note.reminderAt);
        QCOMPARE(note.repeat, CoachNoteRepeat::none);
        QVERIFY(!note.completedAt);
        QCOMPARE(note.createdAt, kOpened);
        QCOMPARE(note.updatedAt, note.createdAt);
    }

    void titleIsRequiredAndTrimmed()
    {
        Driver d(std::nullopt);
        auto *error = d.get<QLabel>("titleError");
        QVERIFY(error->isHidden());
        // Blanks alone do not count as a title, yet the error stays hidden while typing and
        // appears only when saving is refused.
        d.typeTitle(u"   "_s);
        QVERIFY(error->isHidden());
        d.click("saveButton");
        QVERIFY(!d.dialog->result());
        QVERIFY(d.dialog->isVisible());
        QVERIFY(error->isVisible());
        QCOMPARE(error->text(), u"Başlık yazın"_s);

        // The same dialog recovers from the refused save. Trimming covers both ends of both texts,
        // including the line break after the description.
        d.typeTitle(u"Ödev kontrolü  "_s);
        key_typing::typeText(d.get<QPlainTextEdit>("descriptionField"), u"  Paragraf 40 soru \n"_s);
        d.click("saveButton");
        QVERIFY(d.dialog->result());
        QCOMPARE(d.dialog->result()->title, u"Ödev kontrolü"_s);
        QCOMPARE(d.dialog->result()->description, u"Paragraf 40 soru"_s);
    }

    void reminderIsProposedTwentyFiveHoursAhead()
    {
        Driver d(std::nullopt);
        d.typeTitle(u"Deneme"_s);
        d.click("reminderSwitch");
        QVERIFY(d.get<QWidget>("reminderRow")->isVisible());
        QCOMPARE(d.get<QPushButton>("dateButton")->text(), u"6 Mart 2026"_s);
        QCOMPARE(d.get<QPushButton>("timeButton")->text(), u"15:20"_s);
        d.click("saveButton");
        // The proposal is saved as it stands, with seconds at zero.
        QCOMPARE(d.dialog->result()->reminderAt, std::optional(at(2026, 3, 6, 15, 20, 0)));
    }

    void choicesMadeForTheReminderSurviveSwitchingItOffButAreNotSaved()
    {
        Driver d(std::nullopt);
        d.typeTitle(u"Aylık kontrol"_s);
        // The switch is clicked four times: on, off, on, off. The monthly choice is still there at
        // the third click, but the last one leaves the reminder off, so neither a time nor a
        // repeat is saved.
        d.click("reminderSwitch");
        d.chooseRepeat(CoachNoteRepeat::monthly);
        d.click("reminderSwitch");
        QVERIFY(d.get<QWidget>("reminderRow")->isHidden());
        d.click("reminderSwitch");
        QCOMPARE(d.get<QComboBox>("repeatField")->currentText(), u"Her ay"_s);
        d.click("reminderSwitch");
        d.click("saveButton");
        QVERIFY(!d.dialog->result()->reminderAt);
        QCOMPARE(d.dialog->result()->repeat, CoachNoteRepeat::none);
    }

    void pickedDateAndTimeMakeTheReminder()
    {
        Driver d(std::nullopt);
        d.typeTitle(u"Görüşme"_s);
        d.click("reminderSwitch");
        d.click("dateButton");
        QVERIFY(picker::chooseDate(d.dialog.get(), QDate(2026, 4, 2)));
        // The button text may change only after the picker has closed, so the comparison is
        // retried.
        QTRY_COMPARE(d.get<QPushButton>("dateButton")->text(), u"2 Nisan 2026"_s);
        d.click("timeButton");
        QVERIFY(picker::chooseTime(d.dialog.get(), QTime(8, 5)));
        QTRY_COMPARE(d.get<QPushButton>("timeButton")->text(), u"08:05"_s);

        // Cancelling either picker must keep the earlier choice. The date is checked on its
        // button, the time through the saved reminder.
        d.click("dateButton");
        QVERIFY(picker::cancel(d.dialog.get(), "datePickerDialog"));
        d.click("timeButton");
        QVERIFY(picker::cancel(d.dialog.get(), "timePickerDialog"));
        QCOMPARE(d.get<QPushButton>("dateButton")->text(), u"2 Nisan 2026"_s);

        d.click("saveButton");
        QCOMPARE(d.dialog->result()->reminderAt, std::optional(at(2026, 4, 2, 8, 5)));
    }

    void editingKeepsIdentityCompletionAndCreation()
    {
        CoachNote done = storedNote();
        done.completedAt = at(2026, 3, 1, 9);
        Driver d(done);
        QCOMPARE(d.dialog->windowTitle(), u"Notu Düzenle"_s);
        QCOMPARE(d.get<QLineEdit>("titleField")->text(), done.title);
        QCOMPARE(d.get<QComboBox>("categoryField")->currentText(), u"Deneme"_s);
        QVERIFY(d.get<QPushButton>("priorityImportant")->isChecked());
        QVERIFY(d.get<QWidget>("reminderRow")->isVisible());
        QCOMPARE(d.get<QPushButton>("dateButton")->text(), u"10 Mart 2026"_s);
        QCOMPARE(d.get<QPushButton>("timeButton")->text(), u"16:45"_s);
        QCOMPARE(d.get<QComboBox>("repeatField")->currentText(), u"Her hafta"_s);

        // Moves the clock 40 minutes past opening, so updatedAt can only match if the dialog reads
        // the time at saving.
        d.clock.set(at(2026, 3, 5, 15, 0));
        d.click("priorityNormal");
        d.click("saveButton");
        const CoachNote &saved = *d.dialog->result();
        QCOMPARE(saved.id, done.id);
        QCOMPARE(saved.completedAt, done.completedAt);
        QCOMPARE(saved.createdAt, done.createdAt);
        QCOMPARE(saved.updatedAt, at(2026, 3, 5, 15, 0));
        QCOMPARE(saved.priority, CoachNotePriority::normal);
        QCOMPARE(saved.reminderAt, done.reminderAt);
        QCOMPARE(saved.repeat, CoachNoteRepeat::weekly);
    }

    void editingANoteWithoutReminderProposesTomorrow()
    {
        CoachNote undated = storedNote();
        // With no stored reminder, the proposal comes from the clock and not from the note's own
        // dates.
        undated.reminderAt.reset();
        undated.repeat = CoachNoteRepeat::none;
        Driver d(undated);
        QVERIFY(d.get<QWidget>("reminderRow")->isHidden());
        d.click("reminderSwitch");
        QCOMPARE(d.get<QPushButton>("dateButton")->text(), u"6 Mart 2026"_s);
        QCOMPARE(d.get<QPushButton>("timeButton")->text(), u"15:20"_s);
    }

    void aTimeIsTypedAndAnImpossibleOneIsRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("a time typed with Enter is taken") << u"09:30"_s << u"09:30"_s;
        // The 9 would make the hour 29 and is dropped, leaving 2 as the hour and 30 as the
        // minutes.
        QTest::newRow("an hour past 23 is not taken") << u"29:30"_s << u"02:30"_s;
    }
    void aTimeIsTypedAndAnImpossibleOneIsRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        Driver d(std::nullopt);
        d.typeTitle(u"Görüşme"_s);
        d.click("reminderSwitch");
        d.click("timeButton");
        // The click returns while the picker is still open, so the picker has to be waited for
        // before it can be used.
        QDialog *timePicker = picker::waitForPicker(d.dialog.get(), "timePickerDialog");
        QVERIFY(timePicker);
        auto *field = timePicker->findChild<QWidget *>(u"timePickerField"_s);
        // Typing starts only once the field has taken focus.
        QTRY_VERIFY(field->hasFocus());
        QTest::keyClicks(field, typed);
        QTest::keyClick(field, Qt::Key_Return);
        QTRY_VERIFY(!timePicker->isVisible());
        QTRY_COMPARE(d.get<QPushButton>("timeButton")->text(), shown);
    }

    void cancelReturnsNothing()
    {
        Driver d(storedNote());
        // Changes the title first, so the test shows that edits are discarded. The result is
        // empty, not the original note.
        d.typeTitle(u" değişti"_s);
        d.click("cancelButton");
        QVERIFY(!d.dialog->result());
        QVERIFY(!d.dialog->isVisible());
    }

    void screenshots()
    {
        // The whole form fits without scrolling on a laptop screen, the reminder row included.
        Driver d(storedNote());
        QTest::qWait(20);
        auto *saveButton = d.get<QWidget>("saveButton");
        // Maps the button's bottom edge into dialog coordinates; a value beyond the dialog's
        // height would mean it is cut off.
        QVERIFY(saveButton->mapTo(d.dialog.get(), QPoint(0, saveButton->height())).y() <= d.dialog->height());
        ui_testing::saveScreenshot(d.dialog.get(), u"coach_note_dialog_edit"_s);
        d.click("dateButton");
        QDialog *datePicker = picker::waitForPicker(d.dialog.get(), "datePickerDialog");
        QVERIFY(datePicker);
        ui_testing::saveScreenshot(datePicker, u"coach_note_date_picker"_s);
        // Each picker is cancelled before the next step, so only one is open at a time and the
        // note stays unchanged.
        QVERIFY(picker::cancel(d.dialog.get(), "datePickerDialog"));
        d.click("timeButton");
        QDialog *timePicker = picker::waitForPicker(d.dialog.get(), "timePickerDialog");
        QVERIFY(timePicker);
        ui_testing::saveScreenshot(timePicker, u"coach_note_time_picker"_s);
        QVERIFY(picker::cancel(d.dialog.get(), "timePickerDialog"));

        Driver fresh(std::nullopt);
        // Saving without a title keeps the dialog open with its error showing, which is the state
        // captured here.
        fresh.click("saveButton");
        ui_testing::saveScreenshot(fresh.dialog.get(), u"coach_note_dialog_new_error"_s);
    }
};

// The .moc include below is needed because the Q_OBJECT class is defined in a source file; without
// it the program would not link.
QTEST_MAIN(CoachNoteDialogTest)
#include "coach_note_dialog_test.moc"
