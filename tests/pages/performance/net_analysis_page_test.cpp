/*
 * Checks the net analysis page by feeding it students with prepared net records and reading back
 * its stat cards, charts and lesson chips. Driver shows the page, finishes its staged build so
 * that the chart cards exist, and collects the modules the page asks to open. The helpers turn
 * widgets into plain strings, which keeps the expected values readable. Records are given newest
 * first, while the charts are expected to run from oldest to newest. Two tests leave Driver out:
 * one needs a page that is still being built, the other goes through the module factory.
 */
#include "pages/panel/module_pages.h"
#include "pages/performance/net_analysis_page.h"
#include "widgets/choice_chip.h"
#include "widgets/mini_line_chart.h"
#include "widgets/notice_box.h"
#include "widgets/scroll_surface.h"
#include "widgets/staged_build.h"
#include "widgets/stat_grid.h"

#include "support/net_record_fixtures.h"
#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QPushButton>
#include <QScrollBar>
#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;

namespace {

// Used where copyWith needs a clock. The records carry their own dates, so the expected texts do
// not depend on this one.
const FixedClock kClock(DateTime::fromParts(2026, 12, 16, 10, 0));

using net_fixtures::record;
using net_fixtures::student;

// The callback captures this, so a Driver must stay where it was built. Nothing is sent back to
// the page here: opening a module is just noted in opened.
struct Driver {
    std::unique_ptr<NetAnalysisPage> page;
    QList<CoachModule> opened;

    explicit Driver(const CoachStudent &s)
    {
        page = std::make_unique<NetAnalysisPage>(s, [this](CoachModule module) { opened.append(module); });
        page->resize(1366, 768);
        page->show();
        QVERIFY(QTest::qWaitForWindowExposed(page.get()));
        // The page as the coach sees it once its chart cards are made.
        StagedBuild::finishAll(page.get());
    }
    template <class T> T *get(const QString &name) const { return page->findChild<T *>(name); }
    QString value(const QString &card) const { return get<StatCard>(card)->value(); }
    // Gives three values, of which the middle one is the average and the last the newest. For nets
    // 5 and then 7 they read 5, 6 and 7.
    QStringList summary(const QString &parent) const
    {
        return get<QWidget>(parent)->findChild<LessonValueSummary *>()->values();
    }
    // A star after the text marks the selected chip, so selection and order fit in one comparison.
    // isVisibleTo asks whether a chip would show along with the page, which leaves out chips that
    // were hidden on purpose.
    QStringList chips() const
    {
        QStringList out;
        for (ChoiceChip *chip : get<QWidget>(u"lessonChips"_s)->findChildren<ChoiceChip *>())
            if (chip->isVisibleTo(page.get()))
                out.append(chip->text() + (chip->isSelected() ? u"*"_s : QString()));
        return out;
    }
    // A name that matches no visible chip clicks nothing; the mistake then shows in the check that
    // follows. clickSegment behaves the same way.
    void clickChip(const QString &lesson)
    {
        for (ChoiceChip *chip : get<QWidget>(u"lessonChips"_s)->findChildren<ChoiceChip *>())
            if (chip->text() == lesson && chip->isVisibleTo(page.get()))
                QTest::mouseClick(chip, Qt::LeftButton);
    }
    void clickSegment(const QString &exam)
    {
        for (QPushButton *segment : page->findChildren<QPushButton *>(u"examSegment"_s))
            if (segment->text() == exam)
                QTest::mouseClick(segment, Qt::LeftButton);
    }
    // Joins each point's label and value, such as 5.04=27, so one comparison covers the order, the
    // dates and the values of a chart.
    QStringList labels(const QString &chart) const
    {
        QStringList out;
        for (const LineChartPoint &p : get<MiniLineChart>(chart)->points())
            out.append(p.label + u"="_s + QString::number(p.value));
        return out;
    }
};

} // namespace

class NetAnalysisPageTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void withoutRecordsEverythingReadsEmpty()
    {
        Driver d(student(u"TYT"_s));
        QCOMPARE(d.value(u"latestTotalCard"_s), u"-"_s);
        QCOMPARE(d.get<StatCard>(u"latestTotalCard"_s)->caption(), u"Kayıt yok"_s);
        QCOMPARE(d.value(u"changeCard"_s), u"-"_s);
        QCOMPARE(d.value(u"recordCountCard"_s), u"0"_s);
        // The maximum follows from the exam type, so it is known even without records, unlike the
        // values above, which show a dash or 0.
        QCOMPARE(d.value(u"maximumCard"_s), u"120"_s);
        QVERIFY(d.get<MiniLineChart>(u"totalChart"_s)->showsEmptyMessage());
        QCOMPARE(d.summary(u"totalCard"_s), (QStringList{u"-"_s, u"-"_s, u"-"_s}));
        QVERIFY(d.get<NoticeBox>(u"noLessonNetsNotice"_s)->isVisibleTo(d.page.get()));
        QVERIFY(!d.get<QWidget>(u"cleanLessonChartPanel"_s)->isVisibleTo(d.page.get()));
        QVERIFY(!d.get<QWidget>(u"examSelector"_s)->isVisibleTo(d.page.get()));

        QTest::mouseClick(d.get<QPushButton>(u"bannerNetEntryButton"_s), Qt::LeftButton);
        QTest::mouseClick(d.get<QPushButton>(u"cardNetEntryButton"_s), Qt::LeftButton);
        QCOMPARE(d.opened, (QList<CoachModule>{CoachModule::nets, CoachModule::nets}));
    }

    void change_data()
    {
        QTest::addColumn<QList<double>>("totals");
        QTest::addColumn<QString>("change");
        QTest::newRow("one record has no change") << QList<double>{40} << u"-"_s;
        QTest::newRow("equal totals show 0 without a sign") << QList<double>{40, 40} << u"0"_s;
        QTest::newRow("a drop shows its minus") << QList<double>{40, 37.5} << u"-2.5"_s;
        QTest::newRow("a rise shows a plus") << QList<double>{40, 43} << u"+3"_s;
    }
    // The totals are listed oldest first and prepended one by one, so the last becomes the newest
    // record. For 40 and 37.5 the change is 37.5 - 40 = -2.5, and the caption shows day 02, as two
    // records were made from day 1 onwards.
    void change()
    {
        QFETCH(QList<double>, totals);
        QFETCH(QString, change);
        CoachStudent s = student(u"TYT"_s);
        for (int i = 0; i < totals.size(); ++i)
            s.netRecords.prepend(record(u"TYT"_s, at(2026, 3, 1 + i), {{u"Türkçe"_s, totals[i]}}));
        Driver d(s);
        QCOMPARE(d.value(u"changeCard"_s), change);
        // The card and the summary must agree on the newest total. The row with a drop proves that
        // this is the newest value and not the highest.
        QCOMPARE(d.value(u"latestTotalCard"_s), d.summary(u"totalCard"_s).last());
        QCOMPARE(d.get<StatCard>(u"latestTotalCard"_s)->caption(),
                 QStringLiteral("%1.03.2026").arg(totals.size(), 2, 10, QLatin1Char('0')));
    }

    // The record of the other field is left out altogether, so two remain. The total chart shows
    // 22 + 5 = 27 and then 7. Matematik is absent from the newer record, which therefore adds no
    // point to the lesson chart instead of a zero.
    void lessonChartSkipsRecordsWithoutTheLesson()
    {
        CoachStudent s = student(u"AYT"_s, u"Sayısal"_s);
        s.netRecords = {
            record(u"AYT"_s, at(2026, 4, 20), {{u"Fizik"_s, 7}}, u"Sayısal"_s),
            record(u"AYT"_s, at(2026, 4, 12), {{u"Matematik"_s, 30}}, u"Eşit Ağırlık"_s),
            record(u"AYT"_s, at(2026, 4, 5), {{u"Matematik"_s, 22}, {u"Fizik"_s, 5}}, u"Sayısal"_s),
        };
        Driver d(s);
        QCOMPARE(d.value(u"maximumCard"_s), u"80"_s);
        QCOMPARE(d.value(u"recordCountCard"_s), u"2"_s);
        QCOMPARE(d.labels(u"totalChart"_s), (QStringList{u"5.04=27"_s, u"20.04=7"_s}));
        const QStringList chips = d.chips();
        QCOMPARE(chips.first(), u"Matematik*"_s);
        QVERIFY(chips.contains(u"Fizik"_s));
        QCOMPARE(d.labels(u"lessonChart"_s), QStringList{u"5.04=22"_s});
        // With a single point all three values are the same.
        QCOMPARE(d.summary(u"lessonCard"_s), (QStringList{u"22"_s, u"22"_s, u"22"_s}));

        d.clickChip(u"Fizik"_s);
        QCOMPARE(d.page->state().selectedLesson, std::optional<QString>(u"Fizik"_s));
        QVERIFY(d.chips().contains(u"Fizik*"_s));
        QCOMPARE(d.labels(u"lessonChart"_s), (QStringList{u"5.04=5"_s, u"20.04=7"_s}));
        QCOMPARE(d.summary(u"lessonCard"_s), (QStringList{u"5"_s, u"6"_s, u"7"_s}));
    }

    void combinedStudentSwitchesBetweenItsParts()
    {
        CoachStudent s = student(u"TYT + AYT"_s, u"Sayısal"_s);
        s.netRecords = {
            record(u"AYT"_s, at(2026, 5, 2), {{u"Matematik"_s, 25}}, u"Sayısal"_s),
            record(u"AYT"_s, at(2026, 5, 1), {{u"Matematik"_s, 18}}, u"Sözel"_s),
            record(u"TYT"_s, at(2026, 4, 28), {{u"Türkçe"_s, 31}}),
        };
        Driver d(s);
        QVERIFY(d.get<QWidget>(u"examSelector"_s)->isVisibleTo(d.page.get()));
        // The page starts with TYT although the newest record belongs to AYT, so the records do
        // not decide which part opens first.
        QCOMPARE(d.page->state().activeExamType, u"TYT"_s);
        QCOMPARE(d.value(u"maximumCard"_s), u"120"_s);
        QCOMPARE(d.chips().first(), u"Türkçe*"_s);
        // Choosing a lesson first gives the switch something to clear. Without this step the later
        // check for nullopt would prove nothing.
        d.clickChip(d.chips().at(1));
        QVERIFY(d.page->state().selectedLesson);

        d.clickSegment(u"AYT"_s);
        QCOMPARE(d.page->state().activeExamType, u"AYT"_s);
        QCOMPARE(d.page->state().selectedLesson, std::nullopt);
        QCOMPARE(d.value(u"maximumCard"_s), u"80"_s);
        // One of the two AYT records belongs to another field than the student's and is not
        // counted.
        QCOMPARE(d.value(u"recordCountCard"_s), u"1"_s);
        QCOMPARE(d.chips().first(), u"Matematik*"_s);
        QCOMPARE(d.labels(u"lessonChart"_s), QStringList{u"2.05=25"_s});
    }

    void aRecordAddedElsewhereShowsOnTheNextRedraw()
    {
        CoachStudent s = student(u"LGS"_s);
        Driver d(s);
        QCOMPARE(d.value(u"recordCountCard"_s), u"0"_s);
        CoachStudent::Changes changes;
        changes.netRecords = QList<NetRecord>{record(u"LGS"_s, at(2026, 6, 1), {{u"Türkçe"_s, 17}})};
        d.page->setStudent(s.copyWith(changes, kClock));
        QCOMPARE(d.value(u"recordCountCard"_s), u"1"_s);
        QVERIFY(d.get<QWidget>(u"cleanLessonChartPanel"_s)->isVisibleTo(d.page.get()));
    }

    // Built without Driver, because Driver finishes the stages at once. The student and the exam
    // change while the chart cards do not exist yet, so the later stages must read the current
    // state and not what the page was constructed with.
    void aChangeWhileThePageIsBuildingReachesTheCardsMadeLater()
    {
        CoachStudent s = student(u"TYT + AYT"_s, u"Sayısal"_s);
        NetAnalysisPage page(s, {});
        page.resize(1366, 768);
        page.show();
        // Guards the point of the test: if the chart already existed here, the changes below would
        // reach it by an ordinary refresh.
        QVERIFY(!page.findChild<MiniLineChart *>(u"lessonChart"_s));
        CoachStudent::Changes changes;
        changes.netRecords = QList<NetRecord>{record(u"AYT"_s, at(2026, 5, 2), {{u"Matematik"_s, 25}}, u"Sayısal"_s),
                                              record(u"TYT"_s, at(2026, 4, 28), {{u"Türkçe"_s, 31}})};
        page.setStudent(s.copyWith(changes, kClock));
        page.switchExam(u"AYT"_s);
        StagedBuild::finishAll(&page);
        QCOMPARE(page.findChild<StatCard *>(u"recordCountCard"_s)->value(), u"1"_s);
        QCOMPARE(page.findChild<MiniLineChart *>(u"totalChart"_s)->points().size(), 1);
        QCOMPARE(page.findChild<MiniLineChart *>(u"lessonChart"_s)->points().first().value, 25.0);
        QVERIFY(page.findChild<QWidget *>(u"cleanLessonChartPanel"_s)->isVisibleTo(&page));
        QVERIFY(!page.findChild<NoticeBox *>(u"noLessonNetsNotice"_s)->isVisibleTo(&page));
    }

    void thePanelBuildsThePageWithItsModuleCallback()
    {
        const ModulePageFactory factory = modulePageFactory(CoachModule::netAnalysis);
        QList<CoachModule> opened;
        ModulePageCallbacks callbacks;
        callbacks.onOpenModule = [&opened](CoachModule module) { opened.append(module); };
        ModulePageInputs inputs;
        inputs.student = student(u"TYT"_s);
        std::unique_ptr<QWidget> widget(factory.create(inputs, callbacks, nullptr));
        auto *page = qobject_cast<NetAnalysisPage *>(widget.get());
        QVERIFY(page);
        // The page is shown and its stages are finished before the click, as Driver does for the
        // other tests. The refresh later updates this same page, so the pointer stays valid.
        widget->show();
        StagedBuild::finishAll(page);
        QTest::mouseClick(page->findChild<QPushButton *>(u"bannerNetEntryButton"_s), Qt::LeftButton);
        QCOMPARE(opened, QList<CoachModule>{CoachModule::nets});
        inputs.student.netRecords = {record(u"TYT"_s, at(2026, 1, 9), {{u"Türkçe"_s, 12}})};
        factory.refresh(page, inputs);
        QCOMPARE(page->findChild<StatCard *>(u"recordCountCard"_s)->value(), u"1"_s);
    }

    void screenshots()
    {
        CoachStudent combined = student(u"TYT + AYT"_s, u"Sayısal"_s);
        const double tyt[] = {62.5, 66, 64.25, 71, 73.5, 70, 78.75, 81};
        for (int i = 0; i < 8; ++i) {
            // The four shares add up to 1, so each record's total equals its entry in the array.
            // Months advance after three records, from day 3 to 12 to 21, and prepending keeps the
            // newest first.
            combined.netRecords.prepend(record(u"TYT"_s, at(2026, 2 + i / 3, 3 + 9 * (i % 3)),
                                               {{u"Türkçe"_s, tyt[i] * 0.35},
                                                {u"Sosyal Bilimler"_s, tyt[i] * 0.15},
                                                {u"Temel Matematik"_s, tyt[i] * 0.3},
                                                {u"Fen Bilimleri"_s, tyt[i] * 0.2}}));
        }
        Driver d(combined);
        QTest::qWait(50);
        ui_testing::saveScreenshot(d.page.get(), u"net_analysis_tyt_ayt"_s);
        d.page->resize(960, 768);
        QTest::qWait(30);
        ui_testing::saveScreenshot(d.page.get(), u"net_analysis_tyt_ayt_in_panel"_s);
        d.page->resize(1366, 768);
        QTest::qWait(30);
        // The scroll bar limits the value to its maximum, so a large number simply means the
        // bottom.
        d.get<ScrollSurface>(u"scrollSurface"_s)->verticalScrollBar()->setValue(10000);
        QTest::qWait(30);
        ui_testing::saveScreenshot(d.page.get(), u"net_analysis_tyt_ayt_scrolled"_s);

        CoachStudent lgs = student(u"LGS"_s);
        lgs.netRecords = {record(u"LGS"_s, at(2026, 3, 14), {{u"Türkçe"_s, 16.67}, {u"Matematik"_s, 12.33}}),
                          record(u"LGS"_s, at(2026, 3, 1), {{u"Türkçe"_s, 14}, {u"Matematik"_s, 10.67}})};
        Driver l(lgs);
        l.page->resize(1000, 768);
        QTest::qWait(50);
        ui_testing::saveScreenshot(l.page.get(), u"net_analysis_lgs"_s);
    }
};

// Q_OBJECT is used in a source file here, so the generated moc code has to be included after the
// class.
QTEST_MAIN(NetAnalysisPageTest)
#include "net_analysis_page_test.moc"
