#include "store/row_elements.h"

#include "base/inline_hint.h"
#include "base/short_bytes.h"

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

VESTREL_HOT_INLINE bool isMissing(const Element *value) { return value == nullptr || value->type() == element_type::NULL_VALUE; }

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

// The texts met last at the places of a row's object that repeat from row to row (the n-th
// lesson of a net record's scores, the n-th block of a plan's day, the n-th topic row of a
// student, say): rows mostly name the same ones in the same places, and a comparison of bytes
// then finds the text without looking it up. One per thread for each kind of place: a table's rows
// are read on one thread at a time.
template <std::size_t kPlaces> class RecentTexts {
public:
    QString at(std::size_t place, std::string_view bytes) { return at(place, bytes, {}, {}); }

    // The text of the three parts joined, compared part by part, so that the joined text is only
    // made when it is new here.
    QString at(std::size_t place, std::string_view first, std::string_view middle, std::string_view last)
    {
        Slot &slot = m_slots[place % kPlaces];
        const std::size_t size = first.size() + middle.size() + last.size();
        const char *held = slot.bytes.data();
        if (slot.bytes.size() != size || !shortbytes::sameBytes(held, first.data(), first.size()) ||
            !shortbytes::sameBytes(held + first.size(), middle.data(), middle.size()) ||
            !shortbytes::sameBytes(held + first.size() + middle.size(), last.data(), last.size())) {
            slot.bytes.assign(first).append(middle).append(last);
            slot.text = toQString(slot.bytes);
        }
        return slot.text;
    }

private:
    struct Slot {
        std::string bytes;
        QString text;
    };
    std::array<Slot, kPlaces> m_slots;
};

thread_local RecentTexts<16> t_scoreLessons;
thread_local RecentTexts<16> t_detailLessons;
thread_local RecentTexts<16> t_analysisLessons;
// By lesson and topic place: 8 topics of each of 16 lessons.
thread_local RecentTexts<128> t_analysisTopics;
// By the block's place in its day, and by the day's place in the plan.
thread_local RecentTexts<32> t_blockStarts;
thread_local RecentTexts<32> t_blockEnds;
thread_local RecentTexts<32> t_blockTitles;
thread_local RecentTexts<32> t_blockStudyTypes;
thread_local RecentTexts<32> t_blockTopics;
thread_local RecentTexts<8> t_dayNames;
// By the entry's place in a student's topic statuses, and by the row's place among a student's
// topic rows.
thread_local RecentTexts<512> t_statusKeys;
thread_local RecentTexts<512> t_statusTexts;
thread_local RecentTexts<512> t_progressKeys;
thread_local RecentTexts<512> t_progressStatuses;

// Adds an entry of an object read in order to its map. Where the object repeats a key (`repeats`,
// from repeatsKey), the key keeps its first place and takes the later value; otherwise no entry
// needs looking for.
template <class V> void addEntry(OrderedMap<V> &map, bool repeats, QString &&key, V &&value)
{
    if (repeats)
        map.insert(key, value);
    else
        map.appendNew(std::move(key), std::move(value));
}

// The leaf readers give what the records' value readers give for the JSON value of the element;
// values other than texts go through those readers.

VESTREL_HOT_INLINE std::string_view stringOf(const Element &value) { return value.get_string().value_unsafe(); }

std::optional<QString> textForm(const Element *value)
{
    if (isMissing(value))
        return std::nullopt;
    if (value->type() == element_type::STRING)
        return toQString(stringOf(*value));
    const Json leaf = jsonio::jsonOf(*value);
    return jsonio::textForm(&leaf);
}

VESTREL_HOT_INLINE QString text(const Element *value, const QString &fallback = QString())
{
    if (value != nullptr && value->type() == element_type::STRING)
        return toQString(stringOf(*value));
    return textForm(value).value_or(fallback);
}

