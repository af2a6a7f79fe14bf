#include "engine/exam_repetition_service.h"

#include "support/test_support.h"

#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;
using testing_support::at;

namespace {

const QString kMath = u"Matematik"_s;
const QString kDerivative = u"Türev"_s;

TopicIssue wrongIn(const QString &topic)
{
    return TopicIssue{topic, true, false, false};
}
TopicIssue blankIn(const QString &topic)
{
    return TopicIssue{topic, false, true, false};
}

// An analysis dated `daysAgo` days before 1 March 2026 noon, so a smaller number is newer.
ExamAnalysisRecord analysis(int daysAgo, QList<LessonAnalysis> lessons, const QString &examType = u"TYT"_s,
                            std::optional<QString> field = std::nullopt)
{
    return ExamAnalysisRecord{u"a%1"_s.arg(daysAgo), examType, std::move(field),
                              at(2026, 3, 1, 12, 0).addDays(-daysAgo), std::move(lessons)};
}

// Twelve analyses, newest first; those at the given 1-based positions mark the derivative topic
// wrong, every other one marks a topic of its own.
QList<ExamAnalysisRecord> derivativeAt(const QList<int> &positions)
{
    QList<ExamAnalysisRecord> records;
    for (int position = 1; position <= 12; ++position) {
        const TopicIssue issue =
            positions.contains(position) ? wrongIn(kDerivative) : wrongIn(u"Konu %1"_s.arg(position));
        records.append(analysis(position, {LessonAnalysis{kMath, {issue}}}));
    }
    return records;
}

QString placeOf(const ExamRepetitionReport &report, const QString &topic)
{
    const auto has = [&](const QList<ExamTopicRecurrence> &list) {
        return std::any_of(list.begin(), list.end(),
                           [&](const ExamTopicRecurrence &r) { return r.topic == topic; });
    };
    return has(report.recentTopics()) ? u"recent"_s : has(report.olderTopics()) ? u"older"_s : u"absent"_s;
}

QString listed(const QList<ExamTopicRecurrence> &topics)
{
    QStringList out;
    for (const ExamTopicRecurrence &t : topics)
        out.append(u"%1::%2 x%3"_s.arg(t.lesson, t.topic).arg(t.count));
    return out.join(u", "_s);
}

CoachStudent studentOf(const QString &examType, std::optional<QString> field,
                       QList<ExamAnalysisRecord> analyses)
{
    CoachStudent student;
    student.examType = examType;
    student.selectedField = std::move(field);
    student.examAnalyses = std::move(analyses);
    return student;
}

} // namespace

Q_DECLARE_METATYPE(ExamAnalysisRange)

class ExamRepetitionServiceTest : public QObject {
    Q_OBJECT

private slots:
    void splitsRecentFromOlderTopics_data()
    {
        QTest::addColumn<QList<int>>("positions");
        QTest::addColumn<ExamAnalysisRange>("range");
        QTest::addColumn<QString>("place");
        QTest::addColumn<int>("count");
        QTest::newRow("a topic marked in one analysis is never reported")
            << QList<int>{1} << ExamAnalysisRange::all << u"absent"_s << 0;
        QTest::newRow("marked in the 1st and 9th newest it is an older topic")
            << QList<int>{1, 9} << ExamAnalysisRange::all << u"older"_s << 2;
        QTest::newRow("marked in the 1st and 3rd it is recent although it also occurs earlier")
            << QList<int>{1, 3, 9} << ExamAnalysisRange::all << u"recent"_s << 3;
        QTest::newRow("with the last five every reported topic is recent")
            << QList<int>{2, 5} << ExamAnalysisRange::last5 << u"recent"_s << 2;
        QTest::newRow("with the last five an occurrence in the 6th does not count")
            << QList<int>{5, 6} << ExamAnalysisRange::last5 << u"absent"_s << 0;
        QTest::newRow("with the last ten the 6th to 10th newest give an older topic")
            << QList<int>{6, 7, 8, 9, 10} << ExamAnalysisRange::last10 << u"older"_s << 5;
        QTest::newRow("with the last ten the 11th newest is left out")
            << QList<int>{10, 11} << ExamAnalysisRange::last10 << u"absent"_s << 0;
        QTest::newRow("with all analyses the 11th and 12th count")
            << QList<int>{11, 12} << ExamAnalysisRange::all << u"older"_s << 2;
    }
    void splitsRecentFromOlderTopics()
    {
        QFETCH(QList<int>, positions);
        QFETCH(ExamAnalysisRange, range);
        QFETCH(QString, place);
        QFETCH(int, count);
        const QList<ExamAnalysisRecord> newestFirst = derivativeAt(positions);
        QList<ExamAnalysisRecord> oldestFirst = newestFirst;
        std::reverse(oldestFirst.begin(), oldestFirst.end());
        // The analyses' own dates decide what is recent, not the order in which they were loaded.
        for (const auto &records : {newestFirst, oldestFirst}) {
            const ExamRepetitionReport report = ExamRepetitionService::buildReport(records, range);
            QCOMPARE(placeOf(report, kDerivative), place);
            const QList<ExamTopicRecurrence> all = report.allTopics();
            QCOMPARE(all.size(), place == u"absent"_s ? 0 : 1);
            if (!all.isEmpty()) {
                QCOMPARE(all[0].count, count);
                QCOMPARE(all[0].wrongCount, count);
                QCOMPARE(all[0].blankCount, 0);
                QVERIFY(all[0].lastSeen == at(2026, 3, 1, 12, 0).addDays(-positions[0]));
            }
        }
    }

