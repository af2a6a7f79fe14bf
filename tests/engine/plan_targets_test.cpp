#include "catalog/exam_config_service.h"
#include "engine/plan_targets.h"
#include "engine/smart_study_analyzer.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace planengine;

namespace {

LessonPlanInfo info(const QString &name, bool core, bool light, int rank, double gap = 0.4,
                    double priority = 0.5)
{
    LessonPlanInfo out;
    out.lessonName = name;
    out.isCore = core;
    out.isLight = light;
    out.priorityRank = rank;
    out.gap = gap;
    out.priority = priority;
    out.maxNet = 20;
    out.currentNet = 8;
    out.impactMultiplier = 1;
    out.kind = u"conceptual"_s;
    return out;
}

UserStudyProfile profileOf(const QString &examType, std::optional<QString> field = std::nullopt)
{
    UserStudyProfile profile;
    profile.examType = examType;
    profile.selectedField = std::move(field);
    return profile;
}

// The analysed lessons of a profile as the generator's records, in analysis order.
QList<LessonPlanInfo> infosOf(const UserStudyProfile &profile)
{
    QList<LessonPlanInfo> out;
    const auto analysis = SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt);
    for (int rank = 0; rank < analysis.priorities.size(); ++rank) {
        const LessonPriority &row = analysis.priorities[rank];
        LessonPlanInfo i = info(row.lessonName, row.isCore, row.isLight, rank, row.gap, row.priority);
        i.maxNet = row.maxNet;
        i.currentNet = row.currentNet;
        i.impactMultiplier = row.impactMultiplier;
        i.maxWeeklyPercent = row.maxWeeklyPercent;
        i.topicsCompleted = row.topicsCompleted;
        out.append(i);
    }
    return out;
}

const LessonPlanInfo &named(const QList<LessonPlanInfo> &infos, const QString &name)
{
    for (const LessonPlanInfo &i : infos)
        if (i.lessonName == name)
            return i;
    qFatal("no such lesson");
}

const QList<TimeWindow> evening{eveningWindow};

} // namespace

class PlanTargetsTest : public QObject {
    Q_OBJECT

private slots:
    void supportSlotIsTheLastSlotToTheQuarterHour_data()
    {
        QTest::addColumn<int>("daily");
        QTest::addColumn<int>("support");
        QTest::newRow("last slot of 120 gives 105") << 240 << 105;
        QTest::newRow("last slot of 180 gives 165") << 180 << 165;
        QTest::newRow("no slot counts a 60-minute slot") << 0 << 60;
    }
    void supportSlotIsTheLastSlotToTheQuarterHour()
    {
        QFETCH(int, daily);
        QFETCH(int, support);
        QCOMPARE(guaranteedSupportSlotMinutes(daily, evening), support);
    }

    void supportSlotOfAWholeMorning()
    {
        // 250 minutes in the morning are one slot of 240 (the window), which holds 210.
        QCOMPARE(guaranteedSupportSlotMinutes(250, {morningWindow}), 210);
    }

    void lightPoolGivesEachLightLessonOneSlot()
    {
        QList<LessonPlanInfo> infos{info(u"Matematik"_s, true, false, 0),
                                    info(u"Din Kültürü"_s, false, true, 1),
                                    info(u"İngilizce"_s, false, true, 2), info(u"Felsefe"_s, false, true, 3)};
        buildWeeklyTargetDistribution(240, infos, profileOf(u"TYT"_s), evening);
        for (int i = 1; i < 4; ++i) {
            QCOMPARE(infos[i].targetMinutes, 105);
            QCOMPARE(infos[i].baseTargetMinutes, 105);
            QCOMPARE(infos[i].capMinutes, 105);
            QCOMPARE(infos[i].targetSlots, 1);
            QCOMPARE(infos[i].minSlots, 1);
            QCOMPARE(infos[i].maxSlots, 1);
        }
        // 12 weekly slotTotal, three of them for the light lessons.
        QCOMPARE(infos[0].targetSlots, 9);
    }

