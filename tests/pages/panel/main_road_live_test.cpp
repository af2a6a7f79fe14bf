/*
 * Drives the whole panel by clicks and typing, then compares three places: what the page shows,
 * what the panel's state holds and what the cloud copy of the student holds. Each test seeds its
 * students, opens the panel, waits until it has loaded and only then opens a module. Saving runs
 * through a queue, so the tests wait for it to fall idle before they read the cloud.
 */
#include "pages/panel/coach_panel_page.h"
#include "pages/panel/coach_panel_sidebar.h"
#include "pages/panel/coach_panel_state.h"
#include "pages/panel/module_content.h"
#include "pages/panel/module_rail.h"
#include "pages/performance/nets_page.h"
#include "pages/performance/smart_analysis_page.h"
#include "store/save_queue.h"
#include "widgets/choice_dialog.h"
#include "widgets/staged_build.h"

#include "support/async_support.h"
#include "support/live_panel.h"
#include "support/page_test_support.h"
#include "support/panel_fixtures.h"
#include "support/ui_test_support.h"

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using page_testing::typeInto;
using testing_support::await;

namespace {

// The page of the shown module, whole (its later parts come in stages).
template <class Page> Page *shownPage(LivePanel &panel)
{
    // The cast gives null while no page or another module's page is shown, so a caller can repeat
    // the call until the wanted page is there. Finishing the stages at once lets the tests look up
    // fields that would otherwise be built later.
    auto *page = qobject_cast<Page *>(panel.page->moduleContent()->page());
    if (page)
        StagedBuild::finishAll(page);
    return page;
}

void openModule(LivePanel &panel, CoachModule module)
{
    QTest::mouseClick(panel.page->rail()->entry(module), Qt::LeftButton);
}

} // namespace

