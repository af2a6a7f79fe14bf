#include "engine/plan_lesson_info.h"
#include "engine/plan_quality.h"
#include "engine/plan_slots.h"
#include "engine/plan_targets.h"
#include "engine/smart_study_analyzer.h"
#include "engine/study_plan_generator.h"
#include "support/plan_test_support.h"
#include "support/test_support.h"

#include <QFile>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace plan_testing;

namespace {

// A UTC instant, so that the written id and creation time do not depend on the time zone.
const FixedClock kClock(DateTime::fromParts(2026, 1, 5, 9, 30, 0, 0, 0, true));

WeeklyStudyPlan planFor(const UserStudyProfile &profile, const Clock &clock = kClock)
{
    return StudyPlanGenerator::generate(
        SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt), clock);
}

bool hasStudy(const DailyStudyPlan &day)
{
    return std::any_of(day.blocks.begin(), day.blocks.end(),
                       [](const StudyPlanBlock &b) { return !b.isBreak; });
}

int minuteOf(const QString &clock)
{
    return planengine::parseTimeToMinutes(clock);
}

// Every failed property of one generated plan, as text; empty when all hold.
QStringList brokenProperties(const UserStudyProfile &profile, const WeeklyStudyPlan &plan)
{
    QStringList broken;
    const int daily = planengine::dailyMinutesForHours(profile.dailyStudyHours);
    const QList<planengine::TimeWindow> windows = planengine::buildWindows(profile.availableTimes);
    if (plan.days.size() != 7)
        broken.append(u"not seven days"_s);
    if (!(plan.qualityScore >= 0 && plan.qualityScore <= 100))
        broken.append(u"score %1 out of 0..100"_s.arg(plan.qualityScore));
    if (!StudyPlanGenerator::validateDailyLimits(plan, profile))
        broken.append(u"daily limits"_s);
    if (!planengine::validatePedagogicalFlow(plan))
        broken.append(u"pedagogical flow"_s);
    if (!planengine::sundayIsOnlyGeneralExam(plan))
        broken.append(u"Sunday"_s);
    for (int d = 0; d < 6 && d < plan.days.size(); ++d) {
        const DailyStudyPlan &day = plan.days[d];
        if (day.totalMinutes() > daily)
            broken.append(u"%1 holds %2 of %3 minutes"_s.arg(day.dayName).arg(day.totalMinutes()).arg(daily));
        if (!windows.isEmpty() && daily >= 25 && !hasStudy(day))
            broken.append(u"%1 has no study"_s.arg(day.dayName));
        int previousEnd = -1;
        for (const StudyPlanBlock &block : day.blocks) {
            const int start = minuteOf(block.startTime);
            const int end = minuteOf(block.endTime);
            if (end - start != block.durationMinutes)
                broken.append(u"%1 %2 has the wrong length"_s.arg(day.dayName, block.startTime));
            if (start < previousEnd)
                broken.append(u"%1 %2 overlaps"_s.arg(day.dayName, block.startTime));
            if (start != previousEnd && start % 15 != 0)
                broken.append(u"%1 group at %2 is off the quarter hour"_s.arg(day.dayName, block.startTime));
            const bool inWindow =
                std::any_of(windows.begin(), windows.end(), [&](const planengine::TimeWindow &w) {
                    return start >= w.start && end <= w.end;
                });
            if (!inWindow)
                broken.append(u"%1 %2 outside the windows"_s.arg(day.dayName, block.startTime));
            previousEnd = end;
        }
    }
    return broken;
}

} // namespace

class StudyPlanGeneratorTest : public QObject {
    Q_OBJECT

private slots:
    // Every exam and field, daily hours from 1 to 10 in half hours, every set of windows; for
    // students with no nets, some and full nets.
    void propertiesOverTheGrid()
    {
        int plans = 0;
        for (const double netShare : {0.0, 0.4, 1.0})
            for (const ExamChoice &exam : examChoices()) {
                for (int halfHours = 2; halfHours <= 20; ++halfHours) {
                    for (const QStringList &times : windowChoices()) {
                        const UserStudyProfile profile = profileFor(exam, halfHours / 2.0, times, netShare);
                        const WeeklyStudyPlan plan = planFor(profile);
                        const QString where = u"%1, %2 h, [%3], nets %4"_s.arg(exam.label())
                                                  .arg(halfHours / 2.0)
                                                  .arg(times.join(u", "_s))
                                                  .arg(netShare);
                        const QStringList broken = brokenProperties(profile, plan);
                        QVERIFY2(broken.isEmpty(),
                                 qPrintable(where + u": "_s + broken.join(u"; "_s) + u'\n' + describe(plan)));
                        // The same analysis gives the same plan, whatever the clock says.
                        const WeeklyStudyPlan again =
                            planFor(profile, FixedClock(DateTime::fromParts(2027, 6, 1)));
                        QVERIFY2(again.days == plan.days && again.qualityScore == plan.qualityScore,
                                 qPrintable(where));
                        ++plans;
                    }
                }
            }
        QCOMPARE(plans, 3 * 10 * 19 * 8);
    }

