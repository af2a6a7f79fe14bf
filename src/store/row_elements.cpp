#include "store/row_elements.h"

#include "base/enum_text.h"
#include "models/coach_student.h"

#include <QHash>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <limits>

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
            const std::string_view key = member.key;
            if (key.empty())
                continue;
            // Length and first byte tell most names apart before their bytes are compared.
            for (std::size_t at = 0; at < N; ++at) {
                const std::string_view name = names[at];
                if (name.size() == key.size() && name[0] == key[0] && std::memcmp(name.data(), key.data(), key.size()) == 0) {
                    m_values[at] = member.value;
                    break;
                }
            }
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

// Whether a key of the object repeats. Texts simdjson hands out are valid UTF-8, so two keys are the
// same text exactly when their bytes are the same. The backend's JSON objects come with their keys
// shortest first and then in byte order, which no repeated key can follow: only an object in
// another order has its keys sorted to find out.
bool repeatsKey(Object object)
{
    const auto before = [](std::string_view a, std::string_view b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    };
    std::optional<std::string_view> last;
    bool ordered = true;
    for (const auto member : object) {
        if (last && !before(*last, member.key)) {
            ordered = false;
            break;
        }
        last = member.key;
    }
    if (ordered)
        return false;
    std::vector<std::string_view> keys;
    keys.reserve(object.size());
    for (const auto member : object)
        keys.push_back(member.key);
    std::sort(keys.begin(), keys.end());
    return std::adjacent_find(keys.begin(), keys.end()) != keys.end();
}

// Adds an entry of an object read in order to its map. Where the object repeats a key (`repeats`,
// from repeatsKey), the key keeps its first place and takes the later value; otherwise no entry
// needs looking for.
template <class V> void addEntry(OrderedMap<V> &map, bool repeats, const QString &key, const V &value)
{
    if (repeats)
        map.insert(key, value);
    else
        map.appendNew(key, value);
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

// Numbers as simdjson parsed them are the numbers nlohmann parses from the same text, except a
// negative zero (jsonio::jsonOf), which goes the plain parser's way.
double toDouble(const std::optional<Element> &value, double fallback)
{
    if (isMissing(value))
        return fallback;
    switch (value->type()) {
    case element_type::DOUBLE: {
        const double number = value->get_double().value_unsafe();
        if (number == 0 && std::signbit(number))
            throw jsonio::PlainParseNeeded{};
        return finiteOr(number, fallback);
    }
    case element_type::INT64:
        return double(value->get_int64().value_unsafe());
    case element_type::UINT64:
        return double(value->get_uint64().value_unsafe());
    default:
        break;
    }
    const Json leaf = jsonio::jsonOf(*value);
    return jsonio::toDouble(&leaf, fallback);
}

std::optional<int> nullableInt32(const std::optional<Element> &value)
{
    if (isMissing(value))
        return std::nullopt;
    if (value->type() == element_type::INT64) {
        const std::int64_t number = value->get_int64().value_unsafe();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        return int(number);
    }
    if (value->type() == element_type::UINT64)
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
    if (value->type() == element_type::STRING) {
        const auto named = Info::fromName(toQString(value->get_string().value_unsafe()));
        return named ? *named : Info::fromJson(nullptr);
    }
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
            out.append(std::move(topic));
    }
    return out;
}

} // namespace

std::optional<Element> column(Object row, std::string_view name)
{
    const Members<1> members(row, {name});
    return members[0];
}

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
        const bool repeats = repeatsKey(*scores);
        for (const auto score : *scores)
            addEntry(out.scores, repeats, toQString(score.key), toDouble(score.value, 0));
    }
    if (const auto details = objectOf(column[5])) {
        out.details.reserve(qsizetype(details->size()));
        const bool repeats = repeatsKey(*details);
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
            addEntry(out.details, repeats, toQString(lesson.key), result);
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
    backendrows::TopicProgressEntry out{QString(), text(column[2])};
    if (column[0] && column[1] && column[0]->type() == element_type::STRING && column[1]->type() == element_type::STRING) {
        const std::string_view lesson = column[0]->get_string().value_unsafe();
        const std::string_view topic = column[1]->get_string().value_unsafe();
        if (lesson.empty() || topic.empty())
            return out;
        // Joined as UTF-8, so that the key is one shared text of the table's like every other.
        thread_local std::string key;
        key.assign(lesson).append("::").append(topic);
        out.key = toQString(key);
        return out;
    }
    const QString lesson = text(column[0]);
    const QString topic = text(column[1]);
    if (!lesson.isEmpty() && !topic.isEmpty())
        out.key = topicStorageKey(lesson, topic);
    return out;
}

