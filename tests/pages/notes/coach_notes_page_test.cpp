/*
 * Drives a CoachNotesPage with clicks, typed keys and new student data, then checks the cards it
 * shows and the changed students it reports. A test normally builds a Driver, which shows the page
 * under a fixed clock and records each student passed to the change callback. The recording does
 * not feed anything back, so what the page shows after a click is its own doing, while setStudent
 * plays the part of a change from outside. Dialog answers are scripted beforehand through state
 * that ChoiceDialog shares between tests, and reminder pickers are operated through the picker
 * helpers.
 */
#include "pages/notes/coach_note_dialog.h"
#include "pages/notes/coach_note_widgets.h"
#include "pages/notes/coach_notes_page.h"
#include "pages/panel/module_pages.h"
#include "theme/app_theme.h"
#include "widgets/choice_dialog.h"
#include "widgets/staged_build.h"

#include "support/key_typing.h"
#include "support/reminder_picker_driver.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using testing_support::at;
namespace picker = reminder_picker_driver;

namespace {

// Thursday 5 March 2026, 14:20.
const DateTime kNow = at(2026, 3, 5, 14, 20);

// Created and last updated on 20 February, well before kNow, so a test can tell from updatedAt
// whether an action touched the note.
CoachNote note(const QString &id, const QString &title, std::optional<DateTime> reminderAt,
               CoachNoteCategory category = CoachNoteCategory::general)
{
    CoachNote out;
    out.id = id;
    out.title = title;
    out.category = category;
    out.reminderAt = reminderAt;
    out.createdAt = at(2026, 2, 20, 9);
    out.updatedAt = at(2026, 2, 20, 9);
    return out;
}

// One note in every timing, and two more open ones.
QList<CoachNote> everyTiming()
{
    // Due the day before kNow. This note has to stay first in the list, since one test drops it
    // with removeFirst.
    CoachNote overdue = note(u"overdue"_s, u"Matematik ödevi kontrolü"_s, at(2026, 3, 4, 18), CoachNoteCategory::homework);
    overdue.description = u"Türev testinin 3. ve 4. sayfaları eksik kaldı; cumartesi birlikte bakılacak."_s;
    // Due in the last minute of kNow's day, while the planned note below is due at 00:00 on the
    // next day. The two stand one minute apart and pin the border between today and planned to
    // midnight.
    CoachNote today = note(u"today"_s, u"Veliyle telefon görüşmesi"_s, at(2026, 3, 5, 23, 59), CoachNoteCategory::parent);
    today.priority = CoachNotePriority::important;
    CoachNote undated = note(u"undated"_s, u"Kaynak önerisi"_s, std::nullopt);
    undated.description = u"Paragraf için yeni soru bankası düşünülebilir."_s;
    CoachNote planned = note(u"planned"_s, u"TYT deneme analizi"_s, at(2026, 3, 6, 0, 0), CoachNoteCategory::exam);
    planned.repeat = CoachNoteRepeat::weekly;
    CoachNote meeting = note(u"meeting"_s, u"Haftalık görüşme"_s, at(2026, 3, 12, 17, 30), CoachNoteCategory::meeting);
    meeting.repeat = CoachNoteRepeat::monthly;
    // Its reminder of 1 March has passed too, but completedAt puts it among the completed notes
    // instead of the overdue ones. It has to stay last, since one test drops it with removeLast.
    CoachNote done = note(u"done"_s, u"Hedef netler konuşuldu"_s, at(2026, 3, 1, 10), CoachNoteCategory::meeting);
    done.completedAt = at(2026, 3, 2, 11, 15);
    return {overdue, today, undated, planned, meeting, done};
}

// The id is the same on each call, so a second call gives the same student with other notes, which
// is what the setStudent tests hand to the page.
CoachStudent studentWith(QList<CoachNote> notes)
{
    CoachStudent student;
    student.id = u"student-1"_s;
    student.name = u"Elif Şahin"_s;
    student.examType = u"TYT"_s;
    student.coachNotes = std::move(notes);
    student.createdAt = at(2026, 1, 1);
    student.updatedAt = at(2026, 1, 1);
    return student;
}

// The page works with the clock and the callback's list for as long as it lives. Members are
// destroyed in reverse order, so clock and changes are declared before page to outlive it. The
// callback also captures this, so a Driver has to stay where it was built.
struct Driver {
    FixedClock clock{kNow};
    QList<CoachStudent> changes;
    std::unique_ptr<CoachNotesPage> page;

