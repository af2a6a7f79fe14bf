#include "pages/programme/block_card.h"
#include "pages/programme/weekly_program_grid.h"
#include "support/ui_test_support.h"
#include "support/weekly_program_test_support.h"
#include "widgets/elided_label.h"
#include "widgets/staged_build.h"

#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace weekly_testing;

namespace {

// The lowest height the grid took while it was building.
class LowestHeight : public QObject {
public:
    explicit LowestHeight(WeeklyProgramGrid *grid) : lowest(grid->height()), m_grid(grid) { grid->installEventFilter(this); }
    int lowest;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Resize && m_grid->stagedBuild()->isBuilding())
            lowest = std::min(lowest, m_grid->height());
        return false;
    }

private:
    WeeklyProgramGrid *m_grid;
};

} // namespace

class WeeklyProgramGridTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void cardsShowWhatTheirBlockCarries()
    {
        const WeeklyStudyPlan plan = week({{u"Pazartesi"_s,
                                            {block(u"09:00"_s, 50, u"Matematik - Soru çözümü"_s, u"Soru çözümü"_s,
                                                   u"Türev"_s, 40),
                                             block(u"10:00"_s, 50, u"Matematik - Konu anlatımı"_s, u"Konu anlatımı"_s,
                                                   QString(), 40)}}});
        WeeklyProgramGrid grid({});
        grid.setDays(plan.days, false);
        TimeSectionArea *morning = sectionOf(&grid, u"Pazartesi"_s, ProgramTimePeriod::morning);
        QVERIFY(morning);
        QCOMPARE(sectionOf(&grid, u"Salı"_s, ProgramTimePeriod::morning), nullptr); // an empty day shows only its header
        BlockCard *questions = cardOf(morning, u"Matematik - Soru"_s);
        BlockCard *lecture = cardOf(morning, u"Matematik - Konu"_s);
        QCOMPARE(questions->findChild<PillLabel *>(u"questionChip"_s)->text(), u"40 soru"_s);
        QCOMPARE(lecture->findChild<PillLabel *>(u"questionChip"_s), nullptr);
        QCOMPARE(questions->findChild<PillLabel *>(u"blockTimePill"_s)->text(), u"09:00 - 09:50 | 50 dk"_s);
        const QList<BlockCard *> cards = morning->cards();
        QVERIFY(cards.at(1)->objectName() == u"breakStrip"_s);
        QCOMPARE(cards.at(1)->dragData(), std::nullopt);
        QCOMPARE(cards.at(1)->findChild<PillLabel *>(u"breakText"_s)->text(), u"Mola | 09:50 - 10:00 | 10 dk"_s);
        QVERIFY(!morning->acceptDrops());
        QVERIFY(!morning->findChild<QToolButton *>(u"addBlockButton"_s));
    }

    void aLongHeadingTakesTwoLinesBeforeItIsCut()
    {
        const WeeklyStudyPlan plan = week({{u"Pazartesi"_s,
                                            {block(u"09:00"_s, 50, u"AYT Matematik - Soru çözümü"_s,
                                                   u"Soru çözümü"_s)}}});
        WeeklyProgramGrid grid({});
        grid.setDays(plan.days, false);
        // Whole before it shows: a grid standing alone is as high as it was when it first showed.
        StagedBuild::finishAll(&grid);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        BlockCard *card = cardOf(sectionOf(&grid, u"Pazartesi"_s, ProgramTimePeriod::morning), u"AYT Matematik"_s);
        QVERIFY(card);
        // A card as narrow as a day column at 1366 px.
        card->setFixedWidth(120);
        auto *heading = card->findChild<ElidedLabel *>(u"blockHeading"_s);
        QTRY_VERIFY(heading->width() > 0 && heading->width() < 120);
        const QStringList lines = heading->visibleLines(heading->contentsRect().width());
        QVERIFY2(lines.join(u' ') == u"AYT Matematik"_s, qPrintable(lines.join(u'|')));
        QTRY_VERIFY(heading->height() >= heading->heightForWidth(heading->width()));
    }

    // A new week comes a day column at a time: the grid keeps its room meanwhile (what stands below
    // it stays put) and takes the new week's height once it is whole.
    void aNewWeekKeepsTheGridsRoomUntilItIsBuilt()
    {
        const CoachStudent student = generatedStudent();
        QWidget host;
        auto *layout = new QVBoxLayout(&host);
        auto *grid = new WeeklyProgramGrid({});
        layout->addWidget(grid);
        layout->addStretch(1);
        grid->setDays(student.generatedPlan->days, false);
        StagedBuild::finishAll(grid);
        host.resize(1400, 1600);
        host.show();
        QVERIFY(QTest::qWaitForWindowExposed(&host));
        QTRY_VERIFY(!grid->stagedBuild()->isBuilding());
        const int full = grid->height();

        const WeeklyStudyPlan small = week({{u"Pazartesi"_s, {block(u"09:00"_s, 50, u"Matematik - Soru"_s, u"Soru çözümü"_s)}}});
        LowestHeight heights(grid);
        grid->setDays(small.days, false);
        QVERIFY(grid->stagedBuild()->isBuilding());
        QTRY_VERIFY(!grid->stagedBuild()->isBuilding());
        QCOMPARE(heights.lowest, full);
        QTRY_VERIFY(grid->height() < full);
        QCOMPARE(grid->height(), grid->sizeHint().height());

        // A week that changes nothing holds nothing.
        const int now = grid->height();
        grid->setDays(small.days, false);
        QVERIFY(!grid->stagedBuild()->isBuilding());
        QCOMPARE(grid->sizeHint().height(), now);
    }

    void newDaysWaitUntilTheDragHasEnded()
    {
        const WeeklyStudyPlan plan = week({{u"Pazartesi"_s, {block(u"09:00"_s, 50, u"Matematik - Soru"_s, u"Soru çözümü"_s)}}});
        WeeklyProgramGrid grid({});
        grid.setDays(plan.days, true);
        const QList<DayColumn *> before = grid.columns();
        grid.dragStarted();
        grid.setDays(week({}).days, true);
        QTest::qWait(20);
        // The card under the pointer stays until the drag has ended.
        QCOMPARE(grid.columns(), before);
        QVERIFY(cardOf(sectionOf(&grid, u"Pazartesi"_s, ProgramTimePeriod::morning), u"Matematik"_s));
        grid.dragEnded();
        QTRY_VERIFY(!cardOf(sectionOf(&grid, u"Pazartesi"_s, ProgramTimePeriod::morning), u"Matematik"_s));
    }

    void aDragInProgressLooksFinished()
    {
        const CoachStudent student = generatedStudent();
        WeeklyProgramGrid grid({});
        grid.setDays(student.generatedPlan->days, true);
        StagedBuild::finishAll(&grid);
        grid.resize(1400, 700);
        grid.show();
        QVERIFY(QTest::qWaitForWindowExposed(&grid));
        grid.resize(1400, grid.sizeHint().height());
        QTest::qWait(20);
        TimeSectionArea *from = sectionOf(&grid, u"Salı"_s, ProgramTimePeriod::evening);
        TimeSectionArea *to = sectionOf(&grid, u"Perşembe"_s, ProgramTimePeriod::afternoon);
        BlockCard *source = from->cards().first();
        BlockCard *target = to->cards().first();
        source->setDragSource(true);
        dragOver(to, *source->dragData(), target->mapTo(to, target->rect().center()), false);
        QVERIFY(target->isDropHighlighted());
        QTest::qWait(200); // the outline has faded in
        QImage shot = grid.grab().toImage();
        QPainter painter(&shot);
        const QPixmap image = source->dragImage();
        const QPoint pointer = target->mapTo(&grid, target->rect().center());
        painter.drawPixmap(pointer - dragHotSpot(QPoint(60, 14), image.deviceIndependentSize().toSize()), image);
        painter.end();
        ui_testing::saveImage(shot, u"weekly_program_drag"_s);

        dragOver(to, *source->dragData(), QPoint(to->width() / 2, to->height() - 3), false);
        QVERIFY(to->isDropHighlighted());
        QVERIFY(!target->isDropHighlighted());
        QTest::qWait(200);
        ui_testing::saveScreenshot(&grid, u"weekly_program_drag_section"_s);
    }
};

QTEST_MAIN(WeeklyProgramGridTest)
#include "weekly_program_grid_test.moc"