    void countsATopicOncePerAnalysis()
    {
        // Wrong under one entry of the lesson and blank under a second entry of the same lesson.
        const auto twice = [](int daysAgo) {
            return analysis(daysAgo, {LessonAnalysis{kMath, {wrongIn(kDerivative)}},
                                      LessonAnalysis{kMath, {blankIn(kDerivative), wrongIn(kDerivative)}}});
        };
        const auto report = ExamRepetitionService::buildReport({twice(1), twice(2)});
        QCOMPARE(report.recentTopics().size(), 1);
        const ExamTopicRecurrence &topic = report.recentTopics()[0];
        QCOMPARE(topic.lesson, kMath);
        QCOMPARE(topic.topic, kDerivative);
        QCOMPARE(topic.count, 2);
        QCOMPARE(topic.wrongCount, 2);
        QCOMPARE(topic.blankCount, 2);
        QVERIFY(topic.inRecent);
        QVERIFY(topic.lastSeen == at(2026, 3, 1, 12, 0).addDays(-1));
    }

    void ignoresTopicsOnlyMarkedAsStruggled()
    {
        const TopicIssue struggled{kDerivative, false, false, true};
        const auto report =
            ExamRepetitionService::buildReport({analysis(1, {LessonAnalysis{kMath, {struggled}}}),
                                                analysis(2, {LessonAnalysis{kMath, {struggled}}})});
        QVERIFY(report.allTopics().isEmpty());
    }

    void ordersTopicsByCountThenRecencyThenNames()
    {
        const LessonAnalysis mathA{kMath, {wrongIn(u"A"_s), wrongIn(u"B"_s)}};
        const LessonAnalysis physics{u"Fizik"_s, {wrongIn(u"Z"_s)}};
        const LessonAnalysis often{u"Türkçe"_s, {blankIn(u"Paragraf"_s)}};
        const LessonAnalysis late{u"Kimya"_s, {wrongIn(u"Mol"_s)}};
        const QList<ExamAnalysisRecord> records{
            analysis(1, {late}),
            analysis(2, {late, often}),
            analysis(3, {mathA, physics, often}),
            analysis(4, {mathA, physics, often}),
        };
        const auto report = ExamRepetitionService::buildReport(records);
        QCOMPARE(listed(report.recentTopics()),
                 u"Türkçe::Paragraf x3, Kimya::Mol x2, Fizik::Z x2, Matematik::A x2, Matematik::B x2"_s);
        QVERIFY(report.olderTopics().isEmpty());
    }

    void listsRecentTopicsBeforeOlderOnes()
    {
        QList<ExamAnalysisRecord> records;
        for (int daysAgo = 1; daysAgo <= 10; ++daysAgo) {
            QList<TopicIssue> issues;
            if (daysAgo <= 2)
                issues = {wrongIn(u"R1"_s), wrongIn(u"R2"_s)};
            else if (daysAgo >= 6 && daysAgo <= 7)
                issues = {wrongIn(u"O1"_s), wrongIn(u"O2"_s), wrongIn(u"O3"_s)};
            else
                issues = {wrongIn(u"Tek %1"_s.arg(daysAgo))};
            records.append(analysis(daysAgo, {LessonAnalysis{kMath, issues}}));
        }
        const auto report = ExamRepetitionService::buildReport(records);
        QCOMPARE(listed(report.recentTopics()), u"Matematik::R1 x2, Matematik::R2 x2"_s);
        QCOMPARE(listed(report.olderTopics()), u"Matematik::O1 x2, Matematik::O2 x2, Matematik::O3 x2"_s);
        QCOMPARE(listed(report.allTopics()),
                 listed(report.recentTopics()) + u", "_s + listed(report.olderTopics()));
    }