// The main road through the real panel, store and local backend: nets entered on the net entry page
// and a plan generated on the smart analysis page reach the cloud and are there after a restart.
class MainRoadLiveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }
    // Scripted answers are shared by all dialogs, so what one test leaves over must not answer a
    // dialog of the next.
    void cleanup() { ChoiceDialog::resetScript(); }

    void netsAndAGeneratedPlanSurviveARestart()
    {
        // The id is read back from the returned list below, because the short id given here is not
        // the one to look up in the cloud.
        const QList<CoachStudent> seeded = panel_fixtures::withUuids(
            {panel_fixtures::student(u"s"_s, u"Deniz Kaya"_s, u"TYT + AYT"_s, 2027)});
        LivePanel panel(seeded);
        panel.open();
        QTRY_VERIFY(panel.loaded());
        const QString id = seeded.first().id;

        openModule(panel, CoachModule::nets);
        NetsPage *nets = nullptr;
        // The assignment inside the condition runs again at each try, so `nets` ends up holding
        // the page that made it true.
        QTRY_VERIFY((nets = shownPage<NetsPage>(panel)));
        // Four wrong answers cost one right one: 30 - 6 / 4 = 28.5, the net expected on the next
        // page, in the cloud and after the restart.
        typeInto(nets->findChild<QLineEdit *>(u"correct_Türkçe"_s), u"30"_s);
        typeInto(nets->findChild<QLineEdit *>(u"wrong_Türkçe"_s), u"6"_s);
        page_testing::clickButtonIn(nets, u"saveButton"_s);
        QCOMPARE(panel.state().students().first().netRecords.size(), 1);
        QCOMPARE(shownPage<NetsPage>(panel), nets); // the page stays while its student changes
        QCOMPARE(panel.snackText(), u"Net kaydı eklendi."_s);

        openModule(panel, CoachModule::smartAnalysis);
        SmartAnalysisPage *smart = nullptr;
        QTRY_VERIFY((smart = shownPage<SmartAnalysisPage>(panel)));
        // The smart analysis page starts from the record just saved; nothing is typed into this
        // field.
        QCOMPARE(smart->findChild<QLineEdit *>(u"net_TYT Türkçe"_s)->text(), u"28.5"_s);
        typeInto(smart->findChild<QLineEdit *>(u"dailyHoursField"_s), u"4"_s);
        typeInto(smart->findChild<QLineEdit *>(u"targetField"_s), u"90"_s);
        page_testing::clickButtonIn(smart, u"generateButton"_s);
        // Generating a plan also moves the panel on to the weekly program. The key joins the
        // student's id and the module, so this checks that both are right.
        QTRY_COMPARE(panel.page->moduleContent()->contentKey(), id + u"-CoachModule.weeklyProgram"_s);
        QCOMPARE(panel.snackText(), u"7 günlük program oluşturuldu."_s);
        // The snack appears before the write is known to be through; reading the cloud without
        // this wait could find the old student.
        await(panel.queue().whenIdle());

        const std::optional<CoachStudent> cloud = panel.cloudStudent(id);
        QVERIFY(cloud);
        QCOMPARE(cloud->netRecords.size(), 1);
        QCOMPARE(cloud->netRecords.first().scores.value(u"Türkçe"_s), 28.5);
        QVERIFY(cloud->generatedPlan);
        QCOMPARE(cloud->generatedPlan->days.size(), 7);
        QCOMPARE(cloud->targetNet, 90.0);
        QCOMPARE(cloud->dailyStudyHours, 4.0);

        // A restart: a new panel over a new store loads what the cloud holds.
        const WeeklyStudyPlan plan = *cloud->generatedPlan;
        // Opening again replaces the loaded state, so the plan to compare with was copied out
        // beforehand.
        panel.open();
        QTRY_VERIFY(panel.loaded());
        const CoachStudent reloaded = panel.state().students().first();
        QVERIFY(reloaded.generatedPlan);
        QCOMPARE(reloaded.generatedPlan->id, plan.id);
        QCOMPARE(reloaded.generatedPlan->days, plan.days);
        // The counts must survive as well as the net: 30 and 6 as typed, then the 4 left over of
        // 40 questions, then 28.5.
        QCOMPARE(reloaded.netRecords.first().details.value(u"Türkçe"_s), (NetLessonResult{30, 6, 4, 28.5}));
    }

    void deletingANetRecordFromThePanelReachesTheCloud()
    {
        CoachStudent student = panel_fixtures::student(u"s"_s, u"Ece Demir"_s, u"LGS"_s, 2027);
        NetRecord record;
        record.id = u"1767225600000000"_s;
        record.examType = u"LGS"_s;
        record.date = DateTime::fromParts(2026, 12, 1, 10);
        record.scores.insert(u"Türkçe"_s, 14);
        student.netRecords = {record};
        const QList<CoachStudent> seeded = panel_fixtures::withUuids({student});
        LivePanel panel(seeded);
        panel.open();
        QTRY_VERIFY(panel.loaded());
        openModule(panel, CoachModule::nets);
        NetsPage *nets = nullptr;
        QTRY_VERIFY((nets = shownPage<NetsPage>(panel)));
        // The answer has to be in place before the click, since the question is asked while the
        // click is handled. Answer 1 confirms the deletion; without it the record would stay.
        ChoiceDialog::scriptAnswers({1});
        page_testing::clickButtonIn(nets, u"deleteRecordButton"_s);
        QCOMPARE(panel.snackText(), u"Net kaydı silindi."_s);
        await(panel.queue().whenIdle());
        QVERIFY(panel.cloudStudent(seeded.first().id)->netRecords.isEmpty());
    }

    void screenshotsInsideThePanel()
    {
        const QList<CoachStudent> seeded = panel_fixtures::withUuids(
            {panel_fixtures::student(u"s"_s, u"Deniz Kaya"_s, u"TYT + AYT"_s, 2027),
             panel_fixtures::student(u"t"_s, u"Ece Demir"_s, u"LGS"_s, 2027)});
        LivePanel panel(seeded);
        panel.open();
        QTRY_VERIFY(panel.loaded());
        for (const QString &name : {u"Deniz Kaya"_s, u"Ece Demir"_s}) {
            QTest::mouseClick(panel.tile(name), Qt::LeftButton);
            for (CoachModule module : {CoachModule::nets, CoachModule::smartAnalysis}) {
                openModule(panel, module);
                QTRY_VERIFY(panel.page->moduleContent()->contentKey().endsWith(CoachModuleInfo::name(module)));
                // The key tells which module is chosen, not that its page is fully built and
                // painted; the pause gives the event loop time for that before the picture is
                // taken.
                QTest::qWait(100);
                ui_testing::saveScreenshot(panel.page.get(),
                                           u"panel_%1_%2"_s.arg(CoachModuleInfo::name(module), name.section(u' ', 0, 0)));
            }
        }
    }
};

QTEST_MAIN(MainRoadLiveTest)
#include "main_road_live_test.moc"
