#include "engine/plan_day_builder.h"
#include "engine/plan_quality.h"
#include "engine/plan_sunday.h"
#include "engine/plan_text.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace planengine;

namespace {

// Blocks laid one after another from 09:00; "Mola" stands for a 10-minute break, any other entry
// is "<lesson>|<study type>|<minutes>".
QList<StudyPlanBlock> blocks(const QStringList &entries)
{
    QList<StudyPlanBlock> out;
    int t = 540;
    for (const QString &entry : entries) {
        if (entry == u"Mola"_s) {
            out.append(timedBlock(t, 10, entry, entry, true));
            t += 10;
            continue;
        }
        const QStringList parts = entry.split(u'|');
        const int minutes = parts.value(2, u"50"_s).toInt();
        const QString title = parts[0].isEmpty() ? parts[1] : parts[0] + u" - x"_s;
        out.append(timedBlock(t, minutes, title, parts[1], false));
        t += minutes;
    }
    return out;
}

WeeklyStudyPlan planOf(const QList<QStringList> &weekdays,
                       std::optional<DailyStudyPlan> sunday = buildSundayGeneralExamDay(u"TYT"_s, {}))
{
    QList<DailyStudyPlan> days;
    for (int i = 0; i < weekdays.size(); ++i)
        days.append({dayNameForIndex(i), blocks(weekdays[i])});
    if (sunday)
        days.append(*sunday);
    return WeeklyStudyPlan(UserStudyProfile(), days, QString(), true, {},
                           FixedClock(DateTime::fromParts(2026, 1, 5)));
}

LessonPlanInfo lessonOf(const QString &name, int target, bool core = true, bool light = false)
{
    LessonPlanInfo out;
    out.lessonName = name;
    out.targetMinutes = target;
    out.isCore = core;
    out.isLight = light;
    out.kind = u"conceptual"_s;
    return out;
}

UserStudyProfile hours(double h)
{
    UserStudyProfile profile;
    profile.dailyStudyHours = h;
    return profile;
}

} // namespace

class PlanQualityTest : public QObject {
    Q_OBJECT

private slots:
    void dailyLimits()
    {
        // A one-hour student's exam Sunday (245 minutes) is exempt; a 65-minute Saturday is not.
        QVERIFY(validateDailyLimits(planOf({{u"Matematik|Soru çözümü|60"_s}}), hours(1)));
        QVERIFY(
            !validateDailyLimits(planOf({{}, {}, {}, {}, {}, {u"Matematik|Soru çözümü|65"_s}}), hours(1)));
        // 2.45 hours are a budget of 147, not the generator's 145.
        QVERIFY(validateDailyLimits(planOf({{u"Matematik|Soru çözümü|147"_s}}), hours(2.45)));
        QVERIFY(!validateDailyLimits(planOf({{u"Matematik|Soru çözümü|148"_s}}), hours(2.45)));
        // Breaks count.
        QVERIFY(!validateDailyLimits(planOf({{u"Matematik|Soru çözümü|55"_s, u"Mola"_s}}), hours(1)));
        // A Sunday without a general exam is a day like any other.
        QVERIFY(!validateDailyLimits(
            planOf({}, DailyStudyPlan{u"Pazar"_s, blocks({u"Matematik|Soru çözümü|90"_s})}), hours(1)));
    }