// The dates of the texts read last, by the texts' bytes: a coach's records are written on few
// distinct days and times, and a date read again costs a comparison instead of its reading and its
// conversions. DateTime::parse gives the same date for the same text for the process's life (the
// local zone is the one it found first). One per thread.
class RecentDates {
public:
    std::optional<DateTime> of(std::string_view text)
    {
        if (text.size() < 8 || text.size() > kLongest)
            return DateTime::parse(text);
        // A date's first, middle and last eight bytes: its year, its day and its time of day.
        const char *const bytes = text.data();
        const std::uint64_t mixed = (shortbytes::load64(bytes) ^ shortbytes::load64(bytes + text.size() / 2 - 4) * 31 ^
                                     shortbytes::load64(bytes + text.size() - 8)) *
                                    0x9e3779b97f4a7c15ULL;
        Slot &slot = m_slots[mixed >> (64 - kSlotBits)];
        if (slot.size != text.size() || !shortbytes::sameBytes(slot.bytes, bytes, text.size())) {
            slot.size = text.size();
            std::memcpy(slot.bytes, bytes, text.size());
            slot.date = DateTime::parse(text);
        }
        return slot.date;
    }

private:
    // Longer than any date the store writes, with its fraction and zone.
    static constexpr std::size_t kLongest = 40;
    static constexpr int kSlotBits = 6;
    struct Slot {
        std::size_t size = 0;
        char bytes[kLongest] = {};
        std::optional<DateTime> date;
    };
    std::array<Slot, std::size_t(1) << kSlotBits> m_slots;
};

thread_local RecentDates t_dates;

std::optional<DateTime> date(const Element *value)
{
    if (isMissing(value))
        return std::nullopt;
    if (value->type() == element_type::STRING) {
        const std::string_view text = stringOf(*value);
        if (isAscii(text))
            return t_dates.of(text);
    }
    const Json leaf = jsonio::jsonOf(*value);
    return jsonio::date(&leaf);
}

// Numbers as simdjson parsed them are the numbers nlohmann parses from the same text, except a
// negative zero (jsonio::jsonOf), which goes the plain parser's way.
double toDouble(const Element *value, double fallback)
{
    if (value == nullptr)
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
    case element_type::NULL_VALUE:
        return fallback;
    default:
        break;
    }
    const Json leaf = jsonio::jsonOf(*value);
    return jsonio::toDouble(&leaf, fallback);
}

// What nullableInt32 gives for the element, or `none` where it gives none. Counts read as plain
// ints (int32Or): made and read back as an optional, the value costs a stall of the processor on
// every one of a load's many counts.
template <class R> R int32Of(const Element *value, R none)
{
    if (value == nullptr)
        return none;
    switch (value->type()) {
    case element_type::INT64: {
        const std::int64_t number = value->get_int64().value_unsafe();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return none;
        return R(int(number));
    }
    case element_type::UINT64:
    case element_type::NULL_VALUE:
        return none;
    default:
        break;
    }
    const Json leaf = jsonio::jsonOf(*value);
    const std::optional<int> read = jsonio::nullableInt32(&leaf);
    return read ? R(*read) : none;
}

std::optional<int> nullableInt32(const Element *value) { return int32Of<std::optional<int>>(value, std::nullopt); }
int int32Or(const Element *value, int fallback) { return int32Of<int>(value, fallback); }

// A strict reader's value: none for a value it refuses (the record's reader then fails on the
// row), an empty optional for a missing one.
VESTREL_HOT_INLINE std::optional<std::optional<QString>> strictText(const Element *value)
{
    if (isMissing(value))
        return std::optional<QString>();
    if (value->type() != element_type::STRING)
        return std::nullopt;
    return std::optional<QString>(toQString(stringOf(*value)));
}

// The same, a text taken from the texts met last at its place.
template <std::size_t kPlaces>
VESTREL_HOT_INLINE std::optional<std::optional<QString>> strictTextAt(const Element *value, RecentTexts<kPlaces> &recent,
                                                                     std::size_t place)
{
    if (value != nullptr && value->type() == element_type::STRING)
        return std::optional<QString>(recent.at(place, stringOf(*value)));
    return strictText(value);
}

// text() with a text taken from the texts met last at its place.
template <std::size_t kPlaces>
VESTREL_HOT_INLINE QString textAt(const Element *value, RecentTexts<kPlaces> &recent, std::size_t place)
{
    if (value != nullptr && value->type() == element_type::STRING)
        return recent.at(place, stringOf(*value));
    return text(value);
}

