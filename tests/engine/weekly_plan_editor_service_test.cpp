#include "engine/weekly_plan_editor_service.h"

#include "support/test_support.h"

#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;
using testing_support::at;
using Editor = WeeklyPlanEditorService;

namespace {

const QString kMath = u"Matematik - Soru çözümü"_s;
const QString kTurkish = u"Türkçe - Paragraf çözümü"_s;
const QString kPhysics = u"Fizik - Konu anlatımı"_s;
const QString kTaken = u"Hiç boş dakika yok"_s;

StudyPlanBlock study(const QString &start, int minutes, const QString &title = kMath,
                     const QString &topic = {})
{
    return Editor::blockWithTiming(Editor::parseClockMinutes(start), minutes, title, u"Soru çözümü"_s, topic,
                                   std::nullopt);
}

StudyPlanBlock breakBlock(const QString &start, const QString &end, int minutes)
{
    StudyPlanBlock block;
    block.startTime = start;
    block.endTime = end;
    block.title = u"Mola"_s;
    block.studyType = u"Mola"_s;
    block.durationMinutes = minutes;
    block.isBreak = true;
    return block;
}

WeeklyStudyPlan planOf(QList<DailyStudyPlan> days)
{
    const FixedClock clock(at(2026, 3, 2, 10, 0));
    WeeklyStudyPlanExtras extras;
    extras.id = u"plan-7"_s;
    extras.qualityScore = 87.5;
    extras.coachEdited = true;
    extras.coachEditedAt = at(2026, 3, 3, 12, 0);
    return WeeklyStudyPlan(UserStudyProfile(), std::move(days), u"Deneme programı"_s, true, extras, clock);
}

WeeklyStudyPlan weekWith(const QString &dayName, const QList<StudyPlanBlock> &blocks)
{
    QList<DailyStudyPlan> days;
    for (const QString &name : {u"Pazartesi"_s, u"Salı"_s, u"Çarşamba"_s})
        days.append(
            DailyStudyPlan{name, name == dayName ? Editor::withAutoBreaks(blocks) : QList<StudyPlanBlock>()});
    return planOf(days);
}

// A day as one line a failing comparison can show: "09:00-09:50 Matematik - Soru çözümü | ...".
QString describe(const QList<StudyPlanBlock> &blocks)
{
    QStringList parts;
    for (const StudyPlanBlock &block : blocks)
        parts.append(u"%1-%2 %3%4"_s.arg(block.startTime, block.endTime, block.title,
                                         block.isBreak ? u" (%1)"_s.arg(block.durationMinutes) : QString()));
    return parts.join(u" | "_s);
}

QString describeDay(const WeeklyStudyPlan &plan, const QString &dayName)
{
    for (const DailyStudyPlan &day : plan.days)
        if (day.dayName == dayName)
            return describe(day.blocks);
    return u"(no day)"_s;
}

QString outcome(const WeeklyPlanEditResult &result)
{
    return result.isSuccess() ? u"ok"_s : result.message().value_or(u"(no message)"_s);
}

// Five evening hours as the generator lays them out: a 180-minute and a 120-minute group that touch
// at 22:00.
QList<StudyPlanBlock> touchingEveningGroups()
{
    return {study(u"19:00"_s, 50, kMath), study(u"20:00"_s, 50, kMath), study(u"21:00"_s, 60, kMath),
            study(u"22:00"_s, 50, kTurkish), study(u"23:00"_s, 60, kTurkish)};
}

} // namespace

Q_DECLARE_METATYPE(ProgramTimePeriod)
Q_DECLARE_METATYPE(StudyPlanBlock)

