#pragma once

#include "models/coach_student.h"
#include "models/exam_analysis.h"

#include <QList>
#include <QString>

// How many of a student's analyses, newest first, the report looks at.
enum class ExamAnalysisRange { last5, last10, all };

// One topic marked wrong or blank in at least two analyses of the range.
struct ExamTopicRecurrence {
    QString lesson;
    QString topic;
    // Analyses of the range in which the topic was marked, and of those the ones with each flag.
    int count = 0;
    int wrongCount = 0;
    int blankCount = 0;
    // The date of the newest of those analyses.
    DateTime lastSeen;
    // Marked in at least two of the five newest analyses.
    bool inRecent = false;

    bool operator==(const ExamTopicRecurrence &) const = default;
};

// The recurring topics, split into those that recur among the five newest analyses and the older
// ones, each list most frequent first.
class ExamRepetitionReport {
public:
    ExamRepetitionReport(QList<ExamTopicRecurrence> recentTopics, QList<ExamTopicRecurrence> olderTopics)
        : m_recentTopics(std::move(recentTopics)), m_olderTopics(std::move(olderTopics))
    {
    }

    const QList<ExamTopicRecurrence> &recentTopics() const { return m_recentTopics; }
    const QList<ExamTopicRecurrence> &olderTopics() const { return m_olderTopics; }
    // The recent topics followed by the older ones.
    QList<ExamTopicRecurrence> allTopics() const { return m_recentTopics + m_olderTopics; }

    bool operator==(const ExamRepetitionReport &) const = default;

private:
    QList<ExamTopicRecurrence> m_recentTopics;
    QList<ExamTopicRecurrence> m_olderTopics;
};

// Finds the topics that come back in a student's exam analyses.
class ExamRepetitionService {
public:
    // The student's analyses of the student's own exam (and AYT field), newest first by their date;
    // analyses of the same date keep the student's order.
    static QList<ExamAnalysisRecord> relevantRecords(const CoachStudent &student);

    // The topics marked wrong or blank in at least two analyses of the range. The records are ordered
    // newest first by date before the range is taken, whatever order they come in.
    static ExamRepetitionReport buildReport(const QList<ExamAnalysisRecord> &records,
                                            ExamAnalysisRange range = ExamAnalysisRange::all);
};
