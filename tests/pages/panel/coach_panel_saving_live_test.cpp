/*
 * Drives a complete coach panel with injected backend faults and checks both what ends up in the
 * cloud and what the coach is shown meanwhile. A test seeds a LivePanel, opens it, waits for the
 * load, sets a fault with fail() and then edits the state, clicks a button or closes the window.
 * The edit goes from the panel state into the save queue and from there to the store, which logs
 * its attempts and saves. Awaiting whenIdle() marks the point where the queue has either written a
 * change or given up on it, so the cloud is read after that. Faults also hit loads, so they are
 * set after loading unless the load itself is under test.
 */
#include "pages/panel/coach_panel_page.h"
#include "pages/panel/coach_panel_sidebar.h"
#include "pages/panel/coach_panel_state.h"
#include "pages/panel/coach_panel_views.h"
#include "store/save_queue.h"
#include "store/supabase_coach_store.h"
#include "store/uuid_rules.h"
#include "widgets/choice_dialog.h"
#include "widgets/snack_bar.h"

#include "support/async_support.h"
#include "support/live_panel.h"
#include "support/panel_fixtures.h"
#include "support/ui_test_support.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using testing_support::await;
using testing_support::FaultMode;

namespace {

// Fixtures, edits and progress records all take their time from this one moment, so distances such
// as kNow.addDays(2) are the same on every run.
const DateTime kNow = DateTime::fromParts(2026, 12, 16, 10, 0);
// Must stay below kNow: objects in one source file are initialised in the order they are defined,
// and this one reads kNow.
const FixedClock kClock(kNow);

// Returns a changed copy and leaves the argument as it was. Tests rely on this: after an edit,
// first.note still holds the note from before it and can be compared with the cloud.
CoachStudent withNote(const CoachStudent &student, const QString &note)
{
    CoachStudent::Changes changes;
    changes.note = note;
    return student.copyWith(changes, kClock);
}

// Each call makes a new id, so two calls for the same student give two separate records. The list
// of built-in resources must not be empty, because first() needs an element.
StudentResourceProgress progressOf(const QString &studentId)
{
    StudentResourceProgress record;
    record.id = uuids::newUuid();
    record.studentId = studentId;
    record.resourceId = builtInResources().first().id;
    record.completedUnits = 4;
    record.createdAt = kNow;
    record.updatedAt = kNow;
    return record;
}

} // namespace

// The panels are local to each test, so faults, save logs and queues cannot leak from one test to
// the next. The dialog script is static and does outlive a test, which is why it is reset in
// between.
class CoachPanelSavingLiveTest : public QObject {
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the theme is in place before a panel is
    // built or a screenshot taken.
    void initTestCase() { ui_testing::applyTheme(); }
    // Runs after every test, including a failed one, so an answer left unused cannot reply to a
    // dialog of the next test.
    void cleanup() { ChoiceDialog::resetScript(); }