    void tytShares()
    {
        UserStudyProfile profile = profileOf(u"TYT"_s);
        profile.targetNet = 80;
        QList<LessonPlanInfo> infos = infosOf(profile);
        buildWeeklyTargetDistribution(240, infos, profile, evening);
        const struct {
            QString name;
            int base;
            int cap;
        } expected[] = {{u"Matematik"_s, 165, 390},
                        {u"Türkçe"_s, 150, 375},
                        {u"Fen Bilimleri"_s, 90, 270},
                        {u"Sosyal Bilimler"_s, 75, 240}};
        int total = 0;
        int slotTotal = 0;
        for (const auto &row : expected) {
            const LessonPlanInfo &lesson = named(infos, row.name);
            QCOMPARE(lesson.baseTargetMinutes, row.base);
            QCOMPARE(lesson.capMinutes, row.cap);
            QVERIFY(lesson.targetMinutes <= lesson.capMinutes);
            QCOMPARE(lesson.targetMinutes % 15, 0);
            QCOMPARE(lesson.minSlots, 1);
            total += lesson.targetMinutes;
            slotTotal += lesson.targetSlots;
        }
        // The caps (1275) hold the whole week of 1260 minutes, so every leftover quarter hour is given.
        QCOMPARE(total, 1260);
        QCOMPARE(slotTotal, 12);
    }

    void leftoverGoesToTheNeediestFirst()
    {
        // Without a field the AYT caps add up to twice the budget, so the leftover is shared by
        // need alone: more need never gets fewer extra minutes, and the extra minutes weigh a
        // lesson down so that the neediest does not take them all.
        UserStudyProfile profile = profileOf(u"AYT"_s);
        profile.targetNet = 120;
        profile.currentNets = {{u"Matematik"_s, 30}, {u"Fizik"_s, 2}, {u"Edebiyat"_s, 20}};
        QList<LessonPlanInfo> infos = infosOf(profile);
        buildWeeklyTargetDistribution(360, infos, profile, {morningWindow, eveningWindow});
        QList<std::pair<double, int>> byNeed;
        int withExtra = 0;
        for (const LessonPlanInfo &lesson : infos) {
            if (lesson.isLight)
                continue;
            const int extra = lesson.targetMinutes - lesson.baseTargetMinutes;
            QVERIFY(lesson.targetMinutes < lesson.capMinutes);
            byNeed.append({netResponsiveMinuteNeed(lesson), extra});
            if (extra > 0)
                ++withExtra;
        }
        std::stable_sort(byNeed.begin(), byNeed.end(),
                         [](const auto &a, const auto &b) { return a.first > b.first; });
        for (qsizetype i = 1; i < byNeed.size(); ++i)
            QVERIFY(byNeed[i].second <= byNeed[i - 1].second);
        QVERIFY(withExtra >= 3);
    }

    void manyMainLessonsForFewSlots()
    {
        // One 60-minute slot a day: 6 weekly slotTotal, two for the light lessons, four for nine main
        // lessons.
        const UserStudyProfile profile = profileOf(u"AYT"_s);
        QList<LessonPlanInfo> infos = infosOf(profile);
        buildWeeklyTargetDistribution(60, infos, profile, evening);
        int guaranteed = 0;
        int slotTotal = 0;
        for (const LessonPlanInfo &lesson : infos) {
            slotTotal += lesson.targetSlots;
            if (lesson.isLight) {
                QCOMPARE(lesson.targetMinutes, 60);
                continue;
            }
            guaranteed += lesson.minSlots;
            QVERIFY(lesson.maxSlots >= int(std::ceil(maximumMainPoolShare(profile, lesson) * 4)));
            // A zero share still gets a quarter hour when the main budget (240) holds 15 for each.
            QVERIFY(lesson.targetMinutes >= 15);
        }
        QCOMPARE(guaranteed, 4);
        QCOMPARE(slotTotal, 6);
    }

