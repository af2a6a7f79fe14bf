#pragma once

#include "base/ordered_map.h"

#include <QString>
#include <QStringList>

#include <optional>

// Sorts the topics of the bundled TYT lessons "Sosyal Bilimler" and "Fen Bilimleri" into their
// school subjects for display. Topic names themselves never change: statuses, analyses and
// programme blocks keep the full names. Lesson names may carry the prefix "TYT ".
class TopicPresentationService {
public:
    // Whether the lesson, without a leading "TYT ", is "Sosyal Bilimler" or "Fen Bilimleri".
    static bool isGroupedLesson(const QString &lessonName);
    // The subject of the topic: from its "Group - " prefix, else from the fixed map of the current
    // TYT topics; none for a topic of neither or a lesson that is not grouped.
    static std::optional<QString> groupFor(const QString &lessonName, const QString &topicName);
    // The topics by subject, subjects in the order of their first topic, topics in the given order;
    // topics without a subject under "Diğer".
    static OrderedMap<QStringList> groupedTopics(const QString &lessonName, const QStringList &topics);
    // The topic as shown under its subject: without the subject's prefix when it has one.
    static QString displayName(const QString &lessonName, const QString &topicName);

    // The group of topics that have none.
    static QString otherGroup();

private:
    static QString rawLessonName(const QString &lessonName);
    static std::optional<QString> prefixedGroup(const QString &topicName, const QStringList &groupNames);
};