VESTREL_HOT_INLINE std::optional<bool> strictBool(const Element *value, bool &out)
{
    if (isMissing(value))
        return out = false;
    if (value->type() != element_type::BOOL)
        return std::nullopt;
    return out = value->get_bool().value_unsafe();
}

// The value an enumeration's reader takes for the element. Its stored names are ASCII, which a
// UTF-8 text equals exactly when its bytes are the name's.
template <class Info> auto enumValue(const Element *value)
{
    if (value == nullptr)
        return Info::fromJson(nullptr);
    if (value->type() == element_type::STRING) {
        const std::string_view text = stringOf(*value);
        for (const auto &entry : Info::table())
            if (entry.name.size() == qsizetype(text.size()) &&
                std::equal(text.begin(), text.end(), entry.name.begin(),
                           [](char a, QChar b) { return char16_t(static_cast<unsigned char>(a)) == b.unicode(); }))
                return entry.value;
        return Info::fromJson(nullptr);
    }
    const Json leaf = jsonio::jsonOf(*value);
    return Info::fromJson(&leaf);
}

VESTREL_HOT_INLINE std::optional<Object> objectOf(const Element *value)
{
    if (value == nullptr || value->type() != element_type::OBJECT)
        return std::nullopt;
    return value->get_object().value_unsafe();
}

std::optional<Object> objectOf(const Element &value) { return objectOf(&value); }


// The marked topics of a lesson as LessonAnalysis reads them; none where it would fail.
VESTREL_FLATTEN std::optional<QList<TopicIssue>> markedTopics(const Element *topics, std::size_t lessonPlace)
{
    QList<TopicIssue> out;
    if (isMissing(topics))
        return out;
    if (topics->type() != element_type::ARRAY)
        return std::nullopt;
    const simdjson::dom::array items = topics->get_array().value_unsafe();
    out.reserve(qsizetype(items.size()));
    std::size_t place = lessonPlace * 8;
    for (const Element item : items) {
        const auto object = objectOf(item);
        if (!object)
            return std::nullopt;
        const Members<"blank", "wrong", "struggled", "topicName"> members(*object);
        TopicIssue topic;
        if (!strictBool(members[0], topic.blank) || !strictBool(members[1], topic.wrong) ||
            !strictBool(members[2], topic.struggled))
            return std::nullopt;
        auto name = strictTextAt(members[3], t_analysisTopics, place++);
        if (!name)
            return std::nullopt;
        topic.topicName = name->value_or(QString());
        if (topic.isMarked())
            out.append(std::move(topic));
    }
    return out;
}


} // namespace

std::optional<QString> columnText(Object row, std::string_view column)
{
    std::optional<Element> value;
    for (const auto member : row)
        if (member.key == column)
            value = member.value;
    return textForm(value ? &*value : nullptr);
}

namespace {

// A net record's scores; they and its lesson results are most of a load's values, read with every
// helper made part of the loop.
VESTREL_FLATTEN void readScores(Object scores, OrderedMap<double> &out)
{
    out.reserve(qsizetype(scores.size()));
    const bool repeats = repeatsKey(scores);
    std::size_t place = 0;
    for (const auto score : scores)
        addEntry(out, repeats, t_scoreLessons.at(place++, score.key), toDouble(&score.value, 0));
}

// A net record's lesson results; false where one is no object, which its reader refuses.
VESTREL_FLATTEN bool readDetails(Object details, OrderedMap<NetLessonResult> &out)
{
    out.reserve(qsizetype(details.size()));
    const bool repeats = repeatsKey(details);
    std::size_t place = 0;
    for (const auto lesson : details) {
        const auto counts = objectOf(lesson.value);
        if (!counts)
            return false;
        // In the order the backend gives an object's keys.
        const Members<"net", "blank", "wrong", "correct"> count(*counts);
        NetLessonResult result;
        result.correct = int32Or(count[3], 0);
        result.wrong = int32Or(count[2], 0);
        result.blank = int32Or(count[1], 0);
        result.net = toDouble(count[0], 0);
        addEntry(out, repeats, t_detailLessons.at(place++, lesson.key), std::move(result));
    }
    return true;
}

} // namespace

