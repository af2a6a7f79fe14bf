#include "performance/overview_service.h"

#include "catalog/exam_topic_service.h"
#include "catalog/topic_presentation_service.h"

#include "support/net_record_fixtures.h"
#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;
using net_fixtures::record;
using net_fixtures::student;

Q_DECLARE_METATYPE(CoachStudent)
Q_DECLARE_METATYPE(CoachNote)

namespace {

using Field = std::optional<QString>;

QStringList pointTexts(const QList<NetChartPoint> &points)
{
    QStringList out;
    for (const NetChartPoint &point : points)
        out.append(point.label + u'=' + QString::number(point.value));
    return out;
}

QStringList performanceTexts(const QList<LessonPerformance> &performances)
{
    QStringList out;
    for (const LessonPerformance &p : performances)
        out.append(p.lessonName + u'=' + QString::number(p.currentNet) + u'/' + QString::number(p.maxNet));
    return out;
}

TopicIssue issue(const QString &topic, bool wrong, bool blank) { return TopicIssue{topic, wrong, blank, false}; }

CoachNote note(const QString &description, std::optional<DateTime> reminder, CoachNoteCategory category)
{
    CoachNote n;
    n.id = u"n1"_s;
    n.title = u"Veli görüşmesi"_s;
    n.description = description;
    n.category = category;
    n.reminderAt = reminder;
    return n;
}

int topicCount(const QString &exam, const QStringList &lessons, bool newCurriculum)
{
    int total = 0;
    for (const QString &lesson : lessons)
        total += int(ExamTopicService::getTopics(exam, lesson, newCurriculum).size());
    return total;
}

} // namespace

class OverviewServiceTest : public QObject {
    Q_OBJECT

private slots:
    void relevance_data()
    {
        QTest::addColumn<QString>("examType");
        QTest::addColumn<Field>("studentField");
        QTest::addColumn<QString>("recordExam");
        QTest::addColumn<Field>("recordField");
        QTest::addColumn<bool>("relevant");
        const Field none;
        const Field say = u"Sayısal"_s;
        const Field ea = u"Eşit Ağırlık"_s;
        QTest::newRow("a TYT record counts for a TYT student") << u"TYT"_s << none << u"TYT"_s << none << true;
        QTest::newRow("an LGS record does not count for a TYT student") << u"TYT"_s << none << u"LGS"_s << none << false;
        QTest::newRow("an AYT record of the student's field counts") << u"AYT"_s << say << u"AYT"_s << say << true;
        QTest::newRow("an AYT record of another field does not") << u"AYT"_s << say << u"AYT"_s << ea << false;
        QTest::newRow("an AYT record without field fits only a student without field")
            << u"AYT"_s << none << u"AYT"_s << none << true;
        QTest::newRow("an AYT record without field misses a student with one")
            << u"AYT"_s << say << u"AYT"_s << none << false;
        QTest::newRow("a TYT + AYT student takes every TYT record") << u"TYT + AYT"_s << say << u"TYT"_s << ea << true;
        QTest::newRow("a TYT + AYT student takes AYT records of the field")
            << u"TYT + AYT"_s << say << u"AYT"_s << say << true;
        QTest::newRow("a TYT + AYT student leaves AYT records of another field")
            << u"TYT + AYT"_s << say << u"AYT"_s << ea << false;
        QTest::newRow("a record of exam TYT + AYT is no net record of the student")
            << u"TYT + AYT"_s << say << u"TYT + AYT"_s << say << false;
    }
    void relevance()
    {
        QFETCH(QString, examType);
        QFETCH(Field, studentField);
        QFETCH(QString, recordExam);
        QFETCH(Field, recordField);
        QFETCH(bool, relevant);
        CoachStudent s = student(examType, studentField);
        const NetRecord r = record(recordExam, at(2026, 3, 1), {{u"Matematik"_s, 10}}, recordField);
        QCOMPARE(OverviewService::isRelevantNetRecord(s, r), relevant);
        s.netRecords = {r};
        QCOMPARE(OverviewService::hasRelevantNetRecords(s), relevant);
    }

