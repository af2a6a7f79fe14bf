#include "engine/smart_study_analyzer.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

UserStudyProfile profileOf(const QString &examType, std::optional<QString> field, double target,
                           OrderedMap<double> nets, OrderedMap<bool> completed = {})
{
    UserStudyProfile profile;
    profile.examType = examType;
    profile.selectedField = std::move(field);
    profile.targetNet = target;
    profile.currentNets = std::move(nets);
    profile.lessonTopicsCompleted = std::move(completed);
    return profile;
}

const LessonPriority &rowOf(const SmartStudyAnalysis &analysis, const QString &lesson)
{
    for (const LessonPriority &row : analysis.priorities)
        if (row.lessonName == lesson)
            return row;
    qFatal("no such lesson");
}

QStringList order(const SmartStudyAnalysis &analysis)
{
    QStringList out;
    for (const LessonPriority &row : analysis.priorities)
        out.append(row.lessonName);
    return out;
}

} // namespace

class SmartStudyAnalyzerTest : public QObject {
    Q_OBJECT

private slots:
    void workedExampleOfTyt()
    {
        const auto profile = profileOf(u"TYT"_s, std::nullopt, 80, {{u"Matematik"_s, 10}});
        const SmartStudyAnalysis analysis =
            SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt);
        const LessonPriority &math = rowOf(analysis, u"Matematik"_s);
        QCOMPARE(math.maxNet, 40.0);
        QCOMPARE(math.currentNet, 10.0);
        QCOMPARE(math.impactMultiplier, 1.4);
        QVERIFY(qAbs(math.gap - 0.416667) < 1e-6);
        QVERIFY(qAbs(math.priority - 0.778333) < 1e-6);
        QVERIFY(math.isCore);
        QVERIFY(!math.isLight);
        QCOMPARE(math.kind, u"practice"_s);
        QCOMPARE(math.minWeeklyMinutes, 90);
        QCOMPARE(math.maxWeeklyPercent, 0.35);
        QCOMPARE(analysis.profile, profile);
    }

    void gapEdges_data()
    {
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("net");
        QTest::addColumn<double>("gap");
        QTest::newRow("a net above target and maximum gives no gap") << 80.0 << 45.0 << 0.0;
        QTest::newRow("a net of 0 with a target of 0 still gives 0.45") << 0.0 << 0.0 << 0.45;
        QTest::newRow("half the maximum with no target gives 0.45 of the rest") << 0.0 << 20.0 << 0.225;
    }
    void gapEdges()
    {
        QFETCH(double, target);
        QFETCH(double, net);
        QFETCH(double, gap);
        const auto profile = profileOf(u"TYT"_s, std::nullopt, target, {{u"Matematik"_s, net}});
        const auto analysis = SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt);
        QVERIFY(qAbs(rowOf(analysis, u"Matematik"_s).gap - gap) < 1e-12);
    }

    void netChanges_data()
    {
        QTest::addColumn<QString>("previousExam");
        QTest::addColumn<QString>("previousField");
        QTest::addColumn<double>("mathChange");
        QTest::addColumn<double>("physicsChange");
        QTest::newRow("same exam: differences, none for a missing lesson")
            << u"AYT"_s << u"Sayısal"_s << 6.0 << 0.0;
        QTest::newRow("another exam type: nothing to compare") << u"TYT"_s << u"Sayısal"_s << 0.0 << 0.0;
        QTest::newRow("another field: nothing to compare") << u"AYT"_s << u"Sözel"_s << 0.0 << 0.0;
    }
    void netChanges()
    {
        QFETCH(QString, previousExam);
        QFETCH(QString, previousField);
        QFETCH(double, mathChange);
        QFETCH(double, physicsChange);
        const auto profile = profileOf(u"AYT"_s, u"Sayısal"_s, 60, {{u"Matematik"_s, 20}, {u"Fizik"_s, 7}});
        const auto previous = profileOf(previousExam, previousField, 60, {{u"Matematik"_s, 14}});
        const auto analysis = SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, previous);
        QCOMPARE(rowOf(analysis, u"Matematik"_s).netChange, mathChange);
        QCOMPARE(rowOf(analysis, u"Fizik"_s).netChange, physicsChange);
        const auto alone = SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt);
        QCOMPARE(rowOf(alone, u"Matematik"_s).netChange, 0.0);
    }

    void mergedLessonSumsItsPapers()
    {
        const auto profile =
            profileOf(u"AYT"_s, u"Sözel"_s, 80, {{u"Tarih-1"_s, 4}, {u"Tarih-2"_s, 5}, {u"Tarih"_s, 100}},
                      {{u"Tarih-1"_s, true}});
        const auto analysis =
            SmartStudyAnalyzer().analyzeProfile(profile, {{u"Tarih-2"_s, 1.5}, {u"Tarih-1"_s, -0.5}});
        const LessonPriority &history = rowOf(analysis, u"Tarih"_s);
        QCOMPARE(history.currentNet, 9.0);
        QCOMPARE(history.netChange, 1.0);
        QVERIFY(history.topicsCompleted);
        // The merged analysis row itself gives the planning values, not one of its papers.
        QCOMPARE(history.maxNet, 21.0);
        QCOMPARE(history.impactMultiplier, 0.7);
        QVERIFY(history.isCore);
        QCOMPARE(history.kind, u"memorization"_s);
        QCOMPARE(history.minWeeklyMinutes, 80);
        QCOMPARE(history.maxWeeklyPercent, 0.25);
    }

    void mergedTopicStatus_data()
    {
        QTest::addColumn<OrderedMap<bool>>("completed");
        QTest::addColumn<bool>("expected");
        QTest::newRow("no paper present reads open") << OrderedMap<bool>{} << false;
        QTest::newRow("one present paper completed") << OrderedMap<bool>{{u"Tarih-2"_s, true}} << true;
        QTest::newRow("one of two papers open")
            << OrderedMap<bool>{{u"Tarih-1"_s, true}, {u"Tarih-2"_s, false}} << false;
        QTest::newRow("the lesson's own key decides")
            << OrderedMap<bool>{{u"Tarih-1"_s, true}, {u"Tarih-2"_s, true}, {u"Tarih"_s, false}} << false;
    }
    void mergedTopicStatus()
    {
        QFETCH(OrderedMap<bool>, completed);
        QFETCH(bool, expected);
        const auto profile = profileOf(u"AYT"_s, u"Sözel"_s, 80, {}, completed);
        const auto analysis = SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt);
        QCOMPARE(rowOf(analysis, u"Tarih"_s).topicsCompleted, expected);
    }

    void lightLessonIsNeverCore()
    {
        const auto profile = profileOf(u"LGS"_s, std::nullopt, 60, {{u"Din Kültürü"_s, 2}});
        const auto analysis = SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt);
        const LessonPriority &row = rowOf(analysis, u"Din Kültürü"_s);
        QVERIFY(row.isLight);
        QVERIFY(!row.isCore);
        // t = min(10, 60 × 10 / 90) = 6.667, a = 0.4667, b = 0.8 → gap 0.4667.
        const double gap = (60.0 * 10.0 / 90.0 - 2.0) / 10.0;
        QVERIFY(qAbs(row.gap - gap) < 1e-12);
        const double b = 0.68 * gap + 0.18 * (10.0 / 90.0) + 0.14 * (0.6 / 1.4) + 0.04;
        QVERIFY(qAbs(row.priority - 0.2 * (0.48 * b + 0.08 * gap)) < 1e-12);
    }

    void ordersCoreThenOthersThenLight()
    {
        const auto profile = profileOf(u"AYT"_s, std::nullopt, 100, {});
        const auto analysis = SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt);
        QCOMPARE(analysis.priorities.size(), 11);
        int lastGroup = 0;
        double lastPriority = 1e9;
        for (const LessonPriority &row : analysis.priorities) {
            const int group = row.isCore ? 0 : (row.isLight ? 2 : 1);
            QVERIFY(group >= lastGroup);
            if (group != lastGroup)
                lastPriority = 1e9;
            QVERIFY(row.priority <= lastPriority);
            lastGroup = group;
            lastPriority = row.priority;
        }
    }

    // Kimya and Biyoloji have the same maximum, multiplier and kind: with equal nets they tie on
    // every key and keep the catalogue order.
    void equalRowsKeepCatalogueOrder()
    {
        const auto profile = profileOf(u"AYT"_s, u"Sayısal"_s, 50, {{u"Kimya"_s, 3}, {u"Biyoloji"_s, 3}});
        const QStringList lessons =
            order(SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt));
        QVERIFY(lessons.indexOf(u"Kimya"_s) + 1 == lessons.indexOf(u"Biyoloji"_s));
    }

    void combinedStudentHasPrefixedLessons()
    {
        const auto profile =
            profileOf(u"TYT + AYT"_s, u"Sözel"_s, 150, {{u"AYT Tarih-1"_s, 3}, {u"AYT Tarih-2"_s, 4}});
        const auto analysis = SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt);
        QCOMPARE(rowOf(analysis, u"AYT Tarih"_s).currentNet, 7.0);
        QVERIFY(order(analysis).contains(u"TYT Türkçe"_s));
    }

    void unknownExamFallsBackToTyt()
    {
        const auto profile = profileOf(u"YKS"_s, std::nullopt, 50, {});
        QCOMPARE(SmartStudyAnalyzer().analyzeWithPreviousProfile(profile, std::nullopt).priorities.size(), 4);
    }
};

QTEST_GUILESS_MAIN(SmartStudyAnalyzerTest)
#include "smart_study_analyzer_test.moc"