    void pedagogicalFlow_data()
    {
        QTest::addColumn<QStringList>("day");
        QTest::addColumn<bool>("valid");
        QTest::newRow("two lectures and their questions")
            << QStringList{u"A|Konu anlatımı"_s, u"Mola"_s, u"A|Konu anlatımı"_s, u"Mola"_s,
                           u"A|Soru çözümü"_s}
            << true;
        QTest::newRow("a lecture followed by another lesson's questions")
            << QStringList{u"A|Konu anlatımı"_s, u"B|Soru çözümü"_s} << false;
        QTest::newRow("a branch exam and its analysis")
            << QStringList{u"A|Branş denemesi"_s, u"A|Yanlış analizi"_s} << true;
        QTest::newRow("a branch exam ending the day before a break")
            << QStringList{u"A|Branş denemesi"_s, u"Mola"_s} << false;
        QTest::newRow("a branch exam and another lesson's analysis")
            << QStringList{u"A|Branş denemesi"_s, u"B|Yanlış analizi"_s, u"B|Soru çözümü"_s} << false;
        QTest::newRow("a general exam on a weekday")
            << QStringList{u"|Genel deneme"_s, u"A|Soru çözümü"_s} << false;
        QTest::newRow("no study at all") << QStringList{} << true;
    }
    void pedagogicalFlow()
    {
        QFETCH(QStringList, day);
        QFETCH(bool, valid);
        QCOMPARE(validatePedagogicalFlow(planOf({day})), valid);
    }

    void sundayChecks()
    {
        QVERIFY(sundayIsOnlyGeneralExam(planOf({})));
        QVERIFY(sundayIsOnlyGeneralExam(planOf({}, buildCombinedSundayGeneralExamDay())));
        const DailyStudyPlan fourBlocks{
            u"Pazar"_s, blocks({u"|Genel deneme"_s, u"Mola"_s, u"|Deneme analizi"_s, u"Mola"_s})};
        QVERIFY(!sundayIsOnlyGeneralExam(planOf({}, fourBlocks)));
        QVERIFY(!validatePedagogicalFlow(planOf({}, fourBlocks)));
        QCOMPARE(scorePedagogicalFlow(planOf({}, fourBlocks)), 3.0);
        const DailyStudyPlan twoExams{u"Pazar"_s,
                                      blocks({u"|Genel deneme"_s, u"Mola"_s, u"|Deneme analizi"_s,
                                              u"|Genel deneme"_s, u"Mola"_s, u"|Deneme analizi"_s})};
        QVERIFY(validSunday(twoExams));
        // Without a Sunday only the Sunday check fails.
        QVERIFY(!sundayIsOnlyGeneralExam(planOf({}, std::nullopt)));
        QVERIFY(validatePedagogicalFlow(planOf({}, std::nullopt)));
    }

    void penaltiesAreTakenFromTheSum()
    {
        const QList<LessonPlanInfo> lessons{lessonOf(u"A"_s, 100)};
        const WeeklyStudyPlan withSunday = planOf({{u"A|Soru çözümü|60"_s}});
        const WeeklyStudyPlan withoutSunday = planOf({{u"A|Soru çözümü|60"_s}}, std::nullopt);
        QCOMPARE(scorePlan(60, lessons, withSunday, hours(1)) -
                     scorePlan(60, lessons, withoutSunday, hours(1)),
                 30.0);
        // A light lesson whose lecture never meets its questions costs 10, whatever its topics.
        QList<LessonPlanInfo> withLight = lessons;
        withLight.append(lessonOf(u"Din"_s, 60, false, true));
        const WeeklyStudyPlan noFlow = planOf({{u"A|Soru çözümü|60"_s}, {u"Din|Konu tekrarı|50"_s}});
        const WeeklyStudyPlan flow =
            planOf({{u"A|Soru çözümü|60"_s},
                    {u"Din|Konu anlatımı|25"_s, u"A|Soru çözümü|10"_s, u"Din|Soru çözümü|15"_s}});
        QVERIFY(planHasLightRequiredFlow(flow, u"Din"_s));
        QVERIFY(!planHasLightRequiredFlow(noFlow, u"Din"_s));
        const double parts = scoreLessonBalance(noFlow, withLight) + scoreFocusIntegrity(noFlow, 60) +
                             scoreVariety(noFlow) + scoreExamWeightAlignment(noFlow, withLight) +
                             scoreSpacedReview(noFlow, withLight) + scoreSustainability(noFlow, 60) +
                             scorePedagogicalFlow(noFlow) + scoreSupportCap(noFlow, withLight);
        QVERIFY(validateDailyLimits(noFlow, hours(3)) && validatePedagogicalFlow(noFlow) &&
                sundayIsOnlyGeneralExam(noFlow));
        QCOMPARE(scorePlan(60, withLight, noFlow, hours(3)), std::clamp(parts - 10.0, 0.0, 100.0));
    }