    void netPoints_data()
    {
        QTest::addColumn<CoachStudent>("input");
        QTest::addColumn<QStringList>("points");
        QTest::addColumn<QString>("subtitle");

        CoachStudent empty = student(u"TYT"_s);
        QTest::newRow("no record and no smart-analysis net give no point")
            << empty << QStringList{} << u"Toplam net değişimi"_s;

        CoachStudent zeros = student(u"TYT"_s);
        zeros.smartAnalysisNets = {{u"Türkçe"_s, 0}, {u"Matematik"_s, 0}};
        QTest::newRow("smart-analysis nets that are all 0 give no point")
            << zeros << QStringList{} << u"Toplam net değişimi"_s;

        CoachStudent smart = student(u"TYT"_s);
        smart.smartAnalysisNets = {{u"Türkçe"_s, 0}, {u"Matematik"_s, 12.5}, {u"Fen Bilimleri"_s, 0}};
        smart.netRecords = {record(u"LGS"_s, at(2026, 3, 1), {{u"Türkçe"_s, 15}})};
        QTest::newRow("without a relevant record one smart-analysis net makes the point Güncel")
            << smart << QStringList{u"Güncel=12.5"_s} << u"Son 1 kayıt · toplam net seyri"_s;

        CoachStudent ignored = smart;
        ignored.netRecords = {record(u"TYT"_s, at(2026, 3, 5), {{u"Türkçe"_s, 20}, {u"Matematik"_s, 11.25}})};
        QTest::newRow("a relevant record sets the smart-analysis nets aside")
            << ignored << QStringList{u"5.03=31.25"_s} << u"Son 1 kayıt · toplam net seyri"_s;

        CoachStudent sameDay = student(u"TYT"_s);
        sameDay.netRecords = {
            record(u"TYT"_s, at(2026, 11, 14), {{u"Türkçe"_s, 30}}, std::nullopt, u"b"_s),
            record(u"TYT"_s, at(2026, 11, 14), {{u"Türkçe"_s, 20}}, std::nullopt, u"a"_s),
            record(u"TYT"_s, at(2026, 3, 5), {{u"Türkçe"_s, 10}}, std::nullopt, u"z"_s),
        };
        QTest::newRow("records oldest first, one date ordered by id")
            << sameDay << QStringList{u"5.03=10"_s, u"14.11=20"_s, u"14.11=30"_s} << u"Son 3 kayıt · toplam net seyri"_s;

        CoachStudent combined = student(u"TYT + AYT"_s, u"Sayısal"_s);
        combined.netRecords = {
            record(u"AYT"_s, at(2026, 4, 20), {{u"Matematik"_s, 25}, {u"Fizik"_s, 7}}, u"Sayısal"_s),
            record(u"AYT"_s, at(2026, 4, 12), {{u"Matematik"_s, 30}}, u"Eşit Ağırlık"_s),
            record(u"TYT"_s, at(2026, 4, 15), {{u"Türkçe"_s, 31}}),
            record(u"TYT"_s, at(2026, 4, 1), {{u"Türkçe"_s, 28}}),
        };
        QTest::newRow("a TYT + AYT student's TYT and AYT records form one series")
            << combined << QStringList{u"1.04=28"_s, u"15.04=31"_s, u"20.04=32"_s} << u"Son 3 kayıt · toplam net seyri"_s;
    }
    void netPoints()
    {
        QFETCH(CoachStudent, input);
        QFETCH(QStringList, points);
        QFETCH(QString, subtitle);
        const QList<NetChartPoint> got = OverviewService::overviewNetPoints(input);
        QCOMPARE(pointTexts(got), points);
        QCOMPARE(OverviewService::netTrendSubtitle(got.size()), subtitle);
    }

