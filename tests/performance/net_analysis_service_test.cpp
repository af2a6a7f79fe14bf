#include "performance/net_analysis_service.h"

#include "support/net_record_fixtures.h"
#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;

namespace {


using net_fixtures::student;

NetRecord record(const QString &id, const QString &exam, const DateTime &date, OrderedMap<double> scores,
                 std::optional<QString> field = std::nullopt)
{
    return net_fixtures::record(exam, date, std::move(scores), std::move(field), id);
}

QStringList ids(const QList<NetRecord> &records)
{
    QStringList out;
    for (const NetRecord &r : records)
        out.append(r.id);
    return out;
}

} // namespace

class NetAnalysisServiceTest : public QObject {
    Q_OBJECT

private slots:
    void combinedStudentOpensOnTytAndSwitches()
    {
        CoachStudent s = student(u"TYT + AYT"_s, u"Sayısal"_s);
        s.netRecords = {
            record(u"ayt-ea"_s, u"AYT"_s, at(2026, 3, 9), {{u"Matematik"_s, 20}}, u"Eşit Ağırlık"_s),
            record(u"ayt-say"_s, u"AYT"_s, at(2026, 3, 8), {{u"Matematik"_s, 25}}, u"Sayısal"_s),
            record(u"tyt"_s, u"TYT"_s, at(2026, 3, 7), {{u"Türkçe"_s, 30}}),
        };
        NetAnalysisPageState state = NetAnalysisPageState::initialFor(s);
        QCOMPARE(state.activeExamType, u"TYT"_s);
        QCOMPARE(state.field(s), std::nullopt);
        QCOMPARE(state.examMaximum(s), 120.0);
        QCOMPARE(ids(state.records(s)), QStringList{u"tyt"_s});
        QCOMPARE(state.lessonRows(s).first().name, u"Türkçe"_s);

        state.selectedLesson = u"Türkçe"_s;
        state.switchExam(u"AYT"_s);
        QCOMPARE(state.selectedLesson, std::nullopt);
        QCOMPARE(state.field(s), std::optional<QString>(u"Sayısal"_s));
        QCOMPARE(ids(state.records(s)), QStringList{u"ayt-say"_s});
        QCOMPARE(state.examMaximum(s), 80.0);
        const auto rows = state.lessonRows(s);
        QVERIFY(!rows.isEmpty());
        QVERIFY(!rows.first().name.startsWith(u"AYT "_s));
        QCOMPARE(state.chosenLesson(s)->name, rows.first().name);
    }

    void aytStudentSeesOnlyItsField()
    {
        CoachStudent s = student(u"AYT"_s, u"Sayısal"_s);
        s.netRecords = {
            record(u"say"_s, u"AYT"_s, at(2026, 3, 8), {}, u"Sayısal"_s),
            record(u"none"_s, u"AYT"_s, at(2026, 3, 7), {}),
            record(u"tyt"_s, u"TYT"_s, at(2026, 3, 6), {}),
        };
        const NetAnalysisPageState state = NetAnalysisPageState::initialFor(s);
        QCOMPARE(ids(state.records(s)), QStringList{u"say"_s});
        QCOMPARE(state.examMaximum(s), 80.0);
    }

    void recordsRunByDayWithSameDayRecordsInEntryOrder()
    {
        CoachStudent s = student(u"TYT"_s);
        // The student's list is newest first: "late" was entered after "early" on the same day.
        s.netRecords = {
            record(u"late"_s, u"TYT"_s, at(2026, 3, 10, 8), {}),
            record(u"early"_s, u"TYT"_s, at(2026, 3, 10, 21), {}),
            record(u"last"_s, u"TYT"_s, at(2026, 4, 1), {}),
            record(u"first"_s, u"TYT"_s, at(2026, 2, 1), {}),
        };
        QCOMPARE(ids(NetAnalysisPageState::initialFor(s).records(s)),
                 (QStringList{u"first"_s, u"early"_s, u"late"_s, u"last"_s}));
    }

    void chosenLessonFallsBackToTheFirstRow()
    {
        const CoachStudent s = student(u"LGS"_s);
        NetAnalysisPageState state = NetAnalysisPageState::initialFor(s);
        const auto rows = state.lessonRows(s);
        QVERIFY(rows.size() > 1);
        state.selectedLesson = rows.at(1).name;
        QCOMPARE(*state.chosenLesson(s), rows.at(1));
        state.selectedLesson = u"Yok"_s;
        QCOMPARE(*state.chosenLesson(s), rows.first());
    }

    void signedNet_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("text");
        QTest::newRow("a rise carries a plus") << 3.0 << u"+3"_s;
        QTest::newRow("a drop keeps its minus") << -2.5 << u"-2.5"_s;
        QTest::newRow("no change has no sign") << 0.0 << u"0"_s;
        QTest::newRow("rounding noise reads as no change") << (45.3 - 45.2) - 0.1 << u"0"_s;
    }
    void signedNet()
    {
        QFETCH(double, value);
        QFETCH(QString, text);
        QCOMPARE(NetAnalysisService::signedNet(value), text);
    }

    void pointsSummaryAndChange()
    {
        const QList<NetRecord> records{
            record(u"a"_s, u"TYT"_s, at(2026, 3, 5), {{u"Türkçe"_s, 20}, {u"Fen Bilimleri"_s, 5}}),
            record(u"b"_s, u"TYT"_s, at(2026, 3, 12), {{u"Fen Bilimleri"_s, 8}}),
            record(u"c"_s, u"TYT"_s, at(2026, 11, 20), {{u"Türkçe"_s, 26.5}}),
        };
        const QList<NetChartPoint> totals = NetAnalysisService::totalPoints(records);
        QCOMPARE(totals, (QList<NetChartPoint>{{u"5.03"_s, 25}, {u"12.03"_s, 8}, {u"20.11"_s, 26.5}}));
        // A record without the lesson is skipped, not drawn as 0.
        const QList<NetChartPoint> turkish = NetAnalysisService::lessonPoints(records, u"Türkçe"_s);
        QCOMPARE(turkish, (QList<NetChartPoint>{{u"5.03"_s, 20}, {u"20.11"_s, 26.5}}));
        const NetSeriesSummary summary = NetAnalysisService::summarize(turkish);
        QCOMPARE(summary.first, std::optional<double>(20));
        QCOMPARE(summary.average, std::optional<double>(23.25));
        QCOMPARE(summary.last, std::optional<double>(26.5));
        QCOMPARE(NetAnalysisService::summarize({}), NetSeriesSummary());
        QCOMPARE(NetAnalysisService::lastChange(records), std::optional<double>(18.5));
        QCOMPARE(NetAnalysisService::lastChange(records.mid(0, 1)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(NetAnalysisServiceTest)
#include "net_analysis_service_test.moc"
