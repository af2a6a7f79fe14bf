/*
 * Drives the coach panel's resource pages with mouse clicks and menu actions and checks that what
 * a page shows is also what the cloud holds. Each test builds its own panel for one student, opens
 * it and waits until it is loaded before touching a page. The tests that change data through the
 * interface first poll the page or panel state for the change, then wait for the save queue to go
 * idle; only then do they read the cloud or open the panel again. The picture test instead stores
 * its data before the first open and saves screenshots at two window sizes.
 */
#include "pages/panel/coach_panel_page.h"
#include "pages/panel/coach_panel_sidebar.h"
#include "pages/panel/module_rail.h"
#include "pages/resources/assign_resource_dialog.h"
#include "pages/resources/resource_editor_dialog.h"
#include "pages/resources/resource_library_page.h"
#include "pages/resources/resource_progress_dialog.h"
#include "pages/resources/student_resource_row.h"
#include "pages/resources/student_resources_page.h"
#include "store/supabase_coach_store.h"
#include "widgets/choice_dialog.h"
#include "widgets/staged_build.h"

#include "support/async_support.h"
#include "support/live_panel.h"
#include "support/panel_fixtures.h"
#include "support/resource_fixtures.h"
#include "support/ui_test_support.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
using testing_support::await;
namespace fixtures = resource_fixtures;

namespace {

// The first test selects this id without creating a resource, so the assign dialog has to offer it
// in a panel with nothing seeded.
const QString kKimya = u"meb-dort-dortluk-tyt-kimya"_s;

// Goes through the module rail as a user would and waits for the page to be shown. Callers check
// the pointer before using it, and must call this again after each reopening of the panel.
StudentResourcesPage *openResources(LivePanel &panel)
{
    QTest::mouseClick(panel.page->rail()->entry(CoachModule::resources), Qt::LeftButton);
    return ui_testing::waitForShownChild<StudentResourcesPage>(panel.page.get());
}

template <class Dialog> Dialog *visibleDialog(QWidget *root)
{
    return ui_testing::waitForShownChild<Dialog>(root);
}

// Fires the action directly, so no popup menu has to be opened and closed. The item is looked up
// by object name rather than by its Turkish text, and it must exist in the menu the row has at
// that moment: "restore", for instance, is looked up only after archiving.
void trigger(StudentResourceRow *row, const QString &item)
{
    row->menuButton()->menu()->findChild<QAction *>(item)->trigger();
}

// Returns the first cloud record for the resource and does not compare the student. That is enough
// while a test has one student with one assignment per resource; the student id is checked
// separately by the caller.
std::optional<StudentResourceProgress> cloudRecordOf(const LivePanel &panel, const QString &resourceId)
{
    for (const StudentResourceProgress &record : panel.cloudProgress())
        if (record.resourceId == resourceId)
            return record;
    return std::nullopt;
}

} // namespace

class ResourcePagesLiveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        ui_testing::applyTheme();
    }
    // Qt Test runs this after each test function, even a failed one, so an unused scripted answer
    // cannot leak into the next test.
    void cleanup() { ChoiceDialog::resetScript(); }

    void anAssignmentLivesThroughUpdateArchiveAndRestore()
    {
        const QList<CoachStudent> students = panel_fixtures::withUuids({fixtures::student()});
        LivePanel panel(students);
        panel.open();
        QTRY_VERIFY(panel.loaded());
        StudentResourcesPage *page = openResources(panel);
        QVERIFY(page);

        QTest::mouseClick(page->findChild<QPushButton *>(u"assignResourceButton"_s), Qt::LeftButton);
        auto *assign = visibleDialog<AssignResourceDialog>(page);
        QVERIFY(assign);
        assign->select(kKimya);
        QTest::mouseClick(assign->findChild<QPushButton *>(u"assignButton"_s), Qt::LeftButton);
        QTRY_COMPARE(page->studentRecords().size(), 1);
        // The page already lists the record here, but the cloud is read only once the queued
        // writes are done. Without this wait the lookup below could run ahead of the save.
        await(panel.queue().whenIdle());
        std::optional<StudentResourceProgress> cloud = cloudRecordOf(panel, kKimya);
        QVERIFY(cloud);
        QCOMPARE(cloud->studentId, students[0].id);
        QCOMPARE(cloud->status, StudentResourceStatus::notStarted);

        // Rows are found by the id of the assignment record, not by the id of the resource. It is
        // kept because the same id has to find the row again after the update and in the archived
        // view.
        const QString id = page->studentRecords().first().id;
        trigger(page->row(id), u"edit"_s);
        auto *progress = visibleDialog<ResourceProgressDialog>(page);
        QVERIFY(progress);
        // Only numbers are entered, no status. The record was notStarted, and after saving 20
        // completed units the cloud must report inProgress, so the status has to follow from the
        // update itself.
        progress->findChild<QLineEdit *>(u"completedField"_s)->setText(u"20"_s);
        progress->findChild<QLineEdit *>(u"weeklyStartField"_s)->setText(u"21"_s);
        progress->findChild<QLineEdit *>(u"weeklyEndField"_s)->setText(u"26"_s);
        QTest::mouseClick(progress->findChild<QPushButton *>(u"updateButton"_s), Qt::LeftButton);
        QTRY_COMPARE(page->studentRecords().first().completedUnits, 20);
        await(panel.queue().whenIdle());
        cloud = cloudRecordOf(panel, kKimya);
        QCOMPARE(cloud->completedUnits, 20);
        QCOMPARE(cloud->status, StudentResourceStatus::inProgress);
        QCOMPARE(cloud->weeklyTargetEnd, std::optional<int>(26));

        // The answer is scripted before the action is triggered, so it is ready when archiving
        // asks for a choice and the test does not stop at an open dialog.
        ChoiceDialog::scriptAnswers({1});
        trigger(page->row(id), u"archive"_s);
        QTRY_VERIFY(page->studentRecords().isEmpty());
        await(panel.queue().whenIdle());
        QVERIFY(cloudRecordOf(panel, kKimya)->archived);

        // Archiving emptied the list of the current view, so the row can be reached again only
        // after switching the filter.
        page->selectFilter(ResourceViewFilter::archived);
        trigger(page->row(id), u"restore"_s);
        await(panel.queue().whenIdle());
        QVERIFY(!cloudRecordOf(panel, kKimya)->archived);

        // A new panel loads what the cloud holds.
        panel.open();
        QTRY_VERIFY(panel.loaded());
        // The earlier page pointer belongs to the panel before reopening and must not be used any
        // more.
        page = openResources(panel);
        QVERIFY(page);
        QCOMPARE(page->studentRecords().size(), 1);
        const StudentResourceProgress reloaded = page->studentRecords().first();
        QCOMPARE(reloaded.resourceId, kKimya);
        QCOMPARE(reloaded.completedUnits, 20);
        QCOMPARE(reloaded.weeklyTargetStart, std::optional<int>(21));
        QVERIFY(!reloaded.archived);
    }

    void aPersonalResourceIsAssignedUnderItsCloudId()
    {
        const QList<CoachStudent> students = panel_fixtures::withUuids({fixtures::student()});
        LivePanel panel(students);
        panel.open();
        QTRY_VERIFY(panel.loaded());
        QTest::mouseClick(panel.find<QPushButton>(u"libraryEntry"_s), Qt::LeftButton);
        ResourceLibraryPage *library = nullptr;
        // The lookup sits inside the condition so that it is repeated on each poll; the null check
        // comes first because the page may not exist yet.
        QTRY_VERIFY((library = panel.page->findChild<ResourceLibraryPage *>()) && library->isVisible());
        QTest::mouseClick(library->findChild<QPushButton *>(u"newResourceButton"_s), Qt::LeftButton);
        auto *editor = visibleDialog<ResourceEditorDialog>(library);
        QVERIFY(editor);
        editor->findChild<QLineEdit *>(u"nameField"_s)->setText(u"Paragrafın Ritmi"_s);
        editor->findChild<QLineEdit *>(u"publisherField"_s)->setText(u"Arı Yayıncılık"_s);
        editor->findChild<QLineEdit *>(u"lessonField"_s)->setText(u"Türkçe"_s);
        editor->findChild<QLineEdit *>(u"totalField"_s)->setText(u"60"_s);
        QTest::mouseClick(editor->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
        QTRY_COMPARE(panel.state().resources().size(), builtInResources().size() + 1);
        // Taken by value, since the id is needed later, after the panel has moved on to other
        // pages. The new resource is expected at the end, behind the built-in ones.
        const CoachResource own = panel.state().resources().last();
        QVERIFY(own.id.startsWith(u"personal-"_s));
        await(panel.queue().whenIdle());

        // The library was opened outside a student's pages, so the student is chosen again before
        // the resources module.
        QTest::mouseClick(panel.tile(students[0].name), Qt::LeftButton);
        StudentResourcesPage *page = openResources(panel);
        QVERIFY(page);
        QTest::mouseClick(page->findChild<QPushButton *>(u"assignResourceButton"_s), Qt::LeftButton);
        auto *assign = visibleDialog<AssignResourceDialog>(page);
        QVERIFY(assign);
        assign->select(own.id);
        QTest::mouseClick(assign->findChild<QPushButton *>(u"assignButton"_s), Qt::LeftButton);
        QTRY_COMPARE(page->studentRecords().size(), 1);
        await(panel.queue().whenIdle());

        panel.open();
        QTRY_VERIFY(panel.loaded());
        page = openResources(panel);
        QVERIFY(page);
        QCOMPARE(page->studentRecords().size(), 1);
        // The name is read through the row after a reload, which shows that the stored assignment
        // still finds the personal resource by its id.
        QCOMPARE(page->row(page->studentRecords().first().id)->resource().name, u"Paragrafın Ritmi"_s);
    }

    void pictures()
    {
        const QList<CoachStudent> students = panel_fixtures::withUuids({fixtures::student()});
        LivePanel panel(students);
        // A separate store on the same client and user id writes straight to the cloud, and both
        // saves are awaited before the panel opens and loads them.
        SupabaseCoachStore seeding(*panel.coach.client, panel.coach.account.userId);
        await(seeding.saveResources(fixtures::library()));
        QList<StudentResourceProgress> progress;
        // The panel's pages read the real clock: the dates count from today.
        for (const StudentResourceProgress &record :
             fixtures::assignments(students[0].id, Clock::system().now()))
            if (record.studentId == students[0].id)
                progress.append(record);
        await(seeding.saveResourceProgress(progress));
        // The panel is opened anew for each size, and the width becomes the file suffix, as in
        // panel_student_resources_1366, so the second pass does not overwrite the first.
        for (const QSize size : {QSize(1366, 768), QSize(1920, 1080)}) {
            panel.open(size);
            QTRY_VERIFY(panel.loaded());
            StudentResourcesPage *page = openResources(panel);
            QVERIFY(page);
            QTRY_COMPARE(page->studentRecords().size(), 6);
            const QString suffix = QString::number(size.width());
            ui_testing::saveScreenshot(panel.page.get(), u"panel_student_resources_"_s + suffix);
            QTest::mouseClick(panel.find<QPushButton>(u"libraryEntry"_s), Qt::LeftButton);
            ResourceLibraryPage *library = nullptr;
            QTRY_VERIFY((library = panel.page->findChild<ResourceLibraryPage *>()) && library->isVisible());
            // The library builds its rows in stages; finishing them here makes the count exact and
            // keeps a half-filled list out of the picture.
            StagedBuild::finishAll(library);
            QCOMPARE(library->rows().size(), 21);
            ui_testing::saveScreenshot(panel.page.get(), u"panel_resource_library_"_s + suffix);
        }
    }
};

QTEST_MAIN(ResourcePagesLiveTest)
#include "resource_pages_live_test.moc"
