#include "engine/exam_repetition_service.h"

#include <QHash>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype kRecentCount = 5;
constexpr int kRecurring = 2;

// The running tally of one topic while analyses are counted; `inRecent` is settled afterwards.
using RepetitionTopicStats = ExamTopicRecurrence;

// One topic of one analysis after its entries are merged.
struct RecordTopicIssue {
    QString lesson;
    QString topic;
    bool wrong = false;
    bool blank = false;
};

QString topicKey(const QString &lesson, const QString &topic)
{
    return lesson + u"::"_s + topic;
}

// Tallies keyed by topic, in the order in which the keys were first met.
class TopicTallies {
public:
    void add(const QString &key, const RecordTopicIssue &issue, const DateTime &when)
    {
        auto found = m_index.constFind(key);
        if (found == m_index.constEnd()) {
            found = m_index.insert(key, m_stats.size());
            m_keys.append(key);
            m_stats.append(RepetitionTopicStats{issue.lesson, issue.topic, 0, 0, 0, when, false});
        }
        RepetitionTopicStats &stats = m_stats[*found];
        stats.count += 1;
        stats.wrongCount += issue.wrong ? 1 : 0;
        stats.blankCount += issue.blank ? 1 : 0;
        if (when > stats.lastSeen)
            stats.lastSeen = when;
    }
    int countOf(const QString &key) const
    {
        const auto found = m_index.constFind(key);
        return found == m_index.constEnd() ? 0 : m_stats[*found].count;
    }
    const QStringList &keys() const { return m_keys; }
    const RepetitionTopicStats &stats(qsizetype i) const { return m_stats[i]; }

private:
    QHash<QString, qsizetype> m_index;
    QStringList m_keys;
    QList<RepetitionTopicStats> m_stats;
};

// Each topic counts once per analysis: repeated entries of a lesson or topic merge their flags.
TopicTallies aggregate(const QList<ExamAnalysisRecord> &records)
{
    TopicTallies tallies;
    for (const ExamAnalysisRecord &record : records) {
        QStringList keys;
        QHash<QString, RecordTopicIssue> merged;
        for (const LessonAnalysis &lesson : record.lessons) {
            for (const TopicIssue &issue : lesson.selectedTopics) {
                if (!issue.wrong && !issue.blank)
                    continue;
                const QString key = topicKey(lesson.lessonName, issue.topicName);
                auto found = merged.find(key);
                if (found == merged.end()) {
                    keys.append(key);
                    merged.insert(
                        key, RecordTopicIssue{lesson.lessonName, issue.topicName, issue.wrong, issue.blank});
                } else {
                    found->wrong = found->wrong || issue.wrong;
                    found->blank = found->blank || issue.blank;
                }
            }
        }
        for (const QString &key : keys)
            tallies.add(key, merged.value(key), record.createdAt);
    }
    return tallies;
}

int compareTopics(const ExamTopicRecurrence &first, const ExamTopicRecurrence &second)
{
    if (first.count != second.count)
        return first.count > second.count ? -1 : 1;
    if (first.lastSeen != second.lastSeen)
        return first.lastSeen > second.lastSeen ? -1 : 1;
    if (const int byLesson = first.lesson.compare(second.lesson); byLesson != 0)
        return byLesson;
    return first.topic.compare(second.topic);
}

// Newest first by the analysis date; the order in which analyses were loaded says nothing.
QList<ExamAnalysisRecord> newestFirst(QList<ExamAnalysisRecord> records)
{
    std::stable_sort(
        records.begin(), records.end(),
        [](const ExamAnalysisRecord &a, const ExamAnalysisRecord &b) { return a.createdAt > b.createdAt; });
    return records;
}

bool isRelevant(const ExamAnalysisRecord &record, const CoachStudent &student)
{
    if (student.examType == u"TYT + AYT"_s) {
        if (record.examType == u"TYT"_s || record.examType == u"TYT + AYT"_s)
            return true;
        return record.examType == u"AYT"_s && record.field == student.selectedField;
    }
    if (record.examType != student.examType)
        return false;
    return record.examType != u"AYT"_s || record.field == student.selectedField;
}

} // namespace

QList<ExamAnalysisRecord> ExamRepetitionService::relevantRecords(const CoachStudent &student)
{
    QList<ExamAnalysisRecord> out;
    for (const ExamAnalysisRecord &record : student.examAnalyses)
        if (isRelevant(record, student))
            out.append(record);
    return newestFirst(out);
}

ExamRepetitionReport ExamRepetitionService::buildReport(const QList<ExamAnalysisRecord> &records,
                                                        ExamAnalysisRange range)
{
    const QList<ExamAnalysisRecord> ordered = newestFirst(records);
    const qsizetype size = range == ExamAnalysisRange::last5    ? kRecentCount
                           : range == ExamAnalysisRange::last10 ? 2 * kRecentCount
                                                                : ordered.size();
    const TopicTallies tallies = aggregate(ordered.first(std::min(size, ordered.size())));
    const TopicTallies recent = aggregate(ordered.first(std::min(kRecentCount, ordered.size())));

    QList<ExamTopicRecurrence> recurrences;
    for (qsizetype i = 0; i < tallies.keys().size(); ++i) {
        ExamTopicRecurrence recurrence = tallies.stats(i);
        if (recurrence.count < kRecurring)
            continue;
        recurrence.inRecent = recent.countOf(tallies.keys()[i]) >= kRecurring;
        recurrences.append(recurrence);
    }
    std::stable_sort(recurrences.begin(), recurrences.end(),
                     [](const auto &a, const auto &b) { return compareTopics(a, b) < 0; });

    QList<ExamTopicRecurrence> recentTopics;
    QList<ExamTopicRecurrence> olderTopics;
    for (const ExamTopicRecurrence &recurrence : recurrences)
        (recurrence.inRecent ? recentTopics : olderTopics).append(recurrence);
    return ExamRepetitionReport(std::move(recentTopics), std::move(olderTopics));
}
