#include "engine/plan_day_builder.h"
#include "engine/plan_sunday.h"
#include "engine/plan_text.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace planengine;

namespace {

LessonPlanInfo lesson(const QString &name, bool completed)
{
    LessonPlanInfo out;
    out.lessonName = name;
    out.topicsCompleted = completed;
    out.isCore = true;
    out.kind = u"conceptual"_s;
    return out;
}

// "start-end title" of every block, joined by " | ".
QString blocksOf(const QList<StudyPlanBlock> &blocks)
{
    QStringList out;
    for (const StudyPlanBlock &b : blocks)
        out.append(b.startTime + u'-' + b.endTime + u' ' + b.title);
    return out.join(u" | "_s);
}

QStringList labelsOf(const ActivitySteps &steps)
{
    QStringList out;
    for (const ActivityStep &step : steps)
        out.append(blockLabelText(step.label) + u" (" + studyTypeText(step.studyType) + u')');
    return out;
}

LessonTraits traitsOf(const LessonPlanInfo &lesson)
{
    return lessonTraits({lesson}).front();
}

// Groups of lesson 0 of `week`, every block titled "Soru çözümü".
const std::vector<LessonTraits> week = lessonTraits({lesson(u"Matematik"_s, false)});

FocusGroup activitiesOf(const QList<int> &minutes, StudyType studyType = StudyType::questions)
{
    FocusGroup out;
    for (int m : minutes)
        out.append({{BlockLabel::questions, studyType}, m});
    return out;
}

QString blocksOf(const DayBuilder &day)
{
    return blocksOf(dailyStudyPlan(0, day.blocks, week).blocks);
}

} // namespace

class PlanDayBuilderTest : public QObject {
    Q_OBJECT

private slots:
    void focusGroupMinutes_data()
    {
        QTest::addColumn<int>("slot");
        QTest::addColumn<bool>("postBreak");
        QTest::addColumn<QList<int>>("minutes");
        QTest::newRow("120 is 50 and 60") << 120 << false << QList<int>{50, 60};
        QTest::newRow("180 is 50, 50 and 60") << 180 << false << QList<int>{50, 50, 60};
        QTest::newRow("240 is 50, 50, 50 and 60") << 240 << false << QList<int>{50, 50, 50, 60};
        QTest::newRow("60 is one block") << 60 << false << QList<int>{60};
        QTest::newRow("post-break 120 is 50 and 50") << 120 << true << QList<int>{50, 50};
        QTest::newRow("25 is one block of 25") << 25 << false << QList<int>{25};
        QTest::newRow("a slot of 19 holds no study") << 19 << false << QList<int>{};
    }
    void focusGroupMinutes()
    {
        QFETCH(int, slot);
        QFETCH(bool, postBreak);
        QFETCH(QList<int>, minutes);
        QList<int> actual;
        const LessonPlanInfo fizik = lesson(u"Fizik"_s, false);
        for (const PlannedActivity &a :
             buildSlotActivitiesForLesson(postBreak, 240, fizik, traitsOf(fizik), slot))
            actual.append(a.minutes);
        QCOMPARE(actual, minutes);
    }