    explicit Driver(QList<CoachNote> notes, QSize size = QSize(1366, 768))
    {
        // The callback only records. A test can therefore compare the last entry of changes with
        // what the page shows and know that the page updated itself.
        page = std::make_unique<CoachNotesPage>(
            studentWith(std::move(notes)), [this](const CoachStudent &s) { changes.append(s); }, nullptr, clock);
        page->resize(size);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // Cards are built in stages. Finishing them here lets a test look up cards and buttons at
        // once, without waiting for the event loop to make the rest.
        StagedBuild::finishAll(page.get());
    }
    template <class T> T *get(const QString &name) const { return page->findChild<T *>(name); }
    // The ids come in the page's own card order, so comparing the whole list checks the filter and
    // the sorting together.
    QStringList shownIds() const
    {
        // The cards a change brought are all made.
        StagedBuild::finishAll(page.get());
        QStringList out;
        for (CoachNoteCard *card : page->cards())
            out.append(card->note().id);
        return out;
    }
    // Gives null when the note has no card in the current view, which tests use to show that a
    // note has left it. A note of another view is found only after its chip is clicked.
    CoachNoteCard *card(const QString &id) const
    {
        StagedBuild::finishAll(page.get());
        for (CoachNoteCard *card : page->cards())
            if (card->note().id == id)
                return card;
        return nullptr;
    }
    // Looks for a QAbstractButton, so push buttons and tool buttons are both found by name. The
    // button has to exist on the card, as the result goes straight to the click.
    void clickIn(CoachNoteCard *card, const char *button) const
    {
        QTest::mouseClick(card->findChild<QAbstractButton *>(QString::fromLatin1(button)), Qt::LeftButton);
    }
    // Triggers the menu's action directly, so no popup opens and takes over the events. The action
    // is found by the name postpone- followed by the name of the choice.
    void postpone(CoachNoteCard *card, PostponeChoice choice) const
    {
        auto *menuButton = card->findChild<QToolButton *>(u"postponeButton"_s);
        menuButton->menu()->findChild<QAction *>(u"postpone-"_s + PostponeChoiceInfo::name(choice))->trigger();
    }
    // A closed dialog can remain a child of the page for a while before it is deleted, so being
    // visible is what tells an open editor from one that is done.
    CoachNoteDialog *editor() const
    {
        for (CoachNoteDialog *dialog : page->findChildren<CoachNoteDialog *>())
            if (dialog->isVisible())
                return dialog;
        return nullptr;
    }
    // Empty both when nothing was reported and when the last reported student lacks the note. A
    // test that expects a deletion therefore checks the size of changes first, or the empty result
    // would prove nothing.
    std::optional<CoachNote> lastNote(const QString &id) const
    {
        if (changes.isEmpty())
            return std::nullopt;
        for (const CoachNote &n : changes.last().coachNotes)
            if (n.id == id)
                return n;
        return std::nullopt;
    }
    // Handles the events waiting now, without a delay. Tests call it before claiming that nothing
    // was reported, so that a change still in the queue would be seen.
    void settle() const { QCoreApplication::processEvents(); }
};

} // namespace

