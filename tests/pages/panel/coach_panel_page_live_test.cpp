/*
 * Runs the whole coach panel against a LivePanel, which provides the state, a save queue, a store
 * that lists its saves and a cloud that can be read back. Tests click sidebar tiles, rail entries
 * and dialogs, wait for the state or page to follow, and then compare page, state and stored data.
 * Writes pass through the queue after the state has changed, so the cloud is normally read only
 * once the queue is idle. Probe pages replace some module pages where a test has to tell a
 * refreshed page from a newly made one.
 */
#include "pages/panel/coach_panel_page.h"
#include "pages/panel/coach_panel_sidebar.h"
#include "pages/panel/coach_panel_state.h"
#include "pages/panel/coach_panel_views.h"
#include "pages/panel/module_content.h"
#include "pages/panel/module_rail.h"
#include "pages/panel/student_dialog.h"
#include "pages/resources/resource_library_page.h"
#include "store/save_queue.h"
#include "store/uuid_rules.h"
#include "widgets/attention_badge.h"
#include "widgets/choice_dialog.h"

#include "support/async_support.h"
#include "support/live_panel.h"
#include "support/panel_fixtures.h"
#include "support/ui_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using testing_support::await;

namespace {

// Wednesday 16 December 2026, 10:00. The fixture students and the appointments are made relative
// to it.
const DateTime kNow = DateTime::fromParts(2026, 12, 16, 10, 0);
// Has to follow kNow: objects in one source file are initialised in the order of their
// definitions.
const FixedClock kClock(kNow);

// A module page with state of its own (a typed text), which reports a change of its student.
class ProbePage : public ModulePage {
    Q_OBJECT

public:
    // The draft starts empty and is filled only by typing. Text still in it later proves that the
    // panel kept this very page.
    ProbePage(const CoachStudent &student, StudentChangedCallback onStudentChanged, QWidget *parent)
        : ModulePage(parent), m_student(student), m_onStudentChanged(std::move(onStudentChanged))
    {
        setObjectName(u"probePage"_s);
        m_draft = new QLineEdit(this);
        m_draft->setObjectName(u"probeDraft"_s);
    }
    // Replaces the student and leaves the draft alone, as a real page must when its data changes
    // under the coach's hands. The count lets a test see a refresh that brought equal data.
    void setStudent(const CoachStudent &student) override
    {
        m_student = student;
        ++refreshes;
    }
    // Hands out a changed copy and leaves m_student as it is. The page therefore shows the new
    // note only after the panel has taken the change and passed the student back through
    // setStudent.
    void reportNote(const QString &note)
    {
        CoachStudent::Changes changes;
        changes.note = note;
        m_onStudentChanged(m_student.copyWith(changes, kClock));
    }
    // Stands for unsaved work: the coach's answer when the panel asks to leave.
    QCoro::Task<bool> mayLeave() override
    {
        // Counted before the answer is given, so a test can tell a question answered with no from
        // one that was not asked.
        ++leaveQuestions;
        co_return leaveAnswer;
    }
    const CoachStudent &student() const { return m_student; }
    QLineEdit *draft() const { return m_draft; }
    int refreshes = 0;
    int leaveQuestions = 0;
    // By default the page lets itself be left, so only a test about unsaved work has to deal with
    // the question.
    bool leaveAnswer = true;

private:
    CoachStudent m_student;
    StudentChangedCallback m_onStudentChanged;
    QLineEdit *m_draft = nullptr;
};

// The preference page's share of the contract: the workspace it is handed and its callback.
class WorkspaceProbe : public ModulePage {
    Q_OBJECT

public:
    // Members and parameters share their names. In the initialiser list the name in brackets means
    // the parameter, so the callback is moved from the argument into the member.
    WorkspaceProbe(const PreferenceWorkspace &workspace, WorkspaceChangedCallback onWorkspaceChanged, QWidget *parent)
        : ModulePage(parent), workspace(workspace), onWorkspaceChanged(std::move(onWorkspaceChanged))
    {
    }
    // Does nothing, since this page works on the workspace alone; new ones arrive through the
    // refresh function of its factory.
    void setStudent(const CoachStudent &) override {}
    PreferenceWorkspace workspace;
    WorkspaceChangedCallback onWorkspaceChanged;
};

// Puts probes in place of the overview, nets and preference counselling; the other modules keep
// their real pages. A test that needs a probe has to open one of these three.
PanelPageFactories probePages()
{
    PanelPageFactories pages;
    pages.module = [](CoachModule module) {
        if (module == CoachModule::preferenceCounseling) {
            // The first function makes the page, the second updates an existing one. Writing only
            // the workspace member there is what lets a test see the same page object with new
            // content.
            return makePageFactory<WorkspaceProbe, ModulePageInputs, ModulePageCallbacks>(
                [](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
                    return new WorkspaceProbe(in.workspace, cb.onWorkspaceChanged, parent);
                },
                [](WorkspaceProbe &page, const ModulePageInputs &in) { page.workspace = in.workspace; });
        }
        if (module != CoachModule::nets && module != CoachModule::overview)
            return modulePageFactory(module);
        // Needs only the function that makes the page; later students reach it through setStudent,
        // where the probe counts them.
        return studentPageFactory<ProbePage>([](const ModulePageInputs &in, const ModulePageCallbacks &cb, QWidget *parent) {
            return new ProbePage(in.student, cb.onStudentChanged, parent);
        });
    };
    return pages;
}

// The dozen students under UUIDs, stored newest first.
QList<CoachStudent> dozen(int count = 12)
{
    // A smaller count keeps the first ones in stored order: dozen(3) gives Zeynep Arslan, Çağla
    // Demir and Mehmet Ali Yılmaz. Tests rely on these places when they use an index together with
    // a name.
    return panel_fixtures::withUuids(panel_fixtures::dozenStudents(kNow).mid(0, count));
}

// Opens the panel it is given and returns the same one. Loading may still be under way afterwards,
// so a test next waits for loaded() or for the dialog that the load brings up.
LivePanel &opened(LivePanel &panel, QSize size = QSize(1366, 768), PanelPageFactories pages = {})
{
    panel.open(size, std::move(pages));
    return panel;
}

} // namespace

class CoachPanelPageLiveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }
    // Scripted answers and recorded questions are shared by all tests, so they are cleared even
    // after a failed one.
    void cleanup() { ChoiceDialog::resetScript(); }

    void layoutFollowsTheWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("sidebar");
        QTest::addColumn<int>("rail");
        // The two rows lie one pixel apart and pin the limit: 1200 is the first width with the
        // wide sidebar and rail.
        QTest::newRow("a window 1199 wide is compact") << 1199 << 252 << 174;
        QTest::newRow("a window 1200 wide is not") << 1200 << 286 << 196;
    }

    void layoutFollowsTheWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(int, sidebar);
        QFETCH(int, rail);
        LivePanel panel(dozen());
        opened(panel, QSize(width, 800));
        QTRY_VERIFY(panel.loaded());
        QCOMPARE(panel.page->sidebar()->width(), sidebar);
        QCOMPARE(panel.page->rail()->width(), rail);
    }

    void aWindowLowerThan720DrawsTheSidebarDenser()
    {
        LivePanel panel(dozen(2));
        // One pixel under the limit, then exactly on it: 719 gives a brand mark of 40 and 720 one
        // of 60. The second size is set on the open page, so the change has to work in a live
        // window too.
        opened(panel, QSize(1366, 719));
        QTRY_VERIFY(panel.loaded());
        QTRY_COMPARE(panel.page->findChild<BrandMark *>()->diameter(), 40);
        panel.page->resize(1366, 720);
        QTRY_COMPARE(panel.page->findChild<BrandMark *>()->diameter(), 60);
    }

    void sidebarListsTheStudentsInTurkishOrderAndSearches()
    {
        LivePanel panel(dozen());
        opened(panel);
        QTRY_VERIFY(panel.loaded());
        QCOMPARE(panel.tileNames(),
                 QStringList({u"Cem Erdoğan"_s, u"Çağla Demir"_s, u"Deniz Yıldız"_s, u"Işık Koç"_s, u"İpek Şahin"_s,
                              u"Mehmet Ali Yılmaz"_s, u"Oğuz Kaya"_s, u"Ömer Çelik"_s, u"Sude Öztürk"_s, u"Şule Aydın"_s,
                              u"Tuna Güneş"_s, u"Zeynep Arslan"_s}));
        // The stored order stays the load order.
        QCOMPARE(panel.state().students().first().name, u"Zeynep Arslan"_s);
        auto *count = panel.find<QLabel>(u"studentCount"_s);
        QCOMPARE(count->text(), u"12"_s);
        QCOMPARE(panel.tile(u"Zeynep Arslan"_s)->initialsText(), u"ZA"_s);
        // A count above 99 is cut to 99+, while 7 is shown as it is. Tuna Güneş, with nothing to
        // attend to, has the badge hidden rather than showing a zero.
        QCOMPARE(panel.tile(u"Cem Erdoğan"_s)->badge()->text(), u"99+"_s);
        QCOMPARE(panel.tile(u"Mehmet Ali Yılmaz"_s)->badge()->text(), u"7"_s);
        QVERIFY(panel.tile(u"Tuna Güneş"_s)->badge()->isHidden());

        QLineEdit *search = panel.page->sidebar()->searchField();
        search->setFocus();
        // The spaces around the word must not prevent a match. None of the five names found
        // contains tyt, so the search looks at more than the name.
        QTest::keyClicks(search, u" tyt "_s);
        QTRY_COMPARE(panel.tileNames(), QStringList({u"Cem Erdoğan"_s, u"İpek Şahin"_s, u"Oğuz Kaya"_s,
                                                    u"Şule Aydın"_s, u"Zeynep Arslan"_s}));
        // The list has just been filled anew while the coach was typing; losing the focus here
        // would send the next keys elsewhere.
        QVERIFY(search->hasFocus());
        search->clear();
        QTest::keyClicks(search, u"nobody"_s);
        QTRY_VERIFY(panel.tileNames().isEmpty());
        QVERIFY(panel.find<QLabel>(u"emptyListLabel"_s)->isVisible());
        // The figure counts all students, not the ones found, so it stays at 12 even with an empty
        // list.
        QCOMPARE(count->text(), u"12"_s);
    }

    void railShowsTheModulesAndTheBadgeOnCoachNotesOnly_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("no badge at 0") << 0 << QString();
        QTest::newRow("7 shows 7") << 7 << u"7"_s;
        // This row and the next sit on both sides of the limit: 99 is still written out, 100 is
        // cut.
        QTest::newRow("99 shows 99") << 99 << u"99"_s;
        QTest::newRow("100 shows 99+") << 100 << u"99+"_s;
    }

    void railShowsTheModulesAndTheBadgeOnCoachNotesOnly()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QList<CoachModule> selected;
        // The rail is tested alone, without a panel. Its callback collects the modules, so the
        // last check sees exactly what was reported.
        ModuleRail rail([&selected](CoachModule module) { selected.append(module); });
        rail.resize(196, 700);
        rail.show();
        // The rail makes its entries one at a time: those made before the inputs came and those
        // made after show them alike.
        for (int i = 0; i < 3; ++i)
            QVERIFY(rail.makeNextEntry());
        // Set after three entries exist and before the others do. Both groups then have to show
        // the active module and the count.
        rail.setInputs(CoachModule::topics, count);
        // makeNextEntry returns false once there is nothing left to make, which ends the loop.
        while (rail.makeNextEntry()) {
        }
        QStringList labels;
        for (CoachModule module : CoachModuleInfo::values()) {
            labels.append(rail.entry(module)->label());
            QCOMPARE(rail.entry(module)->isActive(), module == CoachModule::topics);
            if (module != CoachModule::coachNotes)
                QVERIFY(rail.entry(module)->badge()->isHidden());
        }
        QCOMPARE(labels, QStringList({u"Özet Tablo"_s, u"Akıllı Analiz"_s, u"Haftalık Ders Programı"_s, u"Netler"_s,
                                      u"Net Analizi"_s, u"Konu Takibi"_s, u"Deneme Analizi"_s, u"Program Oluştur"_s,
                                      u"Kaynak Takibi"_s, u"Tercih Danışmanlığı"_s, u"Koç Notu"_s}));
        AttentionBadge *badge = rail.entry(CoachModule::coachNotes)->badge();
        QCOMPARE(badge->isVisible(), count > 0);
        // At 0 the badge is hidden and the row has no text to expect, so the text is compared only
        // for a visible badge.
        if (count > 0)
            QCOMPARE(badge->text(), text);
        QTest::mouseClick(rail.entry(CoachModule::examAnalysis), Qt::LeftButton);
        // Exactly one module: neither making the entries nor setting the inputs may report a
        // selection.
        QCOMPARE(selected, QList<CoachModule>{CoachModule::examAnalysis});
    }

    void aPageKeepsItsStateWhileItsStudentChangesData()
    {
        const QList<CoachStudent> students = dozen();
        LivePanel panel(students);
        opened(panel, QSize(1366, 768), probePages());
        QTRY_VERIFY(panel.loaded());
        const QString firstId = students.first().id;
        // The key joins the student's id and the module. As long as it stays the same the page is
        // kept; when either part changes, the content gets a new page.
        QCOMPARE(panel.page->moduleContent()->contentKey(), firstId + u"-CoachModule.overview"_s);
        QTest::mouseClick(panel.page->rail()->entry(CoachModule::nets), Qt::LeftButton);
        QTRY_COMPARE(panel.page->moduleContent()->contentKey(), firstId + u"-CoachModule.nets"_s);
        auto *page = qobject_cast<ProbePage *>(panel.page->moduleContent()->page());
        QVERIFY(page);
        QTest::keyClicks(page->draft(), u"half typed note"_s);

        // The note goes to the panel's state first and returns to the page through setStudent. The
        // wait below ends when that round is complete.
        page->reportNote(u"Yeni not"_s);
        QTRY_COMPARE(page->student().note, u"Yeni not"_s);
        // The same object with the half typed text still in it: the page was refreshed, not made
        // again.
        QCOMPARE(panel.page->moduleContent()->page(), page);
        QCOMPARE(page->draft()->text(), u"half typed note"_s);
        QCOMPARE(panel.state().students().first().note, u"Yeni not"_s);
        // The state changes at once and the cloud follows through the queue, so reading the cloud
        // before this wait could still give the old note.
        await(panel.queue().whenIdle());
        QCOMPARE(panel.cloudNoteOf(firstId), u"Yeni not"_s);

        // Another student: the key changes, the module goes back to the overview, a new page.
        QTest::mouseClick(panel.tile(u"Tuna Güneş"_s), Qt::LeftButton);
        QTRY_COMPARE(panel.page->moduleContent()->contentKey(), students.last().id + u"-CoachModule.overview"_s);
        auto *next = qobject_cast<ProbePage *>(panel.page->moduleContent()->page());
        QVERIFY(next && next != page);
        QVERIFY(next->draft()->text().isEmpty());
        QVERIFY(panel.tile(u"Tuna Güneş"_s)->isSelected());
        QVERIFY(!panel.tile(u"Zeynep Arslan"_s)->isSelected());
    }

    void aPageThatHoldsUnsavedWorkIsLeftOnlyWhenItSaysSo()
    {
        const QList<CoachStudent> students = dozen(3);
        LivePanel panel(students);
        opened(panel, QSize(1366, 768), probePages());
        QTRY_VERIFY(panel.loaded());
        QTest::mouseClick(panel.page->rail()->entry(CoachModule::nets), Qt::LeftButton);
        const QString netsKey = students.first().id + u"-CoachModule.nets"_s;
        QTRY_COMPARE(panel.page->moduleContent()->contentKey(), netsKey);
        auto *page = qobject_cast<ProbePage *>(panel.page->moduleContent()->page());
        QVERIFY(page);
        QTest::keyClicks(page->draft(), u"unsaved"_s);
        // From here on the page refuses to be left, until the answer is set back further down.
        page->leaveAnswer = false;

        // Another module, another student, the calendar: each asks, and staying keeps the page.
        QTest::mouseClick(panel.page->rail()->entry(CoachModule::weeklyProgram), Qt::LeftButton);
        QTest::mouseClick(panel.tile(students.last().name), Qt::LeftButton);
        QTest::mouseClick(panel.find<QPushButton>(u"calendarEntry"_s), Qt::LeftButton);
        // One question for each of the three clicks. The clicks do not wait for the answers, so
        // the count is waited for.
        QTRY_COMPARE(page->leaveQuestions, 3);
        // Leaves time for a switch that would wrongly follow the refusals; without it the checks
        // below could pass too early.
        QTest::qWait(20);
        QCOMPARE(panel.page->moduleContent()->contentKey(), netsKey);
        QCOMPARE(panel.page->moduleContent()->page(), page);
        QCOMPARE(page->draft()->text(), u"unsaved"_s);
        // State, rail and sidebar must agree on the old place. An entry that lit up on the click
        // and stayed lit would show a module that is not open.
        QCOMPARE(panel.state().activeModule(), CoachModule::nets);
        QVERIFY(panel.page->rail()->entry(CoachModule::nets)->isActive());
        QVERIFY(!panel.page->rail()->entry(CoachModule::weeklyProgram)->isActive());
        QVERIFY(panel.tile(students.first().name)->isSelected());
        // The row with the module page is still the content, so the refused calendar click did not
        // replace it.
        QCOMPARE(panel.page->currentContent()->objectName(), u"moduleRow"_s);

        // The module already shown asks nothing.
        QTest::mouseClick(panel.page->rail()->entry(CoachModule::nets), Qt::LeftButton);
        QTest::qWait(20);
        QCOMPARE(page->leaveQuestions, 3);

        page->leaveAnswer = true;
        // The same click as the first refused one. It now goes through, so it was only the answer
        // that held the page.
        QTest::mouseClick(panel.page->rail()->entry(CoachModule::weeklyProgram), Qt::LeftButton);
        QTRY_COMPARE(panel.page->moduleContent()->contentKey(), students.first().id + u"-CoachModule.weeklyProgram"_s);
    }

    // When the widget with the focus goes away, Qt passes the focus along the tab order, which can
    // lead to a button in the sidebar. The panel has to place it in the new page instead.
    void aReplacedPageHandsTheFocusToTheNextPageNotToTheSidebar()
    {
        LivePanel panel(dozen(2));
        opened(panel, QSize(1366, 768), probePages());
        QTRY_VERIFY(panel.loaded());
        panel.page->activateWindow();
        // hasFocus is true only in the active window, so the checks below mean something only
        // after the window has been activated.
        QVERIFY(QTest::qWaitForWindowActive(panel.page.get()));
        auto *page = qobject_cast<ProbePage *>(panel.page->moduleContent()->page());
        QVERIFY(page);
        page->draft()->setFocus();
        QTRY_VERIFY(page->draft()->hasFocus());
        // As a page does when its own button opens another module.
        panel.state().openModule(CoachModule::nets);
        QTRY_VERIFY(panel.page->moduleContent()->page() != page);
        QWidget *focused = QApplication::focusWidget();
        QVERIFY(focused);
        // isAncestorOf is false for the widget itself, so the focus has to be on something inside
        // the content. On failure the message names the widget that got it.
        QVERIFY2(panel.page->moduleContent()->isAncestorOf(focused), qPrintable(focused->objectName()));
        QVERIFY(!panel.find<QPushButton>(u"calendarEntry"_s)->hasFocus());
    }

    void theRedrawTimerRefreshesPagesWithoutChangingData()
    {
        LivePanel panel(dozen(3));
        opened(panel, QSize(1366, 768), probePages());
        QTRY_VERIFY(panel.loaded());
        auto *page = qobject_cast<ProbePage *>(panel.page->moduleContent()->page());
        QVERIFY(page);
        const int before = page->refreshes;
        // A copy from before the tick, to show that the redraw leaves the students equal.
        const QList<CoachStudent> students = panel.state().students();
        QVERIFY(panel.state().refreshTimer().isActive());
        // In milliseconds, so the pages are redrawn once a minute.
        QCOMPARE(panel.state().refreshTimer().interval(), 60'000);
        // Called directly to do the timer's work, so the test need not wait a minute for it.
        panel.state().tick();
        QTRY_VERIFY(page->refreshes > before);
        QCOMPARE(panel.state().students(), students);
        // A redraw only passes the present data to the page again; storing it would write to the
        // cloud every minute without a change.
        QVERIFY(panel.store->saves.isEmpty());
    }

    void aStudentWithoutWorkspaceGetsAnEmptyOneThatIsStoredOnlyOnceChanged()
    {
        const QList<CoachStudent> students = dozen(2);
        LivePanel panel(students);
        opened(panel, QSize(1366, 768), probePages());
        QTRY_VERIFY(panel.loaded());
        QTest::mouseClick(panel.page->rail()->entry(CoachModule::preferenceCounseling), Qt::LeftButton);
        WorkspaceProbe *page = nullptr;
        // The rail click is answered through the event loop. The assignment inside the condition
        // looks the page up on each try until the probe is there.
        QTRY_VERIFY((page = qobject_cast<WorkspaceProbe *>(panel.page->moduleContent()->page())));
        // The empty workspace already carries the student's id, so that a first change can be
        // stored under the right student.
        QCOMPARE(page->workspace.profile.studentId, students[0].id);
        QVERIFY(page->workspace.preferenceList.items.isEmpty());
        // A refresh passes the empty workspace to the page once more. Showing it must not add it
        // to the state or save it.
        panel.state().tick();
        QTest::qWait(30);
        QVERIFY(panel.state().preferenceWorkspaces().isEmpty());
        QVERIFY(panel.store->saves.isEmpty());

        PreferenceWorkspace::Patch patch;
        PreferenceStudentProfile profile = page->workspace.profile;
        profile.examYear = 2028;
        patch.profile = profile;
        // Reports as the real page would, with a changed copy. The probe's own workspace changes
        // only when the factory's refresh writes the new one into it, which the next line waits
        // for.
        page->onWorkspaceChanged(page->workspace.copyWith(patch));
        QTRY_COMPARE(page->workspace.profile.examYear, 2028);
        QCOMPARE(qobject_cast<WorkspaceProbe *>(panel.page->moduleContent()->page()), page);
        await(panel.queue().whenIdle());
        // One save, of the workspaces alone: the students are not written along with them.
        QCOMPARE(panel.store->saves, QStringList{u"preferenceWorkspaces"_s});
        const PreferenceWorkspaceMap cloud = panel.cloudWorkspaces();
        QCOMPARE(cloud.size(), 1);
        QCOMPARE(cloud.find(students[0].id)->profile.examYear, 2028);
    }

    void calendarAndLibraryViews()
    {
        LivePanel panel(dozen());
        opened(panel);
        QTRY_VERIFY(panel.loaded());
        QTest::mouseClick(panel.find<QPushButton>(u"calendarEntry"_s), Qt::LeftButton);
        QTRY_COMPARE(panel.page->topBar()->title(), u"Randevu Takvimi"_s);
        QCOMPARE(panel.page->topBar()->subtitle(), u"Öğretmen çalışma planı"_s);
        QCOMPARE(panel.page->currentContent()->objectName(), u"calendarContent"_s);
        // While the calendar is open no student counts as chosen in the sidebar; instead the
        // calendar entry is marked through its active property.
        for (StudentTile *tile : panel.page->sidebar()->tiles())
            QVERIFY(!tile->isSelected());
        QVERIFY(panel.find<QPushButton>(u"calendarEntry"_s)->property("active").toBool());

        QTest::mouseClick(panel.find<QPushButton>(u"libraryEntry"_s), Qt::LeftButton);
        QTRY_COMPARE(panel.page->topBar()->title(), u"Kaynak Kütüphanesi"_s);
        QCOMPARE(panel.page->topBar()->subtitle(), u"Koç kaynakları ve takip birimleri"_s);
        QCOMPARE(panel.page->currentContent()->objectName(), u"libraryContent"_s);
        QVERIFY(!panel.find<QPushButton>(u"calendarEntry"_s)->property("active").toBool());
        auto *library = panel.page->findChild<ResourceLibraryPage *>();
        QVERIFY(library);
        // The library page is given the resources of the panel's state.
        QCOMPARE(library->resources(), panel.state().resources());

        // A click on a student also leads out of the library, and to the overview rather than to a
        // module used before.
        QTest::mouseClick(panel.tile(u"Deniz Yıldız"_s), Qt::LeftButton);
        QTRY_COMPARE(panel.page->topBar()->title(), u"Deniz Yıldız"_s);
        QCOMPARE(panel.state().activeModule(), CoachModule::overview);
        QCOMPARE(panel.page->currentContent()->objectName(), u"moduleRow"_s);
    }

    void withoutStudentsTheContentOffersTheFirstOne()
    {
        LivePanel panel({});
        opened(panel);
        QTRY_VERIFY(panel.loaded());
        QVERIFY(!panel.state().selectedStudentId());
        QCOMPARE(panel.page->topBar()->title(), u"Öğrenci seç"_s);
        QVERIFY(panel.page->topBar()->editButton()->isHidden());
        QVERIFY(panel.page->topBar()->deleteButton()->isHidden());
        QCOMPARE(panel.page->currentContent()->objectName(), u"emptyStudents"_s);
        // The prompt for a missing exam year comes up after loading, so a short wait is needed
        // before its absence means something.
        QTest::qWait(30);
        QVERIFY(!panel.dialog());
        // With no student there was nothing to ask, and the prompt does not count as shown.
        QVERIFY(!panel.state().examYearPromptShown());
    }

    void examYearPromptComesOnceForTheFirstStudentWithoutYear()
    {
        QList<CoachStudent> students = dozen(4);
        // Two students lack the year, at places 1 and 3. Only the first in stored order is asked
        // about, and turning the prompt down does not lead on to the second.
        students[1].examYear.reset();
        students[3].examYear.reset();
        LivePanel panel(students);
        opened(panel);
        QTRY_VERIFY(panel.dialog());
        QTRY_VERIFY(panel.dialog()->isVisible());
        QCOMPARE(panel.dialog()->findChild<QLineEdit *>(u"nameField"_s)->text(), students[1].name);
        panel.dialog()->reject();
        QTRY_VERIFY(!panel.dialog());
        // Time for a second prompt to appear, if one were to follow for the student at place 3.
        QTest::qWait(50);
        QVERIFY(!panel.dialog());
        QCOMPARE(panel.tileNames().size(), 4);
        QCOMPARE(panel.state().students().at(1).id, students[1].id);
        QVERIFY(!panel.state().students().at(1).examYear);
        // Rejecting the dialog leaves the year empty and writes nothing; only the mark that the
        // prompt was shown remains.
        QVERIFY(panel.store->saves.isEmpty());
        QVERIFY(panel.state().examYearPromptShown());
    }

    void aTileWithoutExamYearOpensTheDialogInsteadOfSelecting()
    {
        QList<CoachStudent> students = dozen(3);
        students[2].examYear.reset();
        students[2].examType = u"LGS"_s;
        students[2].grade.clear();
        students[2].selectedField.reset();
        // The load's prompt is answered first.
        LivePanel panel(students);
        opened(panel);
        // This first dialog belongs to the load. It has to be gone before the tile is clicked, or
        // the wait after that click would find the old one.
        QTRY_VERIFY(panel.dialog() && panel.dialog()->isVisible());
        panel.dialog()->reject();
        QTRY_VERIFY(!panel.dialog());

        StudentTile *tile = panel.tile(students[2].name);
        QVERIFY(tile);
        QVERIFY(tile->warnsMissingYear());
        QCOMPARE(tile->examLineText(), u"LGS  ·  Sınav yılı seçilmedi"_s);
        QTest::mouseClick(tile, Qt::LeftButton);
        QTRY_VERIFY(panel.dialog() && panel.dialog()->isVisible());
        // The selection stays with the first student while the dialog is open; it moves to the
        // clicked one only after the year is saved.
        QCOMPARE(*panel.state().selectedStudentId(), students[0].id);
        auto *year = panel.dialog()->findChild<QComboBox *>(u"yearField"_s);
        // The item is found by the year stored as its data, not by its text or place in the list.
        year->setCurrentIndex(year->findData(2029));
        QTest::mouseClick(panel.dialog()->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(*panel.state().selectedStudentId(), students[2].id);
        QCOMPARE(panel.state().students().at(2).examYear, 2029);
        await(panel.queue().whenIdle());
        QCOMPARE(panel.cloudStudent(students[2].id)->examYear, 2029);
    }

    void addingAStudentPutsItFirstAndSelectsItAfterTheWrite()
    {
        LivePanel panel(dozen(3));
        opened(panel);
        QTRY_VERIFY(panel.loaded());
        // Opened first so that the end of the test can show what adding does: it closes the
        // library and leads to the new student's overview.
        QTest::mouseClick(panel.find<QPushButton>(u"libraryEntry"_s), Qt::LeftButton);
        QTRY_VERIFY(panel.state().libraryOpen());
        QTest::mouseClick(panel.find<QPushButton>(u"addStudentButton"_s), Qt::LeftButton);
        QTRY_VERIFY(panel.dialog() && panel.dialog()->isVisible());
        QTest::keyClicks(panel.dialog()->findChild<QLineEdit *>(u"nameField"_s), u"Elif Kara"_s);
        auto *year = panel.dialog()->findChild<QComboBox *>(u"yearField"_s);
        year->setCurrentIndex(year->findData(2028));
        QTest::mouseClick(panel.dialog()->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(panel.state().students().first().name, u"Elif Kara"_s);
        QTRY_COMPARE(*panel.state().selectedStudentId(), panel.state().students().first().id);
        // Selected only once the cloud holds it.
        QCOMPARE(panel.store->saves, QStringList{u"students"_s});
        // Read without waiting for the queue: the new student is selected only after the write,
        // and that selection has already been seen above.
        QCOMPARE(panel.cloudStudents().size(), 4);
        QCOMPARE(panel.cloudStudents().first().name, u"Elif Kara"_s);
        QVERIFY(!panel.state().libraryOpen());
        QCOMPARE(panel.state().activeModule(), CoachModule::overview);
        QTRY_COMPARE(panel.page->topBar()->title(), u"Elif Kara"_s);
    }

    void editingAStudentKeepsItsPlace()
    {
        const QList<CoachStudent> students = dozen(3);
        LivePanel panel(students);
        opened(panel);
        QTRY_VERIFY(panel.loaded());
        QTest::mouseClick(panel.tile(u"Mehmet Ali Yılmaz"_s), Qt::LeftButton);
        QTRY_COMPARE(panel.page->topBar()->title(), u"Mehmet Ali Yılmaz"_s);
        QTest::mouseClick(panel.page->topBar()->editButton(), Qt::LeftButton);
        QTRY_VERIFY(panel.dialog() && panel.dialog()->isVisible());
        auto *name = panel.dialog()->findChild<QLineEdit *>(u"nameField"_s);
        name->setText(u"Mehmet Yılmaz"_s);
        QTest::mouseClick(panel.dialog()->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        // Still at place 2 in the stored order, with the same id and the same number of students:
        // an edit replaces the entry and does not move it to the front as adding does.
        QTRY_COMPARE(panel.state().students().at(2).name, u"Mehmet Yılmaz"_s);
        QCOMPARE(panel.state().students().at(2).id, students[2].id);
        QCOMPARE(panel.state().students().size(), 3);
        await(panel.queue().whenIdle());
        QCOMPARE(panel.cloudStudent(students[2].id)->name, u"Mehmet Yılmaz"_s);
    }

    void deleteAsksWithTheAppointmentCount_data()
    {
        QTest::addColumn<int>("appointments");
        QTest::addColumn<QString>("question");
        QTest::newRow("two appointments: the longer text")
            << 2 << u"Çağla Demir kaydı ve ilişkili 2 randevu silinsin mi?"_s;
        QTest::newRow("no appointment: the shorter text") << 0 << u"Çağla Demir kaydı silinsin mi?"_s;
    }

    void deleteAsksWithTheAppointmentCount()
    {
        QFETCH(int, appointments);
        QFETCH(QString, question);
        const QList<CoachStudent> students = dozen(3);
        QList<CoachAppointment> stored;
        for (int i = 0; i < appointments; ++i)
            stored.append(panel_fixtures::appointment(uuids::newUuid(), students[1].id, kNow.addDays(i + 1)));
        // Belongs to another student. It must neither be counted in the question, which names 2 or
        // none, nor be deleted with Çağla Demir.
        stored.append(panel_fixtures::appointment(uuids::newUuid(), students[0].id, kNow.addDays(3)));
        LivePanel panel(students, stored);
        opened(panel);
        QTRY_VERIFY(panel.loaded());
        QTest::mouseClick(panel.tile(u"Çağla Demir"_s), Qt::LeftButton);
        QTRY_COMPARE(panel.page->topBar()->title(), u"Çağla Demir"_s);

        // Two ways to say no: choosing 0, and closing the dialog without a choice. Both must leave
        // the three students and write nothing.
        for (const std::optional<int> &declined : {std::optional<int>(0), std::optional<int>()}) {
            ChoiceDialog::scriptAnswers({declined});
            QTest::mouseClick(panel.page->topBar()->deleteButton(), Qt::LeftButton);
            QTRY_COMPARE(ChoiceDialog::askedTexts().size(), 1);
            QCOMPARE(ChoiceDialog::askedTitles(), QStringList{u"Öğrenciyi sil"_s});
            QCOMPARE(ChoiceDialog::askedTexts(), QStringList{question});
            QTest::qWait(20);
            QCOMPARE(panel.state().students().size(), 3);
            QVERIFY(panel.store->saves.isEmpty());
            // Clears the recorded questions as well, so that each round again expects exactly one.
            ChoiceDialog::resetScript();
        }

        ChoiceDialog::scriptAnswers({1});
        QTest::mouseClick(panel.page->topBar()->deleteButton(), Qt::LeftButton);
        // One deletion writes four collections, in the order compared below, and does so in the
        // row without appointments too.
        QTRY_COMPARE(panel.store->saves.size(), 4);
        await(panel.queue().whenIdle());
        QCOMPARE(panel.store->saves, QStringList({u"students"_s, u"appointments"_s, u"resourceProgress"_s,
                                                  u"preferenceWorkspaces"_s}));
        QCOMPARE(panel.cloudStudents().size(), 2);
        // Only the appointment of the first student is left, so 3 stored ones go down to 1, or the
        // single one stays.
        QCOMPARE(panel.cloudAppointments().size(), 1);
        // The deleted student was the selected one, so the selection moves to the first that
        // remains.
        QCOMPARE(*panel.state().selectedStudentId(), students[0].id);
    }

    void signingOutRunsTheGatesSignOut()
    {
        LivePanel panel(dozen(2));
        opened(panel);
        QTRY_VERIFY(panel.loaded());
        QTest::mouseClick(panel.find<QPushButton>(u"signOutButton"_s), Qt::LeftButton);
        // The panel hands signing out to its owner, which counts the calls here; one click gives
        // one call.
        QTRY_COMPARE(panel.signOuts, 1);
        // The queue is closed by the time the sign-out has run, so it belongs to the session that
        // ended.
        QVERIFY(panel.state().saveQueue().isClosed());
    }
};

// Makes the main function for this test program. The moc file included after it also covers the
// two probe pages, whose Q_OBJECT classes are defined in this source file.
QTEST_MAIN(CoachPanelPageLiveTest)
#include "coach_panel_page_live_test.moc"
