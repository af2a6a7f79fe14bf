/*
 * Runs PreferenceCounselingPage against the catalogue on disk, once per window size. The page is
 * shown, the catalogue load is awaited, staged building is forced to finish, and only then are the
 * visible programmes read. Fifteen of them are put into the preference list, and the counts are
 * compared before two screenshots are taken.
 */
#include "pages/counselling/preference_counseling_page.h"
#include "pages/counselling/preference_list_view.h"
#include "widgets/scroll_surface.h"
#include "widgets/staged_build.h"

#include "support/page_test_support.h"
#include "support/ui_test_support.h"

#include <QListView>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;

// The page over the sample catalogue that ships with the app, with a student's ranks and a list of
// fifteen programmes, at the two usual window sizes.
class PreferenceCounselingSampleTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        ui_testing::applyTheme();
        // The service is static state shared by the whole process, so it is reset before the
        // folder is set and again in cleanupTestCase.
        PreferenceCatalogService::resetForTesting();
        PreferenceCatalogService::setAssetFolder(QString::fromUtf8(VESTREL_PREFERENCE_ASSET_DIR));
    }
    void cleanupTestCase() { PreferenceCatalogService::resetForTesting(); }

    // Qt Test pairs this with the test of the same name without _data and runs that test once per
    // row.
    void theSampleCatalogueFillsThePage_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366x768") << QSize(1366, 768);
        QTest::newRow("1920x1080") << QSize(1920, 1080);
    }
    void theSampleCatalogueFillsThePage()
    {
        QFETCH(QSize, size);
        CoachStudent student = page_testing::student(u"TYT + AYT"_s, u"Sayısal"_s);
        student.name = u"Elif Yılmaz"_s;
        PreferenceWorkspace workspace = PreferenceWorkspace::empty(student.id);
        workspace.profile.examYear = 2026;
        workspace.profile.rankings = {{YksScoreType::tyt, 85000}, {YksScoreType::say, 42000}, {YksScoreType::ea, 120000}};
        PreferenceCounselingPage page(student, workspace, [](const PreferenceWorkspace &) {});
        page.resize(size);
        page.show();
        // The catalogue arrives after show(), so reading the programmes earlier would find none.
        QTRY_VERIFY_WITH_TIMEOUT(page.catalog().has_value(), 20000);
        StagedBuild::finishAll(&page);
        const QList<PreferenceProgram> visible = page.visiblePrograms();
        QVERIFY(visible.size() > 20000);
        QList<PreferenceListItem> items;
        // Picks indexes 40, 740 and so on up to 14 * 700 + 40 = 9840, inside the 20000 checked
        // above.
        for (int i = 0; i < 15; ++i)
            items.append({visible.at(i * 700 + 40).code, QString()});
        page.setInputs(student, workspace.copyWith({std::nullopt, workspace.preferenceList.copyWith(items)}));
        QCOMPARE(page.listView()->rows().size(), 15);
        // A programme placed in the list leaves the visible ones, and the catalogue view's model
        // must agree.
        QCOMPARE(page.visiblePrograms().size(), visible.size() - 15);
        QCOMPARE(page.catalogView()->model()->rowCount(), int(visible.size() - 15));
        QTest::qWait(50);
        const QString name = u"preference_counseling_%1x%2"_s.arg(size.width()).arg(size.height());
        ui_testing::saveScreenshot(&page, name);
        auto *surface = page.findChild<ScrollSurface *>();
        surface->verticalScrollBar()->setValue(surface->verticalScrollBar()->maximum() / 2);
        QTest::qWait(20);
        ui_testing::saveScreenshot(&page, name + u"_scrolled"_s);
    }
};

QTEST_MAIN(PreferenceCounselingSampleTest)
#include "preference_counseling_sample_test.moc"
