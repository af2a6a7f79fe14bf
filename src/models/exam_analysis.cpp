#include "models/exam_analysis.h"

#include "models/record_json.h"

namespace {

constexpr auto kTopicName = "topicName";
constexpr auto kWrong = "wrong";
constexpr auto kBlank = "blank";
constexpr auto kStruggled = "struggled";

constexpr auto kLessonName = "lessonName";
constexpr auto kSelectedTopics = "selectedTopics";

constexpr auto kId = "id";
constexpr auto kExamType = "examType";
constexpr auto kField = "field";
constexpr auto kCreatedAt = "createdAt";
constexpr auto kLessons = "lessons";

QList<TopicIssue> markedTopics(const Json &json)
{
    QList<TopicIssue> out;
    for (const TopicIssue &topic :
         jsonio::strictObjectList<TopicIssue>(json, kSelectedTopics, &TopicIssue::fromJson))
        if (topic.isMarked())
            out.append(topic);
    return out;
}

bool isKept(const LessonAnalysis &lesson)
{
    if (lesson.lessonName.isEmpty())
        return false;
    for (const TopicIssue &topic : lesson.selectedTopics)
        if (topic.isMarked())
            return true;
    return false;
}

} // namespace

QString examDisplayNameFor(const QString &examType, const std::optional<QString> &field)
{
    if (examType == u"AYT" && field && !field->isEmpty())
        return examType + u' ' + *field;
    return examType;
}

TopicIssue TopicIssue::fromJson(const Json &json)
{
    using namespace jsonio;
    TopicIssue out;
    out.topicName = strictText(json, kTopicName).value_or(QString());
    out.wrong = strictBool(json, kWrong).value_or(false);
    out.blank = strictBool(json, kBlank).value_or(false);
    out.struggled = strictBool(json, kStruggled).value_or(false);
    return out;
}

Json TopicIssue::toJson() const
{
    Json out = Json::object();
    out[kTopicName] = jsonio::value(topicName);
    out[kWrong] = wrong;
    out[kBlank] = blank;
    out[kStruggled] = struggled;
    return out;
}

TopicIssue TopicIssue::copyWith(const Changes &changes) const
{
    TopicIssue out = *this;
    out.wrong = changes.wrong.value_or(wrong);
    out.blank = changes.blank.value_or(blank);
    return out;
}

bool TopicIssue::isMarked() const
{
    return !topicName.isEmpty() && (wrong || blank || struggled);
}

LessonAnalysis LessonAnalysis::fromJson(const Json &json)
{
    LessonAnalysis out;
    out.lessonName = jsonio::strictText(json, kLessonName).value_or(QString());
    out.selectedTopics = markedTopics(json);
    return out;
}

Json LessonAnalysis::toJson() const
{
    Json topics = Json::array();
    for (const TopicIssue &topic : selectedTopics)
        if (topic.isMarked())
            topics.push_back(topic.toJson());
    Json out = Json::object();
    out[kLessonName] = jsonio::value(lessonName);
    out[kSelectedTopics] = std::move(topics);
    return out;
}

ExamAnalysisRecord ExamAnalysisRecord::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    ExamAnalysisRecord out;
    if (strictList(json, kLessons) != nullptr) {
        for (const LessonAnalysis &lesson :
             strictObjectList<LessonAnalysis>(json, kLessons, &LessonAnalysis::fromJson))
            if (isKept(lesson))
                out.lessons.append(lesson);
    } else {
        // The older form held one lesson at the top level; it is kept even without marked topics.
        const QList<TopicIssue> topics = markedTopics(json);
        const QString lessonName = strictText(json, kLessonName).value_or(QString());
        if (!lessonName.isEmpty())
            out.lessons.append(LessonAnalysis{lessonName, topics});
    }
    out.id = strictText(json, kId).value_or(QString());
    out.examType = strictText(json, kExamType).value_or(QString());
    out.field = strictText(json, kField);
    const auto created = strictText(json, kCreatedAt);
    const auto parsed = created ? DateTime::parse(*created) : std::nullopt;
    out.createdAt = parsed ? *parsed : clock.now();
    return out;
}

Json ExamAnalysisRecord::toJson() const
{
    using namespace jsonio;
    Json lessonList = Json::array();
    for (const LessonAnalysis &lesson : lessons)
        if (isKept(lesson))
            lessonList.push_back(lesson.toJson());
    Json out = Json::object();
    out[kId] = value(id);
    out[kExamType] = value(examType);
    out[kField] = value(field);
    out[kCreatedAt] = date(createdAt);
    out[kLessons] = std::move(lessonList);
    return out;
}

int ExamAnalysisRecord::totalIssueCount() const
{
    int count = 0;
    for (const LessonAnalysis &lesson : lessons)
        for (const TopicIssue &topic : lesson.selectedTopics)
            count += int(topic.wrong) + int(topic.blank) + int(topic.struggled);
    return count;
}

int ExamAnalysisRecord::selectedTopicCount() const
{
    int count = 0;
    for (const LessonAnalysis &lesson : lessons)
        count += int(lesson.selectedTopics.size());
    return count;
}

QString ExamAnalysisRecord::examDisplayName() const
{
    return examDisplayNameFor(examType, field);
}
