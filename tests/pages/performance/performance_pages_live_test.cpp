/*
 * Drives the topics and net analysis pages inside a live coach panel, by mouse clicks on the rail,
 * the student tiles and the pages' own controls. Each test builds its own panel from the same two
 * students, opens it, waits until it has loaded, and then switches module. The switch and the
 * page's creation are awaited separately, and staged widgets are finished before a test searches
 * for them. One test follows a change from a chip through the panel's queue to the cloud copy; the
 * others check navigation and save pictures.
 */
#include "pages/panel/coach_panel_sidebar.h"
#include "pages/panel/coach_panel_views.h"
#include "pages/panel/module_rail.h"
#include "pages/performance/net_analysis_page.h"
#include "pages/performance/topics_page.h"
#include "widgets/choice_chip.h"
#include "widgets/staged_build.h"
#include "widgets/stat_grid.h"

#include "support/async_support.h"
#include "support/live_panel.h"
#include "support/net_record_fixtures.h"
#include "support/panel_fixtures.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;
using testing_support::await;

namespace {

// Lies after the latest net record below (1 December 2026), so all the fixtures' exams are in the
// past.
const DateTime kNow = DateTime::fromParts(2026, 12, 16, 10, 0);

// A "TYT + AYT" student with TYT and AYT nets and some topic statuses, and an LGS student.
QList<CoachStudent> students()
{
    CoachStudent combined = panel_fixtures::student(u"combined"_s, u"Zeynep Arslan"_s, u"TYT + AYT"_s, 2027, kNow);
    combined.selectedField = u"Sayısal"_s;
    const double tyt[] = {58.5, 63, 61.25, 69, 72.5, 75};
    // Integer division spreads the six exams over two months: i = 0..2 gives 6, 16 and 26
    // September, i = 3..5 the same days of October. The four shares add up to 1, so the lesson
    // nets of a record sum to tyt[i], such as 58.5 for the first. Prepending keeps the newest
    // record at the front.
    for (int i = 0; i < 6; ++i)
        combined.netRecords.prepend(net_fixtures::record(
            u"TYT"_s, at(2026, 9 + i / 3, 6 + 10 * (i % 3)),
            {{u"Türkçe"_s, tyt[i] * 0.35}, {u"Sosyal Bilimler"_s, tyt[i] * 0.15},
             {u"Temel Matematik"_s, tyt[i] * 0.3}, {u"Fen Bilimleri"_s, tyt[i] * 0.2}}));
    combined.netRecords.prepend(net_fixtures::record(u"AYT"_s, at(2026, 11, 30),
                                                     {{u"Matematik"_s, 24.5}, {u"Fizik"_s, 7.25}}, u"Sayısal"_s));
    // The loop indexes nine topics, so this lesson must have at least that many. The first four
    // are finished, the next three in progress and the last two in revision; a test below relies
    // on the first one being "Tamamlandı".
    const QStringList social = combined.topicsForLesson(u"TYT Sosyal Bilimler"_s);
    for (int i = 0; i < 9; ++i)
        combined.topicStatuses.insert(topicStorageKey(u"TYT Sosyal Bilimler"_s, social[i]),
                                      i < 4 ? u"Tamamlandı"_s : i < 7 ? u"Çalışılıyor"_s : u"Tekrar"_s);
    CoachStudent lgs = panel_fixtures::student(u"lgs"_s, u"Can Yılmaz"_s, u"LGS"_s, 2027, kNow.addSecs(-60));
    // Written newest first, the order that prepending gives the other student.
    lgs.netRecords = {net_fixtures::record(u"LGS"_s, at(2026, 12, 1), {{u"Türkçe"_s, 16.67}, {u"Matematik"_s, 12.33}}),
                      net_fixtures::record(u"LGS"_s, at(2026, 11, 17), {{u"Türkçe"_s, 14}, {u"Matematik"_s, 10.67}})};
    return panel_fixtures::withUuids({combined, lgs});
}

// Waits for the panel's state alone. The module's page may appear later, so callers look for it
// with their own retrying check.
void openModule(LivePanel &panel, CoachModule module)
{
    QTest::mouseClick(panel.page->rail()->entry(module), Qt::LeftButton);
    QTRY_COMPARE(panel.state().activeModule(), module);
}

} // namespace

class PerformancePagesLiveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void aTopicStatusChosenInThePanelReachesTheCloud()
    {
        LivePanel panel(students());
        panel.open();
        QTRY_VERIFY(panel.loaded());
        openModule(panel, CoachModule::topics);
        TopicsPage *page = nullptr;
        QTRY_VERIFY((page = panel.page->findChild<TopicsPage *>()));
        const QString id = page->student().id;
        page->selectLesson(u"TYT Sosyal Bilimler"_s);
        // The page makes its widgets in stages; without this the search for topic rows could run
        // before the wanted row exists.
        StagedBuild::finishAll(page);
        QTest::qWait(30);
        ui_testing::saveScreenshot(panel.page.get(), u"panel_topics_tyt_ayt"_s);

        QWidget *row = nullptr;
        // Rows share one object name, so the topic is recognised by the row's "topic" property.
        for (QWidget *candidate : page->findChildren<QWidget *>(u"topicRow"_s))
            if (candidate->property("topic").toString() == u"Bölgeler"_s)
                row = candidate;
        QVERIFY(row);
        // Searching below the row keeps the click away from the equally named chips of other
        // topics.
        for (ChoiceChip *chip : row->findChildren<ChoiceChip *>(u"statusChip"_s))
            if (chip->text() == u"Tekrar"_s)
                QTest::mouseClick(chip, Qt::LeftButton);
        // The panel hands the page its changed student back; the page keeps its lesson.
        QTRY_COMPARE(page->student().topicStatus(u"TYT Sosyal Bilimler"_s, u"Bölgeler"_s), u"Tekrar"_s);
        QCOMPARE(panel.page->findChild<TopicsPage *>(), page);
        QCOMPARE(page->lessonName(), u"TYT Sosyal Bilimler"_s);
        // The cloud copy is written through the queue, so reading it before the queue is idle
        // could still show the old status.
        await(panel.queue().whenIdle());
        const auto cloud = panel.cloudStudent(id);
        QVERIFY(cloud);
        QCOMPARE(cloud->topicStatus(u"TYT Sosyal Bilimler"_s, u"Bölgeler"_s), u"Tekrar"_s);
        // A topic nobody touched must keep its status, which shows that saving one choice does not
        // drop the others.
        QCOMPARE(cloud->topicStatus(u"TYT Sosyal Bilimler"_s, cloud->topicsForLesson(u"TYT Sosyal Bilimler"_s).first()),
                 u"Tamamlandı"_s);
    }

    void netAnalysisOpensTheNetEntryModule()
    {
        LivePanel panel(students());
        panel.open();
        QTRY_VERIFY(panel.loaded());
        openModule(panel, CoachModule::netAnalysis);
        NetAnalysisPage *page = nullptr;
        QTRY_VERIFY((page = panel.page->findChild<NetAnalysisPage *>()));
        StagedBuild::finishAll(page);
        QTest::qWait(30);
        // The student has seven records, but the card counts those of the shown exam: six for TYT,
        // then one after the switch to AYT.
        QCOMPARE(page->findChild<StatCard *>(u"recordCountCard"_s)->value(), u"6"_s);
        ui_testing::saveScreenshot(panel.page.get(), u"panel_net_analysis_tyt_ayt"_s);
        page->switchExam(u"AYT"_s);
        QCOMPARE(page->findChild<StatCard *>(u"recordCountCard"_s)->value(), u"1"_s);
        QTest::mouseClick(page->findChild<QPushButton *>(u"bannerNetEntryButton"_s), Qt::LeftButton);
        QTRY_COMPARE(panel.state().activeModule(), CoachModule::nets);
    }

    void lgsStudentPictures()
    {
        LivePanel panel(students());
        panel.open();
        QTRY_VERIFY(panel.loaded());
        QTest::mouseClick(panel.tile(u"Can Yılmaz"_s), Qt::LeftButton);
        QTRY_COMPARE(panel.page->topBar()->title(), u"Can Yılmaz"_s);
        openModule(panel, CoachModule::topics);
        QTRY_VERIFY(panel.page->findChild<TopicsPage *>());
        QTest::qWait(30);
        ui_testing::saveScreenshot(panel.page.get(), u"panel_topics_lgs"_s);
        auto *topics = panel.page->findChild<TopicsPage *>();
        auto *surface = topics->findChild<QScrollArea *>(u"scrollSurface"_s);
        // The scroll bar limits the value to its own range, so a position beyond the end of the
        // content becomes the end.
        surface->verticalScrollBar()->setValue(topics->findChild<QWidget *>(u"topicCard"_s)->y() + 300);
        QTest::qWait(30);
        ui_testing::saveScreenshot(panel.page.get(), u"panel_topics_lgs_topic_card"_s);
        openModule(panel, CoachModule::netAnalysis);
        QTRY_VERIFY(panel.page->findChild<NetAnalysisPage *>());
        StagedBuild::finishAll(panel.page->findChild<NetAnalysisPage *>());
        // Runs the event loop for a moment so that layout and painting can catch up before the
        // picture is taken.
        QTest::qWait(30);
        ui_testing::saveScreenshot(panel.page.get(), u"panel_net_analysis_lgs"_s);
    }
};

QTEST_MAIN(PerformancePagesLiveTest)
#include "performance_pages_live_test.moc"