    void givesAnEmptyReportWithoutRecurrence_data()
    {
        QTest::addColumn<QList<ExamAnalysisRecord>>("records");
        QTest::newRow("no analyses") << QList<ExamAnalysisRecord>();
        QTest::newRow("a single analysis")
            << QList<ExamAnalysisRecord>{analysis(1, {LessonAnalysis{kMath, {wrongIn(kDerivative)}}})};
    }
    void givesAnEmptyReportWithoutRecurrence()
    {
        QFETCH(QList<ExamAnalysisRecord>, records);
        const auto report = ExamRepetitionService::buildReport(records, ExamAnalysisRange::last5);
        QVERIFY(report.recentTopics().isEmpty());
        QVERIFY(report.olderTopics().isEmpty());
    }

    void keepsTheAnalysesOfTheStudentsExam_data()
    {
        QTest::addColumn<QString>("examType");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("kept");
        QTest::newRow("an AYT Sayısal student keeps only AYT Sayısal analyses")
            << u"AYT"_s << u"Sayısal"_s << u"ayt-say"_s;
        QTest::newRow("an AYT student without a field keeps only AYT analyses without one")
            << u"AYT"_s << QString() << u"ayt-none"_s;
        QTest::newRow("a TYT + AYT student keeps TYT, combined and own-field AYT analyses")
            << u"TYT + AYT"_s << u"Eşit Ağırlık"_s << u"tyt ayt-ea combined"_s;
        QTest::newRow("a TYT student keeps TYT analyses whatever their field")
            << u"TYT"_s << u"Sayısal"_s << u"tyt"_s;
        QTest::newRow("an LGS student keeps LGS analyses") << u"LGS"_s << QString() << u"lgs"_s;
    }
    void keepsTheAnalysesOfTheStudentsExam()
    {
        QFETCH(QString, examType);
        QFETCH(QString, field);
        QFETCH(QString, kept);
        const auto tagged = [](const QString &id, const QString &type, std::optional<QString> recordField) {
            ExamAnalysisRecord record = analysis(1, {}, type, std::move(recordField));
            record.id = id;
            return record;
        };
        const QList<ExamAnalysisRecord> analyses{
            tagged(u"tyt"_s, u"TYT"_s, std::nullopt),
            tagged(u"ayt-say"_s, u"AYT"_s, u"Sayısal"_s),
            tagged(u"ayt-ea"_s, u"AYT"_s, u"Eşit Ağırlık"_s),
            tagged(u"ayt-none"_s, u"AYT"_s, std::nullopt),
            tagged(u"combined"_s, u"TYT + AYT"_s, std::nullopt),
            tagged(u"lgs"_s, u"LGS"_s, std::nullopt),
        };
        const CoachStudent student =
            studentOf(examType, field.isNull() ? std::nullopt : std::optional<QString>(field), analyses);
        QStringList ids;
        for (const ExamAnalysisRecord &record : ExamRepetitionService::relevantRecords(student))
            ids.append(record.id);
        QCOMPARE(ids.join(u' '), kept);
    }

    void ordersTheStudentsAnalysesNewestFirst()
    {
        ExamAnalysisRecord sameDayFirst = analysis(3, {});
        sameDayFirst.id = u"same-1"_s;
        ExamAnalysisRecord sameDaySecond = analysis(3, {});
        sameDaySecond.id = u"same-2"_s;
        const CoachStudent student = studentOf(
            u"TYT"_s, std::nullopt, {analysis(5, {}), sameDayFirst, analysis(1, {}), sameDaySecond});
        QStringList ids;
        for (const ExamAnalysisRecord &record : ExamRepetitionService::relevantRecords(student))
            ids.append(record.id);
        QCOMPARE(ids.join(u' '), u"a1 same-1 same-2 a5"_s);
    }
};

QTEST_GUILESS_MAIN(ExamRepetitionServiceTest)
#include "exam_repetition_service_test.moc"
