/*
 * Reads and writes exam analyses as JSON and counts what is marked in them. TopicIssue::isMarked
 * decides whether a topic counts and isKept builds on it for a lesson; the lesson-list reader and
 * the writers share both tests, so changing one moves both sides. Each type has one writing
 * template, which toJson runs with a tree writer and writeJson with a text writer, keeping the two
 * forms alike. Records built in memory stay unfiltered until they are written.
 */
#include "models/exam_analysis.h"

#include "models/record_json.h"

#include "base/json_writers.h"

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

// The strict reader sees the whole list before the filter runs, so a topic it refuses throws even
// if it would have been dropped as unmarked. The key is looked up in the object given, which
// serves a lesson as well as the older record.
QList<TopicIssue> markedTopics(const Json &json)
{
    QList<TopicIssue> out;
    for (const TopicIssue &topic :
         jsonio::strictObjectList<TopicIssue>(json, kSelectedTopics, &TopicIssue::fromJson))
        if (topic.isMarked())
            out.append(topic);
    return out;
}

// A lesson whose topics all lack a flag or a name is left out whole. One marked topic is enough to
// keep it.
bool isKept(const LessonAnalysis &lesson)
{
    if (lesson.lessonName.isEmpty())
        return false;
    for (const TopicIssue &topic : lesson.selectedTopics)
        if (topic.isMarked())
            return true;
    return false;
}

// The JSON forms, written into either writer of json_writers.h. Only what a reader keeps is written
// (marked topics, named lessons with one), so that what is written reads back the same.
template <class Writer> void writeTopic(const TopicIssue &topic, Writer &out)
{
    out.beginObject();
    out.key(kTopicName);
    out.text(topic.topicName);
    out.key(kWrong);
    out.boolean(topic.wrong);
    out.key(kBlank);
    out.boolean(topic.blank);
    out.key(kStruggled);
    out.boolean(topic.struggled);
    out.endObject();
}

template <class Writer> void writeLesson(const LessonAnalysis &lesson, Writer &out)
{
    out.beginObject();
    out.key(kLessonName);
    out.text(lesson.lessonName);
    out.key(kSelectedTopics);
    out.beginArray();
    for (const TopicIssue &topic : lesson.selectedTopics)
        if (topic.isMarked())
            out.record(topic);
    out.endArray();
    out.endObject();
}

template <class Writer> void writeAnalysis(const ExamAnalysisRecord &analysis, Writer &out)
{
    out.beginObject();
    out.key(kId);
    out.text(analysis.id);
    out.key(kExamType);
    out.text(analysis.examType);
    out.key(kField);
    out.text(analysis.field);
    out.key(kCreatedAt);
    out.date(analysis.createdAt);
    out.key(kLessons);
    out.beginArray();
    for (const LessonAnalysis &lesson : analysis.lessons)
        if (isKept(lesson))
            out.record(lesson);
    out.endArray();
    out.endObject();
}

} // namespace

QString examDisplayNameFor(const QString &examType, const std::optional<QString> &field)
{
    // The field "X" turns "AYT" into "AYT X"; an empty field adds nothing, so no trailing space
    // appears, and "TYT" ignores its field.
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
    jsonio::TreeWriter out;
    writeTopic(*this, out);
    return out.take();
}

void TopicIssue::writeJson(jsonio::TextWriter &out) const { writeTopic(*this, out); }

TopicIssue TopicIssue::copyWith(const Changes &changes) const
{
    // Clearing the last set flag leaves an unmarked topic in memory, which the lesson writer then
    // omits.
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
    jsonio::TreeWriter out;
    writeLesson(*this, out);
    return out.take();
}

void LessonAnalysis::writeJson(jsonio::TextWriter &out) const { writeLesson(*this, out); }

ExamAnalysisRecord ExamAnalysisRecord::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    ExamAnalysisRecord out;
    // The presence of the list picks the form, not its content: when every lesson in it is
    // dropped, the top-level fields are still not consulted.
    if (strictList(json, kLessons) != nullptr) {
        for (const LessonAnalysis &lesson :
             strictObjectList<LessonAnalysis>(json, kLessons, &LessonAnalysis::fromJson))
            if (isKept(lesson))
                out.lessons.append(lesson);
    } else {
        // The older form held one lesson at the top level; it is kept even without marked topics.
        const QList<TopicIssue> topics = markedTopics(json);
        // The topics have been read by now, so a refused topic throws even when the lesson has no
        // name and is dropped.
        const QString lessonName = strictText(json, kLessonName).value_or(QString());
        if (!lessonName.isEmpty())
            out.lessons.append(LessonAnalysis{lessonName, topics});
    }
    out.id = strictText(json, kId).value_or(QString());
    out.examType = strictText(json, kExamType).value_or(QString());
    out.field = strictText(json, kField);
    const auto created = strictText(json, kCreatedAt);
    // Text that does not parse as a date is treated like a missing one and gets the clock's time.
    const auto parsed = created ? DateTime::parse(*created) : std::nullopt;
    out.createdAt = parsed ? *parsed : clock.now();
    return out;
}

Json ExamAnalysisRecord::toJson() const
{
    jsonio::TreeWriter out;
    writeAnalysis(*this, out);
    return out.take();
}

void ExamAnalysisRecord::writeJson(jsonio::TextWriter &out) const { writeAnalysis(*this, out); }

ExamAnalysisRecord::WrittenTopics ExamAnalysisRecord::writtenTopics() const
{
    // Repeats the filters of writeAnalysis and must change with them. A lesson with one topic both
    // wrong and blank, and a second without flags, gives 1 topic and 2 issues, while
    // selectedTopicCount gives 2 for it.
    WrittenTopics out;
    for (const LessonAnalysis &lesson : lessons) {
        if (!isKept(lesson))
            continue;
        for (const TopicIssue &topic : lesson.selectedTopics) {
            if (!topic.isMarked())
                continue;
            ++out.topics;
            out.issues += int(topic.wrong) + int(topic.blank) + int(topic.struggled);
        }
    }
    return out;
}

int ExamAnalysisRecord::totalIssueCount() const
{
    // No filter applies here: flags on a nameless topic count too, though writtenTopics skips
    // them.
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