    void noLessonTakesASlotBeyondItsMaximum()
    {
        // Mathematics is far needier than Turkish, but its share of the week has a ceiling: the
        // extra slots past it go to Turkish.
        QList<LessonPlanInfo> infos{info(u"Matematik"_s, true, false, 0, 1.0, 1.0),
                                    info(u"Türkçe"_s, true, false, 1, 0.0, 0.0)};
        buildWeeklyTargetDistribution(240, infos, profileOf(u"TYT"_s), evening);
        for (const LessonPlanInfo &lesson : infos)
            QVERIFY2(lesson.targetSlots <= lesson.maxSlots, qPrintable(lesson.lessonName));
    }

    void noBudgetLeavesTheRecordsAlone()
    {
        QList<LessonPlanInfo> infos{info(u"Matematik"_s, true, false, 0),
                                    info(u"Din Kültürü"_s, false, true, 1)};
        const QList<LessonPlanInfo> before = infos;
        buildWeeklyTargetDistribution(0, infos, profileOf(u"TYT"_s), evening);
        QCOMPARE(infos, before);
        QCOMPARE(infos[0].maxSlots, 9999);
        QCOMPARE(infos[0].capMinutes, 9999);
    }

    void derivedValuesOfALesson()
    {
        LessonPlanInfo light = info(u"Din Kültürü"_s, false, true, 9, 0.5, 0.1);
        light.targetMinutes = 105;
        light.capMinutes = 300;
        QCOMPARE(light.weeklyCap(), 140);
        light.capMinutes = 120;
        QCOMPARE(light.weeklyCap(), 120);
        // 0.7 × 0.5 + 0.2 × 1 / 1.5 + 0.1 × 0.55
        QVERIFY(qAbs(light.extraShareScore() - (0.35 + 0.2 / 1.5 + 0.055)) < 1e-12);
        // (1.8 × 0.1 + 0.95 × 0.5 + 0.55 × 0.5 + 0.18 + 0.28) × 0.38, no rank growth from rank 8 on.
        QVERIFY(qAbs(light.slotWeight() - (0.18 + 0.475 + 0.275 + 0.18 + 0.28) * 0.38) < 1e-12);
        LessonPlanInfo nothing = info(u"X"_s, false, false, 20, 0.0, 0.0);
        nothing.maxNet = 0;
        nothing.impactMultiplier = 0;
        nothing.topicsCompleted = true;
        // 0.55 × 0.05 for a lesson without a maximum, lifted to the floor of 0.04.
        QCOMPARE(nothing.slotWeight(), 0.04);
        QCOMPARE(nothing.extraShareScore(), 0.055);
    }

    // The slots a lesson's minutes would cover count as a real number: 100 minutes at 30 a slot
    // are 3.33 slots, not 3.
    void extraSlotNeedCountsCoverageAsAReal()
    {
        LessonPlanInfo lesson = info(u"Fizik"_s, true, false, 9, 0.0, 0.0);
        lesson.targetMinutes = 100;
        lesson.targetSlots = 1;
        lesson.minSlots = 1;
        const double rest = 2.2 * lesson.extraShareScore() + 0.25 * lesson.slotWeight();
        QVERIFY(qAbs(extraSlotNeed(30, lesson) - (1.65 * (100.0 / 30.0 - 1.0) + rest)) < 1e-12);
        lesson.targetSlots = 3;
        // Two slots above the guarantee divide the need by 1 + 0.85 × 2.
        QVERIFY(qAbs(extraSlotNeed(30, lesson) - (1.65 * (100.0 / 30.0 - 3.0) + rest) / 2.7) < 1e-12);
    }

