#include "performance/topic_tracking_service.h"

#include "catalog/topic_presentation_service.h"

#include <cmath>

using namespace Qt::StringLiterals;

QStringList topic_status::statuses() { return {notStarted, working, repeat, done}; }

LessonTopicStats &LessonTopicStats::operator+=(const LessonTopicStats &other)
{
    total += other.total;
    notStarted += other.notStarted;
    working += other.working;
    repeat += other.repeat;
    done += other.done;
    return *this;
}

double LessonTopicStats::completionRate() const { return total == 0 ? 0.0 : double(done) / double(total); }

LessonTopicStats TopicTrackingService::statsForLesson(const CoachStudent &student, const QString &lessonName)
{
    LessonTopicStats stats;
    if (lessonName.isEmpty())
        return stats;
    for (const QString &topic : student.topicsForLesson(lessonName)) {
        ++stats.total;
        const QString status = student.topicStatus(lessonName, topic);
        if (status == topic_status::done)
            ++stats.done;
        else if (status == topic_status::repeat)
            ++stats.repeat;
        else if (status == topic_status::working)
            ++stats.working;
        else
            ++stats.notStarted;
    }
    return stats;
}

LessonTopicStats TopicTrackingService::statsForLessons(const CoachStudent &student, const QStringList &lessonNames)
{
    LessonTopicStats sum;
    for (const QString &lesson : lessonNames)
        sum += statsForLesson(student, lesson);
    return sum;
}

QString TopicTrackingService::percentText(double rate)
{
    const double scaled = std::isfinite(rate) ? rate * 100.0 : 0.0;
    return u"%"_s + QString::number(std::lround(scaled));
}

QString TopicTrackingService::searchFold(const QString &text)
{
    QString folded = text.toLower();
    // U+0130 lower-cases to "i" followed by a combining dot above; without the dot the folded
    // text matches what a coach types.
    folded.remove(QChar(0x0307));
    return folded;
}

QStringList TopicTrackingService::filteredTopics(const CoachStudent &student, const QString &lessonName,
                                                 const QStringList &topics, const QString &statusFilter,
                                                 const QString &searchQuery)
{
    const QString query = searchFold(searchQuery.trimmed());
    QStringList passed;
    for (const QString &topic : topics) {
        if (statusFilter != topic_status::all && student.topicStatus(lessonName, topic) != statusFilter)
            continue;
        if (!query.isEmpty()) {
            const bool nameHits =
                searchFold(TopicPresentationService::displayName(lessonName, topic)).contains(query);
            const auto group = TopicPresentationService::groupFor(lessonName, topic);
            const bool groupHits = group && searchFold(*group).contains(query);
            if (!nameHits && !groupHits)
                continue;
        }
        passed.append(topic);
    }
    return passed;
}

QList<TopicListRow> TopicTrackingService::buildTopicRows(const QString &lessonName, const QStringList &visibleTopics)
{
    QList<TopicListRow> rows;
    auto topicRow = [&](const QString &topic) {
        return TopicListRow{TopicListRow::Kind::topic, topic, TopicPresentationService::displayName(lessonName, topic),
                            0};
    };
    if (!TopicPresentationService::isGroupedLesson(lessonName)) {
        for (const QString &topic : visibleTopics)
            rows.append(topicRow(topic));
        return rows;
    }
    const OrderedMap<QStringList> groups = TopicPresentationService::groupedTopics(lessonName, visibleTopics);
    for (const auto &[group, topics] : groups) {
        rows.append(TopicListRow{TopicListRow::Kind::groupHeader, group, group, int(topics.size())});
        for (const QString &topic : topics)
            rows.append(topicRow(topic));
    }
    return rows;
}

namespace {

CoachStudent withStatuses(const CoachStudent &student, const QString &lessonName, const QStringList &topics,
                          const QString &status, const Clock &clock)
{
    OrderedMap<QString> statuses = student.topicStatuses;
    for (const QString &topic : topics)
        statuses.insert(topicStorageKey(lessonName, topic), status);
    CoachStudent::Changes changes;
    changes.topicStatuses = std::move(statuses);
    return student.copyWith(changes, clock);
}

} // namespace

CoachStudent TopicTrackingService::withStatus(const CoachStudent &student, const QString &lessonName,
                                              const QString &topic, const QString &status, const Clock &clock)
{
    return withStatuses(student, lessonName, {topic}, status, clock);
}

std::optional<CoachStudent> TopicTrackingService::withStatusForTopics(const CoachStudent &student,
                                                                      const QString &lessonName,
                                                                      const QStringList &topics,
                                                                      const QString &status, const Clock &clock)
{
    if (topics.isEmpty() || lessonName.isEmpty())
        return std::nullopt;
    return withStatuses(student, lessonName, topics, status, clock);
}

QString TopicTrackingService::lessonAfterChange(const CoachStudent &student, const QString &currentLesson)
{
    const QStringList lessons = student.examLessonNames();
    if (lessons.isEmpty())
        return QString();
    if (lessons.contains(currentLesson))
        return currentLesson;
    return lessons.first();
}
