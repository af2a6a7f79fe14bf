#include "models/weekly_study_plan.h"

#include "models/record_json.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#endif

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

// The ASCII units that a JSON string holds as they are: no control, quote or backslash.
constexpr std::array<bool, 128> kPlainAscii = [] {
    std::array<bool, 128> plain{};
    for (std::size_t c = 0x20; c < 0x80; ++c)
        plain[c] = c != '"' && c != '\\';
    return plain;
}();

// Copies the run of plain ASCII units at the start, eight at a time where the processor allows it.
inline void copyPlainAscii(const char16_t *&unitAt, const char16_t *end, char *&p)
{
#if defined(__SSE2__) || defined(_M_X64)
    const __m128i below = _mm_set1_epi16(0x20);
    const __m128i above = _mm_set1_epi16(0x7f);
    const __m128i quote = _mm_set1_epi16('"');
    const __m128i backslash = _mm_set1_epi16('\\');
    while (end - unitAt >= 8) {
        const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i *>(unitAt));
        // Signed: units from 0x8000 on count as below 0x20.
        __m128i special = _mm_or_si128(_mm_cmplt_epi16(units, below), _mm_cmpgt_epi16(units, above));
        special = _mm_or_si128(
            special, _mm_or_si128(_mm_cmpeq_epi16(units, quote), _mm_cmpeq_epi16(units, backslash)));
        if (_mm_movemask_epi8(special) != 0)
            return;
        _mm_storel_epi64(reinterpret_cast<__m128i *>(p), _mm_packus_epi16(units, units));
        unitAt += 8;
        p += 8;
    }
#else
    (void)unitAt;
    (void)end;
    (void)p;
#endif
}

// How a text's units are written: as they are, or as the slugs of a block's id.
struct Unchanged {
    static constexpr int kind = 0;
    char16_t operator()(char16_t c) const { return c; }
};
struct TopicSlug {
    static constexpr int kind = 1;
    char16_t operator()(char16_t c) const { return topicSlugUnit(c); }
};
struct TitleSlug {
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
        std::size_t at = 0;
        std::size_t length = 0;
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
    void keep(Body &body, const QChar *data, qsizetype size, int kind, std::size_t at, std::size_t length)
    {
        body = {data, size, kind, at, length};
        ++m_kept;
    }

private:
    static constexpr std::size_t kSlots = 64;
    static constexpr int kKept = 48;
    std::array<Body, kSlots> m_bodies{};
    int m_kept = 0;
};

// The plan's JSON text, written at a cursor into room made beforehand, the same text dump() gives
// the plan's JSON tree.
class PlanTextWriter {
public:
    explicit PlanTextWriter(std::size_t expected)
    {
        m_out.resize(expected);
        m_p = m_out.data();
        m_end = m_p + m_out.size();
    }

    template <std::size_t N> void literal(const char (&text)[N])
    {
        room(N - 1);
        std::memcpy(m_p, text, N - 1);
        m_p += N - 1;
    }
    void character(char c)
    {
        room(1);
        *m_p++ = c;
    }
    void boolean(bool value)
    {
        if (value)
            literal("true");
        else
            literal("false");
    }
    void integer(long long number)
    {
        room(24);
        m_p = std::to_chars(m_p, m_p + 24, number).ptr;
    }
    // A real as the records write it: 0.0 for a value that is not finite, null for none.
    void real(const std::optional<double> &number)
    {
        if (!number) {
            literal("null");
            return;
        }
        room(jsonio::realTextRoom);
        m_p = jsonio::writeFiniteReal(m_p, finiteOr(*number, 0));
    }
    void quoted(QStringView text)
    {
        character('"');
        if (!body(text, Unchanged{})) {
            --m_p;
            fallback(text);
            return;
        }
        character('"');
    }
    void quoted(const QString &text) { quoted(QStringView(text)); }
    void quoted(const std::optional<QString> &text)
    {
        if (text)
            quoted(*text);
        else
            literal("null");
    }
    // The body of a JSON string (no quotes) of the text with each unit passed through map; false,
    // with nothing written, for a text that holds surrogates, which only the JSON library writes as
    // it does.
    // Where a body was written: its first byte and its length.
    struct Span {
        std::size_t at = 0;
        std::size_t length = 0;
    };
    template <class Map> bool body(QStringView text, Map map, Span *written = nullptr)
    {
        const std::size_t at = position();
        if (!bodyAt(text, map))
            return false;
        if (written)
            *written = {at, position() - at};
        return true;
    }
    // A body written before, again and in quotes.
    void quotedCopy(const Span &span)
    {
        room(span.length + 2);
        *m_p++ = '"';
        std::memcpy(m_p, m_out.data() + span.at, span.length);
        m_p += span.length;
        *m_p++ = '"';
    }
    // Text written elsewhere, as it stands.
    void raw(std::string_view text)
    {
        room(text.size());
        std::memcpy(m_p, text.data(), text.size());
        m_p += text.size();
    }
    void fallback(QStringView text)
    {
        std::string quotedText;
        jsonio::appendQuoted(quotedText, text);
        raw(quotedText);
    }