std::optional<NetRecord> netRecord(const NetRecordRow &column)
{
    // Without an id or a readable date the record's reader takes the clock's time.
    const auto date = rowelements::date(column[4]);
    if (isMissing(column[1]) || !date)
        return std::nullopt;
    NetRecord out;
    out.id = text(column[1]);
    out.examType = text(column[2], out.examType);
    out.field = textForm(column[3]);
    out.date = *date;
    if (!isMissing(column[5])) {
        const auto scores = objectOf(column[5]);
        if (!scores)
            return std::nullopt;
        readScores(*scores, out.scores);
    }
    if (const auto details = objectOf(column[6]); details && !readDetails(*details, out.details))
        return std::nullopt;
    out.note = text(column[7]);
    return out;
}

VESTREL_FLATTEN std::optional<ExamAnalysisRecord> examAnalysis(const ExamAnalysisRow &column)
{
    ExamAnalysisRecord out;
    if (!isMissing(column[5])) {
        if (column[5]->type() != element_type::ARRAY)
            return std::nullopt;
        const simdjson::dom::array lessons = column[5]->get_array().value_unsafe();
        out.lessons.reserve(qsizetype(lessons.size()));
        std::size_t place = 0;
        for (const Element item : lessons) {
            const auto lesson = objectOf(item);
            if (!lesson)
                return std::nullopt;
            const Members<"lessonName", "selectedTopics"> members(*lesson);
            const auto name = strictTextAt(members[0], t_analysisLessons, place);
            auto topics = markedTopics(members[1], place);
            ++place;
            if (!name || !topics)
                return std::nullopt;
            // A lesson is kept when it has a name and a marked topic: its topics are the marked ones.
            LessonAnalysis analysis{name->value_or(QString()), std::move(*topics)};
            if (!analysis.lessonName.isEmpty() && !analysis.selectedTopics.isEmpty())
                out.lessons.append(std::move(analysis));
        }
    }
    const auto id = strictText(column[1]);
    const auto examType = strictText(column[2]);
    const auto field = strictText(column[3]);
    const auto created = column[4];
    if (!id || !examType || !field || isMissing(created) || created->type() != element_type::STRING)
        return std::nullopt;
    // Without a readable date the record's reader takes the clock's time.
    const auto parsed = t_dates.of(stringOf(*created));
    if (!parsed)
        return std::nullopt;
    out.id = id->value_or(QString());
    out.examType = examType->value_or(QString());
    out.field = *field;
    out.createdAt = *parsed;
    return out;
}

VESTREL_FLATTEN std::optional<CoachNote> coachNote(const CoachNoteRow &column)
{
    const auto created = date(column[9]);
    const auto updated = date(column[10]);
    // Without an id or its times the note's reader takes the clock's time.
    if (isMissing(column[1]) || !created || !updated)
        return std::nullopt;
    CoachNote out;
    out.id = text(column[1]);
    out.title = text(column[2]);
    out.description = text(column[3]);
    out.category = enumValue<CoachNoteCategoryInfo>(column[4]);
    out.priority = enumValue<CoachNotePriorityInfo>(column[5]);
    out.reminderAt = date(column[6]);
    out.repeat = enumValue<CoachNoteRepeatInfo>(column[7]);
    out.completedAt = date(column[8]);
    out.createdAt = *created;
    out.updatedAt = *updated;
    return out;
}

std::optional<CoachAppointment> appointment(const AppointmentRow &column)
{
    const auto start = date(column[4]);
    const auto created = date(column[10]);
    const auto updated = date(column[11]);
    // Without an id or its times the appointment's reader takes the clock's time.
    if (isMissing(column[0]) || !start || !created || !updated)
        return std::nullopt;
    CoachAppointment out;
    out.startAt = *start;
    out.endAt = CoachAppointment::endAfter(out.startAt, date(column[5]));
    out.id = text(column[0]);
    out.studentId = text(column[1]);
    out.title = text(column[2], CoachAppointment::defaultTitle());
    out.note = text(column[3]);
    out.status = enumValue<CoachAppointmentStatusInfo>(column[6]);
    out.recurrence = enumValue<CoachAppointmentRecurrenceInfo>(column[7]);
    out.recurrenceEndDate = date(column[8]);
    if (const Element *exceptions = column[9]; !isMissing(exceptions)) {
        // A list of another type its reader refuses.
        if (exceptions->type() != element_type::ARRAY)
            return std::nullopt;
        const simdjson::dom::array items = exceptions->get_array().value_unsafe();
        for (const Element item : items)
            if (const auto when = date(&item))
                out.recurrenceExceptions.append(*when);
    }
    out.createdAt = *created;
    out.updatedAt = *updated;
    return out;
}