    // Covers the retries inside a single write: tries one and two are refused, the third goes
    // through, and the coach learns nothing of it because only a third failure brings up the
    // message.
    void aWriteThatFailsTwiceThenSucceedsShowsNothing()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 2)));
        panel.open();
        QTRY_VERIFY(panel.loaded());
        const CoachStudent first = panel.state().students().first();
        panel.fail(2);
        panel.state().updateStudent(withNote(first, u"iki kez reddedildi"_s));
        // Checked without returning to the event loop, so updateStudent() must have handed the
        // write to the queue before it returned.
        QVERIFY(panel.queue().isBusy());
        await(panel.queue().whenIdle());
        QCOMPARE(panel.store->attempts, 3);
        QCOMPARE(panel.store->saves, QStringList({u"students failed"_s, u"students failed"_s, u"students"_s}));
        QCOMPARE(panel.snackText(), QString());
        QVERIFY(!panel.queue().hasUnsaved());
        QCOMPARE(panel.cloudNoteOf(first.id), u"iki kez reddedildi"_s);
    }

    void threeFailuresShowTheMessageOnceAndTheChangeIsWrittenLater()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 2)));
        panel.open();
        QTRY_VERIFY(panel.loaded());
        const CoachStudent first = panel.state().students().first();
        // A spy records only signals emitted after it was made, so it has to exist before the
        // edit.
        QSignalSpy failures(&panel.queue(), &SaveQueue::writeFailed);
        panel.fail(3);
        panel.state().updateStudent(withNote(first, u"bağlantı koptu"_s));
        await(panel.queue().whenIdle());
        // Three refused tries count as one failed write: the signal comes when the queue gives up,
        // not once per try.
        QCOMPARE(failures.count(), 1);
        QCOMPARE(panel.snackText(), CoachPanelPageState::kSaveErrorText);
        // The edited state stays on screen and the panel says it is not saved yet.
        QCOMPARE(panel.state().students().first().note, u"bağlantı koptu"_s);
        QVERIFY(panel.queue().hasUnsaved());
        QTRY_VERIFY(panel.page->topBar()->unsavedMark()->isVisible());
        ui_testing::saveScreenshot(panel.page.get(), u"panel_unsaved_changes_1366x768"_s);
        // first was copied before the edit, so this says the cloud still has the old note while
        // the screen has the new one.
        QCOMPARE(panel.cloudNoteOf(first.id), first.note);

        // The minute's tick writes it again once the network is back.
        panel.heal();
        // Calling tick() directly spares the test a real minute of waiting.
        panel.state().tick();
        await(panel.queue().whenIdle());
        QVERIFY(!panel.queue().hasUnsaved());
        QTRY_VERIFY(panel.page->topBar()->unsavedMark()->isHidden());
        QCOMPARE(panel.cloudNoteOf(first.id), u"bağlantı koptu"_s);
        QCOMPARE(failures.count(), 1);
    }

    void aSlowWriteShowsThatItSavesAndAFailedTryShowsTheChangeUnsaved()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 2)));
        panel.open();
        QTRY_VERIFY(panel.loaded());
        PanelTopBar *bar = panel.page->topBar();
        CoachStudent first = panel.state().students().first();

        // A write held up at the backend: nothing at first, then "Kaydediliyor…" well within two
        // seconds, and nothing once it is in the cloud.
        panel.fail(1, FaultMode::stall, 2600);
        // first is replaced by the edited copy so that the second edit further down builds on this
        // one.
        first = withNote(first, u"yavaş"_s);
        panel.state().updateStudent(first);
        // qWait() keeps the event loop running, so a mark that came up too early would really be
        // shown by now and the next check would catch it.
        QTest::qWait(300);
        QVERIFY(bar->savingMark()->isHidden());
        QTRY_VERIFY_WITH_TIMEOUT(bar->savingMark()->isVisible(), CoachPanelPageState::kSavingNoticeDelayMs + 500);
        ui_testing::saveScreenshot(panel.page.get(), u"panel_saving_mark_1366x768"_s);
        QVERIFY(bar->unsavedMark()->isHidden());
        await(panel.queue().whenIdle());
        QTRY_VERIFY(bar->savingMark()->isHidden());
        QVERIFY(bar->unsavedMark()->isHidden());

        // The first failed try already shows the change as unsaved; the try that succeeds clears it
        // without a message.
        panel.fail(2);
        first = withNote(first, u"iki deneme"_s);
        panel.state().updateStudent(first);
        QTRY_VERIFY(bar->unsavedMark()->isVisible());
        // Still busy means the mark came from a failed try with retries left, not from a write
        // that was given up. Unsaved and busy can hold at the same time.
        QVERIFY(panel.queue().isBusy());
        await(panel.queue().whenIdle());
        QTRY_VERIFY(bar->unsavedMark()->isHidden());
        QCOMPARE(panel.snackText(), QString());
    }

    void aClickOnTheUnsavedMarkShowsTheRetryAndItsOutcome()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 2)));
        panel.open();
        QTRY_VERIFY(panel.loaded());
        PanelTopBar *bar = panel.page->topBar();
        const CoachStudent first = panel.state().students().first();
        // Exactly three refusals use up the tries of one write, which leaves an idle queue with an
        // unsaved change and a mark to click.
        panel.fail(3);
        panel.state().updateStudent(withNote(first, u"tıkla"_s));
        await(panel.queue().whenIdle());
        QTRY_VERIFY(bar->unsavedMark()->isVisible());

        // Still failing: the mark shows the retry at once, then says it failed.
        panel.fail(3, FaultMode::fail, 500);
        QTest::mouseClick(bar->unsavedMark(), Qt::LeftButton);
        QTRY_VERIFY(bar->savingMark()->isVisible());
        QVERIFY(bar->unsavedMark()->isHidden());
        await(panel.queue().whenIdle());
        QTRY_COMPARE(panel.snackText(), CoachPanelPageState::kSaveErrorText);
        QTRY_VERIFY(bar->unsavedMark()->isVisible());
        QVERIFY(bar->savingMark()->isHidden());

        // The backend answers again: saved, and the coach is told so.
        panel.fail(1, FaultMode::stall, 400);
        QTest::mouseClick(bar->unsavedMark(), Qt::LeftButton);
        QTRY_VERIFY(bar->savingMark()->isVisible());
        await(panel.queue().whenIdle());
        // A retry the coach asked for is answered with a message, unlike the automatic retries,
        // which succeed silently.
        QTRY_COMPARE(panel.snackText(), CoachPanelPageState::kSavedAgainText);
        QTRY_VERIFY(bar->savingMark()->isHidden());
        QVERIFY(bar->unsavedMark()->isHidden());
        QCOMPARE(panel.cloudNoteOf(first.id), u"tıkla"_s);
    }

    void theNextWriteOfAnUnsavedCollectionCarriesTheLostChange()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 2)));
        panel.open();
        QTRY_VERIFY(panel.loaded());
        const CoachStudent first = panel.state().students().at(0);
        const CoachStudent second = panel.state().students().at(1);
        // These three refusals are spent on the first edit, so the second one meets a working
        // backend without a call to heal().
        panel.fail(3);
        panel.state().updateStudent(withNote(first, u"kaybolmasın"_s));
        await(panel.queue().whenIdle());
        QVERIFY(panel.queue().hasUnsaved());
        // Only the second student is edited here, yet both notes are expected in the cloud. A
        // write therefore has to include what an earlier failed write of the same collection left
        // behind.
        panel.state().updateStudent(withNote(second, u"sonraki"_s));
        await(panel.queue().whenIdle());
        QVERIFY(!panel.queue().hasUnsaved());
        QCOMPARE(panel.cloudNoteOf(first.id), u"kaybolmasın"_s);
        QCOMPARE(panel.cloudNoteOf(second.id), u"sonraki"_s);
    }

    void writesKeepTheirOrderWhileTheFirstRetries()
    {
        const QList<CoachStudent> students = panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 2));
        LivePanel panel(students);
        panel.open();
        QTRY_VERIFY(panel.loaded());
        const CoachStudent first = panel.state().students().first();
        panel.fail(1);
        // A note, an appointment, a resource progress within a moment.
        panel.state().updateStudent(withNote(first, u"not"_s));
        // The task is kept and not awaited yet, so the progress update below is queued while the
        // note is still being retried. Awaiting here would run the writes one by one and prove
        // nothing about their order.
        QCoro::Task<bool> appointment = panel.state().saveAppointments(
            {panel_fixtures::appointment(uuids::newUuid(), first.id, kNow.addDays(2))});
        panel.state().updateResourceProgress({progressOf(first.id)});
        // A QCoro task can be moved but not copied. It covers the appointments only; the progress
        // write behind it is waited for through whenIdle().
        QVERIFY(await(std::move(appointment)));
        await(panel.queue().whenIdle());
        // The retry of the students comes before the appointments: a failed write keeps its place
        // at the head of the queue instead of going to the back.
        QCOMPARE(panel.store->saves,
                 QStringList({u"students failed"_s, u"students"_s, u"appointments"_s, u"resourceProgress"_s}));
        QCOMPARE(panel.cloudAppointments().size(), 1);
        QCOMPARE(panel.cloudProgress().size(), 1);
        QCOMPARE(panel.cloudNoteOf(first.id), u"not"_s);
    }

    void aBurstOfEditsToOneCollectionIsWrittenOnceAfterTheRunningWrite()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 2)));
        panel.open();
        QTRY_VERIFY(panel.loaded());
        CoachStudent student = panel.state().students().first();
        // The first write is held up at the backend; ten keystrokes come in meanwhile.
        panel.fail(1, FaultMode::stall, 600);
        QString typed;
        // Each pass saves the whole text so far: "H", "He", "Hed" and so on, ten edits in all. The
        // first starts the held-up write and the other nine share one later write, which makes two
        // saves with the full text in the second.
        for (const QChar c : u"Hedef: tıp"_s) {
            typed += c;
            student = withNote(student, typed);
            panel.state().updateStudent(student);
        }
        await(panel.queue().whenIdle());
        QCOMPARE(panel.store->saves, QStringList({u"students"_s, u"students"_s}));
        QCOMPARE(panel.cloudNoteOf(student.id), u"Hedef: tıp"_s);
    }

    void deleteWritesStudentsAppointmentsProgressAndWorkspacesInThisOrder()
    {
        const QList<CoachStudent> students = panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 1));
        const QString id = students.first().id;
        // Seeds every collection that refers to the student, so a delete that forgets one of them
        // leaves a record behind in the cloud checks at the end.
        PreferenceWorkspaceMap workspaces;
        workspaces.insert(id, PreferenceWorkspace::empty(id, kClock));
        LivePanel panel(students,
                        {panel_fixtures::appointment(uuids::newUuid(), id, kNow.addDays(1)),
                         panel_fixtures::appointment(uuids::newUuid(), id, kNow.addDays(8))},
                        {progressOf(id)}, workspaces);
        panel.open();
        QTRY_VERIFY(panel.loaded());
        QCOMPARE(panel.state().appointments().size(), 2);

        // The answer must be scripted before the click, because the click is what opens the
        // question. Answer 1 confirms the delete.
        ChoiceDialog::scriptAnswers({1});
        QTest::mouseClick(panel.page->topBar()->deleteButton(), Qt::LeftButton);
        // Waits for four saves first, since the queue might still be idle right after the click
        // and whenIdle() alone could then return too early.
        QTRY_COMPARE(panel.store->saves.size(), 4);
        await(panel.queue().whenIdle());
        QCOMPARE(ChoiceDialog::askedTexts(),
                 QStringList{students.first().name + u" kaydı ve ilişkili 2 randevu silinsin mi?"_s});
        QCOMPARE(panel.store->saves, QStringList({u"students"_s, u"appointments"_s, u"resourceProgress"_s,
                                                  u"preferenceWorkspaces"_s}));
        QVERIFY(!panel.state().selectedStudentId());
        QVERIFY(panel.state().resourceProgress().isEmpty());
        QVERIFY(panel.state().preferenceWorkspaces().isEmpty());
        QTRY_COMPARE(panel.page->currentContent()->objectName(), u"emptyStudents"_s);
        QVERIFY(panel.cloudStudents().isEmpty());
        QVERIFY(panel.cloudAppointments().isEmpty());
        QVERIFY(panel.cloudProgress().isEmpty());
        QVERIFY(panel.cloudWorkspaces().isEmpty());
    }

    void aFailedLoadShowsTheErrorViewAndTekrarDeneLoadsAgain()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 3)));
        // Set before open() on purpose, so that the refusal hits the load. It is used up by that
        // one load, and the retry below succeeds without heal().
        panel.fail(1);
        panel.open();
        QTRY_COMPARE(panel.page->currentView()->objectName(), u"loadErrorView"_s);
        QCOMPARE(panel.page->findChild<QLabel *>(u"loadErrorText"_s)->text(), u"Bulut verileri yüklenemedi."_s);
        QVERIFY(panel.page->sidebar()->isHidden() || !panel.page->sidebar()->isVisible());
        ui_testing::saveScreenshot(panel.page.get(), u"panel_load_error_1366x768"_s);

        QTest::mouseClick(panel.page->findChild<QPushButton *>(u"retryLoadButton"_s), Qt::LeftButton);
        QTRY_VERIFY(panel.loaded());
        QCOMPARE(panel.state().students().size(), 3);
        QVERIFY(!panel.state().loadError());
        QCOMPARE(*panel.state().selectedStudentId(), panel.state().students().first().id);
    }

    void signingOutWaitsForTheQueueFirst()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 2)));
        panel.open();
        QTRY_VERIFY(panel.loaded());
        const CoachStudent first = panel.state().students().first();
        // The 800 ms give the test time to see the overlay and to check that no sign-out has
        // happened while the write is still running.
        panel.fail(1, FaultMode::stall, 800);
        panel.state().updateStudent(withNote(first, u"çıkmadan önce"_s));
        QTest::mouseClick(panel.page->findChild<QPushButton *>(u"signOutButton"_s), Qt::LeftButton);
        QTRY_VERIFY(panel.page->findChild<SavingOverlay *>()->isVisible());
        ui_testing::saveScreenshot(panel.page.get(), u"panel_saving_before_sign_out"_s);
        QCOMPARE(panel.signOuts, 0);
        QTRY_COMPARE_WITH_TIMEOUT(panel.signOuts, 1, 10000);
        QCOMPARE(panel.cloudNoteOf(first.id), u"çıkmadan önce"_s);
        // After sign-out the queue is closed, not merely empty.
        QVERIFY(panel.queue().isClosed());
    }

    void signingOutAsksBeforeDiscardingWritesThatStillFail()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 2)));
        panel.open();
        QTRY_VERIFY(panel.loaded());
        const CoachStudent first = panel.state().students().first();
        // Far more refusals than the three tries of a write, so the backend stays down through the
        // later retries until heal() is called.
        panel.fail(1000);
        panel.state().updateStudent(withNote(first, u"kaydedilemeyen"_s));
        await(panel.queue().whenIdle());

        // Stay: nothing is signed out.
        ChoiceDialog::scriptAnswers({0});
        QTest::mouseClick(panel.page->findChild<QPushButton *>(u"signOutButton"_s), Qt::LeftButton);
        QTRY_COMPARE(ChoiceDialog::askedTitles(), QStringList{u"Kaydedilmemiş değişiklikler"_s});
        // Gives a sign-out that was wrongly started time to show up before the count is checked.
        QTest::qWait(20);
        QCOMPARE(panel.signOuts, 0);

        // Try again once the network is back: saved, then signed out without a further question.
        ChoiceDialog::resetScript();
        ChoiceDialog::scriptAnswers({1});
        // Healed before the click, so the retry chosen with answer 1 finds a working backend.
        panel.heal();
        QTest::mouseClick(panel.page->findChild<QPushButton *>(u"signOutButton"_s), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(panel.signOuts, 1, 10000);
        QCOMPARE(ChoiceDialog::askedTitles().size(), 1);
        QCOMPARE(panel.cloudNoteOf(first.id), u"kaydedilemeyen"_s);
    }

    void discardingOnSignOutLosesOnlyWhatTheCoachAgreedTo()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 1)));
        panel.open();
        QTRY_VERIFY(panel.loaded());
        const CoachStudent first = panel.state().students().first();
        panel.fail(1000);
        panel.state().updateStudent(withNote(first, u"vazgeçilen"_s));
        await(panel.queue().whenIdle());
        // Answer 2 discards the unsaved change and goes on with the sign-out.
        ChoiceDialog::scriptAnswers({2});
        QTest::mouseClick(panel.page->findChild<QPushButton *>(u"signOutButton"_s), Qt::LeftButton);
        QTRY_COMPARE(panel.signOuts, 1);
        // The backend is down until the sign-out is done, so the change has no chance to be
        // written before it. The cloud must still have the old note.
        panel.heal();
        QCOMPARE(panel.cloudNoteOf(first.id), first.note);
    }

    void closingTheWindowWaitsForTheQueue()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 1)));
        panel.open();
        QTRY_VERIFY(panel.loaded());
        const CoachStudent first = panel.state().students().first();
        panel.fail(1, FaultMode::stall, 800);
        panel.state().updateStudent(withNote(first, u"pencere kapanırken"_s));
        // close() returns false when the window refuses to close. The window stays up while the
        // write runs and later closes by itself, with no second call from here.
        QVERIFY(!panel.page->close());
        QVERIFY(panel.page->isVisible());
        QTRY_VERIFY(panel.page->findChild<SavingOverlay *>()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(!panel.page->isVisible(), 10000);
        QCOMPARE(panel.cloudNoteOf(first.id), u"pencere kapanırken"_s);
    }

    void writesQueuedForOneCoachNeverRunUnderAnother()
    {
        LivePanel panel(panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, 1)));
        panel.open();
        QTRY_VERIFY(panel.loaded());
        BackendClient &client = *panel.coach.client;
        const QString coachId = panel.coach.account.userId;
        // The client is captured by reference and the id by value: each check compares whoever is
        // signed in at that moment with the coach the panel was opened for.
        panel.page->setSessionCheck([&client, coachId] { return client.currentUserId() == coachId; });
        const CoachStudent first = panel.state().students().first();

        // Another coach signs in on the same client while a change waits behind a held-up write.
        panel.fail(1, FaultMode::stall, 600);
        panel.state().updateStudent(withNote(first, u"ilk"_s));
        // Waits behind the stalled first write, so its turn comes after the other coach has signed
        // in.
        panel.state().updateStudent(withNote(first, u"başka oturumda yazılmamalı"_s));
        const testing_support::TestCoach other = testing_support::createCoach();
        await(client.signInWithPassword(other.email, other.password));
        await(panel.queue().whenIdle());
        // The queue becomes idle without having written the change. It keeps it as unsaved instead
        // of running it in the wrong session.
        QVERIFY(panel.queue().hasUnsaved());

        // Uses the same client under the other coach's id, to show that none of the students
        // landed in that account.
        SupabaseCoachStore otherStore(client, other.userId);
        QVERIFY(await(otherStore.loadStudents()).isEmpty());
        await(client.signInWithPassword(panel.coach.account.email, panel.coach.account.password));
        // Rules out only the second note. Whether the first one arrived is left open, because its
        // write was already under way when the session changed.
        QVERIFY(panel.cloudNoteOf(first.id) != u"başka oturumda yazılmamalı"_s);
    }

    void screenshotsOfAWorkingPanel()
    {
        const QList<CoachStudent> seeded = panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow));
        LivePanel panel(seeded);
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            panel.open(size);
            QTRY_VERIFY(panel.loaded());
            for (const CoachStudent &student : panel.state().students()) {
                // Matched by id and not by position, so the check does not depend on the order in
                // which the panel lists the students.
                const auto original = std::find_if(seeded.begin(), seeded.end(),
                                                   [&](const CoachStudent &s) { return s.id == student.id; });
                QVERIFY(original != seeded.end());
                QCOMPARE(student.grade, original->grade);
                QCOMPARE(student.name, original->name);
            }
            QTest::qWait(50);
            // The size goes into the name, for example panel_1366x768, so the second pass does not
            // overwrite the first picture.
            ui_testing::saveScreenshot(panel.page.get(), u"panel_%1x%2"_s.arg(size.width()).arg(size.height()));
        }
        // The panel still has the last size of the loop, 1920x1080, which the dialog's screenshot
        // name relies on.
        QTest::mouseClick(panel.page->topBar()->editButton(), Qt::LeftButton);
        QDialog *dialog = nullptr;
        // The macro evaluates the whole expression again on each poll, so the pointer is looked up
        // anew until a visible dialog is found. The null check comes first and guards isVisible().
        QTRY_VERIFY((dialog = panel.page->findChild<QDialog *>(u"studentDialog"_s)) && dialog->isVisible());
        QTest::qWait(50);
        panel_fixtures::saveWithDialog(panel.page.get(), dialog, u"panel_student_dialog_1920x1080"_s);
        // Closes the dialog without accepting it, so no edit is under way when the panel is opened
        // again.
        dialog->reject();

        // The progress view, caught while the load is held up.
        panel.fail(1, FaultMode::stall, 800);
        panel.open(QSize(1366, 768));
        QTRY_COMPARE(panel.page->currentView()->objectName(), u"loadingView"_s);
        QTest::qWait(100);
        ui_testing::saveScreenshot(panel.page.get(), u"panel_loading_1366x768"_s);
        // Lets the held-up load finish before the panel is destroyed at the end of the test.
        QTRY_VERIFY_WITH_TIMEOUT(panel.loaded(), 10000);
    }
};

QTEST_MAIN(CoachPanelSavingLiveTest)
#include "coach_panel_saving_live_test.moc"