    void stepTables_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<int>("blocks");
        QTest::addColumn<int>("branchExams");
        QTest::addColumn<int>("daily");
        QTest::addColumn<QStringList>("steps");
        QTest::newRow("open topics, 3 blocks")
            << u"Fizik"_s << false << 3 << 0 << 240
            << QStringList{u"Konu anlatımı (Konu anlatımı)"_s, u"Soru çözümü (Soru çözümü)"_s,
                           u"Pekiştirme / yanlış analizi (Yanlış analizi)"_s};
        QTest::newRow("open topics, 4 blocks")
            << u"Fizik"_s << false << 4 << 0 << 240
            << QStringList{u"Konu anlatımı (Konu anlatımı)"_s, u"Konu anlatımı (Konu anlatımı)"_s,
                           u"Soru çözümü (Soru çözümü)"_s, u"Soru çözümü (Soru çözümü)"_s};
        QTest::newRow("completed, 3 blocks, branch exam allowed")
            << u"Fizik"_s << true << 3 << 0 << 240
            << QStringList{u"Branş denemesi (Branş denemesi)"_s, u"Yanlış analizi (Yanlış analizi)"_s,
                           u"Konu tekrarı (Konu tekrarı)"_s};
        QTest::newRow("completed, one branch exam used on a short day")
            << u"Fizik"_s << true << 3 << 1 << 240
            << QStringList{u"Konu tekrarı (Konu tekrarı)"_s, u"Süreli soru çözümü (Soru çözümü)"_s,
                           u"Karma test (Soru çözümü)"_s};
        QTest::newRow("completed, one branch exam used on a long day")
            << u"Fizik"_s << true << 2 << 1 << 360
            << QStringList{u"Branş denemesi (Branş denemesi)"_s, u"Yanlış analizi (Yanlış analizi)"_s};
        QTest::newRow("completed, two branch exams used on a long day")
            << u"Fizik"_s << true << 4 << 2 << 360
            << QStringList{u"Soru çözümü (Soru çözümü)"_s, u"Yanlış analizi (Yanlış analizi)"_s,
                           u"Konu tekrarı (Konu tekrarı)"_s, u"Pekiştirme testi (Soru çözümü)"_s};
        QTest::newRow("completed, one block never a branch exam")
            << u"Fizik"_s << true << 1 << 0 << 360
            << QStringList{u"Konu tekrarı / süreli soru çözümü (Konu tekrarı)"_s};
        QTest::newRow("Turkish with open topics, 4 blocks")
            << u"TYT Türkçe"_s << false << 4 << 0 << 240
            << QStringList{u"Paragraf çözümü (Paragraf çözümü)"_s, u"Paragraf çözümü (Paragraf çözümü)"_s,
                           u"Dil bilgisi konu anlatımı (Konu anlatımı)"_s,
                           u"Dil bilgisi soru çözümü (Soru çözümü)"_s};
        QTest::newRow("Turkish completed, 3 blocks")
            << u"Türkçe"_s << true << 3 << 0 << 240
            << QStringList{u"Paragraf çözümü (Paragraf çözümü)"_s, u"Süreli Türkçe testi (Soru çözümü)"_s,
                           u"Yanlış analizi (Yanlış analizi)"_s};
    }
    void stepTables()
    {
        QFETCH(QString, name);
        QFETCH(bool, completed);
        QFETCH(int, blocks);
        QFETCH(int, branchExams);
        QFETCH(int, daily);
        QFETCH(QStringList, steps);
        LessonPlanInfo l = lesson(name, completed);
        l.branchExamCount = branchExams;
        QCOMPARE(labelsOf(stepsForLessonSlot(blocks, daily, l, traitsOf(l))), steps);
    }

    void turkishTwoBlockSlotsAlternateTowardSixtyPercent()
    {
        LessonPlanInfo turkish = lesson(u"Türkçe"_s, false);
        const LessonTraits traits = traitsOf(turkish);
        QStringList kinds;
        LessonSet used;
        for (int slot = 0; slot < 7; ++slot) {
            const FocusGroup activities = buildSlotActivitiesForLesson(false, 240, turkish, traits, 120);
            kinds.append(activities.first().step.studyType == StudyType::paragraph ? u"P"_s : u"G"_s);
            commitSlotLesson(activities, 0, turkish, traits, used, 1);
        }
        QCOMPARE(kinds.join(QString()), u"PGPGPPG"_s);
        QCOMPARE(turkish.paragraphOnlyTurkishSlots, 4);
        QCOMPARE(turkish.mixedTurkishSlots, 3);
    }

    void turkishNames()
    {
        QVERIFY(isTurkishLesson(u"Türkçe"_s));
        QVERIFY(isTurkishLesson(u"TYT Türkçe"_s));
        QVERIFY(isTurkishLesson(u"turkce"_s));
        QVERIFY(!isTurkishLesson(u"Edebiyat"_s));
    }

    void commitCountsTheGroup()
    {
        LessonPlanInfo l = lesson(u"Fizik"_s, true);
        LessonSet used;
        commitSlotLesson({{{BlockLabel::branchExam, StudyType::branchExam}, 50},
                          {{BlockLabel::mistakes, StudyType::mistakes}, 60}},
                         3, l, traitsOf(l), used, 0);
        QVERIFY(used.contains(0));
        QCOMPARE(l.assignedMinutes, 110);
        QCOMPARE(l.slotsUsed, 1);
        QCOMPARE(l.placementCount, 1);
        QCOMPARE(l.lastDayIndex, 3);
        QCOMPARE(l.firstSlotCount, 1);
        QCOMPARE(l.lastFirstSlotDay, 3);
        QCOMPARE(l.branchExamCount, 1);
        QCOMPARE(l.shortReviewCount, 0);
    }

    void placementStartsOnAQuarterHour()
    {
        DayBuilder day(600, {morningWindow, eveningWindow});
        day.cursor = 650; // 10:50
        QCOMPARE(day.findGroupPlacement(-1, 60), std::optional<int>(660));
        // The morning cannot hold 150 minutes from 11:00 on, so the evening takes the group.
        QCOMPARE(day.findGroupPlacement(-1, 150), std::optional<int>(1140));
        // A given window is never exchanged for another.
        QCOMPARE(day.findGroupPlacement(0, 150), std::nullopt);
        day.cursor = 800;
        QCOMPARE(day.findGroupPlacement(0, 10), std::nullopt);
    }

    void postBreakGroupAndTheDaysEnd()
    {
        DayBuilder day(240, {eveningWindow});
        QVERIFY(day.tryAddFocusGroup(0, activitiesOf({50, 50}), true, 0));
        QCOMPARE(blocksOf(day), u"19:00-19:50 Matematik - Soru çözümü | 19:50-20:00 Mola | "
                                u"20:00-20:50 Matematik - Soru çözümü | 20:50-21:00 Mola"_s);
        QCOMPARE(day.usedMinutes, 120);
        QCOMPARE(day.cursor, 1260);
        day.removeInvalidEnding();
        QCOMPARE(day.blocks.size(), 3);
        QCOMPARE(day.usedMinutes, 110);
        QCOMPARE(day.cursor, 1250);
    }

    void groupsBeyondWindowOrBudgetAreRefused()
    {
        DayBuilder day(120, {morningWindow});
        QVERIFY(!day.tryAddFocusGroup(0, activitiesOf({50, 60, 10}), false, 0)); // 140 > 120 budget
        QVERIFY(!day.tryAddFocusGroup(0, activitiesOf({250}), false, 0));        // longer than the window
        QVERIFY(day.tryAddFocusGroup(0, activitiesOf({50, 60}), false, 0));      // exactly the budget
        QCOMPARE(day.usedMinutes, 120);
        QVERIFY(!day.tryAddFocusGroup(0, activitiesOf({25}), false, 0));
        QVERIFY(!day.tryAddFocusGroup(0, {}, false, 0));
    }

    void dayEndingTrimsLecturesAndBranchExams()
    {
        DayBuilder day(600, {morningWindow});
        QVERIFY(day.tryAddFocusGroup(0, activitiesOf({50}), false, 0));
        QVERIFY(day.tryAddFocusGroup(0, activitiesOf({50, 50}, StudyType::topicLecture), true, 0));
        day.removeInvalidEnding();
        QCOMPARE(blocksOf(day), u"09:00-09:50 Matematik - Soru çözümü"_s);
        QCOMPARE(day.usedMinutes, 50);
        QCOMPARE(day.cursor, 590);

        DayBuilder lectureOnly(600, {afternoonWindow});
        QVERIFY(lectureOnly.tryAddFocusGroup(0, activitiesOf({50}, StudyType::branchExam), true, 0));
        lectureOnly.removeInvalidEnding();
        QVERIFY(lectureOnly.blocks.isEmpty());
        QCOMPARE(lectureOnly.usedMinutes, 0);
        QCOMPARE(lectureOnly.cursor, 840);
    }

    void dayWithoutWindowsStaysEmpty()
    {
        QList<LessonPlanInfo> lessons{lesson(u"Matematik"_s, false)};
        lessons[0].targetMinutes = 600;
        lessons[0].targetSlots = 6;
        lessons[0].maxSlots = 6;
        lessons[0].capMinutes = 600;
        const auto traits = lessonTraits(lessons);
        const DailyStudyPlan day =
            dailyStudyPlan(0, buildCandidateStudyDay(WeekFrame(120, {}), 0, lessons, traits), traits);
        QCOMPARE(day.dayName, u"Pazartesi"_s);
        QVERIFY(day.blocks.isEmpty());
        QCOMPARE(lessons[0].slotsUsed, 0);
    }

    // A combined day serves the preferred exam first, then the other one, and once it has moved
    // from one exam to the other it keeps asking for the last one.
    void combinedDayAlternatesItsExams()
    {
        QList<LessonPlanInfo> lessons;
        for (const QString &name : {u"TYT Matematik"_s, u"TYT Türkçe"_s, u"TYT Fen Bilimleri"_s, u"TYT Sosyal Bilimler"_s,
                                    u"AYT Fizik"_s, u"AYT Edebiyat"_s}) {
            LessonPlanInfo l = lesson(name, true);
            // Ranks from 8 on, so that the slot weights are equal.
            l.priorityRank = 8 + int(lessons.size());
            l.gap = 0.4;
            l.priority = 0.5;
            l.maxNet = 20;
            l.targetMinutes = 300;
            l.baseTargetMinutes = 200;
            l.capMinutes = 400;
            l.targetSlots = 3;
            l.minSlots = 1;
            l.maxSlots = 4;
            lessons.append(l);
        }
        // Tuesday: equal needs ask for TYT, and the first slot of an odd day prefers a verbal lesson.
        const auto traits = lessonTraits(lessons);
        const WeekFrame frame(360, {morningWindow, afternoonWindow, eveningWindow});
        const DailyStudyPlan day =
            dailyStudyPlan(1, buildCandidateStudyDay(frame, 1, lessons, traits), traits);
        QStringList order;
        for (const StudyPlanBlock &block : day.blocks)
            if (!block.isBreak && !order.contains(block.lessonName()))
                order.append(block.lessonName());
        QCOMPARE(order, (QStringList{u"TYT Türkçe"_s, u"AYT Fizik"_s, u"AYT Edebiyat"_s}));
    }

    void lastStudyLesson()
    {
        // Lesson 1's blocks are titled " - Soru çözümü": their lesson part is empty.
        const auto traits = lessonTraits({lesson(u"Fizik"_s, false), lesson(QString(), false)});
        DayBuilder day(600, {morningWindow});
        QCOMPARE(day.lastStudyLesson(traits), std::nullopt);
        QVERIFY(day.tryAddFocusGroup(0, activitiesOf({50}), true, 0));
        day.blocks.append({600, 10, -1, {BlockLabel::generalExam, StudyType::generalExam}, false});
        day.cursor = 610;
        QVERIFY(day.tryAddFocusGroup(1, activitiesOf({10}), false, 0));
        QCOMPARE(blocksOf(dailyStudyPlan(0, day.blocks, traits).blocks),
                 u"09:00-09:50 Fizik - Soru çözümü | 09:50-10:00 Mola | 10:00-10:10 Genel deneme | "
                 u"10:15-10:25  - Soru çözümü"_s);
        QCOMPARE(day.lastStudyLesson(traits), std::optional<int>(0));
    }

    void sundays_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QList<TimeWindow>>("windows");
        QTest::addColumn<QString>("blocks");
        QTest::newRow("TYT in the evening")
            << u"TYT"_s << QList<TimeWindow>{eveningWindow}
            << u"19:00-21:45 Genel deneme | 21:45-22:05 Mola | 22:05-23:05 Deneme analizi"_s;
        QTest::newRow("LGS in the morning")
            << u"LGS"_s << QList<TimeWindow>{morningWindow, eveningWindow}
            << u"09:00-11:35 Genel deneme | 11:35-11:55 Mola | 11:55-12:40 Deneme analizi"_s;
        QTest::newRow("KPSS has a 15-minute break")
            << u"KPSS"_s << QList<TimeWindow>{afternoonWindow}
            << u"14:00-16:10 Genel deneme | 16:10-16:25 Mola | 16:25-17:25 Deneme analizi"_s;
        QTest::newRow("AYT without a window at 19:00")
            << u"AYT"_s << QList<TimeWindow>{}
            << u"19:00-22:00 Genel deneme | 22:00-22:20 Mola | 22:20-23:20 Deneme analizi"_s;
        QTest::newRow("an unknown exam as TYT")
            << u"YKS"_s << QList<TimeWindow>{morningWindow}
            << u"09:00-11:45 Genel deneme | 11:45-12:05 Mola | 12:05-13:05 Deneme analizi"_s;
        QTest::newRow("TYT + AYT always the fixed day")
            << u"TYT + AYT"_s << QList<TimeWindow>{eveningWindow}
            << u"09:00-11:45 TYT Genel Deneme | 11:45-12:15 Mola | 12:15-13:00 TYT Deneme Analizi | "
               u"13:00-15:30 Mola | 15:30-18:30 AYT Genel Deneme | 18:30-19:00 Mola | 19:00-19:45 AYT Deneme Analizi"_s;
    }
    void sundays()
    {
        QFETCH(QString, exam);
        QFETCH(QList<TimeWindow>, windows);
        QFETCH(QString, blocks);
        const DailyStudyPlan sunday = buildSundayGeneralExamDay(exam, windows);
        QCOMPARE(sunday.dayName, u"Pazar"_s);
        QCOMPARE(blocksOf(sunday.blocks), blocks);
        for (const StudyPlanBlock &block : sunday.blocks) {
            QCOMPARE(block.isBreak, block.title == u"Mola"_s);
            QCOMPARE(block.topicName, QString());
            QCOMPARE(block.questionTarget, std::nullopt);
        }
    }
};

QTEST_GUILESS_MAIN(PlanDayBuilderTest)
#include "plan_day_builder_test.moc"