VESTREL_FLATTEN backendrows::TopicProgressEntry topicProgressEntry(const TopicProgressRow &column, std::size_t place)
{
    backendrows::TopicProgressEntry out{QString(), textAt(column[3], t_progressStatuses, place)};
    const Element *lessonName = column[1];
    const Element *topicName = column[2];
    if (lessonName && topicName && lessonName->type() == element_type::STRING &&
        topicName->type() == element_type::STRING) {
        const std::string_view lesson = stringOf(*lessonName);
        const std::string_view topic = stringOf(*topicName);
        if (lesson.empty() || topic.empty())
            return out;
        // Joined as UTF-8, so that the key is one shared text of the table's like every other.
        out.key = t_progressKeys.at(place, lesson, "::", topic);
        return out;
    }
    const QString lesson = text(lessonName);
    const QString topic = text(topicName);
    if (!lesson.isEmpty() && !topic.isEmpty())
        out.key = topicStorageKey(lesson, topic);
    return out;
}

namespace {

// The plan's parts as their own readers read them; none (or `readable` false) for a value that
// those readers refuse, which they then read, and fail on, themselves.

template <std::size_t kPlaces>
QString strictTextOr(const Element *value, RecentTexts<kPlaces> &recent, std::size_t place, bool &readable)
{
    const auto read = strictTextAt(value, recent, place);
    readable = readable && read.has_value();
    return read ? read->value_or(QString()) : QString();
}

VESTREL_FLATTEN std::optional<StudyPlanBlock> planBlock(Element value, std::size_t place)
{
    const auto object = objectOf(value);
    if (!object)
        return std::nullopt;
    // In the order the backend gives an object's keys. A block has no reader of the id that its
    // writer adds, which it makes from the others.
    const Members<"title", "endTime", "isBreak", "startTime", "studyType", "topicName", "questionCount",
                  "questionTarget", "durationMinutes", "targetQuestions">
        member(*object);
    StudyPlanBlock out;
    bool readable = true;
    out.startTime = strictTextOr(member[3], t_blockStarts, place, readable);
    out.endTime = strictTextOr(member[1], t_blockEnds, place, readable);
    out.title = strictTextOr(member[0], t_blockTitles, place, readable);
    out.studyType = strictTextOr(member[4], t_blockStudyTypes, place, readable);
    out.topicName = strictTextOr(member[5], t_blockTopics, place, readable);
    if (const Element *minutes = member[8]; !isMissing(minutes)) {
        if (minutes->type() != element_type::INT64)
            return std::nullopt;
        const std::int64_t number = minutes->get_int64().value_unsafe();
        if (number < std::numeric_limits<int>::min() || number > std::numeric_limits<int>::max())
            return std::nullopt;
        out.durationMinutes = int(number);
    }
    if (!strictBool(member[2], out.isBreak) || !readable)
        return std::nullopt;
    // The first of the target's keys that holds a value, the current one before the older ones.
    for (const std::size_t key : {std::size_t(7), std::size_t(6), std::size_t(9)}) {
        if (isMissing(member[key]))
            continue;
        const auto target = nullableInt32(member[key]);
        if (target && *target > 0)
            out.questionTarget = target;
        break;
    }
    return out;
}

// A strict list of objects, each read by `read` with its place in the list; none where the list's
// own reader would fail.
template <class T, class Read> std::optional<QList<T>> objectList(const Element *value, Read read)
{
    QList<T> out;
    if (isMissing(value))
        return out;
    if (value->type() != element_type::ARRAY)
        return std::nullopt;
    const simdjson::dom::array items = value->get_array().value_unsafe();
    out.reserve(qsizetype(items.size()));
    std::size_t place = 0;
    for (const Element item : items) {
        auto made = read(item, place++);
        if (!made)
            return std::nullopt;
        out.append(std::move(*made));
    }
    return out;
}


VESTREL_FLATTEN std::optional<DailyStudyPlan> planDay(Element value, std::size_t place)
{
    const auto object = objectOf(value);
    if (!object)
        return std::nullopt;
    const Members<"blocks", "dayName"> member(*object);
    DailyStudyPlan out;
    bool readable = true;
    out.dayName = strictTextOr(member[1], t_dayNames, place, readable);
    auto blocks = objectList<StudyPlanBlock>(member[0], &planBlock);
    if (!readable || !blocks)
        return std::nullopt;
    out.blocks = std::move(*blocks);
    return out;
}


// The plan as WeeklyStudyPlan::fromJson reads its JSON value; none where that reader would fail.
std::optional<WeeklyStudyPlan> weeklyPlan(Object plan, const Clock &clock)
{
    const Members<"id", "days", "profile", "whyText", "createdAt", "coachEdited", "qualityScore", "coachEditedAt",
                  "whyThisProgram", "generalExamMayExceedDailyLimit">
        member(plan);
    const auto profile = objectOf(member[2]);
    const auto id = strictText(member[0]);
    const auto created = strictText(member[4]);
    if (!profile || !id || !created)
        return std::nullopt;
    WeeklyStudyPlan::Extras extras;
    extras.id = *id;
    if (*created)
        extras.createdAt = t_dates.of(stringOf(*member[4]));
    extras.qualityScore = toDouble(member[6], 0);
    if (!strictBool(member[5], extras.coachEdited))
        return std::nullopt;
    extras.coachEditedAt = date(member[7]);
    auto why = strictText(member[3]);
    if (why && !*why)
        why = strictText(member[8]);
    auto days = objectList<DailyStudyPlan>(member[1], &planDay);
    bool mayExceed = true;
    if (const Element *exceed = member[9]; !isMissing(exceed)) {
        if (exceed->type() != element_type::BOOL)
            return std::nullopt;
        mayExceed = exceed->get_bool().value_unsafe();
    }
    if (!why || !days)
        return std::nullopt;
    // The profile is small and read as its JSON value.
    return WeeklyStudyPlan(UserStudyProfile::fromJson(jsonio::jsonOf(*profile)), std::move(*days),
                           why->value_or(QString()), mayExceed, extras, clock);
}


} // namespace

