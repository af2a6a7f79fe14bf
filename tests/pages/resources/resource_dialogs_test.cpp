/*
 * Exercises the resource date fields, the assign dialog and the progress dialog through clicks,
 * typed text and direct calls, then checks the labels, errors and records that result. Child
 * widgets are looked up by object name, so those names are part of what the tests depend on. Date
 * pickers are answered from a script that has to be queued before a pick starts and is reset after
 * each test. The dialogs share one fixed clock, which makes values derived from the current time
 * predictable. A dialog's result stays empty until its input is accepted, so the tests read it to
 * tell a refusal from a save.
 */
#include "pages/resources/assign_resource_dialog.h"
#include "pages/resources/resource_dates.h"
#include "pages/resources/resource_progress_dialog.h"
#include "widgets/date_field.h"
#include "widgets/date_picker_dialog.h"

#include "support/key_typing.h"
#include "support/resource_fixtures.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using testing_support::at;
namespace fixtures = resource_fixtures;

namespace {

// Time stands still here, so an id built from the clock can be compared exactly instead of by
// pattern.
const FixedClock kClock(fixtures::now());

// The name carries tags and an ampersand so that a label treating it as rich text would matter.
// Only the total varies between tests: 40 sets a limit, while 0 is the edge case that must act as
// no limit.
CoachResource resourceWith(std::optional<int> total)
{
    return fixtures::personal(u"r"_s, u"Soru <b>Bankası</b> & Arşiv"_s, u"Yayınevi"_s, u"TYT"_s, u"Fizik"_s,
                              CoachResourceType::questionBank, CoachResourceUnit::test, total);
}

// Several expectations rest on these values: the weekly range 4 to 8 appears in the example
// sentence, the April target date must survive a save, and the March check date is there to be
// cleared.
StudentResourceProgress recordAt(int done, StudentResourceStatus status)
{
    StudentResourceProgress r =
        fixtures::record(u"p"_s, u"student-1"_s, u"r"_s, done, status, at(2026, 3, 1));
    r.targetDate = at(2026, 4, 1);
    r.nextCheckDate = at(2026, 3, 10);
    r.weeklyTargetStart = 4;
    r.weeklyTargetEnd = 8;
    return r;
}

// Owns one progress dialog and reaches its fields by object name. Input methods only change
// widgets; nothing is checked or saved until update() clicks the button.
struct ProgressDriver {
    std::unique_ptr<ResourceProgressDialog> dialog;
    ProgressDriver(const StudentResourceProgress &record, const CoachResource &resource)
        : dialog(std::make_unique<ResourceProgressDialog>(record, resource, nullptr, kClock))
    {
        dialog->show();
    }
    QLineEdit *field(const char *name) const
    {
        return dialog->findChild<QLineEdit *>(QString::fromLatin1(name));
    }
    QString error(const char *name) const
    {
        auto *label = dialog->findChild<QLabel *>(QString::fromLatin1(name));
        return label->isVisible() ? label->text() : u"<none>"_s;
    }
    void status(StudentResourceStatus status) const
    {
        auto *box = dialog->findChild<QComboBox *>(u"statusField"_s);
        // Selects by the enum value stored with the entry, so the order and wording of the choices
        // do not matter. A value without an entry gives index -1, which leaves nothing selected.
        box->setCurrentIndex(box->findData(int(status)));
    }
    void update() const
    {
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"updateButton"_s), Qt::LeftButton);
    }
};

} // namespace

class ResourceDialogsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // Runs once before the first test, so widgets made later start out with the Turkish
        // default locale.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        ui_testing::applyTheme();
    }
    // The script belongs to the class rather than to one dialog, so answers left unused would
    // otherwise reach the next test. Qt Test calls this after a failed test too.
    void cleanup() { DatePickerDialog::resetScript(); }

    // Counts both signals across three actions: a click on the field gives one tap, the clear
    // button gives one clear, and the space key brings the taps to two.
    void dateFieldShowsItsDateAndAsksForChanges()
    {
        DateField field(u"Koç kontrol tarihi"_s, u"İlerlemenin yeniden inceleneceği tarih"_s);
        field.show();
        QCOMPARE(field.text(), u"Tarih seç"_s);
        QVERIFY(field.clearButton()->isHidden());
        int taps = 0;
        int clears = 0;
        connect(&field, &DateField::tapped, &field, [&taps] { ++taps; });
        connect(&field, &DateField::cleared, &field, [&clears] { ++clears; });
        QTest::mouseClick(&field, Qt::LeftButton, {}, QPoint(20, 30));
        QCOMPARE(taps, 1);
        field.setDate(at(2026, 3, 5));
        QCOMPARE(field.text(), u"05.03.2026"_s);
        QVERIFY(!field.clearButton()->isHidden());
        QCOMPARE(field.clearButton()->toolTip(), u"Tarihi temizle"_s);
        QTest::mouseClick(field.clearButton(), Qt::LeftButton);
        QCOMPARE(clears, 1);
        // The click on the clear button must not count as a tap on the field around it, or
        // clearing a date would also ask for a new one.
        QCOMPARE(taps, 1);
        field.setFocus();
        QTest::keyClick(&field, Qt::Key_Space);
        QCOMPARE(taps, 2);
    }

    // The argument of pickDate() chooses the field: true for the target date, false for the next
    // check.
    void pickedDatesAreDaysAndACancelledPickerKeepsTheDate()
    {
        ResourceDateFields dates(at(2023, 6, 1, 15, 30), std::nullopt, nullptr, kClock);
        // Answers are used in order: the first pick is cancelled and the second returns 20 May
        // 2026. The target keeps its 15:30, which shows that a cancelled pick does not reduce the
        // old value to a bare day. That old date, in 2023, also lies before the first selectable
        // day.
        DatePickerDialog::scriptAnswers({std::nullopt, QDate(2026, 5, 20)});
        auto kept = dates.pickDate(true);
        // The pick finishes through the event loop, so the check is retried while events run.
        QTRY_VERIFY(kept.isReady());
        QCOMPARE(dates.targetDate(), std::optional(at(2023, 6, 1, 15, 30)));
        auto picked = dates.pickDate(false);
        QTRY_VERIFY(picked.isReady());
        QCOMPARE(dates.nextCheckDate(), std::optional(at(2026, 5, 20)));
        QCOMPARE(dates.checkField()->text(), u"20.05.2026"_s);
        QTest::mouseClick(dates.targetField()->clearButton(), Qt::LeftButton);
        QVERIFY(!dates.targetDate());
        QCOMPARE(firstResourceDay(), QDate(2024, 1, 1));
        QCOMPARE(lastResourceDay(), QDate(2035, 1, 1));
    }

    void assigningKeepsAHiddenSelection()
    {
        AssignResourceDialog dialog(fixtures::student(), fixtures::library(), nullptr, kClock);
        dialog.show();
        auto *assign = dialog.findChild<QPushButton *>(u"assignButton"_s);
        QVERIFY(!assign->isEnabled());
        // Keyboard focus is only given in an active window, and a test machine may not activate
        // this one. The focus is therefore required only when the window is active.
        QVERIFY(dialog.findChild<QLineEdit *>(u"assignSearch"_s)->hasFocus() || !dialog.isActiveWindow());
        // A click anywhere on a line selects its resource.
        QWidget *line = nullptr;
        // The lines share one object name, so the resource id kept as a property tells them apart.
        for (QWidget *candidate : dialog.findChildren<QWidget *>(u"assignLine"_s))
            if (candidate->property("resourceId").toString() == u"personal-paragraf"_s)
                line = candidate;
        QVERIFY(line);
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(line->width() / 2, 10));
        QCOMPARE(dialog.selectedId(), std::optional(u"personal-paragraf"_s));
        QVERIFY(assign->isEnabled());

        // None of the three matches is the selected resource. Its line is now filtered out, yet
        // the assign button must stay enabled, because the selection is kept apart from the
        // search.
        key_typing::typeText(dialog.findChild<QLineEdit *>(u"assignSearch"_s), u"kimya"_s);
        QStringList shown;
        for (const CoachResource &r : dialog.visible())
            shown.append(r.id);
        QCOMPARE(shown, (QStringList{u"meb-dort-dortluk-tyt-kimya"_s, u"meb-dort-dortluk-12-kimya"_s,
                                     u"personal-video"_s}));
        QVERIFY(assign->isEnabled());
        dialog.setQuery(u"zzz"_s);
        QVERIFY(dialog.visible().isEmpty());
        QVERIFY(dialog.findChild<QLabel *>(u"assignEmptyText"_s)->isVisible());
        QCOMPARE(dialog.findChild<QLabel *>(u"assignEmptyText"_s)->text(),
                 u"Atanabilecek kaynak bulunamadı."_s);

        DatePickerDialog::scriptAnswers({QDate(2026, 6, 15)});
        auto pick = dialog.dates()->pickDate(true);
        QTRY_VERIFY(pick.isReady());
        QTest::mouseClick(assign, Qt::LeftButton);
        // A failed QVERIFY leaves the test function, so the result is dereferenced below only when
        // it holds a record.
        QVERIFY(dialog.result());
        const StudentResourceProgress &record = *dialog.result();
        // The record is made for the resource chosen before the search hid it, not for anything in
        // the last, empty result list.
        QCOMPARE(record.resourceId, u"personal-paragraf"_s);
        QCOMPARE(record.targetDate, std::optional(at(2026, 6, 15)));
        QVERIFY(!record.nextCheckDate);
        QCOMPARE(record.id, u"progress-"_s + QString::number(kClock.now().epochMicros()));
    }

    void nothingOfferedLeavesAssigningDisabled()
    {
        AssignResourceDialog dialog(fixtures::student(), {}, nullptr, kClock);
        dialog.show();
        QVERIFY(dialog.findChild<QLabel *>(u"assignEmptyText"_s)->isVisible());
        auto *assign = dialog.findChild<QPushButton *>(u"assignButton"_s);
        QVERIFY(!assign->isEnabled());
        // A disabled button ignores clicks, so submit() is called directly to show that it refuses
        // an empty selection by itself and leaves the dialog open.
        dialog.submit();
        QVERIFY(!dialog.result());
        QVERIFY(dialog.isVisible());
    }

    // Supplies the rows for the test of the same name without the suffix. Every row is judged
    // against a total of 40, so 41 is the smallest count that goes too far. An empty weekly start
    // in the last row brings no error, while an empty completed count in the first one does.
    void progressChecksShowUnderTheirFieldsOnlyAfterUpdate_data()
    {
        QTest::addColumn<QString>("completed");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::addColumn<QString>("completedError");
        QTest::addColumn<QString>("startError");
        QTest::addColumn<QString>("endError");
        const QString none = u"<none>"_s;
        QTest::newRow("an empty count")
            << u""_s << u"4"_s << u"8"_s << u"Geçerli sayı yazın."_s << none << none;
        QTest::newRow("above the total and a weekly zero")
            << u"41"_s << u"0"_s << u"8"_s << u"Toplam 40 test aşılmaz."_s << u"Pozitif sayı yazın."_s
            << none;
        QTest::newRow("a weekly end above the total")
            << u"3"_s << u""_s << u"41"_s << none << none << u"En fazla 40 olabilir."_s;
    }
    void progressChecksShowUnderTheirFieldsOnlyAfterUpdate()
    {
        QFETCH(QString, completed);
        QFETCH(QString, start);
        QFETCH(QString, end);
        ProgressDriver d(recordAt(4, StudentResourceStatus::inProgress), resourceWith(40));
        d.field("completedField")->setText(completed);
        d.field("weeklyStartField")->setText(start);
        d.field("weeklyEndField")->setText(end);
        // Invalid text is already in the fields at this point, so a message here would mean that
        // checks run while typing.
        QCOMPARE(d.error("completedError"), u"<none>"_s);
        d.update();
        // QTEST compares with the named column of the current row, so each field is held to its
        // own expected message, including the expected absence of one.
        QTEST(d.error("completedError"), "completedError");
        QTEST(d.error("weeklyStartError"), "startError");
        QTEST(d.error("weeklyEndError"), "endError");
        QVERIFY(!d.dialog->result());
        QVERIFY(d.dialog->isVisible());
    }

    // Fills in awkward but acceptable input and follows each value into the saved record: spaces
    // around a number, a note of blanks only, an emptied weekly end and a cleared check date.
    void progressDialogSavesWithTheStatusRules()
    {
        ProgressDriver d(recordAt(4, StudentResourceStatus::notStarted), resourceWith(40));
        QCOMPARE(d.dialog->findChild<QLabel *>(u"rangeExample"_s)->text(),
                 u"Örnek: Bu hafta 4. test ile 8. test arasını çalışacak."_s);
        QCOMPARE(d.dialog->findChild<QLabel *>(u"progressResourceFacts"_s)->text(), u"Yayınevi · 40 test"_s);
        // The name is plain text, tags and ampersands included.
        QCOMPARE(d.dialog->findChild<QLabel *>(u"progressResourceName"_s)->textFormat(), Qt::PlainText);
        ui_testing::saveScreenshot(d.dialog.get(), u"resource_progress_dialog"_s);
        d.field("completedField")->setText(u" 40 "_s);
        // The choice of stopped is overruled on saving: 40 of 40 units are done, so the record
        // becomes completed.
        d.status(StudentResourceStatus::stopped);
        d.field("weeklyEndField")->setText(QString());
        d.dialog->findChild<QPlainTextEdit *>(u"noteField"_s)->setPlainText(u"   "_s);
        QTest::mouseClick(d.dialog->dates()->checkField()->clearButton(), Qt::LeftButton);
        d.update();
        QVERIFY(d.dialog->result());
        const StudentResourceProgress &saved = *d.dialog->result();
        QCOMPARE(saved.completedUnits, 40);
        QCOMPARE(saved.status, StudentResourceStatus::completed);
        QCOMPARE(saved.weeklyTargetStart, std::optional<int>(4));
        QVERIFY(!saved.weeklyTargetEnd);
        QCOMPARE(saved.targetDate, std::optional(at(2026, 4, 1)));
        QVERIFY(!saved.nextCheckDate);
        QCOMPARE(saved.note, QString());
    }

    // With a total of 0 read as a limit, both 7 and 9 would be refused. They are accepted, and the
    // 7 finished units move the status from not started to in progress rather than to completed.
    void aTotalOfZeroCountsAsNoTotal()
    {
        ProgressDriver d(recordAt(0, StudentResourceStatus::notStarted), resourceWith(0));
        d.field("completedField")->setText(u"7"_s);
        d.field("weeklyStartField")->setText(u"9"_s);
        d.update();
        QVERIFY(d.dialog->result());
        QCOMPARE(d.dialog->result()->status, StudentResourceStatus::inProgress);
        QCOMPARE(d.dialog->result()->weeklyTargetStart, std::optional<int>(9));
    }
};

// The class with Q_OBJECT is defined in a source file, so its generated moc code has to be
// included here, after the definition.
QTEST_MAIN(ResourceDialogsTest)
#include "resource_dialogs_test.moc"