    void scoreStaysWithinBounds()
    {
        // Everything broken: over the budget, a lecture without questions, no Sunday, a light lesson
        // without its flow.
        const QList<LessonPlanInfo> lessons{lessonOf(u"A"_s, 100), lessonOf(u"Din"_s, 60, false, true)};
        const WeeklyStudyPlan bad =
            planOf({{u"A|Konu anlatımı|300"_s}, {u"|Genel deneme|200"_s}}, std::nullopt);
        QCOMPARE(scorePlan(60, lessons, bad, hours(1)), 0.0);
        QCOMPARE(scorePlan(60, {}, planOf({}), hours(1)), 0.0 + 15 + 0 + 0 + 10 + 15 + 10 + 5);
    }

    void spacedReview_data()
    {
        QTest::addColumn<QList<QStringList>>("week");
        QTest::addColumn<double>("score");
        QTest::newRow("studied Monday, reviewed Wednesday")
            << QList<QStringList>{{u"T|Konu tekrarı"_s}, {}, {u"T|Kısa tekrar"_s}} << 10.0;
        QTest::newRow("reviewed only the next day")
            << QList<QStringList>{{u"T|Konu tekrarı"_s}, {u"T|Kısa tekrar"_s}} << 5.5;
        QTest::newRow("studied but never reviewed") << QList<QStringList>{{u"T|Konu tekrarı"_s}} << 2.5;
        QTest::newRow("not studied") << QList<QStringList>{{u"A|Konu tekrarı"_s}} << 0.0;
    }
    void spacedReview()
    {
        QFETCH(QList<QStringList>, week);
        QFETCH(double, score);
        LessonPlanInfo history = lessonOf(u"T"_s, 100, false);
        history.kind = u"memorization"_s;
        LessonPlanInfo lightOne = history;
        lightOne.lessonName = u"L"_s;
        lightOne.isLight = true;
        QCOMPARE(scoreSpacedReview(planOf(week), {history, lightOne}), score);
        QCOMPARE(scoreSpacedReview(planOf(week), {lightOne}), 10.0);
    }

    void variety()
    {
        // Six of ten blocks share a type, none follows its own type: 8 + 3 − 5.
        const QStringList day{u"A|Soru çözümü"_s, u"B|Konu tekrarı"_s, u"A|Soru çözümü"_s,
                              u"B|Yanlış analizi"_s, u"A|Soru çözümü"_s};
        QCOMPARE(scoreVariety(planOf({day, day})), 6.0);
        // Six of eight: 4 less again.
        QCOMPARE(scoreVariety(planOf({{u"A|Soru çözümü"_s, u"B|Konu tekrarı"_s, u"A|Soru çözümü"_s},
                                      {u"A|Soru çözümü"_s, u"B|Yanlış analizi"_s, u"A|Soru çözümü"_s},
                                      {u"A|Soru çözümü"_s},
                                      {u"A|Soru çözümü"_s}})),
                 2.0);
        // Two in a row cost 1.2.
        QVERIFY(
            qAbs(scoreVariety(planOf({{u"A|Soru çözümü"_s, u"B|Soru çözümü"_s, u"C|Konu tekrarı"_s,
                                       u"D|Yanlış analizi"_s, u"E|Kısa tekrar"_s, u"F|Paragraf çözümü"_s}})) -
                 (8.0 + 5.0 - 1.2)) < 1e-12);
        QCOMPARE(scoreVariety(planOf({})), 0.0);
    }

