#include "engine/plan_lesson_selection.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace planengine;

namespace {

LessonPlanInfo lesson(const QString &name, int rank, bool core = true, bool light = false)
{
    LessonPlanInfo out;
    out.lessonName = name;
    out.priorityRank = rank;
    out.isCore = core;
    out.isLight = light;
    out.maxNet = 20;
    out.gap = 0.4;
    out.priority = 0.5;
    out.kind = u"conceptual"_s;
    out.targetMinutes = 300;
    out.baseTargetMinutes = 200;
    out.capMinutes = 400;
    out.targetSlots = 3;
    out.minSlots = 1;
    out.maxSlots = 4;
    return out;
}

LessonPlanInfo lightLesson(const QString &name, int rank)
{
    LessonPlanInfo out = lesson(name, rank, false, true);
    out.targetMinutes = out.baseTargetMinutes = out.capMinutes = 105;
    out.targetSlots = out.minSlots = out.maxSlots = 1;
    return out;
}

SlotContext slotOf(int day, int index, int count, int minutes)
{
    SlotContext slot;
    slot.dayIndex = day;
    slot.slotIndex = index;
    slot.slotCount = count;
    slot.slotMinutes = minutes;
    return slot;
}

QString chosenName(const SlotContext &slot, const QList<LessonPlanInfo> &lessons)
{
    const auto chosen = selectLessonForSlot(slot, lessons, lessonTraits(lessons));
    return chosen ? lessons[*chosen].lessonName : u"<none>"_s;
}

double scoreOf(const SlotContext &slot, const LessonPlanInfo &lesson)
{
    return slotLessonScore(slot, lesson, lessonTraits({lesson}).front());
}

ExamGroup groupOf(const QList<LessonPlanInfo> &lessons, int day)
{
    return preferredCombinedExamGroup(lessons, lessonTraits(lessons), day);
}

} // namespace

class PlanLessonSelectionTest : public QObject {
    Q_OBJECT

private slots:
    void aLessonIsTakenOnceADay()
    {
        SlotContext slot = slotOf(0, 1, 2, 120);
        slot.usedNames.insert(0);
        QCOMPARE(chosenName(slot, {lesson(u"Matematik"_s, 0)}), u"<none>"_s);
        // The day counts names: a second record of the same name is not taken either.
        QCOMPARE(chosenName(slot, {lesson(u"Matematik"_s, 0), lesson(u"Matematik"_s, 1)}), u"<none>"_s);
    }

    void exhaustedLessonsStillFillASlot()
    {
        QList<LessonPlanInfo> lessons{lesson(u"Matematik"_s, 0), lesson(u"Türkçe"_s, 1)};
        for (LessonPlanInfo &l : lessons)
            l.slotsUsed = l.maxSlots;
        QVERIFY(selectLessonForSlot(slotOf(3, 0, 2, 120), lessons, lessonTraits(lessons)).has_value());
    }

    void lightLessonsStayOutOfWholeMorningSlots()
    {
        QList<LessonPlanInfo> lessons{lightLesson(u"Din Kültürü"_s, 0), lesson(u"Matematik"_s, 1)};
        QCOMPARE(chosenName(slotOf(0, 0, 1, 240), lessons), u"Matematik"_s);
        // Alone, the light lesson still takes the slot, with the 9000-point handicap.
        const QList<LessonPlanInfo> alone{lightLesson(u"Din Kültürü"_s, 0)};
        QCOMPARE(chosenName(slotOf(0, 0, 1, 240), alone), u"Din Kültürü"_s);
    }

