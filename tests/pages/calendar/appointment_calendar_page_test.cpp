#include "pages/calendar/appointment_calendar_page.h"

#include "calendar/appointment_service.h"
#include "pages/calendar/appointment_dialog.h"
#include "pages/calendar/appointment_week_grid.h"
#include "pages/calendar/calendar_toolbar.h"
#include "widgets/choice_dialog.h"
#include "widgets/snack_bar.h"

#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>

#include <qcoro/qcorosignal.h>

using namespace Qt::StringLiterals;
using testing_support::at;

namespace {

// Wednesday 4 March 2026, 10:14; its week starts on Monday 2 March.
const DateTime kNow = at(2026, 3, 4, 10, 14);

CoachStudent student(const QString &id, const QString &name)
{
    CoachStudent out;
    out.id = id;
    out.name = name;
    return out;
}

// The order matters to the tests: the filter puts an entry for all students first, so index 2
// there is "can", and filteringByAStudent drops that student by passing on only elements 0 and 2.
QList<CoachStudent> students()
{
    return {student(u"ada"_s, u"Ada Yıldız"_s), student(u"can"_s, u"Can Er"_s), student(u"elif"_s, u"Elif Şahin"_s)};
}

// Leaves the recurrence untouched and sets both stamps to 1 February, well before kNow. The end is
// derived from the length, so 14 * 60 minutes from 20:30 on 7 March ends at 10:30 on 8 March.
CoachAppointment single(const QString &id, const QString &studentId, const DateTime &start, int minutes = 60)
{
    CoachAppointment out;
    out.id = id;
    out.studentId = studentId;
    out.title = u"Haftalık görüşme"_s;
    out.startAt = start;
    out.endAt = start.addMins(minutes);
    out.createdAt = at(2026, 2, 1, 9);
    out.updatedAt = at(2026, 2, 1, 9);
    return out;
}

// The start is that of the first occurrence, and no end date is set. Tests start a series before
// the shown week so that the block on screen is a computed occurrence and not the stored
// appointment itself.
CoachAppointment series(const QString &id, const QString &studentId, const DateTime &start, int minutes = 60)
{
    CoachAppointment out = single(id, studentId, start, minutes);
    out.recurrence = CoachAppointmentRecurrence::weekly;
    return out;
}

// The panel's part: records every list handed up, hands it back at once as the panel does, and
// ends the save when told (or at once), with the outcome it is given.
class PanelStandIn : public QObject {
    Q_OBJECT

public:
    // One entry per save, in the order the page asked for them, each holding the complete list and
    // not just the changed appointment.
    QList<QList<CoachAppointment>> saves;
    bool hold = false;
    bool outcome = true;
    // Set by Driver once the page exists and cleared before the page is destroyed. While it is
    // null, lists are recorded but not handed back.
    AppointmentCalendarPage *page = nullptr;

    // Ends every save that is waiting at this moment, since all of them wait for the same signal.
    // With nothing waiting it has no effect, and a held save started later needs another call.
    void release() { emit released(); }

signals:
    void released();
};

// A free coroutine with parameters taken by value: the pointer and the list live in the
// coroutine's own frame, so they stay valid across the wait even after the lambda that called it
// has returned.
QCoro::Task<bool> standInSave(PanelStandIn *panel, QList<CoachAppointment> appointments)
{
    panel->saves.append(appointments);
    // The list goes back before any waiting, so the page already shows a change while its save is
    // still running. A failing save hands it back too, which lets aFailedSaveIsNeverConfirmed
    // hover an appointment whose save failed.
    if (panel->page)
        panel->page->setInputs(panel->page->students(), appointments);
    if (panel->hold) {
        auto released = qCoro(panel, &PanelStandIn::released);
        co_await released;
    }
    // Read only now, after the wait, so a test may still change the outcome of a held save before
    // releasing it.
    co_return panel->outcome;
}

// Owns all that one test needs. Members are destroyed in reverse order, so the page goes first,
// while the panel and clock it was built with still exist; keep the page declared last.
struct Driver {
    FixedClock clock{kNow};
    PanelStandIn panel;
    std::unique_ptr<AppointmentCalendarPage> page;