    void effectiveNetsDriveThePerformances_data()
    {
        QTest::addColumn<CoachStudent>("input");
        QTest::addColumn<QStringList>("performances");

        QTest::newRow("without anything every lesson stands at 0")
            << student(u"LGS"_s)
            << QStringList{u"Türkçe=0/20"_s,        u"Matematik=0/20"_s,   u"Fen Bilimleri=0/20"_s,
                           u"İnkılap Tarihi=0/10"_s, u"Din Kültürü=0/10"_s, u"İngilizce=0/10"_s};

        CoachStudent smart = student(u"TYT"_s);
        smart.smartAnalysisNets = {{u"Türkçe"_s, 0}, {u"Matematik"_s, 12.5}};
        QTest::newRow("without a relevant record the smart-analysis nets count")
            << smart
            << QStringList{u"Türkçe=0/40"_s, u"Matematik=12.5/40"_s, u"Sosyal Bilimler=0/20"_s, u"Fen Bilimleri=0/20"_s};

        CoachStudent recorded = smart;
        recorded.netRecords = {record(u"TYT"_s, at(2026, 5, 2), {{u"Türkçe"_s, 23.5}, {u"Matematik"_s, 41}}),
                               record(u"TYT"_s, at(2026, 5, 1), {{u"Türkçe"_s, 1}})};
        QTest::newRow("the newest relevant record counts, a net above the maximum stays as it is")
            << recorded
            << QStringList{u"Türkçe=23.5/40"_s, u"Matematik=41/40"_s, u"Sosyal Bilimler=0/20"_s, u"Fen Bilimleri=0/20"_s};

        CoachStudent otherField = student(u"AYT"_s, u"Sayısal"_s);
        otherField.netRecords = {record(u"AYT"_s, at(2026, 5, 2), {{u"Matematik"_s, 30}}, u"Eşit Ağırlık"_s)};
        QTest::newRow("an AYT record of another field leaves the nets at 0")
            << otherField << QStringList{u"Matematik=0/40"_s, u"Fizik=0/14"_s, u"Kimya=0/13"_s, u"Biyoloji=0/13"_s};

        CoachStudent equal = student(u"AYT"_s, u"Eşit Ağırlık"_s);
        equal.netRecords = {record(u"AYT"_s, at(2026, 5, 2),
                                   {{u"Matematik"_s, 20}, {u"Tarih-1"_s, 6}, {u"Tarih-2"_s, 9}, {u"Coğrafya-1"_s, 4}},
                                   u"Eşit Ağırlık"_s)};
        QTest::newRow("an equal-weight student's history is the net of Tarih-1")
            << equal << QStringList{u"Matematik=20/40"_s, u"Edebiyat=0/24"_s, u"Tarih=6/10"_s, u"Coğrafya=4/6"_s};

        CoachStudent verbal = student(u"AYT"_s, u"Sözel"_s);
        verbal.netRecords = {record(u"AYT"_s, at(2026, 5, 2),
                                    {{u"Tarih-1"_s, 6}, {u"Tarih-2"_s, 9}, {u"Coğrafya-2"_s, 3}, {u"Felsefe"_s, 5},
                                     {u"Felsefe Grubu"_s, 2}},
                                    u"Sözel"_s)};
        QTest::newRow("a verbal student's merged lessons add up their raw lessons")
            << verbal
            << QStringList{u"Edebiyat=0/24"_s, u"Tarih=15/21"_s, u"Coğrafya=3/17"_s, u"Felsefe=7/12"_s,
                           u"Din Kültürü=0/6"_s};

        CoachStudent combined = student(u"TYT + AYT"_s, u"Sayısal"_s);
        combined.netRecords = {record(u"AYT"_s, at(2026, 5, 2), {{u"Fizik"_s, 9}}, u"Sayısal"_s),
                               record(u"TYT"_s, at(2026, 5, 1), {{u"Türkçe"_s, 33}})};
        QTest::newRow("a TYT + AYT student lists the prefixed TYT lessons, then the AYT ones")
            << combined
            << QStringList{u"TYT Türkçe=33/40"_s,      u"TYT Matematik=0/40"_s, u"TYT Sosyal Bilimler=0/20"_s,
                           u"TYT Fen Bilimleri=0/20"_s, u"AYT Matematik=0/40"_s, u"AYT Fizik=9/14"_s,
                           u"AYT Kimya=0/13"_s,         u"AYT Biyoloji=0/13"_s};
    }
    void effectiveNetsDriveThePerformances()
    {
        QFETCH(CoachStudent, input);
        QFETCH(QStringList, performances);
        const auto got = OverviewService::lessonPerformances(input, OverviewService::effectiveCurrentNets(input));
        QCOMPARE(performanceTexts(got), performances);
    }

