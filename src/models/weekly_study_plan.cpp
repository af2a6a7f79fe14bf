#include "models/weekly_study_plan.h"

#include "models/record_json.h"

#include "base/json_writers.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace {

constexpr auto kId = "id";
constexpr auto kStartTime = "startTime";
constexpr auto kEndTime = "endTime";
constexpr auto kTitle = "title";
constexpr auto kStudyType = "studyType";
constexpr auto kTopicName = "topicName";
constexpr auto kDurationMinutes = "durationMinutes";
constexpr auto kQuestionTarget = "questionTarget";
constexpr auto kIsBreak = "isBreak";

constexpr auto kDayName = "dayName";
constexpr auto kBlocks = "blocks";

constexpr auto kExamType = "examType";
constexpr auto kSelectedField = "selectedField";
constexpr auto kProfile = "profile";
constexpr auto kDays = "days";
constexpr auto kWhyText = "whyText";
constexpr auto kWhyThisProgram = "whyThisProgram";
constexpr auto kCreatedAt = "createdAt";
constexpr auto kGeneralExam = "generalExamMayExceedDailyLimit";
constexpr auto kQualityScore = "qualityScore";
constexpr auto kCoachEdited = "coachEdited";
constexpr auto kCoachEditedAt = "coachEditedAt";
constexpr auto kWeeklyMinutes = "weeklyMinutesByLesson";

inline char16_t topicSlugUnit(char16_t c)
{
    return c == u' ' ? u'_' : c;
}

constexpr char16_t titleSlugFold(char16_t c)
{
    switch (c) {
    case u' ':
        return u'_';
    case u'ı':
        return u'i';
    case u'İ':
        return u'I';
    case u'ğ':
        return u'g';
    case u'Ğ':
        return u'G';
    case u'ü':
        return u'u';
    case u'Ü':
        return u'U';
    case u'ş':
        return u's';
    case u'Ş':
        return u'S';
    case u'ö':
        return u'o';
    case u'Ö':
        return u'O';
    case u'ç':
        return u'c';
    case u'Ç':
        return u'C';
    default:
        return c;
    }
}

// The folds of the title slug: every letter it folds lies below U+0160.
constexpr std::array<char16_t, 0x160> kTitleSlugFolds = [] {
    std::array<char16_t, 0x160> folds{};
    for (std::size_t c = 0; c < folds.size(); ++c)
        folds[c] = titleSlugFold(char16_t(c));
    return folds;
}();

inline char16_t titleSlugUnit(char16_t c)
{
    return c < kTitleSlugFolds.size() ? kTitleSlugFolds[c] : c;
}

// The text with every unit passed through map.
template <class Map> QString mapped(QString text, Map map)
{
    for (QChar &c : text)
        c = QChar(map(c.unicode()));
    return text;
}

// A sum brought to the nearest quarter hour, never below 15 when there is anything to plan.
int quarterHours(std::int64_t minutes)
{
    const std::int64_t rounded = std::llround(double(minutes) / 15.0) * 15;
    if (rounded == 0 && minutes > 0)
        return 15;
    return int(std::clamp<std::int64_t>(rounded, INT_MIN, INT_MAX));
}

QStringView lessonPartOf(const StudyPlanBlock &block)
{
    if (block.isBreak)
        return {};
    // The first " - " of the title.
    const QStringView title = block.title;
    for (qsizetype at = 0; at + 2 < title.size(); ++at)
        if (title[at + 1] == u'-' && title[at] == u' ' && title[at + 2] == u' ')
            return title.left(at).trimmed();
    return {};
}