    explicit Driver(QList<CoachAppointment> appointments, QList<CoachStudent> list = students(),
                    QSize size = QSize(1366, 768))
    {
        // The callback captures the address of the member, so a Driver has to stay where it was
        // built for as long as its page lives.
        PanelStandIn *standIn = &panel;
        page = std::make_unique<AppointmentCalendarPage>(
            std::move(list), std::move(appointments),
            [standIn](QList<CoachAppointment> changed) { return standInSave(standIn, std::move(changed)); }, nullptr,
            clock);
        panel.page = page.get();
        page->resize(size);
        page->show();
        page->activateWindow();
        // Key presses and hovering depend on a window that is really active, and activation is
        // asynchronous on most platforms, hence the wait before the test body starts.
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
    }
    // Runs before the members are destroyed, so a save that starts while the page is being torn
    // down finds no page to call back into.
    ~Driver() { panel.page = nullptr; }

    AppointmentWeekGrid *grid() const { return page->grid(); }
    // Returns null when no editor is on screen. Hidden ones are skipped because a closed dialog
    // can still be a child of the page.
    AppointmentDialog *dialog() const
    {
        for (AppointmentDialog *open : page->findChildren<AppointmentDialog *>())
            if (open->isVisible())
                return open;
        return nullptr;
    }
    // An absent bar and a hidden one both give an empty string, so comparing with QString() means
    // that no message is on screen.
    QString snack() const
    {
        SnackBar *bar = SnackBar::of(page.get());
        return bar && bar->isVisible() ? bar->text() : QString();
    }
    void click(const QString &name) const
    {
        QTest::mouseClick(page->findChild<QPushButton *>(name), Qt::LeftButton);
    }
    // Moves the pointer onto the block from outside it, so the move is never one to where it already was.
    void hover(const QString &id) const
    {
        QTest::mouseMove(grid(), QPoint(2, 2));
        QTest::mouseMove(grid(), grid()->blockRectInView(id).center().toPoint());
    }
    // The page's window is active again once a dialog over it has closed, as on a desktop.
    void pressDelete() const
    {
        page->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(page.get()));
        QTest::keyClick(page.get(), Qt::Key_Delete);
    }
    // The page's confirmation dialogs on screen.
    QList<QDialog *> openQuestions() const
    {
        QList<QDialog *> out;
        for (QDialog *open : page->findChildren<QDialog *>())
            if (open->isVisible() && open->findChild<QLabel *>(u"choiceTitle"_s))
                out.append(open);
        return out;
    }
    // Waits for the dialog the page opened and saves it as it stands.
    void saveDialog() const
    {
        QTRY_VERIFY(dialog());
        QTest::mouseClick(dialog()->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
    }
    // Gives the ids in the order they were saved, so comparisons also check sorting. It is empty
    // when nothing was saved.
    QStringList lastSavedIds() const
    {
        QStringList out;
        if (!panel.saves.isEmpty())
            for (const CoachAppointment &a : panel.saves.last())
                out.append(a.id);
        return out;
    }
};

// A busy week: a weekly series of two students, a single appointment of each of three students,
// a completed and a cancelled one over another, and one across midnight.
QList<CoachAppointment> busyWeek()
{
    QList<CoachAppointment> out;
    out.append(series(u"ada-series"_s, u"ada"_s, at(2026, 2, 2, 10), 60));
    out.append(series(u"can-series"_s, u"can"_s, at(2026, 2, 5, 17), 90));
    out.append(single(u"elif-1"_s, u"elif"_s, at(2026, 3, 3, 14), 120));
    CoachAppointment done = single(u"can-done"_s, u"can"_s, at(2026, 3, 4, 9), 30);
    done.status = CoachAppointmentStatus::completed;
    done.title = u"Deneme analizi"_s;
    out.append(done);
    CoachAppointment cancelled = single(u"ada-cancelled"_s, u"ada"_s, at(2026, 3, 6, 13), 60);
    cancelled.status = CoachAppointmentStatus::cancelled;
    cancelled.title = u"Veli görüşmesi"_s;
    out.append(cancelled);
    out.append(single(u"elif-over"_s, u"elif"_s, at(2026, 3, 6, 13), 60));
    CoachAppointment night = single(u"can-night"_s, u"can"_s, at(2026, 3, 7, 20, 30), 14 * 60);
    night.title = u"Yoğun kamp: gece ve sabah çalışması"_s;
    out.append(night);
    out.append(single(u"ghost"_s, u"deleted"_s, at(2026, 3, 8, 11), 60));
    return out;
}

} // namespace

class AppointmentCalendarPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // The expected texts, such as "2–8 Mart 2026", contain Turkish month names, so the locale
        // is fixed here and does not depend on the machine.
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        ui_testing::applyTheme();
    }
    // Scripted answers and the record of asked questions are shared by all tests, so leftovers
    // would be counted in the next one.
    void cleanup() { ChoiceDialog::resetScript(); }

    void movingBetweenWeeks()
    {
        Driver d({});
        CalendarToolbar *toolbar = d.page->toolbar();
        QCOMPARE(d.page->weekStart(), at(2026, 3, 2));
        QCOMPARE(toolbar->weekRangeText(), u"2–8 Mart 2026"_s);
        QCOMPARE(d.page->findChild<QLabel *>(u"calendarTitle"_s)->text(), u"Haftalık Randevu Planı"_s);
        QCOMPARE(d.page->findChild<QPushButton *>(u"previousWeekButton"_s)->toolTip(), u"Önceki hafta"_s);
        QCOMPARE(d.page->findChild<QPushButton *>(u"nextWeekButton"_s)->toolTip(), u"Sonraki hafta"_s);
        QVERIFY(toolbar->isOneRow());
        d.click(u"nextWeekButton"_s);
        QCOMPARE(toolbar->weekRangeText(), u"9–15 Mart 2026"_s);
        // From 9–15 March, two steps back pass the starting week and reach one that spans two
        // months, where the range names both.
        d.click(u"previousWeekButton"_s);
        d.click(u"previousWeekButton"_s);
        QCOMPARE(toolbar->weekRangeText(), u"23 Şubat – 1 Mart 2026"_s);
        d.click(u"todayButton"_s);
        QCOMPARE(d.page->weekStart(), at(2026, 3, 2));
        QVERIFY(d.page->findChild<QPushButton *>(u"addAppointmentButton"_s)->isEnabled());
    }

    void aNarrowPageStacksTheToolbar()
    {
        Driver d({}, students(), QSize(900, 700));
        QVERIFY(!d.page->toolbar()->isOneRow());
    }

    void withoutStudentsTheGridGivesWayToTheEmptyState()
    {
        // An appointment is passed in although there are no students, which shows that the student
        // list alone decides between grid and empty state.
        Driver d({single(u"a"_s, u"ada"_s, at(2026, 3, 4, 15))}, {});
        QVERIFY(!d.page->findChild<QPushButton *>(u"addAppointmentButton"_s)->isEnabled());
        QVERIFY(d.page->findChild<QWidget *>(u"calendarEmptyState"_s)->isVisible());
        QVERIFY(!d.grid()->isVisible());
        QCOMPARE(d.page->findChild<QLabel *>(u"emptyTitle"_s)->text(), u"Takvim için öğrenci ekle"_s);
        // Calls the editor directly, since the disabled button cannot be clicked; the refusal has
        // to come from the page itself.
        d.page->openAppointmentEditor();
        QCOMPARE(d.snack(), u"Randevu eklemek için önce öğrenci kaydı oluştur."_s);
        QVERIFY(!d.dialog());
    }

    void addingFromTheToolbar()
    {
        Driver d({single(u"later"_s, u"can"_s, at(2026, 3, 6, 9))});
        d.click(u"addAppointmentButton"_s);
        QTRY_VERIFY(d.dialog());
        // Minute 630 is 10:30: the clock stands at 10:14 and the suggested start is the next half
        // hour.
        QCOMPARE(d.dialog()->form().startMinute, 630);
        QCOMPARE(d.dialog()->form().date, at(2026, 3, 4));
        d.saveDialog();
        QTRY_COMPARE(d.panel.saves.size(), 1);
        // The new id is the clock's time in microseconds. The new appointment comes first although
        // "later" was in the list before it, because 4 March 10:30 is earlier than 6 March 09:00.
        QCOMPARE(d.lastSavedIds(), (QStringList{QString::number(kNow.epochMicros()), u"later"_s}));
        QTRY_COMPARE(d.snack(), u"Randevu eklendi"_s);
        QCOMPARE(d.page->visibleAppointments().size(), 2);
    }

    // Covers both ways of saving, adding and then deleting. The short waits give a wrong message
    // time to appear; without them the empty comparison could pass simply because it ran too
    // early.
    void aFailedSaveIsNeverConfirmed()
    {
        Driver d({});
        d.panel.outcome = false;
        d.click(u"addAppointmentButton"_s);
        d.saveDialog();
        QTRY_COMPARE(d.panel.saves.size(), 1);
        QTest::qWait(20);
        QCOMPARE(d.snack(), QString());

        d.hover(d.page->visibleAppointments().first().id);
        QTRY_VERIFY(d.page->hoveredAppointment());
        ChoiceDialog::scriptAnswers({1});
        d.pressDelete();
        QTRY_COMPARE(d.panel.saves.size(), 2);
        QTest::qWait(20);
        QCOMPARE(d.snack(), QString());
    }

    void pressingAFreeTimeOpensTheDialogThere()
    {
        Driver d({});
        const week_grid::Layout &layout = d.grid()->gridLayout();
        // Three and a half day widths land in the middle of the column with index 3, which is
        // Thursday when Monday is 0. The height is that of 16:45, and the dialog is expected to
        // start at 16:30, so a press rounds down to the half hour.
        const QPointF thursdayAfternoon(70 + 3.5 * layout.dayWidth, week_grid::yForMinute(16 * 60 + 45, layout.hourHeight));
        // The point was worked out in the grid's own coordinates and must be converted to the
        // view's, or a scrolled grid would receive the press at another time of day.
        QTest::mouseClick(d.grid(), Qt::LeftButton, {}, d.grid()->viewPointOf(thursdayAfternoon).toPoint());
        QTRY_VERIFY(d.dialog());
        QCOMPARE(d.dialog()->form().date, at(2026, 3, 5));
        QCOMPARE(d.dialog()->form().startMinute, 16 * 60 + 30);
        d.dialog()->reject();
        QTest::qWait(20);
        QVERIFY(d.panel.saves.isEmpty());
    }

    // The series starts on 23 February, so the block shown on 2 March is its second occurrence.
    // Saving the dialog unchanged edits only that one: the series gets 2 March 10:00 as an
    // exception, and a separate appointment without recurrence takes its place.
    void changingOneOccurrenceOfASeries()
    {
        Driver d({series(u"s"_s, u"ada"_s, at(2026, 2, 23, 10))});
        const CoachAppointment shown = d.page->visibleAppointments().first();
        QTest::mouseClick(d.grid(), Qt::LeftButton, {}, d.grid()->blockRectInView(shown.id).center().toPoint());
        QTRY_VERIFY(d.dialog());
        QCOMPARE(d.dialog()->windowTitle(), u"Randevuyu Düzenle"_s);
        QVERIFY(d.dialog()->form().editingSeries());
        d.saveDialog();
        QTRY_COMPARE(d.panel.saves.size(), 1);
        const QList<CoachAppointment> saved = d.panel.saves.last();
        QCOMPARE(saved.size(), 2);
        QCOMPARE(saved[0].recurrenceExceptions, QList<DateTime>{at(2026, 3, 2, 10)});
        QCOMPARE(saved[1].recurrence, CoachAppointmentRecurrence::none);
        QTRY_COMPARE(d.snack(), u"Randevu güncellendi"_s);
    }

    void aConflictIsRefusedAndNothingIsSaved()
    {
        // Occupies 10:00 to 11:30, so the suggested start of 10:30 falls inside it. The question
        // names the existing appointment's times and student, not those of the new one.
        Driver d({single(u"busy"_s, u"can"_s, at(2026, 3, 4, 10), 90)});
        ChoiceDialog::scriptAnswers({0});
        d.click(u"addAppointmentButton"_s);
        d.saveDialog();
        QTRY_COMPARE(ChoiceDialog::askedTitles(), QStringList{u"Saat çakışması"_s});
        QCOMPARE(ChoiceDialog::askedTexts(), QStringList{u"10:00–11:30 saatlerinde Can Er için randevu bulunuyor."_s});
        QVERIFY(d.panel.saves.isEmpty());
        QCOMPARE(d.page->appointments().size(), 1);
    }

    // The answer is the index of the chosen button: 1 confirms a single deletion or picks one
    // occurrence, and 2 picks this and later ones. The last column counts the week of 9 March,
    // which tells the two series cases apart: one keeps its 11 March occurrence and the other does
    // not.
    void theDeleteKeyAsksAboutTheHoveredAppointment_data()
    {
        QTest::addColumn<bool>("isSeries");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("leftInTheWeekAfter");
        const QString seriesQuestion = u"Bu randevu tekrarlı bir seriye ait. Hangileri silinsin?"_s;
        QTest::newRow("a single appointment") << false << 1 << u"Ada Yıldız için 4 Mart 2026 15:00 randevusu silinsin mi?"_s
                                              << u"Randevu silindi"_s << 0;
        QTest::newRow("only this occurrence") << true << 1 << seriesQuestion << u"Randevu silindi"_s << 1;
        QTest::newRow("this and later occurrences") << true << 2 << seriesQuestion
                                                    << u"Bu ve sonraki randevular silindi"_s << 0;
    }
    void theDeleteKeyAsksAboutTheHoveredAppointment()
    {
        QFETCH(bool, isSeries);
        QFETCH(int, answer);
        QFETCH(QString, question);
        QFETCH(QString, message);
        QFETCH(int, leftInTheWeekAfter);
        // The series starts on Wednesday 25 February, so both kinds show exactly one block, on 4
        // March at 15:00.
        Driver d({isSeries ? series(u"s"_s, u"ada"_s, at(2026, 2, 25, 15)) : single(u"s"_s, u"ada"_s, at(2026, 3, 4, 15))});
        d.hover(d.page->visibleAppointments().first().id);
        QTRY_VERIFY(d.page->hoveredAppointment());
        ChoiceDialog::scriptAnswers({answer});
        d.pressDelete();
        QTRY_COMPARE(d.panel.saves.size(), 1);
        QCOMPARE(ChoiceDialog::askedTexts(), QStringList{question});
        QTRY_COMPARE(d.snack(), message);
        QVERIFY(d.page->visibleAppointments().isEmpty());
        QVERIFY(!d.page->hoveredAppointment());
        QVERIFY(!d.page->isDeleting());
        QCOMPARE(AppointmentService::forWeek(d.page->appointments(), at(2026, 3, 9)).size(), leftInTheWeekAfter);
    }

    void aDismissedQuestionDeletesNothing()
    {
        Driver d({single(u"s"_s, u"ada"_s, at(2026, 3, 4, 15))});
        d.hover(u"s"_s);
        QTRY_VERIFY(d.page->hoveredAppointment());
        // An empty optional stands for a question closed without choosing, as opposed to choosing
        // a button.
        ChoiceDialog::scriptAnswers({std::nullopt});
        d.pressDelete();
        QCOMPARE(ChoiceDialog::askedTitles().size(), 1);
        QVERIFY(d.panel.saves.isEmpty());
        QVERIFY(!d.page->isDeleting());
    }

    // isDeleting() has to cover the whole span from the first key press to the end of the save. No
    // answer is scripted here, so a real question stays open and further key presses can be sent
    // while it does.
    void aHeldDeleteKeyAsksOnce()
    {
        Driver d({single(u"s"_s, u"ada"_s, at(2026, 3, 4, 15))});
        d.panel.hold = true;
        d.hover(u"s"_s);
        QTRY_VERIFY(d.page->hoveredAppointment());
        d.pressDelete();
        QTRY_COMPARE(d.openQuestions().size(), 1);
        QVERIFY(d.page->isDeleting());
        // Key repeat while the question is open.
        for (int i = 0; i < 3; ++i)
            QTest::keyPress(d.page.get(), Qt::Key_Delete);
        QTest::qWait(20);
        QCOMPARE(d.openQuestions().size(), 1);
        QTest::mouseClick(d.openQuestions().first()->findChild<QPushButton *>(u"choice1"_s), Qt::LeftButton);
        QTRY_COMPARE(d.panel.saves.size(), 1);
        // And while its save runs.
        QVERIFY(d.page->isDeleting());
        // The block has already left the list by now, and the save is still held. Another press
        // must not open a second question.
        QTest::keyClick(d.page.get(), Qt::Key_Delete);
        QTest::qWait(20);
        QVERIFY(d.openQuestions().isEmpty());
        d.panel.release();
        QTRY_VERIFY(!d.page->isDeleting());
        QTRY_COMPARE(d.snack(), u"Randevu silindi"_s);
    }

    void theDeleteKeyActsOnlyOnAShownBlock()
    {
        Driver d({single(u"s"_s, u"ada"_s, at(2026, 3, 4, 15)), single(u"t"_s, u"can"_s, at(2026, 3, 5, 15))});
        // Answers are ready for all three presses, so a question asked by mistake would be
        // confirmed at once and show up in both final checks instead of blocking the test.
        ChoiceDialog::scriptAnswers({1, 1, 1});
        // Another week.
        d.hover(u"s"_s);
        QTRY_VERIFY(d.page->hoveredAppointment());
        d.click(u"nextWeekButton"_s);
        QVERIFY(!d.page->hoveredAppointment());
        d.pressDelete();
        // Another student.
        d.click(u"todayButton"_s);
        d.hover(u"s"_s);
        QTRY_VERIFY(d.page->hoveredAppointment());
        d.page->setStudentFilter(u"can"_s);
        QVERIFY(!d.page->hoveredAppointment());
        d.pressDelete();
        // Gone from the panel's list.
        d.page->setStudentFilter(std::nullopt);
        d.hover(u"t"_s);
        QTRY_VERIFY(d.page->hoveredAppointment());
        // The pointer has not moved, but the block under it is gone from the new list; the hover
        // state must follow the list and not wait for the next mouse move.
        d.page->setInputs(students(), {single(u"s"_s, u"ada"_s, at(2026, 3, 4, 15))});
        QVERIFY(!d.page->hoveredAppointment());
        d.pressDelete();
        QVERIFY(ChoiceDialog::askedTitles().isEmpty());
        QVERIFY(d.panel.saves.isEmpty());
    }

    // The second save must contain the first appointment even though the first save has not ended.
    // It can, because the page works from the list handed back at once.
    void aSecondChangeBuildsOnTheFirstWhileItIsSaved()
    {
        Driver d({});
        d.panel.hold = true;
        d.page->openAppointmentEditor(std::nullopt, at(2026, 3, 5, 9));
        d.saveDialog();
        QTRY_COMPARE(d.panel.saves.size(), 1);
        // New ids come from the clock, so without this step both appointments would get the same
        // id.
        d.clock.set(kNow.addSecs(5));
        d.page->openAppointmentEditor(std::nullopt, at(2026, 3, 6, 9));
        d.saveDialog();
        QTRY_COMPARE(d.panel.saves.size(), 2);
        QCOMPARE(d.panel.saves[1].size(), 2);
        QCOMPARE(d.panel.saves[1][0].startAt, at(2026, 3, 5, 9));
        QCOMPARE(d.panel.saves[1][1].startAt, at(2026, 3, 6, 9));
        QCOMPARE(d.snack(), QString());
        // One signal ends both waiting saves. Until then no message may appear, since neither save
        // is confirmed.
        d.panel.release();
        QTRY_COMPARE(d.snack(), u"Randevu eklendi"_s);
    }

    void filteringByAStudent()
    {
        Driver d(busyWeek());
        const int all = int(d.page->visibleAppointments().size());
        auto *filter = d.page->findChild<QComboBox *>(u"studentFilter"_s);
        QCOMPARE(filter->itemText(0), u"Tüm öğrenciler"_s);
        QCOMPARE(filter->count(), 4);
        filter->setCurrentIndex(2);
        // Qt emits activated only when a user picks an entry, so setting the index in code has to
        // be followed by the signal.
        emit filter->activated(2);
        QCOMPARE(d.page->studentFilterId(), std::optional<QString>(u"can"_s));
        QVERIFY(d.page->visibleAppointments().size() < all);
        for (const CoachAppointment &shown : d.page->visibleAppointments())
            QCOMPARE(shown.studentId, u"can"_s);
        // The student is deleted in the panel: all students again.
        d.page->setInputs({students()[0], students()[2]}, busyWeek());
        QVERIFY(!d.page->studentFilterId());
        QCOMPARE(filter->currentText(), u"Tüm öğrenciler"_s);
        QCOMPARE(filter->count(), 3);
    }

    // The filter takes the size a combo box sized by its contents length takes, without making
    // its drop-down list before the coach opens it.
    void theStudentFilterIsSizedWithoutMakingItsList()
    {
        Driver d(busyWeek());
        auto *filter = d.page->findChild<QComboBox *>(u"studentFilter"_s);
        QVERIFY(filter);
        QVERIFY(!filter->findChild<QAbstractItemView *>());

        // A reference box to measure against. It shares the parent, object name and style sheet so
        // that the same style rules apply, and the width limits, height and entries so that only
        // the way of computing the size differs.
        QComboBox sized(filter->parentWidget());
        sized.setObjectName(u"studentFilter"_s);
        sized.setStyleSheet(filter->styleSheet());
        sized.setMinimumWidth(filter->minimumWidth());
        sized.setMaximumWidth(filter->maximumWidth());
        sized.setFixedHeight(filter->height());
        sized.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        sized.setMinimumContentsLength(StudentFilter::kContentsLength);
        for (int i = 0; i < filter->count(); ++i)
            sized.addItem(filter->itemText(i));
        // Style rules take effect when a widget is polished, which normally happens on showing.
        // This box is never shown, so its size hints would otherwise be taken without them.
        sized.ensurePolished();
        QCOMPARE(filter->sizeHint(), sized.sizeHint());
        QCOMPARE(filter->minimumSizeHint(), sized.minimumSizeHint());
        QCOMPARE(filter->size(),
                 filter->sizeHint().expandedTo(filter->minimumSize()).boundedTo(filter->maximumSize()));
    }

    void aBusyWeekAtTheUsualScreenSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366 × 768 less the panel's side bars") << QSize(1366 - 330, 768 - 70);
        QTest::newRow("1920 × 1080 less the panel's side bars") << QSize(1920 - 330, 1080 - 70);
    }
    void aBusyWeekAtTheUsualScreenSizes()
    {
        QFETCH(QSize, size);
        Driver d(busyWeek(), students(), size);
        const QList<PlacedBlock> &blocks = d.grid()->scene().blocks;
        QStringList ids;
        // An occurrence's id carries a suffix after "@", which is cut off here to leave the series
        // id. The number is the day column, with Monday as 0, so the appointment across midnight
        // appears twice, as "can-night/5" and "can-night/6".
        for (const PlacedBlock &block : blocks)
            ids.append(block.appointment.id.section(u'@', 0, 0) + u'/' + QString::number(block.dayIndex));
        QCOMPARE(ids, (QStringList{u"ada-series/0"_s, u"elif-1/1"_s, u"can-done/2"_s, u"can-series/3"_s,
                                   u"ada-cancelled/4"_s, u"elif-over/4"_s, u"can-night/5"_s, u"can-night/6"_s,
                                   u"ghost/6"_s}));
        ui_testing::saveScreenshot(d.page.get(), u"calendar_busy_week_%1x%2"_s.arg(size.width()).arg(size.height()));
    }
};

// The moc output is included below because classes with Q_OBJECT are defined in this source file
// and not in a header.
QTEST_MAIN(AppointmentCalendarPageTest)
#include "appointment_calendar_page_test.moc"
