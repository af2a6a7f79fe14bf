#include "store/row_elements.h"

#include "base/enum_text.h"

#include <QHash>

#include <algorithm>
#include <array>

namespace rowelements {

namespace {

using simdjson::dom::element_type;

// The last value of each named member of an object: a repeated key keeps its last value, as in
// the object's JSON value.
template <std::size_t N> class Members {
public:
    Members(Object object, const std::array<std::string_view, N> &names)
    {
        for (const auto member : object) {
            const auto found = std::find(names.begin(), names.end(), member.key);
            if (found != names.end())
                m_values[std::size_t(found - names.begin())] = member.value;
        }
    }
    // None when the member is missing.
    const std::optional<Element> &operator[](std::size_t at) const { return m_values[at]; }

private:
    std::array<std::optional<Element>, N> m_values;
};

bool isMissing(const std::optional<Element> &value) { return !value || value->type() == element_type::NULL_VALUE; }

bool isAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

// The leaf readers give what the records' value readers give for the JSON value of the element;
// values other than texts go through those readers.

std::optional<QString> textForm(const std::optional<Element> &value)
{
    if (isMissing(value))
        return std::nullopt;
    if (value->type() == element_type::STRING)
        return toQString(value->get_string().value_unsafe());
    const Json leaf = jsonio::jsonOf(*value);
    return jsonio::textForm(&leaf);
}

QString text(const std::optional<Element> &value, const QString &fallback = QString())
{
    return textForm(value).value_or(fallback);
}

std::optional<DateTime> date(const std::optional<Element> &value)
{
    if (isMissing(value))
        return std::nullopt;
    if (value->type() == element_type::STRING) {
        const std::string_view text = value->get_string().value_unsafe();
        if (isAscii(text))
            return DateTime::parse(text);
    }
    const Json leaf = jsonio::jsonOf(*value);
    return jsonio::date(&leaf);
}

double toDouble(const std::optional<Element> &value, double fallback)
{
    if (isMissing(value))
        return fallback;
    const Json leaf = jsonio::jsonOf(*value);
    return jsonio::toDouble(&leaf, fallback);
}

std::optional<int> nullableInt32(const std::optional<Element> &value)
{
    if (isMissing(value))
        return std::nullopt;
    const Json leaf = jsonio::jsonOf(*value);
    return jsonio::nullableInt32(&leaf);
}

// A strict reader's value: none for a value it refuses (the record's reader then fails on the
// row), an empty optional for a missing one.
std::optional<std::optional<QString>> strictText(const std::optional<Element> &value)
{
    if (isMissing(value))
        return std::optional<QString>();
    if (value->type() != element_type::STRING)
        return std::nullopt;
    return std::optional<QString>(toQString(value->get_string().value_unsafe()));
}

std::optional<bool> strictBool(const std::optional<Element> &value, bool &out)
{
    if (isMissing(value))
        return out = false;
    if (value->type() != element_type::BOOL)
        return std::nullopt;
    return out = value->get_bool().value_unsafe();
}

template <class Info> auto enumValue(const std::optional<Element> &value)
{
    if (!value)
        return Info::fromJson(nullptr);
    const Json leaf = jsonio::jsonOf(*value);
    return Info::fromJson(&leaf);
}

std::optional<Object> objectOf(const std::optional<Element> &value)
{
    if (!value || value->type() != element_type::OBJECT)
        return std::nullopt;
    return value->get_object().value_unsafe();
}

// The marked topics of a lesson as LessonAnalysis reads them; none where it would fail.
std::optional<QList<TopicIssue>> markedTopics(const std::optional<Element> &topics)
{
    QList<TopicIssue> out;
    if (isMissing(topics))
        return out;
    if (topics->type() != element_type::ARRAY)
        return std::nullopt;
    const simdjson::dom::array items = topics->get_array().value_unsafe();
    for (const Element item : items) {
        const auto object = objectOf(item);
        if (!object)
            return std::nullopt;
        const Members<4> members(*object, {"topicName", "wrong", "blank", "struggled"});
        TopicIssue topic;
        const auto name = strictText(members[0]);
        if (!name || !strictBool(members[1], topic.wrong) || !strictBool(members[2], topic.blank) ||
            !strictBool(members[3], topic.struggled))
            return std::nullopt;
        topic.topicName = name->value_or(QString());
        if (topic.isMarked())
            out.append(topic);
    }
    return out;
}

} // namespace

std::optional<QString> columnText(Object row, std::string_view column)
{
    const Members<1> members(row, {column});
    return textForm(members[0]);
}

std::optional<NetRecord> netRecord(Object row)
{
    const Members<7> column(row, {"id", "exam_type", "selected_field", "exam_date", "scores", "details", "note"});
    // Without an id or a readable date the record's reader takes the clock's time.
    const auto date = rowelements::date(column[3]);
    if (isMissing(column[0]) || !date)
        return std::nullopt;
    NetRecord out;
    out.id = text(column[0]);
    out.examType = text(column[1], out.examType);
    out.field = textForm(column[2]);
    out.date = *date;
    if (!isMissing(column[4])) {
        const auto scores = objectOf(column[4]);
        if (!scores)
            return std::nullopt;
        out.scores.reserve(qsizetype(scores->size()));
        for (const auto score : *scores)
            out.scores.insert(toQString(score.key), toDouble(score.value, 0));
    }
    if (const auto details = objectOf(column[5])) {
        out.details.reserve(qsizetype(details->size()));
        for (const auto lesson : *details) {
            const auto counts = objectOf(lesson.value);
            if (!counts)
                return std::nullopt;
            const Members<4> count(*counts, {"correct", "wrong", "blank", "net"});
            NetLessonResult result;
            result.correct = nullableInt32(count[0]).value_or(0);
            result.wrong = nullableInt32(count[1]).value_or(0);
            result.blank = nullableInt32(count[2]).value_or(0);
            result.net = toDouble(count[3], 0);
            out.details.insert(toQString(lesson.key), result);
        }
    }
    out.note = text(column[6]);
    return out;
}

std::optional<ExamAnalysisRecord> examAnalysis(Object row)
{
    const Members<5> column(row, {"id", "exam_type", "selected_field", "analysis_date", "lessons"});
    ExamAnalysisRecord out;
    if (!isMissing(column[4])) {
        if (column[4]->type() != element_type::ARRAY)
            return std::nullopt;
        const simdjson::dom::array lessons = column[4]->get_array().value_unsafe();
        for (const Element item : lessons) {
            const auto lesson = objectOf(item);
            if (!lesson)
                return std::nullopt;
            const Members<2> members(*lesson, {"lessonName", "selectedTopics"});
            const auto name = strictText(members[0]);
            auto topics = markedTopics(members[1]);
            if (!name || !topics)
                return std::nullopt;
            // A lesson is kept when it has a name and a marked topic: its topics are the marked ones.
            LessonAnalysis analysis{name->value_or(QString()), std::move(*topics)};
            if (!analysis.lessonName.isEmpty() && !analysis.selectedTopics.isEmpty())
                out.lessons.append(std::move(analysis));
        }
    }
    const auto id = strictText(column[0]);
    const auto examType = strictText(column[1]);
    const auto field = strictText(column[2]);
    const auto created = strictText(column[3]);
    if (!id || !examType || !field || !created || !*created)
        return std::nullopt;
    // Without a readable date the record's reader takes the clock's time.
    const auto parsed = DateTime::parse(**created);
    if (!parsed)
        return std::nullopt;
    out.id = id->value_or(QString());
    out.examType = examType->value_or(QString());
    out.field = *field;
    out.createdAt = *parsed;
    return out;
}

std::optional<CoachNote> coachNote(Object row)
{
    const Members<10> column(row, {"id", "title", "description", "category", "priority", "reminder_at",
                                   "repeat_type", "completed_at", "created_at", "updated_at"});
    const auto created = date(column[8]);
    const auto updated = date(column[9]);
    // Without an id or its times the note's reader takes the clock's time.
    if (isMissing(column[0]) || !created || !updated)
        return std::nullopt;
    CoachNote out;
    out.id = text(column[0]);
    out.title = text(column[1]);
    out.description = text(column[2]);
    out.category = enumValue<CoachNoteCategoryInfo>(column[3]);
    out.priority = enumValue<CoachNotePriorityInfo>(column[4]);
    out.reminderAt = date(column[5]);
    out.repeat = enumValue<CoachNoteRepeatInfo>(column[6]);
    out.completedAt = date(column[7]);
    out.createdAt = *created;
    out.updatedAt = *updated;
    return out;
}

backendrows::TopicProgressEntry topicProgressEntry(Object row)
{
    const Members<3> column(row, {"lesson_name", "topic_name", "status"});
    return {text(column[0]), text(column[1]), text(column[2])};
}

std::optional<Json> programData(Object row)
{
    const Members<1> column(row, {"program_data"});
    const auto data = objectOf(column[0]);
    if (!data)
        return std::nullopt;
    // Of the data only the plan and the blocks are read.
    const Members<2> part(*data, {"generatedPlan", "manualBlocks"});
    Json out = Json::object();
    if (part[0])
        out["generatedPlan"] = jsonio::jsonOf(*part[0]);
    if (part[1])
        out["manualBlocks"] = jsonio::jsonOf(*part[1]);
    return out;
}

StudentRow studentRow(Object row, bool withPlan)
{
    StudentRow out{Json::object(), {}};
    QHash<QString, std::size_t> index;
    for (const auto member : row) {
        if (member.key == "topic_statuses") {
            // A repeated column counts with its last value.
            out.topicStatuses.clear();
            index.clear();
            const auto statuses = objectOf(member.value);
            if (!statuses)
                continue;
            for (const auto status : *statuses) {
                QString key = toQString(status.key);
                const auto found = index.constFind(key);
                if (found != index.constEnd()) {
                    out.topicStatuses[*found].second = text(status.value);
                    continue;
                }
                index.insert(key, out.topicStatuses.size());
                out.topicStatuses.emplace_back(std::move(key), text(status.value));
            }
            continue;
        }
        if (member.key == "generated_plan" && !withPlan)
            continue;
        out.row[std::string(member.key)] = jsonio::jsonOf(member.value);
    }
    return out;
}

} // namespace rowelements