// calculateWeeklyMinutesByLesson with the lessons as views into the plan's titles.
std::vector<std::pair<QStringView, int>> weeklyMinutesOf(const WeeklyStudyPlan &plan)
{
    std::vector<std::pair<QStringView, std::int64_t>> sums;
    for (const DailyStudyPlan &day : plan.days) {
        for (const StudyPlanBlock &block : day.blocks) {
            const QStringView lesson = lessonPartOf(block);
            if (lesson.isEmpty())
                continue;
            auto it = std::find_if(sums.begin(), sums.end(),
                                   [&](const auto &entry) { return entry.first == lesson; });
            if (it == sums.end())
                sums.emplace_back(lesson, block.durationMinutes);
            else
                it->second += block.durationMinutes;
        }
    }
    std::vector<std::pair<QStringView, int>> rounded;
    rounded.reserve(sums.size());
    for (const auto &[lesson, minutes] : sums)
        rounded.emplace_back(lesson, quarterHours(minutes));
    std::stable_sort(rounded.begin(), rounded.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    return rounded;
}

} // namespace

StudyPlanBlock StudyPlanBlock::fromJson(const Json &json)
{
    using namespace jsonio;
    StudyPlanBlock out;
    out.startTime = strictText(json, kStartTime).value_or(QString());
    out.endTime = strictText(json, kEndTime).value_or(QString());
    out.title = strictText(json, kTitle).value_or(QString());
    out.studyType = strictText(json, kStudyType).value_or(QString());
    out.topicName = strictText(json, kTopicName).value_or(QString());
    out.durationMinutes = strictInt32(json, kDurationMinutes).value_or(0);
    out.questionTarget =
        positiveInt(firstPresent(json, {kQuestionTarget, "questionCount", "targetQuestions"}));
    out.isBreak = strictBool(json, kIsBreak).value_or(false);
    return out;
}

Json StudyPlanBlock::toJson() const
{
    using namespace jsonio;
    Json out = Json::object();
    out[kId] = value(id());
    out[kStartTime] = value(startTime);
    out[kEndTime] = value(endTime);
    out[kTitle] = value(title);
    out[kStudyType] = value(studyType);
    out[kTopicName] = value(topicName);
    out[kDurationMinutes] = durationMinutes;
    // A target of zero or less means none; writing it would read back as none.
    if (questionTarget && *questionTarget > 0)
        out[kQuestionTarget] = *questionTarget;
    out[kIsBreak] = isBreak;
    return out;
}

QString StudyPlanBlock::id() const
{
    return startTime + u'-' + endTime + u'-' + mapped(title, titleSlugUnit) + u'-' + studyType + u'-' +
           mapped(topicName, topicSlugUnit);
}

QString StudyPlanBlock::lessonName() const
{
    return lessonPartOf(*this).toString();
}

DailyStudyPlan DailyStudyPlan::fromJson(const Json &json)
{
    using namespace jsonio;
    DailyStudyPlan out;
    out.dayName = strictText(json, kDayName).value_or(QString());
    out.blocks = strictObjectList<StudyPlanBlock>(json, kBlocks, &StudyPlanBlock::fromJson);
    return out;
}

Json DailyStudyPlan::toJson() const
{
    Json blockList = Json::array();
    for (const StudyPlanBlock &block : blocks)
        blockList.push_back(block.toJson());
    Json out = Json::object();
    out[kDayName] = jsonio::value(dayName);
    out[kBlocks] = std::move(blockList);
    return out;
}

int DailyStudyPlan::studyMinutes() const
{
    int sum = 0;
    for (const StudyPlanBlock &block : blocks)
        if (!block.isBreak)
            sum += block.durationMinutes;
    return sum;
}

int DailyStudyPlan::totalMinutes() const
{
    int sum = 0;
    for (const StudyPlanBlock &block : blocks)
        sum += block.durationMinutes;
    return sum;
}

WeeklyStudyPlan::WeeklyStudyPlan(UserStudyProfile profile, QList<DailyStudyPlan> days, QString whyText,
                                 bool generalExamMayExceedDailyLimit, const Extras &extras,
                                 const Clock &clock)
    : profile(std::move(profile)), days(std::move(days)), whyText(std::move(whyText)),
      generalExamMayExceedDailyLimit(generalExamMayExceedDailyLimit),
      qualityScore(finiteOr(extras.qualityScore, 0)), coachEdited(extras.coachEdited),
      coachEditedAt(extras.coachEditedAt)
{
    if (!extras.id || !extras.createdAt) {
        const DateTime now = clock.now();
        id = extras.id.value_or(jsonio::millisId(now));
        createdAt = extras.createdAt.value_or(now);
    } else {
        id = *extras.id;
        createdAt = *extras.createdAt;
    }
}