class WeeklyPlanEditorServiceTest : public QObject {
    Q_OBJECT

private slots:
    void parsesClockTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("minutes");
        QTest::newRow("a short hour and minute read as numbers") << u"9:5"_s << 545;
        QTest::newRow("a two-digit clock") << u"23:10"_s << 1390;
        QTest::newRow("letters give zero") << u"abc"_s << 0;
        QTest::newRow("a text without a colon gives zero") << u"10"_s << 0;
        QTest::newRow("three parts give zero") << u"1:2:3"_s << 0;
        QTest::newRow("an unreadable minute counts as zero") << u"10:xx"_s << 600;
        QTest::newRow("no range is checked") << u"25:70"_s << 1570;
        QTest::newRow("an absurd hour is cut instead of overflowing")
            << u"99999999999999:00"_s << int(std::numeric_limits<int>::max() / 61 * 60);
    }
    void parsesClockTexts()
    {
        QFETCH(QString, text);
        QFETCH(int, minutes);
        QCOMPARE(Editor::parseClockMinutes(text), minutes);
    }

    void formatsClockMinutes_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("text");
        QTest::newRow("negative minutes clamp to midnight") << -5 << u"00:00"_s;
        QTest::newRow("past midnight clamps to 24:00") << 1500 << u"24:00"_s;
        QTest::newRow("hours and minutes get a leading zero") << 545 << u"09:05"_s;
        QTest::newRow("the latest end") << 1440 << u"24:00"_s;
    }
    void formatsClockMinutes()
    {
        QFETCH(int, minutes);
        QFETCH(QString, text);
        QCOMPARE(Editor::formatClockMinutes(minutes), text);
    }

    void placesTimesInPeriods_data()
    {
        QTest::addColumn<QString>("clock");
        QTest::addColumn<ProgramTimePeriod>("period");
        QTest::addColumn<QString>("label");
        QTest::newRow("11:59 is still morning") << u"11:59"_s << ProgramTimePeriod::morning << u"Sabah"_s;
        QTest::newRow("noon starts the afternoon")
            << u"12:00"_s << ProgramTimePeriod::afternoon << u"Öğleden sonra"_s;
        QTest::newRow("17:59 is still afternoon")
            << u"17:59"_s << ProgramTimePeriod::afternoon << u"Öğleden sonra"_s;
        QTest::newRow("18:00 starts the evening") << u"18:00"_s << ProgramTimePeriod::evening << u"Akşam"_s;
    }
    void placesTimesInPeriods()
    {
        QFETCH(QString, clock);
        QFETCH(ProgramTimePeriod, period);
        QFETCH(QString, label);
        QCOMPARE(Editor::periodForTime(clock), period);
        QCOMPARE(ProgramTimePeriodInfo::label(period), label);
    }

    void derivesBreaksFromGaps_data()
    {
        QTest::addColumn<QString>("secondStart");
        QTest::addColumn<QString>("day");
        QTest::newRow("a 10-minute gap gets a break")
            << u"10:00"_s << u"09:00-09:50 %1 | 09:50-10:00 Mola (10) | 10:00-10:50 %1"_s.arg(kMath);
        QTest::newRow("a 9-minute gap gets none")
            << u"09:59"_s << u"09:00-09:50 %1 | 09:59-10:49 %1"_s.arg(kMath);
        QTest::newRow("a 60-minute gap gets a break")
            << u"10:50"_s << u"09:00-09:50 %1 | 09:50-10:50 Mola (60) | 10:50-11:40 %1"_s.arg(kMath);
        QTest::newRow("a 61-minute gap gets none")
            << u"10:51"_s << u"09:00-09:50 %1 | 10:51-11:41 %1"_s.arg(kMath);
    }
    void derivesBreaksFromGaps()
    {
        QFETCH(QString, secondStart);
        QFETCH(QString, day);
        // Given out of order: the day is put in time order first.
        QCOMPARE(describe(Editor::withAutoBreaks({study(secondStart, 50), study(u"09:00"_s, 50)})), day);
    }

    void validatesTheChangedDay_data()
    {
        QTest::addColumn<QString>("existingStart");
        QTest::addColumn<int>("existingMinutes");
        QTest::addColumn<QString>("addedStart");
        QTest::addColumn<int>("addedMinutes");
        QTest::addColumn<QString>("expected");
        QTest::newRow("five minutes apart in one period is refused")
            << u"09:00"_s << 50 << u"09:55"_s << 50
            << u"Aynı zaman dilimindeki dersler arasında en az 10 dakika olmalı."_s;
        QTest::newRow("touching in one period is refused")
            << u"09:00"_s << 50 << u"09:50"_s << 50
            << u"Aynı zaman dilimindeki dersler arasında en az 10 dakika olmalı."_s;
        QTest::newRow("nine minutes apart in one period is refused")
            << u"09:00"_s << 50 << u"09:59"_s << 50
            << u"Aynı zaman dilimindeki dersler arasında en az 10 dakika olmalı."_s;
        QTest::newRow("ten minutes apart in one period passes")
            << u"09:00"_s << 50 << u"10:00"_s << 50 << u"ok"_s;
        QTest::newRow("five minutes apart across periods passes")
            << u"11:00"_s << 60 << u"12:05"_s << 50 << u"ok"_s;
        QTest::newRow("touching across periods passes") << u"17:00"_s << 60 << u"18:00"_s << 50 << u"ok"_s;
        QTest::newRow("overlapping lessons are refused")
            << u"09:00"_s << 60 << u"09:30"_s << 60 << u"Ders saatleri birbiriyle çakışıyor."_s;
        QTest::newRow("a one-minute overlap is an overlap, not a short gap")
            << u"09:00"_s << 50 << u"09:49"_s << 50 << u"Ders saatleri birbiriyle çakışıyor."_s;
        QTest::newRow("a stored block whose length disagrees with its times is refused")
            << u"08:00"_s << -1 << u"10:00"_s << 50 << u"Geçersiz saat veya süre bulundu."_s;
    }
    void validatesTheChangedDay()
    {
        QFETCH(QString, existingStart);
        QFETCH(int, existingMinutes);
        QFETCH(QString, addedStart);
        QFETCH(int, addedMinutes);
        QFETCH(QString, expected);
        StudyPlanBlock existing = study(existingStart, existingMinutes < 0 ? 50 : existingMinutes);
        if (existingMinutes < 0)
            existing.durationMinutes = 45;
        const WeeklyStudyPlan plan = weekWith(u"Salı"_s, {existing});
        const auto result = Editor::upsertBlock(study(addedStart, addedMinutes, kTurkish), plan, u"Salı"_s);
        QCOMPARE(outcome(result), expected);
    }

    void refusesBadBlocksBeforeLookingAtDays_data()
    {
        QTest::addColumn<StudyPlanBlock>("block");
        QTest::addColumn<QString>("dayName");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a break is never added by hand") << breakBlock(u"10:00"_s, u"10:10"_s, 10) << u"Salı"_s
                                                        << u"Mola blokları otomatik oluşturulur."_s;
        QTest::newRow("a block running past midnight is refused")
            << Editor::blockWithTiming(1410, 60, kMath, u"Soru çözümü"_s, {}, std::nullopt) << u"Salı"_s
            << u"Başlangıç ve süre aynı gün içinde geçerli olmalı."_s;
        QTest::newRow("a block of no length is refused")
            << study(u"10:00"_s, 0) << u"Salı"_s << u"Başlangıç ve süre aynı gün içinde geçerli olmalı."_s;
        QTest::newRow("a day that is not in the plan")
            << study(u"10:00"_s, 50) << u"Pazar"_s << u"Hedef gün bulunamadı."_s;
    }
    void refusesBadBlocksBeforeLookingAtDays()
    {
        QFETCH(StudyPlanBlock, block);
        QFETCH(QString, dayName);
        QFETCH(QString, expected);
        QCOMPARE(outcome(Editor::upsertBlock(block, weekWith(u"Salı"_s, {}), dayName)), expected);
    }

    void blockWithTimingEndsAtMidnightAtTheLatest()
    {
        const StudyPlanBlock block = Editor::blockWithTiming(1410, 60, kMath, u"Soru çözümü"_s, {}, 20);
        QCOMPARE(block.startTime, u"23:30"_s);
        QCOMPARE(block.endTime, u"24:00"_s);
        QCOMPARE(block.durationMinutes, 60);
        QVERIFY(block.questionTarget == std::optional<int>(20));
        QVERIFY(!block.isBreak);
    }

    void findsAFreeStart_data()
    {
        QTest::addColumn<QList<StudyPlanBlock>>("blocks");
        QTest::addColumn<ProgramTimePeriod>("period");
        QTest::addColumn<int>("preferred");
        QTest::addColumn<QString>("expected");
        const int none = -1;
        QTest::newRow("an empty morning starts at 09:00")
            << QList<StudyPlanBlock>() << ProgramTimePeriod::morning << none << u"09:00"_s;
        QTest::newRow("after 09:00-09:50 the next start keeps ten minutes")
            << QList<StudyPlanBlock>{study(u"09:00"_s, 50)} << ProgramTimePeriod::morning << none
            << u"10:00"_s;
        QTest::newRow("a free preferred 08:00 is taken although the scan never tries it")
            << QList<StudyPlanBlock>() << ProgramTimePeriod::morning << 480 << u"08:00"_s;
        QTest::newRow("a preferred start below the period's floor is ignored")
            << QList<StudyPlanBlock>() << ProgramTimePeriod::morning << 475 << u"09:00"_s;
        QTest::newRow("a preferred start that would end after the period is ignored")
            << QList<StudyPlanBlock>() << ProgramTimePeriod::morning << 680 << u"09:00"_s;
        QTest::newRow("an empty afternoon starts at 14:00")
            << QList<StudyPlanBlock>() << ProgramTimePeriod::afternoon << none << u"14:00"_s;
        QTest::newRow("the latest evening start is 23:10")
            << QList<StudyPlanBlock>{study(u"19:00"_s, 240)} << ProgramTimePeriod::evening << none
            << u"23:10"_s;
        QTest::newRow("an evening taken until 23:05 has no room left")
            << QList<StudyPlanBlock>{study(u"19:00"_s, 245)} << ProgramTimePeriod::evening << none << kTaken;
    }
    void findsAFreeStart()
    {
        QFETCH(QList<StudyPlanBlock>, blocks);
        QFETCH(ProgramTimePeriod, period);
        QFETCH(int, preferred);
        QFETCH(QString, expected);
        FreeStartQuery query;
        if (preferred >= 0)
            query.preferredStart = preferred;
        const auto start =
            Editor::findAvailableStart(u"Salı"_s, 50, period, weekWith(u"Salı"_s, blocks), query);
        QCOMPARE(start ? Editor::formatClockMinutes(*start) : kTaken, expected);
    }

    void findsNoStartForWhatCannotBePlaced()
    {
        const WeeklyStudyPlan plan = weekWith(u"Salı"_s, {});
        QVERIFY(!Editor::findAvailableStart(u"Pazar"_s, 50, ProgramTimePeriod::evening, plan));
        QVERIFY(!Editor::findAvailableStart(u"Salı"_s, 0, ProgramTimePeriod::evening, plan));
        QVERIFY(!Editor::findAvailableStart(u"Salı"_s, std::numeric_limits<int>::min(),
                                            ProgramTimePeriod::evening, plan));
        QVERIFY(!Editor::findAvailableStart(u"Salı"_s, std::numeric_limits<int>::max(),
                                            ProgramTimePeriod::evening, plan,
                                            {std::nullopt, std::nullopt, std::numeric_limits<int>::max()}));
    }

    void addsAndReplacesBlocks()
    {
        const WeeklyStudyPlan plan =
            weekWith(u"Salı"_s, {study(u"09:00"_s, 50), study(u"11:00"_s, 50, kPhysics)});
        const auto added = Editor::upsertBlock(study(u"10:00"_s, 50, kTurkish), plan, u"Salı"_s);
        QVERIFY(added.isSuccess());
        QVERIFY(!added.message());
        QCOMPARE(
            describeDay(*added.plan(), u"Salı"_s),
            u"09:00-09:50 %1 | 09:50-10:00 Mola (10) | 10:00-10:50 %2 | 10:50-11:00 Mola (10) | 11:00-11:50 %3"_s
                .arg(kMath, kTurkish, kPhysics));

        // Replacing the physics block by a later one of another day removes it from Tuesday.
        const QString physicsId = study(u"11:00"_s, 50, kPhysics).id();
        const auto replaced =
            Editor::upsertBlock(study(u"19:00"_s, 50, kPhysics), plan, u"Çarşamba"_s, u"Salı"_s, physicsId);
        QCOMPARE(outcome(replaced), u"ok"_s);
        QCOMPARE(describeDay(*replaced.plan(), u"Salı"_s), u"09:00-09:50 %1"_s.arg(kMath));
        QCOMPARE(describeDay(*replaced.plan(), u"Çarşamba"_s), u"19:00-19:50 %1"_s.arg(kPhysics));
    }

    void anEditKeepsThePlanAndItsOtherDays()
    {
        const WeeklyStudyPlan plan = planOf({DailyStudyPlan{u"Pazartesi"_s, {study(u"09:00"_s, 50)}},
                                             DailyStudyPlan{u"Salı"_s, {study(u"09:00"_s, 50)}}});
        const auto result = Editor::upsertBlock(study(u"19:00"_s, 50), plan, u"Salı"_s);
        QVERIFY(result.isSuccess());
        const WeeklyStudyPlan &edited = *result.plan();
        QCOMPARE(edited.id, plan.id);
        QCOMPARE(edited.whyText, plan.whyText);
        QVERIFY(edited.createdAt == plan.createdAt);
        QCOMPARE(edited.qualityScore, plan.qualityScore);
        QCOMPARE(edited.coachEdited, plan.coachEdited);
        QVERIFY(edited.coachEditedAt == plan.coachEditedAt);
        QVERIFY(edited.profile == plan.profile);
        QCOMPARE(edited.days.size(), 2);
        QVERIFY(edited.days[0] == plan.days[0]);
        QCOMPARE(edited.days[1].dayName, u"Salı"_s);
        QCOMPARE(describeDay(plan, u"Salı"_s), u"09:00-09:50 %1"_s.arg(kMath)); // the input is untouched
    }

    void anEditedDayDropsBreaksItDoesNotDerive()
    {
        // The generator's Sunday of a combined student has a 150-minute break after the TYT analysis.
        QList<StudyPlanBlock> sunday{
            study(u"09:00"_s, 165, u"TYT Genel Deneme"_s), breakBlock(u"11:45"_s, u"12:15"_s, 30),
            study(u"12:15"_s, 45, u"TYT Deneme Analizi"_s), breakBlock(u"13:00"_s, u"15:30"_s, 150),
            study(u"15:30"_s, 180, u"AYT Genel Deneme"_s)};
        const WeeklyStudyPlan plan = planOf({DailyStudyPlan{u"Pazar"_s, sunday}});
        const auto result =
            Editor::upsertBlock(study(u"20:00"_s, 45, u"AYT Deneme Analizi"_s), plan, u"Pazar"_s);
        QVERIFY(result.isSuccess());
        QCOMPARE(describeDay(*result.plan(), u"Pazar"_s),
                 u"09:00-11:45 TYT Genel Deneme | 11:45-12:15 Mola (30) | 12:15-13:00 TYT Deneme Analizi | "
                 "15:30-18:30 AYT Genel Deneme | 20:00-20:45 AYT Deneme Analizi"_s);
    }

    void movesBlocks_data()
    {
        QTest::addColumn<QString>("targetDay");
        QTest::addColumn<ProgramTimePeriod>("period");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("tuesday");
        QTest::addColumn<QString>("wednesday");
        QTest::newRow("to its own period of its own day it keeps its time")
            << u"Salı"_s << ProgramTimePeriod::morning << u"ok"_s
            << u"09:00-09:50 %1 | 09:50-10:00 Mola (10) | 10:00-10:50 %2"_s.arg(kMath, kTurkish) << QString();
        QTest::newRow("to the same period of another day it keeps its time when free there")
            << u"Çarşamba"_s << ProgramTimePeriod::morning << u"ok"_s << u"09:00-09:50 %1"_s.arg(kMath)
            << u"10:00-10:50 %1"_s.arg(kTurkish);
        QTest::newRow("to another period it takes the period's first free start")
            << u"Salı"_s << ProgramTimePeriod::evening << u"ok"_s
            << u"09:00-09:50 %1 | 19:00-19:50 %2"_s.arg(kMath, kTurkish) << QString();
        QTest::newRow("to a day that is not in the plan there is no free time")
            << u"Pazar"_s << ProgramTimePeriod::evening << u"Akşam bölümünde bu ders için boş zaman yok."_s
            << QString() << QString();
        QTest::newRow("into a full afternoon there is no free time")
            << u"Pazartesi"_s << ProgramTimePeriod::afternoon
            << u"Öğleden sonra bölümünde bu ders için boş zaman yok."_s << QString() << QString();
    }
    void movesBlocks()
    {
        QFETCH(QString, targetDay);
        QFETCH(ProgramTimePeriod, period);
        QFETCH(QString, expected);
        QFETCH(QString, tuesday);
        QFETCH(QString, wednesday);
        const WeeklyStudyPlan plan = planOf(
            {DailyStudyPlan{u"Pazartesi"_s, {study(u"12:00"_s, 360, kPhysics)}},
             DailyStudyPlan{u"Salı"_s,
                            Editor::withAutoBreaks({study(u"09:00"_s, 50), study(u"10:00"_s, 50, kTurkish)})},
             DailyStudyPlan{u"Çarşamba"_s, {}}});
        const auto result =
            Editor::moveBlock(plan, u"Salı"_s, study(u"10:00"_s, 50, kTurkish).id(), targetDay, period);
        QCOMPARE(outcome(result), expected);
        if (!result.isSuccess())
            return;
        QCOMPARE(describeDay(*result.plan(), u"Salı"_s), tuesday);
        QCOMPARE(describeDay(*result.plan(), u"Çarşamba"_s), wednesday);
    }

    void refusesMovesOfWhatIsNotThere_data()
    {
        QTest::addColumn<QString>("sourceDay");
        QTest::addColumn<QString>("blockId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("a source day that is not in the plan")
            << u"Pazar"_s << study(u"09:00"_s, 50).id() << u"Kaynak gün bulunamadı."_s;
        QTest::newRow("an id no study block has") << u"Salı"_s << u"yok"_s << u"Taşınacak ders bulunamadı."_s;
        QTest::newRow("a break is not moved")
            << u"Salı"_s << breakBlock(u"09:50"_s, u"10:00"_s, 10).id() << u"Taşınacak ders bulunamadı."_s;
    }
    void refusesMovesOfWhatIsNotThere()
    {
        QFETCH(QString, sourceDay);
        QFETCH(QString, blockId);
        QFETCH(QString, expected);
        const WeeklyStudyPlan plan =
            weekWith(u"Salı"_s, {study(u"09:00"_s, 50), study(u"10:00"_s, 50, kTurkish)});
        QCOMPARE(outcome(Editor::moveBlock(plan, sourceDay, blockId, u"Salı"_s, ProgramTimePeriod::evening)),
                 expected);
    }

    void swapsContentsAndKeepsTimeSlots()
    {
        const WeeklyStudyPlan plan =
            planOf({DailyStudyPlan{u"Pazartesi"_s, {study(u"19:00"_s, 90, kMath)}},
                    DailyStudyPlan{u"Salı"_s, {study(u"09:00"_s, 50, kTurkish, u"Ana Fikir"_s)}}});
        const auto result =
            Editor::swapBlocks(plan, u"Pazartesi"_s, study(u"19:00"_s, 90, kMath).id(), u"Salı"_s,
                               study(u"09:00"_s, 50, kTurkish, u"Ana Fikir"_s).id());
        QCOMPARE(outcome(result), u"ok"_s);
        QCOMPARE(describeDay(*result.plan(), u"Pazartesi"_s), u"19:00-20:30 %1"_s.arg(kTurkish));
        QCOMPARE(result.plan()->days[0].blocks[0].durationMinutes, 90);
        QCOMPARE(result.plan()->days[0].blocks[0].topicName, u"Ana Fikir"_s);
        QCOMPARE(describeDay(*result.plan(), u"Salı"_s), u"09:00-09:50 %1"_s.arg(kMath));
    }

    void swapsWithinOneDay()
    {
        const WeeklyStudyPlan plan =
            weekWith(u"Salı"_s, {study(u"09:00"_s, 50, kMath), study(u"10:00"_s, 50, kTurkish)});
        const auto result = Editor::swapBlocks(plan, u"Salı"_s, study(u"09:00"_s, 50, kMath).id(), u"Salı"_s,
                                               study(u"10:00"_s, 50, kTurkish).id());
        QCOMPARE(outcome(result), u"ok"_s);
        QCOMPARE(describeDay(*result.plan(), u"Salı"_s),
                 u"09:00-09:50 %1 | 09:50-10:00 Mola (10) | 10:00-10:50 %2"_s.arg(kTurkish, kMath));
    }

    void swapWithItselfChangesNothing()
    {
        // Even a day that the rules would refuse stays exactly as it is, breaks included.
        const QList<StudyPlanBlock> blocks{study(u"09:00"_s, 50), breakBlock(u"09:50"_s, u"09:55"_s, 5),
                                           study(u"09:55"_s, 50, kTurkish)};
        const WeeklyStudyPlan plan = planOf({DailyStudyPlan{u"Salı"_s, blocks}});
        const auto result = Editor::swapBlocks(plan, u"Salı"_s, blocks[0].id(), u"Salı"_s, blocks[0].id());
        QVERIFY(result.isSuccess());
        QVERIFY(*result.plan() == plan);
    }

    // A swap is all or nothing: half of one would show one lesson twice and lose the other.
    void refusesASwapWhenEitherDayBreaksTheRules_data()
    {
        QTest::addColumn<QList<StudyPlanBlock>>("tuesday");
        QTest::addColumn<QString>("expected");
        QTest::newRow("the target day holds overlapping lessons")
            << QList<StudyPlanBlock>{study(u"09:00"_s, 60, kTurkish), study(u"09:30"_s, 60, kPhysics)}
            << u"Ders saatleri birbiriyle çakışıyor."_s;
        StudyPlanBlock bent = study(u"11:00"_s, 50, kPhysics);
        bent.durationMinutes = 40;
        QTest::newRow("the target day holds a block whose length disagrees with its times")
            << QList<StudyPlanBlock>{study(u"09:00"_s, 60, kTurkish), bent}
            << u"Geçersiz saat veya süre bulundu."_s;
    }
    void refusesASwapWhenEitherDayBreaksTheRules()
    {
        QFETCH(QList<StudyPlanBlock>, tuesday);
        QFETCH(QString, expected);
        const WeeklyStudyPlan plan = planOf({DailyStudyPlan{u"Pazartesi"_s, {study(u"19:00"_s, 50, kMath)}},
                                             DailyStudyPlan{u"Salı"_s, tuesday}});
        const QString mathId = plan.days[0].blocks[0].id();
        const QString turkishId = tuesday[0].id();
        QCOMPARE(outcome(Editor::swapBlocks(plan, u"Pazartesi"_s, mathId, u"Salı"_s, turkishId)), expected);
        QCOMPARE(outcome(Editor::swapBlocks(plan, u"Salı"_s, turkishId, u"Pazartesi"_s, mathId)), expected);
    }

    void refusesSwapsOfWhatIsNotThere_data()
    {
        QTest::addColumn<QString>("sourceDay");
        QTest::addColumn<QString>("sourceId");
        QTest::addColumn<QString>("targetDay");
        QTest::addColumn<QString>("targetId");
        QTest::addColumn<QString>("expected");
        const QString mathId = study(u"09:00"_s, 50).id();
        const QString turkishId = study(u"10:00"_s, 50, kTurkish).id();
        const QString breakId = breakBlock(u"09:50"_s, u"10:00"_s, 10).id();
        QTest::newRow("a missing source day")
            << u"Pazar"_s << mathId << u"Salı"_s << turkishId << u"Ders günü bulunamadı."_s;
        QTest::newRow("a missing target day")
            << u"Salı"_s << mathId << u"Pazar"_s << turkishId << u"Ders günü bulunamadı."_s;
        QTest::newRow("a break is never swapped")
            << u"Salı"_s << mathId << u"Salı"_s << breakId << u"Yer değiştirecek ders bulunamadı."_s;
        QTest::newRow("an unknown source id")
            << u"Salı"_s << u"yok"_s << u"Salı"_s << turkishId << u"Yer değiştirecek ders bulunamadı."_s;
    }
    void refusesSwapsOfWhatIsNotThere()
    {
        QFETCH(QString, sourceDay);
        QFETCH(QString, sourceId);
        QFETCH(QString, targetDay);
        QFETCH(QString, targetId);
        QFETCH(QString, expected);
        const WeeklyStudyPlan plan =
            weekWith(u"Salı"_s, {study(u"09:00"_s, 50), study(u"10:00"_s, 50, kTurkish)});
        QCOMPARE(outcome(Editor::swapBlocks(plan, sourceDay, sourceId, targetDay, targetId)), expected);
    }

    void deletesBlocks_data()
    {
        QTest::addColumn<QList<StudyPlanBlock>>("blocks");
        QTest::addColumn<QString>("dayName");
        QTest::addColumn<QString>("blockId");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QString>("day");
        const QList<StudyPlanBlock> two{study(u"09:00"_s, 50), study(u"10:00"_s, 50, kTurkish)};
        QTest::newRow("deleting one block leaves the other without its break")
            << two << u"Salı"_s << two[1].id() << u"ok"_s << u"09:00-09:50 %1"_s.arg(kMath);
        QTest::newRow("deleting the only block leaves the day empty")
            << QList<StudyPlanBlock>{two[0]} << u"Salı"_s << two[0].id() << u"ok"_s << QString();
        QTest::newRow("identical blocks share one id and go together")
            << QList<StudyPlanBlock>{two[0], two[0], two[1]} << u"Salı"_s << two[0].id() << u"ok"_s
            << u"10:00-10:50 %1"_s.arg(kTurkish);
        QTest::newRow("a break's id finds no lesson block")
            << two << u"Salı"_s << breakBlock(u"09:50"_s, u"10:00"_s, 10).id() << u"Ders bloğu bulunamadı."_s
            << QString();
        QTest::newRow("a day that is not in the plan")
            << two << u"Pazar"_s << two[0].id() << u"Gün bulunamadı."_s << QString();
    }
    void deletesBlocks()
    {
        QFETCH(QList<StudyPlanBlock>, blocks);
        QFETCH(QString, dayName);
        QFETCH(QString, blockId);
        QFETCH(QString, expected);
        QFETCH(QString, day);
        const WeeklyStudyPlan plan = weekWith(u"Salı"_s, blocks);
        const auto result = Editor::deleteBlock(plan, dayName, blockId);
        QCOMPARE(outcome(result), expected);
        if (result.isSuccess())
            QCOMPARE(describeDay(*result.plan(), dayName), day);
    }

    void anEditChangesOnlyTheFirstDayOfAName()
    {
        const WeeklyStudyPlan plan = planOf({DailyStudyPlan{u"Salı"_s, {study(u"09:00"_s, 50)}},
                                             DailyStudyPlan{u"Salı"_s, {study(u"19:00"_s, 50, kPhysics)}}});
        const auto result = Editor::deleteBlock(plan, u"Salı"_s, study(u"09:00"_s, 50).id());
        QVERIFY(result.isSuccess());
        QVERIFY(result.plan()->days[0].blocks.isEmpty());
        QVERIFY(result.plan()->days[1] == plan.days[1]);
    }

    // The generator places groups back to back in one window; such a day must stay editable.
    void aDayWithTouchingGroupsStaysEditable()
    {
        const QList<StudyPlanBlock> evening = touchingEveningGroups();
        const WeeklyStudyPlan plan = weekWith(u"Salı"_s, evening);

        StudyPlanBlock withTopic = evening[0];
        withTopic.topicName = u"Türev"_s;
        QCOMPARE(outcome(Editor::upsertBlock(withTopic, plan, u"Salı"_s, u"Salı"_s, evening[0].id())),
                 u"ok"_s);

        const auto moved =
            Editor::moveBlock(plan, u"Salı"_s, evening[3].id(), u"Salı"_s, ProgramTimePeriod::evening);
        QCOMPARE(outcome(moved), u"ok"_s);
        QVERIFY(*moved.plan() == plan);

        const auto swapped = Editor::swapBlocks(plan, u"Salı"_s, evening[2].id(), u"Salı"_s, evening[3].id());
        QCOMPARE(outcome(swapped), u"ok"_s);
        QCOMPARE(describeDay(*swapped.plan(), u"Salı"_s).section(u" | "_s, 4, 5),
                 u"21:00-22:00 %1 | 22:00-22:50 %2"_s.arg(kTurkish, kMath));

        QCOMPARE(outcome(Editor::moveBlock(plan, u"Salı"_s, evening[1].id(), u"Salı"_s,
                                           ProgramTimePeriod::evening)),
                 u"ok"_s);
    }

    void aDayWithTouchingGroupsStillRefusesNewCrowding()
    {
        const QList<StudyPlanBlock> evening = touchingEveningGroups();
        const WeeklyStudyPlan plan = weekWith(u"Salı"_s, evening);
        // The lesson after the touching point moved five minutes later is a new, too short gap.
        const auto shifted =
            Editor::upsertBlock(study(u"22:05"_s, 45, kTurkish), plan, u"Salı"_s, u"Salı"_s, evening[3].id());
        QCOMPARE(outcome(shifted), u"Aynı zaman dilimindeki dersler arasında en az 10 dakika olmalı."_s);
        // The same touching pair placed on another day is new there.
        const auto copied = Editor::upsertBlock(evening[3], weekWith(u"Salı"_s, {evening[2]}), u"Salı"_s);
        QCOMPARE(outcome(copied), u"Aynı zaman dilimindeki dersler arasında en az 10 dakika olmalı."_s);
        // A full evening offers no start, however it was laid out.
        QVERIFY(!Editor::findAvailableStart(u"Salı"_s, 50, ProgramTimePeriod::evening, plan));
    }
};

QTEST_GUILESS_MAIN(WeeklyPlanEditorServiceTest)
#include "weekly_plan_editor_service_test.moc"
