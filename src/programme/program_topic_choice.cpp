/*
 * Builds the entries of a topic choice, where the shown text is the display name and the value
 * remains the topic as it was passed in.
 */
#include "programme/program_topic_choice.h"

#include "catalog/topic_presentation_service.h"

QList<TopicDropdownItem> weeklyTopicDropdownItems(const QString &lessonName, const QStringList &topics)
{
    QList<TopicDropdownItem> items;
    if (TopicPresentationService::isGroupedLesson(lessonName)) {
        for (const auto &[group, members] : TopicPresentationService::groupedTopics(lessonName, topics)) {
            // A heading carries an empty value, so isHeading is what tells it from a topic.
            items.append({group, QString(), true, false});
            for (const QString &topic : members)
                items.append({TopicPresentationService::displayName(lessonName, topic), topic, false, true});
        }
        return items;
    }
    for (const QString &topic : topics)
        items.append({TopicPresentationService::displayName(lessonName, topic), topic, false, false});
    return items;
}