WeeklyStudyPlan WeeklyStudyPlan::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    const Json *profileJson = find(json, kProfile);
    if (isMissing(profileJson) || !profileJson->is_object())
        failType(kProfile, u"nesne");

    Extras extras;
    extras.id = strictText(json, kId);
    if (const auto created = strictText(json, kCreatedAt))
        extras.createdAt = DateTime::parse(*created);
    extras.qualityScore = toDouble(find(json, kQualityScore), 0);
    extras.coachEdited = strictBool(json, kCoachEdited).value_or(false);
    extras.coachEditedAt = date(find(json, kCoachEditedAt));

    auto why = strictText(json, kWhyText);
    if (!why)
        why = strictText(json, kWhyThisProgram);

    return WeeklyStudyPlan(UserStudyProfile::fromJson(*profileJson),
                           strictObjectList<DailyStudyPlan>(json, kDays, &DailyStudyPlan::fromJson),
                           why.value_or(QString()), strictBool(json, kGeneralExam).value_or(true), extras,
                           clock);
}

namespace {

// How a text's units are written: as they are, or as the slugs of a block's id.
struct Unchanged : jsonio::UnchangedUnits {
    static constexpr int kind = 0;
};
struct TopicSlug {
    static constexpr bool unchanged = false;
    static constexpr int kind = 1;
    char16_t operator()(char16_t c) const { return topicSlugUnit(c); }
};
struct TitleSlug {
    static constexpr bool unchanged = false;
    static constexpr int kind = 2;
    char16_t operator()(char16_t c) const { return titleSlugUnit(c); }
};

// Where the body of a text was written already. A generated plan holds each title and study type
// as one shared text in many blocks: its body is written once and then copied. A text is known by
// its data, which stays put and unchanged while the plan is written.
class WrittenBodies {
public:
    struct Body {
        const QChar *data = nullptr;
        qsizetype size = 0;
        int kind = 0;
        jsonio::TextSpan span;
    };

    // The entry of the text, or the free entry to keep it in; none when the memo is full.
    Body *find(const QChar *data, qsizetype size, int kind)
    {
        std::size_t slot =
            (std::size_t(reinterpret_cast<std::uintptr_t>(data)) >> 3 ^ std::size_t(kind)) % kSlots;
        for (std::size_t probe = 0; probe < kSlots; ++probe, slot = (slot + 1) % kSlots) {
            Body &body = m_bodies[slot];
            if (body.data == nullptr)
                return m_kept < kKept ? &body : nullptr;
            if (body.data == data && body.size == size && body.kind == kind)
                return &body;
        }
        return nullptr;
    }
    void keep(Body &body, const QChar *data, qsizetype size, int kind, jsonio::TextSpan span)
    {
        body = {data, size, kind, span};
        ++m_kept;
    }

private:
    static constexpr std::size_t kSlots = 64;
    static constexpr int kKept = 48;
    std::array<Body, kSlots> m_bodies{};
    int m_kept = 0;
};

// The plan's JSON text, the same text dump() gives the plan's JSON tree, written into a text
// writer; the texts the plan repeats are written once and then copied.
class PlanTextWriter {
public:
    explicit PlanTextWriter(jsonio::TextWriter &out) : m_out(out) {}

    jsonio::TextWriter &out() { return m_out; }