    void supportSlotsFallDueInTheirOrder()
    {
        // Wednesday's last slot with both light lessons unplaced: not urgent (2 < 4); Din Kültürü is
        // due from Monday, İngilizce only from Thursday.
        QList<LessonPlanInfo> lessons{lesson(u"Matematik"_s, 0), lightLesson(u"Din Kültürü"_s, 1),
                                      lightLesson(u"İngilizce"_s, 2)};
        lessons[0].targetSlots = 9;
        QCOMPARE(chosenName(slotOf(2, 1, 2, 120), lessons), u"Din Kültürü"_s);
        QList<LessonPlanInfo> onlyEnglishLeft = lessons;
        onlyEnglishLeft[1].assignedMinutes = 100;
        onlyEnglishLeft[1].slotsUsed = 1;
        QCOMPARE(chosenName(slotOf(2, 1, 2, 120), onlyEnglishLeft), u"Matematik"_s);
        QCOMPARE(chosenName(slotOf(3, 1, 2, 120), onlyEnglishLeft), u"İngilizce"_s);
        // Never forced before the day's last slot.
        QCOMPARE(chosenName(slotOf(3, 0, 2, 120), onlyEnglishLeft), u"Matematik"_s);
    }

    void guaranteedSlotsAreForcedWhenTheWeekRunsOut_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("expected");
        // Türkçe owes its one guaranteed slot; Matematik is far behind its minutes.
        QTest::newRow("a 180-minute Monday slot never forces") << 0 << 0 << 180 << u"Matematik"_s;
        QTest::newRow("a 120-minute slot forces once owed reaches slots left")
            << 5 << 0 << 120 << u"Türkçe"_s;
        QTest::newRow("Friday's last slot forces whatever the count") << 4 << 1 << 120 << u"Türkçe"_s;
        QTest::newRow("Friday's first slot with slots to spare does not") << 4 << 0 << 120 << u"Matematik"_s;
    }
    void guaranteedSlotsAreForcedWhenTheWeekRunsOut()
    {
        QFETCH(int, day);
        QFETCH(int, index);
        QFETCH(int, minutes);
        QFETCH(QString, expected);
        QList<LessonPlanInfo> lessons{lesson(u"Matematik"_s, 0), lesson(u"Türkçe"_s, 1)};
        lessons[0].minSlots = 0;
        lessons[0].targetMinutes = 900;
        lessons[0].targetSlots = 9;
        lessons[0].maxSlots = 12;
        lessons[1].targetSlots = 1;
        lessons[1].targetMinutes = 105;
        lessons[1].minSlots = 1;
        lessons[0].priority = 3.0;
        // Day 5, slot 0 of 2: left = (6 - 5) × 2 - 0 = 2; make two slots owed.
        if (day == 5) {
            lessons[1].minSlots = 2;
            lessons[1].targetSlots = 2;
        }
        const SlotContext slot = slotOf(day, index, 2, minutes);
        QCOMPARE(chosenName(slot, lessons), expected);
        // Türkçe is taken only by force: on score alone Matematik would win every row.
        QVERIFY(scoreOf(slot, lessons[0]) > scoreOf(slot, lessons[1]));
    }

    void lowerRankWinsByATiny()
    {
        // From rank 8 on the slot weight no longer grows with the rank: in a 120-minute slot two
        // otherwise equal lessons differ by 0.001 per rank only.
        const LessonPlanInfo first = lesson(u"Matematik"_s, 8);
        LessonPlanInfo second = first;
        second.lessonName = u"Fizik"_s;
        second.priorityRank = 9;
        const SlotContext slot = slotOf(1, 1, 2, 120);
        QVERIFY(qAbs(scoreOf(slot, first) - scoreOf(slot, second) - 0.001) < 1e-9);
        QCOMPARE(chosenName(slot, {first, second}), u"Matematik"_s);
    }

    void equalScoresKeepRankOrder()
    {
        LessonPlanInfo a = lesson(u"Matematik"_s, 9);
        LessonPlanInfo b = lesson(u"Fizik"_s, 9);
        const SlotContext slot = slotOf(1, 1, 2, 120);
        QCOMPARE(scoreOf(slot, a), scoreOf(slot, b));
        QCOMPARE(chosenName(slot, {a, b}), u"Matematik"_s);
        QCOMPARE(chosenName(slot, {b, a}), u"Fizik"_s);
    }

    void familyChangesBetweenSlots()
    {
        // After a numeric lesson the next slot prefers a verbal one.
        SlotContext slot = slotOf(1, 1, 2, 120);
        slot.lastStudyFamily = lessonStudyFamily(u"Fizik"_s);
        QList<LessonPlanInfo> lessons{lesson(u"Matematik"_s, 0), lesson(u"Edebiyat"_s, 1)};
        QCOMPARE(chosenName(slot, lessons), u"Edebiyat"_s);
    }

    void spreadPenalty_data()
    {
        QTest::addColumn<int>("day");
        QTest::addColumn<int>("used");
        QTest::addColumn<int>("lastDay");
        QTest::addColumn<bool>("core");
        QTest::addColumn<double>("penalty");
        QTest::newRow("core after Monday and Tuesday, on Wednesday") << 2 << 2 << 1 << true << 1060.0;
        QTest::newRow("the same lesson not yet placed") << 2 << 0 << -10 << true << 0.0;
        QTest::newRow("one day apart, one slot, other lesson") << 3 << 1 << 2 << false << 300.0;
        QTest::newRow("one slot ahead of the expected three by Wednesday")
            << 2 << 4 << 0 << true << 360.0 + 380.0;
    }
    void spreadPenalty()
    {
        QFETCH(int, day);
        QFETCH(int, used);
        QFETCH(int, lastDay);
        QFETCH(bool, core);
        QFETCH(double, penalty);
        LessonPlanInfo l = lesson(u"Matematik"_s, 0, core);
        l.targetSlots = used == 4 ? 5 : 4;
        // Four slots by Wednesday when five are the week's target: ceil(3 × 5 / 6) = 3 expected.
        l.slotsUsed = used;
        l.placementCount = used;
        l.lastDayIndex = lastDay;
        QCOMPARE(weeklySpreadPenalty(day, l, std::max(l.targetSlots - used, 0)), penalty);
    }

    void combinedGroup_data()
    {
        QTest::addColumn<int>("tytAssigned");
        QTest::addColumn<int>("aytAssigned");
        QTest::addColumn<int>("day");
        QTest::addColumn<bool>("servesAyt");
        QTest::newRow("0.50 against 0.53: an even day serves AYT") << 100 << 94 << 2 << true;
        QTest::newRow("0.50 against 0.53: an odd day serves TYT") << 100 << 94 << 3 << false;
        QTest::newRow("0.50 against 0.55 prefers AYT") << 100 << 90 << 3 << true;
        QTest::newRow("0.60 against 0.50 prefers TYT") << 80 << 100 << 2 << false;
    }
    void combinedGroup()
    {
        QFETCH(int, tytAssigned);
        QFETCH(int, aytAssigned);
        QFETCH(int, day);
        QFETCH(bool, servesAyt);
        LessonPlanInfo tyt = lesson(u"TYT Matematik"_s, 0);
        LessonPlanInfo ayt = lesson(u"AYT Fizik"_s, 1);
        tyt.targetMinutes = ayt.targetMinutes = 200;
        tyt.assignedMinutes = tytAssigned;
        ayt.assignedMinutes = aytAssigned;
        QCOMPARE(groupOf({tyt, ayt}, day), servesAyt ? ExamGroup::ayt : ExamGroup::tyt);
    }

    void noGroupWithoutBothExams()
    {
        QCOMPARE(groupOf({lesson(u"TYT Matematik"_s, 0)}, 0), ExamGroup::none);
        QCOMPARE(groupOf({lesson(u"Matematik"_s, 0), lesson(u"Fizik"_s, 1)}, 0), ExamGroup::none);
    }
};

QTEST_GUILESS_MAIN(PlanLessonSelectionTest)
#include "plan_lesson_selection_test.moc"