    void ratiosAndPercents_data()
    {
        QTest::addColumn<double>("current");
        QTest::addColumn<double>("maximum");
        QTest::addColumn<double>("ratio");
        QTest::addColumn<int>("percent");
        QTest::newRow("23.5 of 40 reads %59") << 23.5 << 40.0 << 0.5875 << 59;
        QTest::newRow("a net above the maximum fills the bar") << 44.0 << 40.0 << 1.0 << 100;
        QTest::newRow("a negative net leaves the bar empty") << -2.0 << 40.0 << 0.0 << 0;
        QTest::newRow("a maximum of 0 gives 0") << 5.0 << 0.0 << 0.0 << 0;
        QTest::newRow("a half percent rounds up") << 1.0 << 8.0 << 0.125 << 13;
        QTest::newRow("just under a half rounds down") << 0.449 << 1.0 << 0.449 << 45;
    }
    void ratiosAndPercents()
    {
        QFETCH(double, current);
        QFETCH(double, maximum);
        QFETCH(double, ratio);
        QFETCH(int, percent);
        const LessonPerformance performance{u"Matematik"_s, current, maximum};
        QCOMPARE(performance.ratio(), ratio);
        QCOMPARE(OverviewService::wholePercent(performance.ratio()), percent);
    }

    void topicCountsFollowTheCurriculum()
    {
        const QStringList tytLessons{u"Türkçe"_s, u"Matematik"_s, u"Sosyal Bilimler"_s, u"Fen Bilimleri"_s};
        CoachStudent current = student(u"TYT"_s);
        QCOMPARE(OverviewService::totalTopicCount(current), topicCount(u"TYT"_s, tytLessons, false));

        CoachStudent maarif = current;
        maarif.examYear = 2028;
        QVERIFY(maarif.usesMaarif2028());
        QCOMPARE(OverviewService::totalTopicCount(maarif), topicCount(u"TYT"_s, tytLessons, true));
        QVERIFY(topicCount(u"TYT"_s, tytLessons, true) != topicCount(u"TYT"_s, tytLessons, false));

        // Completed topics count under the lesson name as listed; statuses of topics the list no
        // longer holds, and statuses other than "Tamamlandı", do not.
        const QStringList maths = maarif.topicsForLesson(u"Matematik"_s);
        maarif.topicStatuses.insert(topicStorageKey(u"Matematik"_s, maths.at(0)), u"Tamamlandı"_s);
        maarif.topicStatuses.insert(topicStorageKey(u"Matematik"_s, maths.at(1)), u"Tamamlandı"_s);
        maarif.topicStatuses.insert(topicStorageKey(u"Matematik"_s, maths.at(2)), u"Tekrar"_s);
        maarif.topicStatuses.insert(topicStorageKey(u"Matematik"_s, u"Eski bir konu"_s), u"Tamamlandı"_s);
        QCOMPARE(OverviewService::completedTopicCount(maarif), 2);
        const QList<TopicProgressRowData> rows = OverviewService::topicProgressRows(maarif);
        QCOMPARE(rows.size(), 4);
        QCOMPARE(rows.at(1), (TopicProgressRowData{u"Matematik"_s, 2, int(maths.size())}));
    }

    void combinedStudentsCountPrefixedLessonsAndAytPhilosophy()
    {
        CoachStudent combined = student(u"TYT + AYT"_s, u"Sözel"_s);
        const QList<TopicProgressRowData> rows = OverviewService::topicProgressRows(combined);
        QStringList names;
        for (const TopicProgressRowData &row : rows)
            names.append(row.lessonName);
        QCOMPARE(names.first(), u"TYT Türkçe"_s);
        QVERIFY(names.contains(u"AYT Felsefe"_s));
        const TopicProgressRowData philosophy = rows.at(names.indexOf(u"AYT Felsefe"_s));
        QCOMPARE(philosophy.topics, int(ExamTopicService::getTopics(u"AYT"_s, u"Felsefe Grubu"_s).size()));

        const QString topic = combined.topicsForLesson(u"AYT Felsefe"_s).first();
        combined.topicStatuses.insert(topicStorageKey(u"AYT Felsefe"_s, topic), u"Tamamlandı"_s);
        combined.topicStatuses.insert(topicStorageKey(u"Felsefe"_s, topic), u"Tamamlandı"_s);
        QCOMPARE(OverviewService::completedTopicCount(combined), 1);
    }