    void text(QStringView text)
    {
        m_out.beginValue();
        m_out.character('"');
        if (!body(text, Unchanged{})) {
            m_out.rewind(m_out.position() - 1);
            m_out.quotedByLibrary(text);
            return;
        }
        m_out.character('"');
    }
    // The body of a JSON string (no quotes) of the text with each unit passed through map; false,
    // with nothing written, for a text that holds surrogates. `written`, when given, is where it
    // was written.
    template <class Map> bool body(QStringView text, Map map, jsonio::TextSpan *written = nullptr)
    {
        const std::size_t at = m_out.position();
        if (!bodyAt(text, map))
            return false;
        if (written)
            *written = {at, m_out.position() - at};
        return true;
    }
    // A body written before, again and as a text value.
    void quotedCopy(const jsonio::TextSpan &span)
    {
        m_out.beginValue();
        m_out.character('"');
        m_out.copy(span);
        m_out.character('"');
    }
    // Back to an earlier position; the bodies written since are no longer there to be copied.
    void rewind(std::size_t position)
    {
        m_out.rewind(position);
        m_written = WrittenBodies();
    }

private:
    template <class Map> bool bodyAt(QStringView text, Map map)
    {
        // Short texts (clock texts) are written faster than they are looked up.
        if (text.size() < 8)
            return m_out.body(text, map);
        WrittenBodies::Body *known = m_written.find(text.data(), text.size(), Map::kind);
        if (known && known->data != nullptr) {
            m_out.copy(known->span);
            return true;
        }
        const std::size_t at = m_out.position();
        if (!m_out.body(text, map))
            return false;
        if (known)
            m_written.keep(*known, text.data(), text.size(), Map::kind, {at, m_out.position() - at});
        return true;
    }

    jsonio::TextWriter &m_out;
    WrittenBodies m_written;
};

// Where the bodies of a block's texts stand in its id, to be copied from there into their own keys.
struct IdParts {
    jsonio::TextSpan startTime;
    jsonio::TextSpan endTime;
    jsonio::TextSpan studyType;
};

// The body of StudyPlanBlock::id, written from its parts; false for parts with surrogates.
bool writeIdBody(PlanTextWriter &out, const StudyPlanBlock &block, IdParts &parts)
{
    if (!out.body(block.startTime, Unchanged{}, &parts.startTime))
        return false;
    out.out().character('-');
    if (!out.body(block.endTime, Unchanged{}, &parts.endTime))
        return false;
    out.out().character('-');
    if (!out.body(block.title, TitleSlug{}))
        return false;
    out.out().character('-');
    if (!out.body(block.studyType, Unchanged{}, &parts.studyType))
        return false;
    out.out().character('-');
    return out.body(block.topicName, TopicSlug{});
}

void writeBlock(PlanTextWriter &plan, const StudyPlanBlock &block)
{
    jsonio::TextWriter &out = plan.out();
    out.beginObject();
    out.key(kId);
    out.beginValue();
    const std::size_t idStart = out.position();
    out.character('"');
    IdParts parts;
    const bool plainId = writeIdBody(plan, block, parts);
    if (plainId) {
        out.character('"');
    } else {
        plan.rewind(idStart);
        out.quotedByLibrary(block.id());
    }
    // The texts the id holds unchanged are copied from it.
    const auto textPart = [&plan, plainId](const QString &text, const jsonio::TextSpan &part) {
        if (plainId)
            plan.quotedCopy(part);
        else
            plan.text(text);
    };
    out.key(kStartTime);
    textPart(block.startTime, parts.startTime);
    out.key(kEndTime);
    textPart(block.endTime, parts.endTime);
    out.key(kTitle);
    plan.text(block.title);
    out.key(kStudyType);
    textPart(block.studyType, parts.studyType);
    out.key(kTopicName);
    plan.text(block.topicName);
    out.key(kDurationMinutes);
    out.integer(block.durationMinutes);
    if (block.questionTarget && *block.questionTarget > 0) {
        out.key(kQuestionTarget);
        out.integer(*block.questionTarget);
    }
    out.key(kIsBreak);
    out.boolean(block.isBreak);
    out.endObject();
}

} // namespace