class CoachNotesPageTest : public QObject {
    Q_OBJECT

private slots:
    // Runs once, before a page is made. The expected texts are Turkish down to the month names,
    // such as Mart in 4 Mart 2026.
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        ui_testing::applyTheme();
    }
    // Runs after each test, failed ones included. Answers and recorded questions would otherwise
    // carry over to the next test that scripts a dialog.
    void cleanup() { ChoiceDialog::resetScript(); }

    void studentWithoutNotes()
    {
        Driver d({});
        QCOMPARE(d.page->filter().view, CoachNoteView::pending);
        QCOMPARE(d.get<QLabel>(u"emptyText"_s)->text(), u"Bekleyen koç notu bulunmuyor."_s);
        QVERIFY(d.get<QPushButton>(u"addNoteButton"_s));
        for (const char *figure : {"attentionCount", "plannedCount", "completedCount"})
            QCOMPARE(d.get<QLabel>(QString::fromLatin1(figure))->text(), u"0"_s);
        // With nothing to attend to, the figure is drawn in grey; the next test finds it red with
        // a count of 2.
        QVERIFY(d.get<QLabel>(u"attentionCount"_s)->styleSheet().contains(u"#64748b"_s));
        QCOMPARE(d.get<QPushButton>(u"viewChip-pending"_s)->text(), u"Bekleyen  0"_s);
        ui_testing::saveScreenshot(d.page.get(), u"coach_notes_empty"_s);
    }

    void notesFallIntoViewsWithCountsAndOrder()
    {
        Driver d(everyTiming());
        QCOMPARE(d.get<QPushButton>(u"viewChip-pending"_s)->text(), u"Bekleyen  3"_s);
        QCOMPARE(d.get<QPushButton>(u"viewChip-planned"_s)->text(), u"Planlanan  2"_s);
        QCOMPARE(d.get<QPushButton>(u"viewChip-completed"_s)->text(), u"Tamamlanan  1"_s);
        // Overdue and today make 2. The undated note is pending as well, so the chip says 3, but
        // it does not call for attention.
        QCOMPARE(d.get<QLabel>(u"attentionCount"_s)->text(), u"2"_s);
        QVERIFY(d.get<QLabel>(u"attentionCount"_s)->styleSheet().contains(u"#d64545"_s));
        QCOMPARE(d.get<QLabel>(u"plannedCount"_s)->text(), u"2"_s);
        QCOMPARE(d.get<QLabel>(u"completedCount"_s)->text(), u"1"_s);
        // Not the stored order: today comes before overdue, and the note without a date is last.
        QCOMPARE(d.shownIds(), QStringList({u"today"_s, u"overdue"_s, u"undated"_s}));

        QCOMPARE(d.card(u"overdue"_s)->timing(), CoachNoteTiming::overdue);
        QCOMPARE(d.card(u"overdue"_s)->borderColour(), QColor(0xFC, 0xA5, 0xA5));
        QCOMPARE(d.card(u"today"_s)->borderColour(), appColors().border);
        QCOMPARE(d.card(u"overdue"_s)->findChild<NoteTag *>(u"timingTag"_s)->text(), u"Gecikti · 4 Mart 2026 · 18:00"_s);
        QCOMPARE(d.card(u"undated"_s)->findChild<NoteTag *>(u"timingTag"_s)->text(), u"Tarihsiz · Tarih yok"_s);
        QVERIFY(d.card(u"today"_s)->findChild<NoteTag *>(u"importantTag"_s));
        QVERIFY(!d.card(u"overdue"_s)->findChild<NoteTag *>(u"importantTag"_s));
        ui_testing::saveScreenshot(d.page.get(), u"coach_notes_pending"_s);

        QTest::mouseClick(d.get<QPushButton>(u"viewChip-planned"_s), Qt::LeftButton);
        // Soonest first: 6 March, then 12 March.
        QCOMPARE(d.shownIds(), QStringList({u"planned"_s, u"meeting"_s}));
        QCOMPARE(d.card(u"planned"_s)->findChild<NoteTag *>(u"repeatTag"_s)->text(), u"Her hafta"_s);
        QCOMPARE(d.card(u"meeting"_s)->findChild<NoteTag *>(u"repeatTag"_s)->text(), u"Her ay"_s);
        // A second click on a checkable button would normally uncheck it. The chip of the current
        // view has to stay checked, or no view would be selected.
        QTest::mouseClick(d.get<QPushButton>(u"viewChip-planned"_s), Qt::LeftButton);
        QCOMPARE(d.page->filter().view, CoachNoteView::planned);
        QVERIFY(d.get<QPushButton>(u"viewChip-planned"_s)->isChecked());
        ui_testing::saveScreenshot(d.page.get(), u"coach_notes_planned"_s);

        QTest::mouseClick(d.get<QPushButton>(u"viewChip-completed"_s), Qt::LeftButton);
        QCOMPARE(d.shownIds(), QStringList({u"done"_s}));
        // The tag of a completed note tells when it was completed, 2 March 11:15, and not its
        // reminder of 1 March 10:00.
        QCOMPARE(d.card(u"done"_s)->findChild<NoteTag *>(u"timingTag"_s)->text(), u"Tamamlandı · 2 Mart 2026 · 11:15"_s);
        QVERIFY(d.card(u"done"_s)->findChild<QLabel *>(u"noteTitle"_s)->font().strikeOut());
        ui_testing::saveScreenshot(d.page.get(), u"coach_notes_completed"_s);
    }

    void daysPassingMoveANoteAlongTheViews()
    {
        Driver d(everyTiming());
        // The data stays the same and only the clock moves, to 08:00 on the next day. Handing the
        // page its own student back makes it work out the timings again.
        d.clock.set(at(2026, 3, 6, 8));
        d.page->setStudent(d.page->student());
        // Due at 00:00, eight hours before the new time, and still today rather than overdue: the
        // calendar day decides, not the hour.
        QCOMPARE(d.card(u"planned"_s)->timing(), CoachNoteTiming::today);
        QCOMPARE(d.card(u"today"_s)->timing(), CoachNoteTiming::overdue);
        // Overdue and today are now both overdue, and planned has become due today, which makes 3.
        QCOMPARE(d.get<QLabel>(u"attentionCount"_s)->text(), u"3"_s);
    }

    void searchAndCategoryFilterTheListButNotTheCounts()
    {
        Driver d(everyTiming());
        // The text veli is found in the title Veliyle telefon görüşmesi, which has it with a
        // capital letter.
        key_typing::typeText(d.get<QLineEdit>(u"searchField"_s), u"veli"_s);
        QCOMPARE(d.shownIds(), QStringList({u"today"_s}));
        // One card is shown but the chip still says 3, because the counts are taken over all notes
        // of the view before search and category apply.
        QCOMPARE(d.get<QPushButton>(u"viewChip-pending"_s)->text(), u"Bekleyen  3"_s);

        // Cleared first, so that the category alone filters in the steps below.
        d.get<QLineEdit>(u"searchField"_s)->clear();
        auto *category = d.get<QComboBox>(u"categoryFilter"_s);
        QCOMPARE(category->itemText(0), u"Tümü"_s);
        category->setCurrentIndex(category->findText(u"Ödev"_s));
        QCOMPARE(d.shownIds(), QStringList({u"overdue"_s}));

        // The one exam note is planned, so the pending view has nothing left to show. Its text is
        // the same as for a student without notes, even though three are pending.
        category->setCurrentIndex(category->findText(u"Deneme"_s));
        QVERIFY(d.shownIds().isEmpty());
        QCOMPARE(d.get<QLabel>(u"emptyText"_s)->text(), u"Bekleyen koç notu bulunmuyor."_s);
        // The category is still Deneme and the completed note is a meeting, so this view is empty
        // as well. Its text differs, and it does not offer to add a note.
        QTest::mouseClick(d.get<QPushButton>(u"viewChip-completed"_s), Qt::LeftButton);
        QCOMPARE(d.get<QLabel>(u"emptyText"_s)->text(), u"Henüz tamamlanan bir kayıt yok."_s);
        QVERIFY(!d.get<QPushButton>(u"addNoteButton"_s));
    }

    void stateSurvivesTheChangedStudent()
    {
        Driver d(everyTiming(), QSize(1000, 420));
        // View and search both matter here: Veliyle telefon görüşmesi matches the typed word too,
        // but it is pending, so only the meeting is left.
        QTest::mouseClick(d.get<QPushButton>(u"viewChip-planned"_s), Qt::LeftButton);
        key_typing::typeText(d.get<QLineEdit>(u"searchField"_s), u"görüşme"_s);
        QCOMPARE(d.shownIds(), QStringList({u"meeting"_s}));

        QList<CoachNote> more = everyTiming();
        // Matches the current view and the search, so it has to turn up without either being set
        // again. Due on 20 March, it follows the meeting of 12 March.
        more.append(note(u"new"_s, u"İkinci görüşme"_s, at(2026, 3, 20, 10), CoachNoteCategory::meeting));
        d.page->setStudent(studentWith(more));
        QCOMPARE(d.page->filter().view, CoachNoteView::planned);
        QCOMPARE(d.get<QLineEdit>(u"searchField"_s)->text(), u"görüşme"_s);
        QCOMPARE(d.shownIds(), QStringList({u"meeting"_s, u"new"_s}));
        // A student handed in from outside is not reported back, which would otherwise send each
        // refresh round again as a change.
        QVERIFY(d.changes.isEmpty());
    }

    void scrollPositionSurvivesARefresh()
    {
        // Twelve notes from 08:00 to 19:00 on 2 March, all overdue and so in the pending view the
        // page starts with. They are enough to make a low window scroll.
        QList<CoachNote> many;
        for (int i = 0; i < 12; ++i)
            many.append(note(u"n%1"_s.arg(i), u"Not %1"_s.arg(i), at(2026, 3, 2, 8 + i)));
        Driver d(many, QSize(1000, 500));
        QScrollBar *bar = d.get<QScrollArea>(u"scrollSurface"_s)->verticalScrollBar();
        // The range is known only after the layout has run. Below a maximum of 200 the bar would
        // cut the value set next, and the comparison at the end would fail.
        QTRY_VERIFY(bar->maximum() > 200);
        bar->setValue(200);
        d.page->setStudent(studentWith(many));
        // Gives the refresh time to rebuild and lay out the cards. Checked at once, the old value
        // could still stand because nothing had happened yet.
        QTest::qWait(50);
        QCOMPARE(bar->value(), 200);
    }

    void completingMovesTheNoteAndRepeatsAWeeklyOne()
    {
        CoachNote weekly = note(u"weekly"_s, u"Haftalık ödev"_s, at(2026, 2, 12, 16), CoachNoteCategory::homework);
        weekly.repeat = CoachNoteRepeat::weekly;
        QList<CoachNote> notes = everyTiming();
        notes.append(weekly);
        Driver d(notes);

        // This note does not repeat, so it only gets completedAt and leaves the view. The size
        // check further down, one more than at the start after two completions, also shows that no
        // follow-up was made for it.
        d.clickIn(d.card(u"overdue"_s), "completeButton");
        QCOMPARE(d.changes.size(), 1);
        QCOMPARE(d.lastNote(u"overdue"_s)->completedAt, std::optional(kNow));
        QVERIFY(!d.shownIds().contains(u"overdue"_s));

        d.clickIn(d.card(u"weekly"_s), "completeButton");
        QCOMPARE(d.changes.size(), 2);
        // The references after and next point into the last entry of changes, so they are good
        // only until another change is appended.
        const QList<CoachNote> &after = d.changes.last().coachNotes;
        QCOMPARE(after.size(), notes.size() + 1);
        const CoachNote &next = after.last();
        // The new id starts with the clock's time in microseconds and a dash. The rest is not
        // known in advance, so only the beginning is checked.
        QVERIFY(next.id.startsWith(QString::number(kNow.epochMicros()) + u'-'));
        // 12 February 16:00 plus three weeks is today 16:00, still after 14:20.
        QCOMPARE(next.reminderAt, std::optional(at(2026, 3, 5, 16)));
        QVERIFY(!next.completedAt);
        QCOMPARE(d.lastNote(u"weekly"_s)->completedAt, std::optional(kNow));
        // The placeholder weekly-next is swapped for the generated id. The follow-up, due today at
        // 16:00, stands after the today note and before the undated one.
        QCOMPARE(d.shownIds(), QStringList({u"today"_s, u"weekly-next"_s, u"undated"_s}).replaceInStrings(
                                   u"weekly-next"_s, next.id));
        QTest::mouseClick(d.get<QPushButton>(u"viewChip-completed"_s), Qt::LeftButton);
        QCOMPARE(d.shownIds().size(), 3);
        // Both were completed at kNow, so their order among themselves is left open. The done note
        // of 2 March comes last, as the latest completion is listed first.
        QVERIFY(d.shownIds().contains(u"weekly"_s) && d.shownIds().contains(u"overdue"_s));
        QCOMPARE(d.shownIds().last(), u"done"_s);
    }

    void quickPostponing()
    {
        Driver d(everyTiming());
        // Without a reminder to count from, tomorrow is taken from the clock: 5 March gives 6
        // March, at 09:00.
        d.postpone(d.card(u"undated"_s), PostponeChoice::tomorrow);
        QCOMPARE(d.lastNote(u"undated"_s)->reminderAt, std::optional(at(2026, 3, 6, 9, 0)));
        QCOMPARE(d.lastNote(u"undated"_s)->updatedAt, kNow);

        QTest::mouseClick(d.get<QPushButton>(u"viewChip-planned"_s), Qt::LeftButton);
        // A copy, taken before the postponing, to compare the fields that must not change.
        CoachNote ahead = d.card(u"meeting"_s)->note();
        d.postpone(d.card(u"meeting"_s), PostponeChoice::oneWeek);
        const CoachNote moved = *d.lastNote(u"meeting"_s);
        // The week is added to the note's own reminder, 12 March 17:30, and keeps its hour.
        // Counted from kNow it would have ended on 12 March.
        QCOMPARE(moved.reminderAt, std::optional(at(2026, 3, 19, 17, 30)));
        QCOMPARE(moved.repeat, ahead.repeat);
        QCOMPARE(moved.category, ahead.category);
        QCOMPARE(moved.title, ahead.title);
    }

    void customPostponeGoesThroughBothPickers()
    {
        Driver d(everyTiming());
        d.postpone(d.card(u"overdue"_s), PostponeChoice::custom);
        QVERIFY(picker::chooseDate(d.page.get(), QDate(2026, 3, 9)));
        // The date was already chosen, but without a time nothing is saved. The second round
        // cancels one step earlier, at the date, with the same result.
        QVERIFY(picker::cancel(d.page.get(), "timePickerDialog"));
        d.settle();
        QVERIFY(d.changes.isEmpty());

        d.postpone(d.card(u"overdue"_s), PostponeChoice::custom);
        QVERIFY(picker::cancel(d.page.get(), "datePickerDialog"));
        d.settle();
        QVERIFY(d.changes.isEmpty());

        d.postpone(d.card(u"overdue"_s), PostponeChoice::custom);
        QVERIFY(picker::chooseDate(d.page.get(), QDate(2026, 3, 9)));
        QVERIFY(picker::chooseTime(d.page.get(), QTime(7, 45)));
        // The result arrives through the event loop after the time picker closes, so it is waited
        // for rather than read at once.
        QTRY_COMPARE(d.changes.size(), 1);
        QCOMPARE(d.lastNote(u"overdue"_s)->reminderAt, std::optional(at(2026, 3, 9, 7, 45, 0)));
        QVERIFY(!d.shownIds().contains(u"overdue"_s));
    }

    void aNoteGoneWhileThePickersWereOpenIsNotBroughtBack()
    {
        Driver d(everyTiming());
        d.postpone(d.card(u"overdue"_s), PostponeChoice::custom);
        QVERIFY(picker::waitForPicker(d.page.get(), "datePickerDialog"));
        QList<CoachNote> without = everyTiming();
        // Takes out the overdue note, the first in the list, while its date picker is still open.
        // Both pickers then run to the end, and their answer finds no note to apply to.
        without.removeFirst();
        d.page->setStudent(studentWith(without));
        QVERIFY(picker::chooseDate(d.page.get(), QDate(2026, 3, 9)));
        QVERIFY(picker::chooseTime(d.page.get(), QTime(7, 45)));
        d.settle();
        QVERIFY(d.changes.isEmpty());
        QVERIFY(!d.card(u"overdue"_s));
    }

    void changesApplyToTheStudentAsItIsWhenTheEditorCloses()
    {
        Driver d(everyTiming());
        QTest::mouseClick(d.get<QPushButton>(u"newNoteButton"_s), Qt::LeftButton);
        QTRY_VERIFY(d.editor());
        // Another change of the same student arrives while the editor is open.
        QList<CoachNote> changedMeanwhile = everyTiming();
        // Drops the done note. Saving must add to these five notes and give six; built from the
        // student as it was when the editor opened, the result would bring done back.
        changedMeanwhile.removeLast();
        d.page->setStudent(studentWith(changedMeanwhile));
        key_typing::typeText(d.editor()->findChild<QLineEdit *>(u"titleField"_s), u"Yeni"_s);
        QTest::mouseClick(d.editor()->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(d.changes.size(), 1);
        QCOMPARE(d.changes.last().coachNotes.size(), changedMeanwhile.size() + 1);
        QVERIFY(!d.lastNote(u"done"_s));
    }

    void deletingAsksFirst()
    {
        Driver d(everyTiming());
        // The answers are used up in order, one for each question. Choice 0 and a dialog closed
        // without a choice both keep the note; only choice 1 deletes it.
        ChoiceDialog::scriptAnswers({0, std::nullopt, 1});
        d.clickIn(d.card(u"today"_s), "deleteButton");
        d.clickIn(d.card(u"today"_s), "deleteButton");
        QVERIFY(d.changes.isEmpty());
        // With value(0), a question that was not asked gives an empty string and a failed
        // comparison instead of an access past the end.
        QCOMPARE(ChoiceDialog::askedTitles().value(0), u"Notu sil"_s);
        QCOMPARE(ChoiceDialog::askedTexts().value(0), u"“Veliyle telefon görüşmesi” kalıcı olarak silinsin mi?"_s);

        d.clickIn(d.card(u"today"_s), "deleteButton");
        QCOMPARE(d.changes.size(), 1);
        QVERIFY(!d.lastNote(u"today"_s));
        QCOMPARE(d.changes.last().coachNotes.size(), everyTiming().size() - 1);
        QVERIFY(!d.card(u"today"_s));
    }

    void completedCardOffersOnlyEditAndDeleteAndStaysCompletedWhenEdited()
    {
        Driver d(everyTiming());
        QTest::mouseClick(d.get<QPushButton>(u"viewChip-completed"_s), Qt::LeftButton);
        CoachNoteCard *done = d.card(u"done"_s);
        QVERIFY(!done->findChild<QAbstractButton *>(u"completeButton"_s));
        QVERIFY(!done->findChild<QAbstractButton *>(u"postponeButton"_s));
        // The cast fails unless the edit button is a QPushButton; the search by QAbstractButton
        // alone would accept a tool button too.
        QVERIFY(qobject_cast<QPushButton *>(done->findChild<QAbstractButton *>(u"editButton"_s)));
        QVERIFY(done->findChild<QAbstractButton *>(u"deleteButton"_s));

        d.clickIn(done, "editButton");
        QTRY_VERIFY(d.editor());
        auto *titleField = d.editor()->findChild<QLineEdit *>(u"titleField"_s);
        // Moves the cursor behind the existing title and drops a selection, so the typed text is
        // added to the title rather than replacing it.
        QTest::keyClick(titleField, Qt::Key_End);
        key_typing::typeText(titleField, u" (güncel)"_s);
        QTest::mouseClick(d.editor()->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(d.changes.size(), 1);
        const CoachNote edited = *d.lastNote(u"done"_s);
        QCOMPARE(edited.title, u"Hedef netler konuşuldu (güncel)"_s);
        // Editing keeps the original completion time. Set to kNow, the note would look as if it
        // had been completed again.
        QCOMPARE(edited.completedAt, std::optional(at(2026, 3, 2, 11, 15)));
        QCOMPARE(d.shownIds(), QStringList({u"done"_s}));
    }

    void newNoteFromTheHeaderIsAppended()
    {
        Driver d({});
        QTest::mouseClick(d.get<QPushButton>(u"newNoteButton"_s), Qt::LeftButton);
        QTRY_VERIFY(d.editor());
        QCOMPARE(d.editor()->windowTitle(), u"Yeni Koç Notu"_s);
        key_typing::typeText(d.editor()->findChild<QLineEdit *>(u"titleField"_s), u"İlk görüşme"_s);
        QTest::mouseClick(d.editor()->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(d.changes.size(), 1);
        QCOMPARE(d.changes.last().coachNotes.size(), 1);
        QCOMPARE(d.changes.last().coachNotes.first().title, u"İlk görüşme"_s);
        QCOMPARE(d.changes.last().id, u"student-1"_s);
        QCOMPARE(d.shownIds().size(), 1);

        // A second round that is cancelled: the count of changes has to stay at 1 from the save
        // above.
        QTest::mouseClick(d.get<QPushButton>(u"newNoteButton"_s), Qt::LeftButton);
        QTRY_VERIFY(d.editor());
        QTest::mouseClick(d.editor()->findChild<QPushButton *>(u"cancelButton"_s), Qt::LeftButton);
        QTRY_VERIFY(!d.editor());
        QCOMPARE(d.changes.size(), 1);
    }

    void clickingACardShowsItsDetails()
    {
        Driver d(everyTiming());
        CoachNoteCard *overdue = d.card(u"overdue"_s);
        // Clicks at a fixed point near the upper edge of the card instead of its centre, the
        // default of mouseClick.
        QTest::mouseClick(overdue, Qt::LeftButton, {}, QPoint(300, 20));
        QDialog *details = nullptr;
        // The assignment is part of the condition, so the dialog is looked up again on each try
        // and details is set once it is visible.
        QTRY_VERIFY((details = d.page->findChild<QDialog *>(u"noteDetailsDialog"_s)) && details->isVisible());
        QCOMPARE(details->findChild<QLabel *>(u"detailsTitle"_s)->text(), u"Matematik ödevi kontrolü"_s);
        // Only the word for the timing; the date, which the card puts in the same tag, has an item
        // of its own here.
        QCOMPARE(details->findChild<NoteTag *>(u"timingTag"_s)->text(), u"Gecikti"_s);
        QCOMPARE(details->findChild<NoteTag *>(u"priorityTag"_s)->text(), u"Normal"_s);
        QCOMPARE(details->findChild<QWidget *>(u"studentItem"_s)->findChild<QLabel *>(u"detailValue"_s)->text(),
                 u"Elif Şahin"_s);
        QCOMPARE(details->findChild<QWidget *>(u"whenItem"_s)->findChild<QLabel *>(u"detailValue"_s)->text(),
                 u"4 Mart 2026 · 18:00"_s);
        ui_testing::saveScreenshot(details, u"coach_note_details"_s);
        QTest::mouseClick(details->findChild<QPushButton *>(u"closeButton"_s), Qt::LeftButton);
        // After closing, the dialog may be deleted or merely hidden, and both count as closed.
        QTRY_VERIFY(!d.page->findChild<QDialog *>(u"noteDetailsDialog"_s) ||
                    !d.page->findChild<QDialog *>(u"noteDetailsDialog"_s)->isVisible());
        QVERIFY(d.changes.isEmpty());

        QTest::mouseClick(d.card(u"undated"_s), Qt::LeftButton, {}, QPoint(300, 20));
        QTRY_VERIFY((details = d.page->findChild<QDialog *>(u"noteDetailsDialog"_s)) && details->isVisible());
        QCOMPARE(details->findChild<QLabel *>(u"detailsDescription"_s)->text(),
                 u"Paragraf için yeni soru bankası düşünülebilir."_s);
        details->reject();
    }

    void thePanelBuildsThisPageForCoachNotesAndRefreshesIt()
    {
        const ModulePageFactory factory = modulePageFactory(CoachModule::coachNotes);
        ModulePageInputs inputs;
        inputs.student = studentWith(everyTiming());
        ModulePageCallbacks callbacks;
        // Declared before the widget that holds the callback, so the list is still there when the
        // page is destroyed.
        QList<CoachStudent> handed;
        callbacks.onStudentChanged = [&handed](const CoachStudent &s) { handed.append(s); };
        std::unique_ptr<QWidget> widget(factory.create(inputs, callbacks, nullptr));
        auto *page = qobject_cast<CoachNotesPage *>(widget.get());
        QVERIFY(page);
        QCOMPARE(page->student().coachNotes.size(), everyTiming().size());
        inputs.student = studentWith({});
        // Refreshes the page already made instead of creating another. Neither step may call the
        // callback, as the last check shows.
        factory.refresh(page, inputs);
        QVERIFY(page->student().coachNotes.isEmpty());
        QVERIFY(handed.isEmpty());
    }

    void layoutFollowsTheWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("beside");
        QTest::newRow("a wide window keeps the actions beside the note") << 1366 << true;
        QTest::newRow("a narrow window puts them below") << 720 << false;
    }
    void layoutFollowsTheWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, beside);
        Driver d(everyTiming(), QSize(width, 768));
        d.settle();
        CoachNoteCard *card = d.card(u"overdue"_s);
        QCOMPARE(card->actionsBeside(), beside);
        auto *actions = card->findChild<QWidget *>(u"noteActions"_s);
        auto *tags = card->findChild<QWidget *>(u"noteTags"_s);
        // Both positions are mapped to the card, because each widget's own coordinates start at
        // its own corner. The actions must begin at or under this line exactly when they are not
        // beside the note, which checks the card's flag against the real layout.
        const int tagsBottom = tags->mapTo(card, QPoint(0, tags->height())).y();
        QCOMPARE(actions->mapTo(card, QPoint(0, 0)).y() >= tagsBottom, !beside);
        auto *newNote = d.get<QWidget>(u"newNoteButton"_s);
        auto *pageTitle = d.get<QWidget>(u"pageTitle"_s);
        // The page header breaks with the card: in the narrow window the new-note button stands
        // more than 30 pixels lower than the title.
        QCOMPARE(newNote->mapTo(d.page.get(), QPoint(0, 0)).y() > pageTitle->mapTo(d.page.get(), QPoint(0, 0)).y() + 30,
                 !beside);
        ui_testing::saveScreenshot(d.page.get(), u"coach_notes_width_%1"_s.arg(width));
    }
};

// Makes the main function that runs the private slots. The moc file has to be included after it
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(CoachNotesPageTest)
#include "coach_notes_page_test.moc"
