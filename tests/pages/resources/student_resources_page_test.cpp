#include "pages/resources/assign_resource_dialog.h"
#include "pages/resources/circular_resource_progress.h"
#include "pages/resources/resource_progress_dialog.h"
#include "pages/resources/resource_summary_strip.h"
#include "pages/resources/resource_widgets.h"
#include "pages/resources/student_resource_row.h"
#include "pages/resources/student_resources_page.h"
#include "widgets/choice_dialog.h"
#include "widgets/page_pieces.h"
#include "widgets/panel_card.h"

#include "support/key_typing.h"
#include "support/resource_fixtures.h"
#include "support/ui_test_support.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

using namespace Qt::StringLiterals;
namespace fixtures = resource_fixtures;

namespace {

struct Driver {
    FixedClock clock{fixtures::now()};
    QList<QList<StudentResourceProgress>> handed;
    std::unique_ptr<StudentResourcesPage> page;

    explicit Driver(QList<StudentResourceProgress> progress = fixtures::assignments(u"student-1"_s),
                    QSize size = QSize(1366, 768), QList<CoachResource> resources = fixtures::library())
    {
        page = std::make_unique<StudentResourcesPage>(
            fixtures::student(), resources, progress,
            [this, resources](const QList<StudentResourceProgress> &list) {
                handed.append(list);
                // As the panel does: the page gets the new list back.
                page->setInputs(page->student(), resources, list);
            },
            nullptr, clock);
        page->resize(size);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
    }
    QStringList shownIds() const
    {
        QStringList out;
        for (StudentResourceRow *row : page->rows())
            out.append(row->record().id);
        return out;
    }
    QAction *menuItem(const QString &name) const
    {
        return page->filterButton()->menu()->findChild<QAction *>(u"filter-"_s + name);
    }
    void choose(ResourceViewFilter filter) const
    {
        menuItem(ResourceViewFilterInfo::name(filter))->trigger();
    }
    QString emptyText() const
    {
        auto *label = page->findChild<QLabel *>(u"emptyText"_s);
        return label && label->isVisible() ? label->text() : QString();
    }
    template <class Dialog> Dialog *dialog() const
    {
        return ui_testing::waitForShownChild<Dialog>(page.get());
    }
    StudentResourceProgress last(const QString &id) const
    {
        for (const StudentResourceProgress &r : handed.last())
            if (r.id == id)
                return r;
        return {};
    }
};

} // namespace

class StudentResourcesPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
        ui_testing::applyTheme();
    }
    void cleanup() { ChoiceDialog::resetScript(); }

    void summaryCountsTheActiveRecords()
    {
        Driver d;
        ResourceSummaryStrip *strip = d.page->summary();
        QCOMPARE(strip->total()->value(), u"6"_s);
        QCOMPARE(strip->inProgress()->value(), u"3"_s);
        QCOMPARE(strip->completed()->value(), u"1"_s);
        QCOMPARE(strip->overdue()->value(), u"1"_s);
        QCOMPARE(strip->overdue()->color(), state_colors::red);
        // 0 + 28 + 41 + 12 + 9 done of 48 + 60 + 100 + 12 + 68; the video course has no total.
        QCOMPARE(strip->ring()->value(), 90.0 / 288.0);
        QCOMPARE(strip->ring()->text(), u"%31"_s);
        QCOMPARE(strip->ring()->color(), state_colors::amber);
        QVERIFY(!strip->ring()->isIndeterminate());
        QTRY_VERIFY(strip->isOneLine());
        QCOMPARE(d.page->listCard()->subtitle(), u"6/8 kaynak gösteriliyor"_s);
        QCOMPARE(d.page->filterButton()->text(), u"Tümü"_s);
        QCOMPARE(d.page->filterButton()->toolTip(), u"Kaynakları filtrele"_s);
        QCOMPARE(d.menuItem(u"archived"_s)->text(), u"Arşiv (2)"_s);
        QCOMPARE(d.shownIds(), (QStringList{u"progress-late"_s, u"progress-fresh"_s, u"progress-going"_s,
                                            u"progress-video"_s, u"progress-done"_s, u"progress-stopped"_s}));
        ui_testing::saveScreenshot(d.page.get(), u"student_resources_1366"_s);
    }

    void aNarrowStripStacksItsValues()
    {
        Driver d(fixtures::assignments(u"student-1"_s), QSize(760, 700));
        QTRY_VERIFY(!d.page->summary()->isOneLine());
        QVERIFY(d.page->summary()->findChild<QFrame *>(u"summaryDivider"_s)->isVisible());
        ui_testing::saveScreenshot(d.page.get(), u"student_resources_760"_s);
    }

    void viewsAndTheirEmptyTexts_data()
    {
        QTest::addColumn<ResourceViewFilter>("filter");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<QString>("empty");
        QTest::newRow("not started") << ResourceViewFilter::notStarted << QStringList{u"progress-fresh"_s}
                                     << QString();
        QTest::newRow("in progress, the overdue one first")
            << ResourceViewFilter::inProgress
            << QStringList{u"progress-late"_s, u"progress-going"_s, u"progress-video"_s} << QString();
        QTest::newRow("completed") << ResourceViewFilter::completed << QStringList{u"progress-done"_s}
                                   << QString();
        QTest::newRow("stopped") << ResourceViewFilter::stopped << QStringList{u"progress-stopped"_s}
                                 << QString();
        QTest::newRow("overdue") << ResourceViewFilter::overdue << QStringList{u"progress-late"_s}
                                 << QString();
        QTest::newRow("the archive, its overdue record first")
            << ResourceViewFilter::archived << QStringList{u"progress-shelved"_s, u"progress-old"_s}
            << QString();
    }
    void viewsAndTheirEmptyTexts()
    {
        QFETCH(ResourceViewFilter, filter);
        QFETCH(QStringList, shown);
        Driver d;
        d.choose(filter);
        QCOMPARE(d.page->filter(), filter);
        QCOMPARE(d.shownIds(), shown);
        QCOMPARE(d.page->filterButton()->text(), ResourceViewFilterInfo::label(filter));
        QMenu *menu = d.page->filterButton()->menu();
        menu->popup(d.page->filterButton()->mapToGlobal(QPoint(0, d.page->filterButton()->height())));
        QTRY_COMPARE(menu->activeAction(), d.menuItem(ResourceViewFilterInfo::name(filter)));
        menu->hide();
        QCOMPARE(d.page->listCard()->subtitle(), QString::number(shown.size()) + u"/8 kaynak gösteriliyor"_s);
    }

    void emptyViews()
    {
        // Only archived records: the active views are empty without a button, the strip at 0.
        QList<StudentResourceProgress> archivedOnly;
        for (StudentResourceProgress r : fixtures::assignments(u"student-1"_s)) {
            r.archived = true;
            archivedOnly.append(r);
        }
        Driver d(archivedOnly);
        QCOMPARE(d.emptyText(), u"Bu filtrede kaynak yok."_s);
        QVERIFY(!d.page->findChild<QPushButton *>(u"firstAssignButton"_s));
        QCOMPARE(d.page->summary()->total()->value(), u"0"_s);
        QCOMPARE(d.page->summary()->overdue()->color(), state_colors::grey);
        QCOMPARE(d.page->summary()->ring()->text(), u"%0"_s);
        QCOMPARE(d.page->summary()->ring()->color(), state_colors::blue);
        QCOMPARE(d.page->listCard()->subtitle(), u"0/8 kaynak gösteriliyor"_s);
        QCOMPARE(d.menuItem(u"archived"_s)->text(), u"Arşiv (8)"_s);

        Driver none(QList<StudentResourceProgress>{});
        QCOMPARE(none.emptyText(), u"Henüz kaynak atanmadı."_s);
        QVERIFY(none.page->findChild<QPushButton *>(u"firstAssignButton"_s));
        QCOMPARE(none.menuItem(u"archived"_s)->text(), u"Arşiv"_s);
        none.choose(ResourceViewFilter::archived);
        QCOMPARE(none.emptyText(), u"Arşivlenmiş kaynak bulunmuyor."_s);
        QVERIFY(!none.page->findChild<QPushButton *>(u"firstAssignButton"_s));
        ui_testing::saveScreenshot(none.page.get(), u"student_resources_empty_archive"_s);
    }

    void oneRowOpensAtATimeAndAFilterClosesIt()
    {
        Driver d;
        StudentResourceRow *going = d.page->row(u"progress-going"_s);
        QTest::mouseClick(going->findChild<QWidget *>(u"resourceRowArea"_s), Qt::LeftButton, {},
                          QPoint(200, 20));
        QCOMPARE(d.page->expandedId(), std::optional(u"progress-going"_s));
        QVERIFY(going->isExpanded());
        QTRY_VERIFY(!going->isAnimating());
        QTRY_VERIFY(going->details()->isVisible());
        ui_testing::saveScreenshot(d.page.get(), u"student_resources_open_row"_s);

        StudentResourceRow *late = d.page->row(u"progress-late"_s);
        late->menuButton()->menu()->findChild<QAction *>(u"details"_s)->trigger();
        QCOMPARE(d.page->expandedId(), std::optional(u"progress-late"_s));
        QVERIFY(late->isExpanded());
        QVERIFY(!going->isExpanded());
        QTRY_VERIFY(!going->findChild<QWidget *>(u"detailsHost"_s)->isVisible());

        // A new list for the same student keeps the opened row.
        d.page->setInputs(d.page->student(), fixtures::library(), d.page->progress());
        QVERIFY(d.page->row(u"progress-late"_s)->isExpanded());

        d.choose(ResourceViewFilter::all);
        QVERIFY(!d.page->expandedId());
        QVERIFY(!d.page->row(u"progress-late"_s)->isExpanded());
        QVERIFY(d.handed.isEmpty());
    }

    void assigningOffersWhatIsFreeAndAppendsTheRecord()
    {
        Driver d;
        QTest::mouseClick(d.page->findChild<QPushButton *>(u"assignResourceButton"_s), Qt::LeftButton);
        auto *dialog = d.dialog<AssignResourceDialog>();
        QVERIFY(dialog);
        QStringList offered;
        for (const CoachResource &r : dialog->visible())
            offered.append(r.id);
        // Not the assigned ones (archived assignments included), not the one archived in the
        // library; TYT first.
        QVERIFY(!offered.contains(u"personal-paragraf"_s));
        QVERIFY(!offered.contains(u"meb-dort-dortluk-tyt-tarih"_s));
        QVERIFY(!offered.contains(u"personal-eski"_s));
        QVERIFY(offered.contains(u"personal-kpss"_s));
        QCOMPARE(offered.size(), 15 + 7 - 1 - 7);
        QCOMPARE(dialog->visible().first().examType, u"TYT"_s);
        ui_testing::saveScreenshot(dialog, u"assign_resource_dialog"_s);

        key_typing::typeText(dialog->findChild<QLineEdit *>(u"assignSearch"_s), u"kpss"_s);
        QCOMPARE(dialog->visible().size(), 1);
        QVERIFY(!dialog->findChild<QPushButton *>(u"assignButton"_s)->isEnabled());
        dialog->select(u"personal-kpss"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"assignButton"_s), Qt::LeftButton);
        QTRY_COMPARE(d.handed.size(), 1);
        const QList<StudentResourceProgress> list = d.handed.last();
        QCOMPARE(list.size(), fixtures::assignments(u"student-1"_s).size() + 1);
        QCOMPARE(list.mid(0, list.size() - 1), fixtures::assignments(u"student-1"_s));
        QCOMPARE(list.last().resourceId, u"personal-kpss"_s);
        QCOMPARE(list.last().studentId, u"student-1"_s);
        QVERIFY(d.shownIds().contains(list.last().id));
        QCOMPARE(d.page->filter(), ResourceViewFilter::all);
    }

    void updatingProgressReplacesTheRecordInPlace()
    {
        Driver d;
        d.choose(ResourceViewFilter::inProgress);
        StudentResourceRow *going = d.page->row(u"progress-going"_s);
        going->menuButton()->menu()->findChild<QAction *>(u"edit"_s)->trigger();
        auto *dialog = d.dialog<ResourceProgressDialog>();
        QVERIFY(dialog);
        QCOMPARE(dialog->findChild<QLabel *>(u"progressResourceName"_s)->text(), u"Paragrafın Ritmi"_s);
        auto *completed = dialog->findChild<QLineEdit *>(u"completedField"_s);
        QCOMPARE(completed->text(), u"28"_s);
        completed->setText(u"60"_s);
        QTest::mouseClick(dialog->findChild<QPushButton *>(u"updateButton"_s), Qt::LeftButton);
        QTRY_COMPARE(d.handed.size(), 1);
        const QList<StudentResourceProgress> before = fixtures::assignments(u"student-1"_s);
        const QList<StudentResourceProgress> after = d.handed.last();
        QCOMPARE(after.size(), before.size());
        for (qsizetype i = 0; i < before.size(); ++i)
            if (before[i].id != u"progress-going"_s)
                QCOMPARE(after[i], before[i]);
        QCOMPARE(after[1].completedUnits, 60);
        QCOMPARE(after[1].status, StudentResourceStatus::completed);
        QCOMPARE(after[1].updatedAt, d.clock.now());
        // Completed now, it leaves the in-progress view; the view stays.
        QCOMPARE(d.page->filter(), ResourceViewFilter::inProgress);
        QVERIFY(!d.shownIds().contains(u"progress-going"_s));
    }

    void archivingAsksAndRestoringDoesNot()
    {
        Driver d;
        ChoiceDialog::scriptAnswers({0, 1});
        StudentResourceRow *fresh = d.page->row(u"progress-fresh"_s);
        fresh->menuButton()->menu()->findChild<QAction *>(u"archive"_s)->trigger();
        QTRY_COMPARE(ChoiceDialog::askedTitles().size(), 1);
        QCOMPARE(ChoiceDialog::askedTitles().first(), u"Kaynağı kaldır"_s);
        QCOMPARE(ChoiceDialog::askedTexts().first(), u"Dört Dörtlük TYT Kimya Konu Pekiştirme Testleri "
                                                     u"öğrenci kaynaklarından arşivlensin mi? İlerleme "
                                                     "geçmişi silinmez."_s);
        QTest::qWait(20);
        QVERIFY(d.handed.isEmpty());

        QTest::mouseClick(fresh->findChild<QWidget *>(u"resourceRowArea"_s), Qt::LeftButton, {},
                          QPoint(200, 20));
        QTRY_VERIFY(fresh->details() && !fresh->isAnimating());
        QTest::mouseClick(fresh->details()->findChild<QPushButton *>(u"detailsArchiveButton"_s),
                          Qt::LeftButton);
        QTRY_COMPARE(d.handed.size(), 1);
        QVERIFY(d.last(u"progress-fresh"_s).archived);
        QVERIFY(!d.shownIds().contains(u"progress-fresh"_s));
        QCOMPARE(d.menuItem(u"archived"_s)->text(), u"Arşiv (3)"_s);
        QCOMPARE(d.page->summary()->total()->value(), u"5"_s);

        d.choose(ResourceViewFilter::archived);
        // Archiving set its update time to now: first after the overdue one.
        QCOMPARE(d.shownIds(), (QStringList{u"progress-shelved"_s, u"progress-fresh"_s, u"progress-old"_s}));
        StudentResourceRow *archived = d.page->row(u"progress-fresh"_s);
        QCOMPARE(archived->statusTag()->text(), u"Arşivlendi"_s);
        QStringList items;
        for (QAction *action : archived->menuButton()->menu()->actions())
            items.append(action->objectName());
        QCOMPARE(items, (QStringList{u"details"_s, u"restore"_s}));
        ui_testing::saveScreenshot(d.page.get(), u"student_resources_archive"_s);
        archived->menuButton()->menu()->findChild<QAction *>(u"restore"_s)->trigger();
        QCOMPARE(d.handed.size(), 2);
        QVERIFY(!d.last(u"progress-fresh"_s).archived);
        QCOMPARE(d.shownIds(), (QStringList{u"progress-shelved"_s, u"progress-old"_s}));
        QCOMPARE(ChoiceDialog::askedTitles().size(), 2);
    }

    void recordsOfUnknownResourcesTravelUntouched()
    {
        Driver d;
        QVERIFY(!d.shownIds().contains(u"progress-gone"_s));
        d.page->restoreProgress(fixtures::assignments(u"student-1"_s)[6]);
        QCOMPARE(d.handed.size(), 1);
        const QList<StudentResourceProgress> list = d.handed.last();
        QCOMPARE(list[8], fixtures::assignments(u"student-1"_s)[8]);
        QCOMPARE(list[9], fixtures::assignments(u"student-1"_s)[9]);
    }

    void aResourceArchivedInTheLibraryKeepsItsRows()
    {
        QList<CoachResource> resources = fixtures::library();
        for (CoachResource &r : resources)
            if (r.id == u"personal-paragraf"_s)
                r.archived = true;
        Driver d(fixtures::assignments(u"student-1"_s), QSize(1366, 768), resources);
        QVERIFY(d.shownIds().contains(u"progress-going"_s));
    }

    void widePicture()
    {
        Driver d(fixtures::assignments(u"student-1"_s), QSize(1920, 1080));
        d.page->toggle(u"progress-going"_s);
        QTRY_VERIFY(!d.page->row(u"progress-going"_s)->isAnimating());
        ui_testing::saveScreenshot(d.page.get(), u"student_resources_1920"_s);
    }
};

QTEST_MAIN(StudentResourcesPageTest)
#include "student_resources_page_test.moc"