    std::size_t position() const { return std::size_t(m_p - m_out.data()); }
    // Back to an earlier position; the bodies written since are no longer there to be copied.
    void rewind(std::size_t position)
    {
        m_p = m_out.data() + position;
        m_written = WrittenBodies();
    }
    std::string take()
    {
        m_out.resize(position());
        return std::move(m_out);
    }

private:
    template <class Map> bool bodyAt(QStringView text, Map map)
    {
        // Short texts (clock texts) are written faster than they are looked up.
        if (text.size() < 8)
            return encode(text, map);
        WrittenBodies::Body *known = m_written.find(text.data(), text.size(), Map::kind);
        if (known && known->data != nullptr) {
            room(known->length);
            std::memcpy(m_p, m_out.data() + known->at, known->length);
            m_p += known->length;
            return true;
        }
        const std::size_t at = position();
        if (!encode(text, map))
            return false;
        if (known)
            m_written.keep(*known, text.data(), text.size(), Map::kind, at, position() - at);
        return true;
    }

    template <class Map> bool encode(QStringView text, Map map)
    {
        room(6 * std::size_t(text.size()));
        char *p = m_p;
        const char16_t *unitAt = text.utf16();
        const char16_t *const end = unitAt + text.size();
        if constexpr (Map::kind == Unchanged::kind)
            copyPlainAscii(unitAt, end, p);
        for (; unitAt < end; ++unitAt) {
            const char16_t unit = map(*unitAt);
            if (unit < 0x80) {
                if (kPlainAscii[unit]) {
                    *p++ = char(unit);
                    continue;
                }
                // A quote, a backslash or a control, as appendQuoted escapes it.
                const QChar mapped(unit);
                std::string one;
                jsonio::appendQuoted(one, QStringView(&mapped, 1));
                for (std::size_t i = 1; i + 1 < one.size(); ++i)
                    *p++ = one[i];
            } else if (unit < 0x800) {
                *p++ = char(0xc0 | (unit >> 6));
                *p++ = char(0x80 | (unit & 0x3f));
            } else if (unit < 0xd800 || unit > 0xdfff) {
                *p++ = char(0xe0 | (unit >> 12));
                *p++ = char(0x80 | ((unit >> 6) & 0x3f));
                *p++ = char(0x80 | (unit & 0x3f));
            } else {
                return false;
            }
        }
        m_p = p;
        return true;
    }

    Q_ALWAYS_INLINE void room(std::size_t size)
    {
        if (std::size_t(m_end - m_p) < size) [[unlikely]]
            grow(size);
    }
    Q_NEVER_INLINE void grow(std::size_t size)
    {
        const std::size_t used = position();
        m_out.resize(std::max(2 * m_out.size(), used + size));
        m_p = m_out.data() + used;
        m_end = m_out.data() + m_out.size();
    }

    std::string m_out;
    char *m_p = nullptr;
    char *m_end = nullptr;
    WrittenBodies m_written;
};

// Where the bodies of a block's texts stand in its id, to be copied from there into their own keys.
struct IdParts {
    PlanTextWriter::Span startTime;
    PlanTextWriter::Span endTime;
    PlanTextWriter::Span studyType;
};

// The body of StudyPlanBlock::id, written from its parts; false for parts with surrogates.
bool writeIdBody(PlanTextWriter &out, const StudyPlanBlock &block, IdParts &parts)
{
    if (!out.body(block.startTime, Unchanged{}, &parts.startTime))
        return false;
    out.character('-');
    if (!out.body(block.endTime, Unchanged{}, &parts.endTime))
        return false;
    out.character('-');
    if (!out.body(block.title, TitleSlug{}))
        return false;
    out.character('-');
    if (!out.body(block.studyType, Unchanged{}, &parts.studyType))
        return false;
    out.character('-');
    return out.body(block.topicName, TopicSlug{});
}

void writeBlock(PlanTextWriter &out, const StudyPlanBlock &block)
{
    out.literal("{\"id\":");
    const std::size_t idStart = out.position();
    out.character('"');
    IdParts parts;
    const bool plainId = writeIdBody(out, block, parts);
    if (plainId) {
        out.character('"');
    } else {
        out.rewind(idStart);
        out.fallback(block.id());
    }
    // The texts the id holds unchanged are copied from it.
    const auto quotedPart = [&out, plainId](const QString &text, const PlanTextWriter::Span &part) {
        if (plainId)
            out.quotedCopy(part);
        else
            out.quoted(text);
    };
    out.literal(",\"startTime\":");
    quotedPart(block.startTime, parts.startTime);
    out.literal(",\"endTime\":");
    quotedPart(block.endTime, parts.endTime);
    out.literal(",\"title\":");
    out.quoted(block.title);
    out.literal(",\"studyType\":");
    quotedPart(block.studyType, parts.studyType);
    out.literal(",\"topicName\":");
    out.quoted(block.topicName);
    out.literal(",\"durationMinutes\":");
    out.integer(block.durationMinutes);
    if (block.questionTarget && *block.questionTarget > 0) {
        out.literal(",\"questionTarget\":");
        out.integer(*block.questionTarget);
    }
    out.literal(",\"isBreak\":");
    out.boolean(block.isBreak);
    out.character('}');
}

