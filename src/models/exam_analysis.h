#pragma once

#include "base/clock.h"
#include "base/date_time.h"
#include "base/json_support.h"

#include <QList>
#include <QString>

#include <cstdint>
#include <optional>

struct TopicIssueChanges {
    std::optional<bool> wrong;
    std::optional<bool> blank;
};

// One topic of an analysed lesson with what went wrong in it.
struct TopicIssue {
    using Changes = TopicIssueChanges;

    QString topicName;
    bool wrong = false;
    bool blank = false;
    bool struggled = false;

    // Strict: a present value of another JSON type than its form allows throws DataFormatError.
    static TopicIssue fromJson(const Json &json);
    Json toJson() const;
    // The text of toJson() as jsonio::dump() writes it, written straight.
    void writeJson(jsonio::TextWriter &out) const;
    // New wrong and blank flags; the name and the struggled flag are kept.
    TopicIssue copyWith(const Changes &changes) const;

    // Whether an analysis keeps the topic: it has a name and at least one flag set.
    bool isMarked() const;

    bool operator==(const TopicIssue &) const = default;
};

// One analysed lesson with its marked topics.
struct LessonAnalysis {
    QString lessonName;
    QList<TopicIssue> selectedTopics;

    // Strict; keeps only marked topics, in order.
    static LessonAnalysis fromJson(const Json &json);
    // Writes only the topics a reader keeps, so that what is written reads back the same.
    Json toJson() const;
    // The text of toJson() as jsonio::dump() writes it, written straight.
    void writeJson(jsonio::TextWriter &out) const;

    bool operator==(const LessonAnalysis &) const = default;
};

// One dated analysis of a trial exam: by lesson, the topics with wrong, blank or hard answers.
struct ExamAnalysisRecord {
    QString id;
    QString examType;
    std::optional<QString> field;
    DateTime createdAt;
    QList<LessonAnalysis> lessons;

    // Strict. Reads the lesson list, or the older single-lesson form ("lessonName" and
    // "selectedTopics" at the top level) when "lessons" is missing. A missing creation time is the
    // clock's time; a missing id stays empty.
    static ExamAnalysisRecord fromJson(const Json &json, const Clock &clock = Clock::system());
    // Writes the lessons a reader keeps: named lessons with at least one marked topic.
    Json toJson() const;
    // The text of toJson() as jsonio::dump() writes it, written straight.
    void writeJson(jsonio::TextWriter &out) const;

    // The topics toJson() writes (the marked topics of the lessons it keeps) and their set flags,
    // one for each.
    struct WrittenTopics {
        std::int64_t topics = 0;
        std::int64_t issues = 0;
    };
    WrittenTopics writtenTopics() const;

    // One for every set flag over all topics.
    int totalIssueCount() const;
    // The number of topics over all lessons.
    int selectedTopicCount() const;
    // "AYT" and the field for an AYT analysis with a field; the exam type otherwise.
    QString examDisplayName() const;

    bool operator==(const ExamAnalysisRecord &) const = default;
};

// "AYT", a space and the field when the exam is "AYT" and the field is present and not empty; the
// exam type otherwise. Net records and analyses name their exam this way.
QString examDisplayNameFor(const QString &examType, const std::optional<QString> &field);