// Plans are written many times over (every generated plan, every saved student): the text is
// written straight from the values, in the same form and order as toJson() and dump() give it.
void WeeklyStudyPlan::writeJson(jsonio::TextWriter &out) const
{
    PlanTextWriter plan(out);
    out.beginObject();
    out.key(kId);
    plan.text(id);
    out.key(kExamType);
    plan.text(profile.examType);
    out.key(kSelectedField);
    if (profile.selectedField)
        plan.text(*profile.selectedField);
    else
        out.null();
    out.key(kProfile);
    out.record(profile);
    out.key(kDays);
    out.beginArray();
    for (const DailyStudyPlan &day : days) {
        out.beginObject();
        out.key(kDayName);
        plan.text(day.dayName);
        out.key(kBlocks);
        out.beginArray();
        for (const StudyPlanBlock &block : day.blocks)
            writeBlock(plan, block);
        out.endArray();
        out.endObject();
    }
    out.endArray();
    out.key(kWhyText);
    plan.text(whyText);
    out.key(kWhyThisProgram);
    plan.text(whyText);
    out.key(kCreatedAt);
    out.date(createdAt);
    out.key(kGeneralExam);
    out.boolean(generalExamMayExceedDailyLimit);
    out.key(kQualityScore);
    jsonio::finiteReal(out, qualityScore);
    out.key(kCoachEdited);
    out.boolean(coachEdited);
    out.key(kCoachEditedAt);
    out.date(coachEditedAt);
    out.key(kWeeklyMinutes);
    out.object(weeklyMinutesOf(*this), [](auto &writer, int minutes) { writer.integer(minutes); });
    out.endObject();
}

std::string WeeklyStudyPlan::toJsonText() const
{
    // About the text's length (two bytes for each text unit written twice, mostly ASCII): room
    // grows when a plan needs more.
    std::size_t expected = 1024 + 3 * std::size_t(whyText.size());
    for (const DailyStudyPlan &day : days)
        for (const StudyPlanBlock &block : day.blocks)
            expected +=
                150 + 5 *
                          std::size_t(block.startTime.size() + block.endTime.size() + block.title.size() +
                                      block.studyType.size() + block.topicName.size()) /
                          2;
    jsonio::TextWriter out(expected);
    writeJson(out);
    return out.take();
}

Json WeeklyStudyPlan::toJson() const
{
    using namespace jsonio;
    Json dayList = Json::array();
    for (const DailyStudyPlan &day : days)
        dayList.push_back(day.toJson());
    Json out = Json::object();
    out[kId] = value(id);
    out[kExamType] = value(profile.examType);
    out[kSelectedField] = value(profile.selectedField);
    out[kProfile] = profile.toJson();
    out[kDays] = std::move(dayList);
    out[kWhyText] = value(whyText);
    out[kWhyThisProgram] = value(whyText);
    out[kCreatedAt] = date(createdAt);
    out[kGeneralExam] = generalExamMayExceedDailyLimit;
    out[kQualityScore] = finiteReal(qualityScore);
    out[kCoachEdited] = coachEdited;
    out[kCoachEditedAt] = date(coachEditedAt);
    out[kWeeklyMinutes] = intObject(calculateWeeklyMinutesByLesson(*this));
    return out;
}

WeeklyStudyPlan WeeklyStudyPlan::copyWith(const Changes &changes) const
{
    WeeklyStudyPlan out = *this;
    if (changes.days)
        out.days = *changes.days;
    if (changes.coachEdited)
        out.coachEdited = *changes.coachEdited;
    if (changes.coachEditedAt)
        out.coachEditedAt = changes.coachEditedAt;
    return out;
}

OrderedMap<int> calculateWeeklyMinutesByLesson(const WeeklyStudyPlan &plan)
{
    OrderedMap<int> out;
    for (const auto &[lesson, minutes] : weeklyMinutesOf(plan))
        out.appendNew(lesson.toString(), minutes);
    return out;
}