    void supportCap()
    {
        const QList<LessonPlanInfo> lessons{lessonOf(u"A"_s, 180), lessonOf(u"Din"_s, 60, false, true)};
        // 60 of 240 minutes: a share of 0.25 gives 5 − 0.05 × 60.
        QVERIFY(qAbs(scoreSupportCap(planOf({{u"A|Soru çözümü|180"_s}, {u"Din|Soru çözümü|60"_s}}), lessons) -
                     2.0) < 1e-12);
        QCOMPARE(scoreSupportCap(planOf({{u"A|Soru çözümü|180"_s}, {u"Din|Soru çözümü|30"_s}}), lessons),
                 5.0);
        QCOMPARE(scoreSupportCap(planOf({}), lessons), 0.0);
        QCOMPARE(scoreSupportCap(planOf({}), {lessonOf(u"A"_s, 180)}), 5.0);
    }

    void focusIntegrity()
    {
        // 240 daily minutes allow two lessons; a third costs 3, coming back to A costs 4.
        QCOMPARE(scoreFocusIntegrity(planOf({{u"A|Soru çözümü"_s, u"B|Soru çözümü"_s}}), 240), 15.0);
        QCOMPARE(
            scoreFocusIntegrity(planOf({{u"A|Soru çözümü"_s, u"B|Soru çözümü"_s, u"C|Soru çözümü"_s}}), 240),
            12.0);
        QCOMPARE(
            scoreFocusIntegrity(planOf({{u"A|Soru çözümü"_s, u"B|Soru çözümü"_s, u"A|Soru çözümü"_s}}), 240),
            11.0);
        // 300 minutes still allow only two.
        QCOMPARE(
            scoreFocusIntegrity(planOf({{u"A|Soru çözümü"_s, u"B|Soru çözümü"_s, u"C|Soru çözümü"_s}}), 300),
            12.0);
    }

    void sustainability()
    {
        // 240 daily minutes: per-lesson cap 120, low-load share 0.58.
        QCOMPARE(scoreSustainability(planOf({{u"A|Soru çözümü|140"_s, u"B|Soru çözümü|100"_s}}), 240), 15.0);
        QCOMPARE(scoreSustainability(planOf({{u"A|Soru çözümü|145"_s, u"B|Soru çözümü|95"_s}}), 240), 12.0);
        QCOMPARE(scoreSustainability(planOf({{u"A|Soru çözümü|100"_s, u"B|Soru çözümü|100"_s, u"Mola"_s,
                                              u"C|Soru çözümü|45"_s}}),
                                     240),
                 7.0);
        QCOMPARE(scoreSustainability(planOf({{u"A|Soru çözümü|130"_s}}), 240), 13.0);
    }

    void balanceAndAlignment()
    {
        const QList<LessonPlanInfo> lessons{lessonOf(u"A"_s, 120), lessonOf(u"B"_s, 60, false)};
        const WeeklyStudyPlan exact =
            planOf({{u"A|Soru çözümü|120"_s}, {u"B|Konu anlatımı|30"_s, u"B|Soru çözümü|30"_s}});
        QCOMPARE(scoreExamWeightAlignment(exact, lessons), 15.0);
        QCOMPARE(scoreLessonBalance(exact, lessons), 20.0);
        const WeeklyStudyPlan onlyA = planOf({{u"A|Soru çözümü|60"_s}});
        // Coverage 3.5; core 60 / round(0.72 × 120) = 60 / 86; support 0 (B open, no flow).
        QVERIFY(qAbs(scoreLessonBalance(onlyA, lessons) - (3.5 + 60.0 / 86.0 * 8.0)) < 1e-12);
        // |1 − 2/3| + |0 − 1/3| over two lessons: 1/3; (1 − 2.2 / 3) × 15.
        QVERIFY(qAbs(scoreExamWeightAlignment(onlyA, lessons) - (1.0 - 2.2 / 3.0) * 15.0) < 1e-12);
        QCOMPARE(scoreExamWeightAlignment(onlyA, {}), 0.0);
    }
};

QTEST_GUILESS_MAIN(PlanQualityTest)
#include "plan_quality_test.moc"
