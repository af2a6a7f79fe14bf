#include "engine/smart_study_analyzer.h"
#include "engine/study_plan_generator.h"
#include "engine/weekly_plan_editor_service.h"
#include "support/plan_test_support.h"
#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace plan_testing;
using Editor = WeeklyPlanEditorService;

namespace {

const FixedClock kClock(DateTime::fromParts(2026, 1, 5, 9, 30, 0, 0, 0, true));

WeeklyStudyPlan planFor(const UserStudyProfile &profile)
{
    return StudyPlanGenerator::generate(
        SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt), kClock);
}

QString outcome(const WeeklyPlanEditResult &result)
{
    return result.isSuccess() ? QString() : result.message().value_or(u"(no message)"_s);
}

// Every edit of the generated day that changes nothing in its timing must go through: replacing a
// block by itself, moving it into its own period of its own day (when it ends within that period,
// as the free-start search requires), swapping it with its neighbour.
QStringList refusedEdits(const WeeklyStudyPlan &plan, const DailyStudyPlan &day)
{
    QStringList refused;
    const QList<StudyPlanBlock> blocks = Editor::studyBlocks(day);
    if (const auto message = Editor::validateStudyBlocks(blocks, blocks))
        refused.append(u"day check: "_s + *message);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const StudyPlanBlock &block = blocks[i];
        const QString where = day.dayName + u' ' + block.startTime + u": "_s;
        if (const QString m = outcome(Editor::upsertBlock(block, plan, day.dayName, day.dayName, block.id()));
            !m.isEmpty())
            refused.append(where + u"replace: "_s + m);
        const ProgramTimePeriod period = Editor::periodForTime(block.startTime);
        if (Editor::parseClockMinutes(block.endTime) <= ProgramTimePeriodInfo::end(period)) {
            const auto moved = Editor::moveBlock(plan, day.dayName, block.id(), day.dayName, period);
            if (!moved.isSuccess())
                refused.append(where + u"move: "_s + outcome(moved));
            else if (Editor::studyBlocks(moved.plan()->days[plan.days.indexOf(day)]) != blocks)
                refused.append(where + u"move changed the day's lessons"_s);
        }
        if (i + 1 < blocks.size())
            if (const QString m = outcome(
                    Editor::swapBlocks(plan, day.dayName, block.id(), day.dayName, blocks[i + 1].id()));
                !m.isEmpty())
                refused.append(where + u"swap: "_s + m);
    }
    return refused;
}

} // namespace

class WeeklyPlanEditorGeneratedTest : public QObject {
    Q_OBJECT

private slots:
    // The generator's grid: every exam and field, daily hours from 1 to 10 in half hours, every set of
    // windows, students with no, some and full nets. A plan the generator makes stays editable.
    void generatedPlansStayEditable()
    {
        int plans = 0;
        int crowdedDays = 0;
        for (const double netShare : {0.0, 0.4, 1.0}) {
            for (const ExamChoice &exam : examChoices()) {
                for (int halfHours = 2; halfHours <= 20; ++halfHours) {
                    for (const QStringList &times : windowChoices()) {
                        const WeeklyStudyPlan plan =
                            planFor(profileFor(exam, halfHours / 2.0, times, netShare));
                        const QString where = u"%1, %2 h, [%3], nets %4"_s.arg(exam.label())
                                                  .arg(halfHours / 2.0)
                                                  .arg(times.join(u", "_s))
                                                  .arg(netShare);
                        for (const DailyStudyPlan &day : plan.days) {
                            const QStringList refused = refusedEdits(plan, day);
                            QVERIFY2(refused.isEmpty(), qPrintable(where + u": "_s + refused.join(u"; "_s) +
                                                                   u'\n' + describe(plan)));
                            if (Editor::validateStudyBlocks(Editor::studyBlocks(day)))
                                ++crowdedDays;
                        }
                        ++plans;
                    }
                }
            }
        }
        QCOMPARE(plans, 3 * 10 * 19 * 8);
        // The grid does reach days whose groups stand back to back in one period.
        QVERIFY(crowdedDays > 0);
    }

    // Five evening hours: a 180-minute and a 120-minute group that touch at 22:00.
    void theFiveHourEveningDayCanBeEdited()
    {
        const WeeklyStudyPlan plan = planFor(profileFor({u"TYT"_s, std::nullopt}, 5, {u"Akşam"_s}));
        const DailyStudyPlan &monday = plan.days[0];
        const QList<StudyPlanBlock> blocks = Editor::studyBlocks(monday);
        QVERIFY2(blocks.size() >= 4, qPrintable(describe(plan)));
        const auto touching =
            std::adjacent_find(blocks.begin(), blocks.end(),
                               [](const auto &a, const auto &b) { return a.endTime == b.startTime; });
        QVERIFY2(touching != blocks.end(), qPrintable(describe(plan)));
        QCOMPARE(touching->endTime, u"22:00"_s);
        QCOMPARE(Editor::validateStudyBlocks(blocks).value_or(QString()),
                 u"Aynı zaman dilimindeki dersler arasında en az 10 dakika olmalı."_s);

        StudyPlanBlock withTopic = blocks[0];
        withTopic.topicName = u"Problemler"_s;
        const auto edited =
            Editor::upsertBlock(withTopic, plan, monday.dayName, monday.dayName, blocks[0].id());
        QVERIFY2(edited.isSuccess(), qPrintable(outcome(edited)));
        QCOMPARE(Editor::studyBlocks(edited.plan()->days[0]).size(), blocks.size());
        QCOMPARE(edited.plan()->days[0].blocks[0].topicName, u"Problemler"_s);
    }
};

QTEST_GUILESS_MAIN(WeeklyPlanEditorGeneratedTest)
#include "weekly_plan_editor_generated_test.moc"