bool hasSurrogate(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// An object of the entries in their order, as the records' object writers make it. Keys with
// surrogates could meet in one UTF-8 key; such a map goes through the JSON tree.
template <class Entries, class Write, class Tree>
void writeObject(PlanTextWriter &out, const Entries &entries, Write write, Tree tree)
{
    for (const auto &entry : entries)
        if (hasSurrogate(entry.first)) {
            out.raw(jsonio::dump(tree()));
            return;
        }
    out.character('{');
    bool first = true;
    for (const auto &[key, value] : entries) {
        if (!first)
            out.character(',');
        first = false;
        out.quoted(key);
        out.character(':');
        write(value);
    }
    out.character('}');
}

// UserStudyProfile::toJson, written straight.
void writeProfile(PlanTextWriter &out, const UserStudyProfile &profile)
{
    out.literal("{\"examType\":");
    out.quoted(profile.examType);
    out.literal(",\"selectedField\":");
    out.quoted(profile.selectedField);
    out.literal(",\"targetNet\":");
    out.real(profile.targetNet);
    out.literal(",\"tytTargetNet\":");
    out.real(profile.tytTargetNet);
    out.literal(",\"aytTargetNet\":");
    out.real(profile.aytTargetNet);
    out.literal(",\"currentNets\":");
    writeObject(
        out, profile.currentNets, [&out](double net) { out.real(net); },
        [&profile] { return jsonio::finiteRealObject(profile.currentNets); });
    out.literal(",\"dailyStudyHours\":");
    out.real(profile.dailyStudyHours);
    out.literal(",\"availableTimes\":[");
    for (qsizetype i = 0; i < profile.availableTimes.size(); ++i) {
        if (i > 0)
            out.character(',');
        out.quoted(profile.availableTimes[i]);
    }
    out.literal("],\"studyStyle\":");
    out.quoted(profile.studyStyle);
    out.literal(",\"lessonTopicsCompleted\":");
    writeObject(
        out, profile.lessonTopicsCompleted, [&out](bool completed) { out.boolean(completed); },
        [&profile] { return jsonio::boolObject(profile.lessonTopicsCompleted); });
    out.character('}');
}

void writeDate(PlanTextWriter &out, const std::optional<DateTime> &when)
{
    if (when) {
        std::string quotedText;
        jsonio::appendQuoted(quotedText, std::string_view(when->toIsoStd()));
        out.raw(quotedText);
    } else {
        out.literal("null");
    }
}

} // namespace

// Plans are written many times over (every generated plan, every saved student): the text is
// written straight from the values, in the same form and order as toJson() and dump() give it.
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
    PlanTextWriter out(expected);
    out.literal("{\"id\":");
    out.quoted(id);
    out.literal(",\"examType\":");
    out.quoted(profile.examType);
    out.literal(",\"selectedField\":");
    out.quoted(profile.selectedField);
    out.literal(",\"profile\":");
    writeProfile(out, profile);
    out.literal(",\"days\":[");
    for (qsizetype d = 0; d < days.size(); ++d) {
        if (d > 0)
            out.character(',');
        out.literal("{\"dayName\":");
        out.quoted(days[d].dayName);
        out.literal(",\"blocks\":[");
        for (qsizetype b = 0; b < days[d].blocks.size(); ++b) {
            if (b > 0)
                out.character(',');
            writeBlock(out, days[d].blocks[b]);
        }
        out.literal("]}");
    }
    out.literal("],\"whyText\":");
    out.quoted(whyText);
    out.literal(",\"whyThisProgram\":");
    out.quoted(whyText);
    out.literal(",\"createdAt\":");
    writeDate(out, createdAt);
    out.literal(",\"generalExamMayExceedDailyLimit\":");
    out.boolean(generalExamMayExceedDailyLimit);
    out.literal(",\"qualityScore\":");
    out.real(qualityScore);
    out.literal(",\"coachEdited\":");
    out.boolean(coachEdited);
    out.literal(",\"coachEditedAt\":");
    writeDate(out, coachEditedAt);
    out.literal(",\"weeklyMinutesByLesson\":");
    writeObject(
        out, weeklyMinutesOf(*this), [&out](int minutes) { out.integer(minutes); },
        [this] { return jsonio::intObject(calculateWeeklyMinutesByLesson(*this)); });
    out.character('}');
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