    // Minute targets are quarter hours and all weekly slots are handed out.
    void targetsOverTheGrid()
    {
        for (const ExamChoice &exam : examChoices()) {
            for (int halfHours = 2; halfHours <= 20; ++halfHours) {
                for (const QStringList &times : windowChoices()) {
                    const UserStudyProfile profile = profileFor(exam, halfHours / 2.0, times);
                    const auto analysis =
                        SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt);
                    QList<planengine::LessonPlanInfo> infos;
                    for (const LessonPriority &row : analysis.priorities) {
                        planengine::LessonPlanInfo info;
                        info.lessonName = row.lessonName;
                        info.isCore = row.isCore;
                        info.isLight = row.isLight;
                        info.maxWeeklyPercent = row.maxWeeklyPercent;
                        info.priorityRank = int(infos.size());
                        infos.append(info);
                    }
                    const int daily = planengine::dailyMinutesForHours(profile.dailyStudyHours);
                    const auto windows = planengine::buildWindows(times);
                    planengine::buildWeeklyTargetDistribution(daily, infos, profile, windows);
                    const int weekly = 6 * int(planengine::dailyLessonSlotDurations(daily, windows).size());
                    int slotSum = 0;
                    for (const auto &info : infos) {
                        QCOMPARE(info.targetMinutes % 15, 0);
                        QVERIFY(info.targetMinutes >= info.baseTargetMinutes);
                        slotSum += info.targetSlots;
                    }
                    QCOMPARE(slotSum, weekly);
                }
            }
        }
    }

    // 5.5 hours with the evening alone used to be one slot of 330 minutes in a window of 300:
    // nothing fitted and the plan held only its Sunday.
    void longBudgetsInOneWindowStillFillTheWeekdays_data()
    {
        QTest::addColumn<double>("hours");
        QTest::addColumn<QStringList>("times");
        QTest::addColumn<int>("studyMinutes");
        QTest::newRow("5.5 hours in the evening") << 5.5 << QStringList() << 270;
        QTest::newRow("6.5 hours in the morning") << 6.5 << QStringList{u"Sabah"_s} << 210;
        QTest::newRow("8.5 hours over morning and afternoon")
            << 8.5 << QStringList{u"Sabah"_s, u"Öğleden sonra"_s} << 420;
    }
    void longBudgetsInOneWindowStillFillTheWeekdays()
    {
        QFETCH(double, hours);
        QFETCH(QStringList, times);
        QFETCH(int, studyMinutes);
        const WeeklyStudyPlan plan = planFor(profileFor({u"TYT"_s, std::nullopt}, hours, times));
        for (int d = 0; d < 6; ++d)
            QVERIFY2(plan.days[d].studyMinutes() == studyMinutes, qPrintable(describe(plan)));
    }

    void planFrame()
    {
        const UserStudyProfile profile = profileFor({u"AYT"_s, u"Eşit Ağırlık"_s}, 4, {u"Akşam"_s});
        const WeeklyStudyPlan plan = planFor(profile);
        QStringList names;
        for (const DailyStudyPlan &day : plan.days)
            names.append(day.dayName);
        QCOMPARE(names, (QStringList{u"Pazartesi"_s, u"Salı"_s, u"Çarşamba"_s, u"Perşembe"_s, u"Cuma"_s,
                                     u"Cumartesi"_s, u"Pazar"_s}));
        QCOMPARE(plan.profile, profile);
        QVERIFY(plan.generalExamMayExceedDailyLimit);
        QVERIFY(!plan.coachEdited);
        QCOMPARE(plan.coachEditedAt, std::nullopt);
        QCOMPARE(plan.createdAt, kClock.now());
        QCOMPARE(plan.id, QString::number(kClock.now().epochMillis()));
        QCOMPARE(
            plan.whyText,
            u"AYT Eşit Ağırlık programı; core derslerde net açığına ve sınav ağırlığına göre öncelik "
            u"verilerek, "
            u"light dersler ise destek dersi olarak haftada en az bir kez konu anlatımı ve soru çözümü "
            u"akışıyla "
            u"yer alacak şekilde oluşturuldu. Pazar günü yalnızca genel deneme, mola ve deneme analizi için ayrıldı."_s);
    }

    void whyTextNamesTheExam_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("start");
        QTest::newRow("TYT alone") << u"TYT"_s << u"Sayısal"_s << u"TYT programı; "_s;
        QTest::newRow("combined with its field")
            << u"TYT + AYT"_s << u"Sözel"_s << u"TYT + AYT Sözel programı; "_s;
        QTest::newRow("AYT without field") << u"AYT"_s << QString() << u"AYT programı; "_s;
    }
    void whyTextNamesTheExam()
    {
        QFETCH(QString, exam);
        QFETCH(QString, field);
        QFETCH(QString, start);
        const ExamChoice choice{exam, field.isEmpty() ? std::nullopt : std::optional<QString>(field)};
        QVERIFY(planFor(profileFor(choice, 2, {})).whyText.startsWith(start));
    }

    void emptyAnalysisPlansOnlyTheSunday()
    {
        SmartStudyAnalysis analysis;
        analysis.profile = profileFor({u"TYT"_s, std::nullopt}, 3, {u"Akşam"_s});
        const WeeklyStudyPlan plan = StudyPlanGenerator::generate(analysis, kClock);
        QCOMPARE(plan.days.size(), 7);
        for (int d = 0; d < 6; ++d)
            QVERIFY(plan.days[d].blocks.isEmpty());
        QCOMPARE(plan.days[6].blocks.size(), 3);
        QVERIFY(plan.qualityScore >= 0 && plan.qualityScore <= 100);
    }

    void timesNamingNoWindowLeaveTheWeekdaysEmpty()
    {
        const WeeklyStudyPlan plan = planFor(profileFor({u"LGS"_s, std::nullopt}, 6, {u"Gece"_s}));
        for (int d = 0; d < 6; ++d)
            QVERIFY(plan.days[d].blocks.isEmpty());
        QCOMPARE(plan.days[6].blocks.first().startTime, u"19:00"_s);
    }

    void weeklyMinutesForwardToThePlanModel()
    {
        const WeeklyStudyPlan plan = planFor(profileFor({u"TYT"_s, std::nullopt}, 4, {u"Akşam"_s}));
        QCOMPARE(StudyPlanGenerator::calculateWeeklyMinutesByLesson(plan),
                 calculateWeeklyMinutesByLesson(plan));
        QVERIFY(!StudyPlanGenerator::calculateWeeklyMinutesByLesson(plan).isEmpty());
    }

    // Whole plans of typical students, read against the rules before they were fixed. Set
    // VESTREL_WRITE_GOLDEN=1 to write them anew after a deliberate change.
    void goldenPlans_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<double>("hours");
        QTest::addColumn<QStringList>("times");
        QTest::newRow("TYT, four evening hours")
            << u"tyt_4h_evening"_s << u"TYT"_s << QString() << 4.0 << QStringList{u"Akşam"_s};
        QTest::newRow("LGS, two and a half hours morning and evening")
            << u"lgs_2_5h_morning_evening"_s << u"LGS"_s << QString() << 2.5
            << QStringList{u"Sabah"_s, u"Akşam"_s};
        QTest::newRow("TYT + AYT Sayısal, six hours afternoon and evening")
            << u"tyt_ayt_sayisal_6h_afternoon_evening"_s << u"TYT + AYT"_s << u"Sayısal"_s << 6.0
            << QStringList{u"Öğleden sonra"_s, u"Akşam"_s};
        QTest::newRow("AYT Sözel, five and a half evening hours")
            << u"ayt_sozel_5_5h_evening"_s << u"AYT"_s << u"Sözel"_s << 5.5 << QStringList{u"Akşam"_s};
    }
    void goldenPlans()
    {
        QFETCH(QString, file);
        QFETCH(QString, exam);
        QFETCH(QString, field);
        QFETCH(double, hours);
        QFETCH(QStringList, times);
        const ExamChoice choice{exam, field.isEmpty() ? std::nullopt : std::optional<QString>(field)};
        const Json written = planFor(profileFor(choice, hours, times)).toJson();
        const QString path = testing_support::fixturePath(u"plans/%1.json"_s.arg(file));
        QFile golden(path);
        if (qEnvironmentVariableIsSet("VESTREL_WRITE_GOLDEN")) {
            QVERIFY(golden.open(QIODevice::WriteOnly));
            golden.write(QByteArray::fromStdString(written.dump(2)) + '\n');
            QSKIP("golden plan written");
        }
        QVERIFY2(golden.open(QIODevice::ReadOnly), qPrintable(path));
        const Json expected = Json::parse(golden.readAll().toStdString());
        QCOMPARE(testing_support::dump(written), testing_support::dump(expected));
    }
};

QTEST_GUILESS_MAIN(StudyPlanGeneratorTest)
#include "study_plan_generator_test.moc"