    void anExamWithoutTopicListsHasNoTopicRows()
    {
        // The catalogue lends an unknown exam the TYT lessons, but no topic list is kept under it.
        CoachStudent unknown = student(u"YDS"_s);
        QVERIFY(!unknown.examLessonNames().isEmpty());
        QVERIFY(OverviewService::topicProgressRows(unknown).isEmpty());
        QCOMPARE(OverviewService::totalTopicCount(unknown), 0);
        QCOMPARE(OverviewService::completedTopicCount(unknown), 0);
        QCOMPARE((TopicProgressRowData{u"Ders"_s, 0, 0}).ratio(), 0.0);
    }

    void issueCounts()
    {
        ExamAnalysisRecord first;
        first.id = u"a1"_s;
        first.lessons = {
            {u"Matematik"_s, {issue(u"Türev"_s, true, false), issue(u"İntegral"_s, true, true)}},
            {u"Fizik"_s, {issue(u"Optik"_s, false, true)}},
        };
        ExamAnalysisRecord second;
        second.id = u"a2"_s;
        second.lessons = {{u"Kimya"_s, {issue(u"Mol"_s, true, false)}}};
        ExamAnalysisRecord noLessons;
        noLessons.id = u"a3"_s;

        QCOMPARE(OverviewService::issueOverview(first), (IssueOverview{2, 2}));
        QCOMPARE(OverviewService::issueOverview(noLessons), (IssueOverview{0, 0}));
        QCOMPARE(OverviewService::issueOverviewForRecords({first, second, noLessons}), (IssueOverview{3, 2}));

        const QList<AnalysisLessonGroup> groups = OverviewService::analysisLessonGroups(first);
        QCOMPARE(groups.size(), 2);
        QCOMPARE(groups.at(0).wrongCount(), 2);
        QCOMPARE(groups.at(0).blankCount(), 1);
        QCOMPARE(groups.at(1).details, (QList<AnalysisTopicDetail>{{u"Optik"_s, false, true}}));
        QVERIFY(OverviewService::analysisLessonGroups(noLessons).isEmpty());
    }

    void groupedTopicsShowTheirDisplayName()
    {
        ExamAnalysisRecord record;
        record.lessons = {{u"Fen Bilimleri"_s, {issue(u"Fizik - Optik"_s, true, false)}}};
        const QList<AnalysisLessonGroup> groups = OverviewService::analysisLessonGroups(record);
        QCOMPARE(groups.at(0).details.at(0).displayName,
                 TopicPresentationService::displayName(u"Fen Bilimleri"_s, u"Fizik - Optik"_s));
    }