namespace {

// The plan's parts as their own readers read them; none (or `readable` false) for a value that
// those readers refuse, which they then read, and fail on, themselves.

QString strictTextOr(const std::optional<Element> &value, bool &readable)
{
    const auto read = strictText(value);
    readable = readable && read.has_value();
    return read ? read->value_or(QString()) : QString();
}

std::optional<StudyPlanBlock> planBlock(Element value)
{
    const auto object = objectOf(value);
    if (!object)
        return std::nullopt;
    const Members<10> member(*object, {"startTime", "endTime", "title", "studyType", "topicName", "durationMinutes",
                                       "isBreak", "questionTarget", "questionCount", "targetQuestions"});
    StudyPlanBlock out;
    bool readable = true;
    out.startTime = strictTextOr(member[0], readable);
    out.endTime = strictTextOr(member[1], readable);
    out.title = strictTextOr(member[2], readable);
    out.studyType = strictTextOr(member[3], readable);
    out.topicName = strictTextOr(member[4], readable);
    if (!isMissing(member[5])) {
        if (member[5]->type() != element_type::INT64)
            return std::nullopt;
        const std::int64_t minutes = member[5]->get_int64().value_unsafe();
        if (minutes < std::numeric_limits<int>::min() || minutes > std::numeric_limits<int>::max())
            return std::nullopt;
        out.durationMinutes = int(minutes);
    }
    if (!strictBool(member[6], out.isBreak) || !readable)
        return std::nullopt;
    // The first of the target's keys that holds a value, the current one before the older ones.
    for (std::size_t key = 7; key < 10; ++key) {
        if (isMissing(member[key]))
            continue;
        const auto target = nullableInt32(member[key]);
        if (target && *target > 0)
            out.questionTarget = target;
        break;
    }
    return out;
}

// A strict list of objects, each read by `read`; none where the list's own reader would fail.
template <class T, class Read> std::optional<QList<T>> objectList(const std::optional<Element> &value, Read read)
{
    QList<T> out;
    if (isMissing(value))
        return out;
    if (value->type() != element_type::ARRAY)
        return std::nullopt;
    const simdjson::dom::array items = value->get_array().value_unsafe();
    for (const Element item : items) {
        auto made = read(item);
        if (!made)
            return std::nullopt;
        out.append(std::move(*made));
    }
    return out;
}

std::optional<DailyStudyPlan> planDay(Element value)
{
    const auto object = objectOf(value);
    if (!object)
        return std::nullopt;
    const Members<2> member(*object, {"dayName", "blocks"});
    DailyStudyPlan out;
    bool readable = true;
    out.dayName = strictTextOr(member[0], readable);
    auto blocks = objectList<StudyPlanBlock>(member[1], &planBlock);
    if (!readable || !blocks)
        return std::nullopt;
    out.blocks = std::move(*blocks);
    return out;
}

// The plan as WeeklyStudyPlan::fromJson reads its JSON value; none where that reader would fail.
std::optional<WeeklyStudyPlan> weeklyPlan(Object plan, const Clock &clock)
{
    const Members<10> member(plan, {"profile", "id", "createdAt", "qualityScore", "coachEdited", "coachEditedAt",
                                    "whyText", "whyThisProgram", "days", "generalExamMayExceedDailyLimit"});
    const auto profile = objectOf(member[0]);
    const auto id = strictText(member[1]);
    const auto created = strictText(member[2]);
    if (!profile || !id || !created)
        return std::nullopt;
    WeeklyStudyPlan::Extras extras;
    extras.id = *id;
    if (*created)
        extras.createdAt = DateTime::parse(member[2]->get_string().value_unsafe());
    extras.qualityScore = toDouble(member[3], 0);
    if (!strictBool(member[4], extras.coachEdited))
        return std::nullopt;
    extras.coachEditedAt = date(member[5]);
    auto why = strictText(member[6]);
    if (why && !*why)
        why = strictText(member[7]);
    auto days = objectList<DailyStudyPlan>(member[8], &planDay);
    bool mayExceed = true;
    if (!isMissing(member[9])) {
        if (member[9]->type() != element_type::BOOL)
            return std::nullopt;
        mayExceed = member[9]->get_bool().value_unsafe();
    }
    if (!why || !days)
        return std::nullopt;
    // The profile is small and read as its JSON value.
    return WeeklyStudyPlan(UserStudyProfile::fromJson(jsonio::jsonOf(*profile)), std::move(*days),
                           why->value_or(QString()), mayExceed, extras, clock);
}

} // namespace

backendrows::StudentProgram studentProgram(Object row, const Clock &clock)
{
    backendrows::StudentProgram out;
    const Members<1> column(row, {"program_data"});
    const auto data = objectOf(column[0]);
    if (!data)
        return out;
    const Members<2> part(*data, {"generatedPlan", "manualBlocks"});
    out.givesPlan = !isMissing(part[0]);
    if (const auto plan = objectOf(part[0])) {
        out.plan = weeklyPlan(*plan, clock);
        // A plan of another form: its own reader judges it.
        if (!out.plan)
            out.plan = WeeklyStudyPlan::fromJson(jsonio::jsonOf(*plan), clock);
    }
    // Manual blocks are few and read as their JSON values.
    if (part[1] && part[1]->type() == element_type::ARRAY) {
        const Json blocks = jsonio::jsonOf(*part[1]);
        out.manualBlocks = jsonio::list<ManualProgramBlock>(
            &blocks, [&clock](const Json &block) { return ManualProgramBlock::fromJson(block, clock); });
    }
    return out;
}

StudentRow studentRow(Object row)
{
    StudentRow out{Json::object(), {}, false};
    QHash<QString, std::size_t> index;
    for (const auto member : row) {
        if (member.key == "topic_statuses") {
            // A repeated column counts with its last value.
            out.topicStatuses.clear();
            index.clear();
            const auto statuses = objectOf(member.value);
            if (!statuses)
                continue;
            out.topicStatuses.reserve(statuses->size());
            if (!repeatsKey(*statuses)) {
                for (const auto status : *statuses)
                    out.topicStatuses.emplace_back(toQString(status.key), text(status.value));
                continue;
            }
            // A repeated key keeps its first place and takes its last value.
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
        if (member.key == "generated_plan") {
            out.hasPlan = member.value.type() != element_type::NULL_VALUE;
            continue;
        }
        out.row[std::string(member.key)] = jsonio::jsonOf(member.value);
    }
    return out;
}

Json studentPlan(Object row)
{
    const Members<1> column(row, {"generated_plan"});
    return column[0] ? jsonio::jsonOf(*column[0]) : Json(nullptr);
}

} // namespace rowelements