backendrows::StudentProgram studentProgram(const ProgramRow &column, const Clock &clock)
{
    backendrows::StudentProgram out;
    const auto data = objectOf(column[1]);
    if (!data)
        return out;
    const Members<"manualBlocks", "generatedPlan"> part(*data);
    out.givesPlan = !isMissing(part[1]);
    if (const auto plan = objectOf(part[1])) {
        out.plan = weeklyPlan(*plan, clock);
        // A plan of another form: its own reader judges it.
        if (!out.plan)
            out.plan = WeeklyStudyPlan::fromJson(jsonio::jsonOf(*plan), clock);
    }
    // Manual blocks are few and read as their JSON values.
    if (const Element *blocks = part[0]; blocks && blocks->type() == element_type::ARRAY) {
        const Json list = jsonio::jsonOf(*blocks);
        out.manualBlocks = jsonio::list<ManualProgramBlock>(
            &list, [&clock](const Json &block) { return ManualProgramBlock::fromJson(block, clock); });
    }
    return out;
}

VESTREL_FLATTEN StudentRow studentRow(Object row)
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
                std::size_t place = 0;
                for (const auto status : *statuses) {
                    out.topicStatuses.emplace_back(t_statusKeys.at(place, status.key),
                                                   textAt(&status.value, t_statusTexts, place));
                    ++place;
                }
                continue;
            }
            // A repeated key keeps its first place and takes its last value.
            for (const auto status : *statuses) {
                QString key = toQString(status.key);
                const auto found = index.constFind(key);
                if (found != index.constEnd()) {
                    out.topicStatuses[*found].second = text(&status.value);
                    continue;
                }
                index.insert(key, out.topicStatuses.size());
                out.topicStatuses.emplace_back(std::move(key), text(&status.value));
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
    const Members<"generated_plan"> column(row);
    return column[0] != nullptr ? jsonio::jsonOf(*column[0]) : Json(nullptr);
}

} // namespace rowelements
