#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One entry of the topic choice: a disabled group heading, or a topic (indented under a heading).
struct TopicDropdownItem {
    QString text;
    QString value;
    bool isHeading = false;
    bool indented = false;
    bool operator==(const TopicDropdownItem &) const = default;
};

// The topics of a lesson as the choice lists them: grouped lessons under their subjects' headings.
QList<TopicDropdownItem> weeklyTopicDropdownItems(const QString &lessonName, const QStringList &topics);