    void combinedShare_data()
    {
        QTest::addColumn<double>("tyt");
        QTest::addColumn<double>("ayt");
        QTest::addColumn<double>("share");
        QTest::newRow("equal gaps keep 0.4") << 60.0 << 40.0 << 0.4;
        QTest::newRow("a far larger TYT gap is held to 0.5") << 0.0 << 80.0 << 0.5;
        QTest::newRow("a far larger AYT gap is held to 0.3") << 120.0 << 0.0 << 0.3;
    }
    void combinedShare()
    {
        QFETCH(double, tyt);
        QFETCH(double, ayt);
        QFETCH(double, share);
        UserStudyProfile profile = profileOf(u"TYT + AYT"_s, u"Sayısal"_s);
        profile.currentNets = {
            {u"TYT Türkçe"_s, tyt / 2}, {u"TYT Matematik"_s, tyt / 2}, {u"AYT Matematik"_s, ayt}};
        QVERIFY(qAbs(combinedTytShare(profile) - share) < 1e-12);
    }

    void combinedWeekSplitsBetweenTheExams()
    {
        UserStudyProfile profile = profileOf(u"TYT + AYT"_s, u"Sayısal"_s);
        profile.currentNets = {{u"TYT Matematik"_s, 60}, {u"AYT Matematik"_s, 40}};
        QList<LessonPlanInfo> infos = infosOf(profile);
        buildWeeklyTargetDistribution(240, infos, profile, evening);
        int tyt = 0;
        int ayt = 0;
        for (const LessonPlanInfo &lesson : infos)
            (lesson.lessonName.startsWith(u"TYT "_s) ? tyt : ayt) += lesson.targetMinutes;
        // W = 1260, TYT part = quarter-hour floor of 504 = 495.
        QVERIFY(tyt <= 495);
        QVERIFY(ayt <= 1260 - 495);
        QVERIFY(tyt >= 495 - 15 * 4);
    }

    void shareTableLookups_data()
    {
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<bool>("core");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("minimum");
        QTest::newRow("TYT Türkçe folded") << u"TYT"_s << QString() << u"Türkçe"_s << true << 0.30 << 0.22;
        QTest::newRow("Sözel Coğrafya folded")
            << u"AYT"_s << u"Sözel"_s << u"Coğrafya"_s << true << 0.26 << 0.18;
        QTest::newRow("Sözel other") << u"AYT"_s << u"Sözel"_s << u"Felsefe"_s << false << 0.18 << 0.08;
        QTest::newRow("combined AYT lesson uses the AYT row")
            << u"TYT + AYT"_s << u"Sayısal"_s << u"AYT Kimya"_s << true << 0.21 << 0.14;
        QTest::newRow("combined TYT lesson uses the TYT row")
            << u"TYT + AYT"_s << u"Sayısal"_s << u"TYT Fen Bilimleri"_s << true << 0.22 << 0.14;
        // Without a field the maximum is the larger of the lesson's own share and 0.24 (core) or 0.16.
        QTest::newRow("AYT without field, core")
            << u"AYT"_s << QString() << u"Matematik"_s << true << 0.40 << 0.16;
        QTest::newRow("AYT without field, other")
            << u"AYT"_s << QString() << u"Tarih-1"_s << false << 0.16 << 0.08;
    }
    void shareTableLookups()
    {
        QFETCH(QString, exam);
        QFETCH(QString, field);
        QFETCH(QString, lesson);
        QFETCH(bool, core);
        QFETCH(double, maximum);
        QFETCH(double, minimum);
        const UserStudyProfile profile =
            profileOf(exam, field.isEmpty() ? std::nullopt : std::optional(field));
        LessonPlanInfo record = info(lesson, core, false, 0);
        const auto config = ExamConfigService::getLessonConfig(exam == u"TYT + AYT"_s ? u"AYT"_s : exam,
                                                               lesson, std::nullopt);
        record.maxWeeklyPercent = config ? config->maxWeeklyPercent : 0.1;
        QCOMPARE(maximumMainPoolShare(profile, record), maximum);
        QCOMPARE(minimumMainPoolShare(profile, record), minimum);
    }
};

QTEST_GUILESS_MAIN(PlanTargetsTest)
#include "plan_targets_test.moc"
