#pragma once

#include "base/clock.h"
#include "base/ordered_map.h"
#include "models/coach_note.h"
#include "models/coach_student.h"
#include "models/exam_analysis.h"
#include "models/net_record.h"
#include "notes/coach_note_service.h"
#include "performance/net_analysis_service.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// One lesson of the overview's performance grid: its current net against its highest net.
struct LessonPerformance {
    QString lessonName;
    double currentNet = 0;
    double maxNet = 0;

    // currentNet / maxNet within 0..1; 0 when the maximum is 0 or less.
    double ratio() const;
    bool operator==(const LessonPerformance &) const = default;
};

// One lesson of the topic progress table.
struct TopicProgressRowData {
    // As CoachStudent::examLessonNames lists it (prefixed for "TYT + AYT").
    QString lessonName;
    int completedTopics = 0;
    int topics = 0;

    // completedTopics / topics, 0 without topics.
    double ratio() const;
    bool operator==(const TopicProgressRowData &) const = default;
};

// The topics of one analysis (or of several added up) flagged wrong and flagged blank; a topic
// with both flags counts in both.
struct IssueOverview {
    int wrongCount = 0;
    int blankCount = 0;

    IssueOverview &operator+=(const IssueOverview &other);
    bool operator==(const IssueOverview &) const = default;
};

// One topic of an opened analysis row.
struct AnalysisTopicDetail {
    QString displayName;
    bool wrong = false;
    bool blank = false;

    bool operator==(const AnalysisTopicDetail &) const = default;
};

// One lesson of an opened analysis row with its topics in their order.
struct AnalysisLessonGroup {
    QString lessonName;
    QList<AnalysisTopicDetail> details;

    int wrongCount() const;
    int blankCount() const;
    bool operator==(const AnalysisLessonGroup &) const = default;
};

// How the follow-up strip marks its note's timing.
struct FollowUpVisual {
    QColor background;
    QColor accent;
    QString label;

    bool operator==(const FollowUpVisual &) const = default;
};

// The figures of the overview dashboard, all pure functions of the student (and of "now" where a
// note's timing counts). The page recomputes them on every refresh; nothing is cached.
namespace OverviewService {

// Whether a net record belongs to the student's exam. A "TYT + AYT" student's "TYT" records and
// "AYT" records of the student's field count; any other student's records of the student's exam
// type, for "AYT" of the student's field. A missing field equals only a missing field.
bool isRelevantNetRecord(const CoachStudent &student, const NetRecord &record);
bool hasRelevantNetRecords(const CoachStudent &student);

// The smart-analysis nets while the student has no relevant record and some smart-analysis net;
// otherwise CoachStudent::currentNets.
OrderedMap<double> effectiveCurrentNets(const CoachStudent &student);

// The chart series: the relevant records oldest first (equal dates by id in text order), each
// labelled "d.MM" with its total net. Without records, the single point "Güncel" with the sum of
// the effective nets when some smart-analysis net differs from 0; else no point.
QList<NetChartPoint> overviewNetPoints(const CoachStudent &student);

// "Son N kayıt · toplam net seyri", or "Toplam net değişimi" without points.
QString netTrendSubtitle(qsizetype pointCount);

// One entry per analysis lesson of the exam and field, in catalogue order; a lesson's net adds up
// the nets of every raw lesson recorded under it (a missing name counts 0).
QList<LessonPerformance> lessonPerformances(const CoachStudent &student, const OrderedMap<double> &nets);

// One row per lesson of examLessonNames that has topics in the student's curriculum; a topic counts
// as completed when its stored status is "Tamamlandı".
QList<TopicProgressRowData> topicProgressRows(const CoachStudent &student);
int totalTopicCount(const CoachStudent &student);
// Within 0..totalTopicCount.
int completedTopicCount(const CoachStudent &student);

IssueOverview issueOverview(const ExamAnalysisRecord &record);
IssueOverview issueOverviewForRecords(const QList<ExamAnalysisRecord> &records);
QList<AnalysisLessonGroup> analysisLessonGroups(const ExamAnalysisRecord &record);

// How many analyses the digest lists; older ones are only counted.
inline constexpr int kListedAnalyses = 5;
// How many recurring topics the digest names.
inline constexpr int kListedRecurringTopics = 3;
// "N eski analiz Deneme Analizi sayfasında." for the analyses beyond the listed five; empty when
// there are five or fewer.
QString olderAnalysesText(qsizetype analysisCount);

// The colour of a lesson by the first word its default-lower-cased name contains: mathematics
// blue, Turkish and literature pink, sciences green, social sciences purple, any other amber.
QColor lessonColor(const QString &lessonName);

// The ratio times 100 to the nearest whole number, halves away from zero; 0 for no number.
int wholePercent(double ratio);

// The strip's colours and label for the shown note's timing, or for no note.
FollowUpVisual followUpVisual(std::optional<CoachNoteTiming> timing);

// The details line of a note: its category, its reminder ("dd.MM.yyyy · HH:mm") or "Tarihsiz not",
// and its trimmed description when one is left, joined by "  •  ".
QString followUpMeta(const CoachNote &note);

// "dd.MM": the two-digit day and month of a date.
QString dayMonthDate(const DateTime &date);

} // namespace OverviewService