    void olderAnalyses_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QString>("text");
        QTest::newRow("no analysis says nothing") << 0 << QString();
        QTest::newRow("exactly five analyses say nothing") << 5 << QString();
        QTest::newRow("six analyses leave one on the analysis page") << 6 << u"1 eski analiz Deneme Analizi sayfasında."_s;
        QTest::newRow("eight leave three") << 8 << u"3 eski analiz Deneme Analizi sayfasında."_s;
    }
    void olderAnalyses()
    {
        QFETCH(int, count);
        QFETCH(QString, text);
        QCOMPARE(OverviewService::olderAnalysesText(count), text);
    }

    void lessonColors_data()
    {
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("color");
        QTest::newRow("mathematics is blue") << u"Matematik"_s << u"#2563eb"_s;
        QTest::newRow("geometry is blue") << u"Geometri"_s << u"#2563eb"_s;
        QTest::newRow("a prefixed Turkish lesson stays pink") << u"TYT Türkçe"_s << u"#db2777"_s;
        QTest::newRow("literature is pink") << u"Edebiyat"_s << u"#db2777"_s;
        QTest::newRow("paragraph is pink") << u"Paragraf"_s << u"#db2777"_s;
        QTest::newRow("sciences are green") << u"Fen Bilimleri"_s << u"#16876c"_s;
        QTest::newRow("physics is green") << u"AYT Fizik"_s << u"#16876c"_s;
        QTest::newRow("chemistry is green") << u"Kimya"_s << u"#16876c"_s;
        QTest::newRow("biology is green") << u"Biyoloji"_s << u"#16876c"_s;
        QTest::newRow("social sciences are purple") << u"Sosyal Bilimler"_s << u"#7455c3"_s;
        QTest::newRow("the revolution's history is purple through tarih") << u"İnkılap Tarihi"_s << u"#7455c3"_s;
        QTest::newRow("Tarih-2 is purple") << u"Tarih-2"_s << u"#7455c3"_s;
        QTest::newRow("geography is purple") << u"Coğrafya-1"_s << u"#7455c3"_s;
        QTest::newRow("philosophy is purple") << u"Felsefe Grubu"_s << u"#7455c3"_s;
        QTest::newRow("religious culture is purple") << u"Din Kültürü"_s << u"#7455c3"_s;
        QTest::newRow("upper case still matches") << u"TYT TÜRKÇE"_s << u"#db2777"_s;
        QTest::newRow("English is amber") << u"İngilizce"_s << u"#d97706"_s;
        QTest::newRow("citizenship is amber") << u"Vatandaşlık"_s << u"#d97706"_s;
        QTest::newRow("current affairs are amber") << u"Güncel Bilgiler"_s << u"#d97706"_s;
        QTest::newRow("an empty name is amber") << QString() << u"#d97706"_s;
    }
    void lessonColors()
    {
        QFETCH(QString, lesson);
        QFETCH(QString, color);
        QCOMPARE(OverviewService::lessonColor(lesson).name(), color);
    }

    void followUpVisuals_data()
    {
        QTest::addColumn<std::optional<CoachNoteTiming>>("timing");
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("accent");
        QTest::addColumn<QString>("label");
        QTest::newRow("an overdue note is red") << std::optional(CoachNoteTiming::overdue) << u"#fff0f0"_s
                                                << u"#d64545"_s << u"Geciken takip"_s;
        QTest::newRow("a note due today is amber") << std::optional(CoachNoteTiming::today) << u"#fff7e8"_s
                                                   << u"#d97706"_s << u"Bugün yapılacak"_s;
        QTest::newRow("an upcoming note is blue") << std::optional(CoachNoteTiming::upcoming) << u"#eff6ff"_s
                                                  << u"#2563eb"_s << u"Yaklaşan takip"_s;
        QTest::newRow("an undated note is grey") << std::optional(CoachNoteTiming::undated) << u"#f8fafc"_s
                                                 << u"#64748b"_s << u"Son koç notu"_s;
        QTest::newRow("no note is blue") << std::optional<CoachNoteTiming>() << u"#eff6ff"_s << u"#2563eb"_s
                                         << u"Koç Notu"_s;
    }
    void followUpVisuals()
    {
        QFETCH(std::optional<CoachNoteTiming>, timing);
        QFETCH(QString, background);
        QFETCH(QString, accent);
        QFETCH(QString, label);
        const FollowUpVisual visual = OverviewService::followUpVisual(timing);
        QCOMPARE(visual.background.name(), background);
        QCOMPARE(visual.accent.name(), accent);
        QCOMPARE(visual.label, label);
    }

    void followUpMeta_data()
    {
        QTest::addColumn<CoachNote>("input");
        QTest::addColumn<QString>("meta");
        QTest::newRow("category, reminder and description")
            << note(u"  Deneme sonuçları  "_s, at(2026, 3, 14, 9, 30), CoachNoteCategory::parent)
            << u"Veli  •  14.03.2026 · 09:30  •  Deneme sonuçları"_s;
        QTest::newRow("a blank description ends the line after the date")
            << note(u" \n\t"_s, at(2026, 11, 5, 17, 5), CoachNoteCategory::meeting) << u"Görüşme  •  05.11.2026 · 17:05"_s;
        QTest::newRow("a note without reminder is undated")
            << note(QString(), std::nullopt, CoachNoteCategory::homework) << u"Ödev  •  Tarihsiz not"_s;
        QTest::newRow("exam and general categories")
            << note(u"x"_s, std::nullopt, CoachNoteCategory::exam) << u"Deneme  •  Tarihsiz not  •  x"_s;
        QTest::newRow("the general category")
            << note(QString(), std::nullopt, CoachNoteCategory::general) << u"Genel  •  Tarihsiz not"_s;
    }
    void followUpMeta()
    {
        QFETCH(CoachNote, input);
        QFETCH(QString, meta);
        QCOMPARE(OverviewService::followUpMeta(input), meta);
    }

    void dayMonthDates()
    {
        QCOMPARE(OverviewService::dayMonthDate(at(2026, 3, 5, 23, 59)), u"05.03"_s);
        QCOMPARE(OverviewService::dayMonthDate(at(2026, 12, 31)), u"31.12"_s);
    }
};

QTEST_GUILESS_MAIN(OverviewServiceTest)
#include "overview_service_test.moc"
