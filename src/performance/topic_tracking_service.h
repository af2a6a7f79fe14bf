#pragma once

#include "models/coach_student.h"

#include <QList>
#include <QString>
#include <QStringList>

// The four topic statuses as the topic tracking page and the stored statuses spell them.
namespace topic_status {
inline const QString notStarted = QStringLiteral("Başlanmadı");
inline const QString working = QStringLiteral("Çalışılıyor");
inline const QString repeat = QStringLiteral("Tekrar");
inline const QString done = QStringLiteral("Tamamlandı");
// The filter's word for "no filter".
inline const QString all = QStringLiteral("Tümü");
// The four statuses in the order of the page's status chips.
QStringList statuses();
} // namespace topic_status

// The counters of one lesson's topics, or of several lessons added up.
struct LessonTopicStats {
    int total = 0;
    int notStarted = 0; // "Başlanmadı", missing, or any text other than the three below
    int working = 0;
    int repeat = 0;
    int done = 0;

    LessonTopicStats &operator+=(const LessonTopicStats &other);
    // done / total, 0 without topics.
    double completionRate() const;
    bool operator==(const LessonTopicStats &) const = default;
};

// One line of the topic list: a group header, or a topic under its catalogue name.
struct TopicListRow {
    enum class Kind { groupHeader, topic };
    Kind kind = Kind::topic;
    // The group's name for a header, the topic's catalogue name for a topic.
    QString name;
    // The topic's name as shown (the group prefix removed); the group's name for a header.
    QString displayName;
    // A header: the group's visible topics. A topic: 0.
    int count = 0;

    bool operator==(const TopicListRow &) const = default;
};

// The pure rules of the topic tracking page: counters, search and filter, list rows and the
// status changes it hands to the panel. Nothing is cached; every call reads the student anew.
class TopicTrackingService {
public:
    // The lesson's topics counted by their stored status; all 0 for an empty lesson name.
    static LessonTopicStats statsForLesson(const CoachStudent &student, const QString &lessonName);
    static LessonTopicStats statsForLessons(const CoachStudent &student, const QStringList &lessonNames);

    // "%" and the rate times 100 to the nearest whole number, halves away from zero ("%45").
    static QString percentText(double rate);

    // The text the search compares: Unicode lower case, with the dot that "İ" leaves on its "i"
    // dropped so that a coach typing "işlem" finds "İşlemler".
    static QString searchFold(const QString &text);

    // The topics, in order, whose status matches `statusFilter` ("Tümü" lets every status pass)
    // and whose shown name or group contains the trimmed, folded query.
    static QStringList filteredTopics(const CoachStudent &student, const QString &lessonName,
                                      const QStringList &topics, const QString &statusFilter,
                                      const QString &searchQuery);

    // The list rows: grouped lessons get a header per group (with its visible count) before its
    // topics; other lessons list the topics alone.
    static QList<TopicListRow> buildTopicRows(const QString &lessonName, const QStringList &visibleTopics);

    // The student with one topic's status stored (also "Başlanmadı", also the same status again);
    // the update time comes from the clock.
    static CoachStudent withStatus(const CoachStudent &student, const QString &lessonName, const QString &topic,
                                   const QString &status, const Clock &clock = Clock::system());
    // The student with every given topic of the lesson set to the status; none when there is no
    // topic or no lesson, so that nothing is handed up.
    static std::optional<CoachStudent> withStatusForTopics(const CoachStudent &student, const QString &lessonName,
                                                           const QStringList &topics, const QString &status,
                                                           const Clock &clock = Clock::system());

    // The lesson the page keeps after the student changed: empty without lessons, the current one
    // while the student still has it, else the first (and then the filter and search reset).
    static QString lessonAfterChange(const CoachStudent &student, const QString &currentLesson);
};
