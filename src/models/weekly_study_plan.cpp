#include "models/weekly_study_plan.h"

#include "models/record_json.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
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

QString titleSlug(QString title)
{
    title.replace(u' ', u'_');
    static constexpr struct {
        char16_t from;
        char16_t to;
    } kFolds[] = {{u'ı', u'i'}, {u'İ', u'I'}, {u'ğ', u'g'}, {u'Ğ', u'G'}, {u'ü', u'u'}, {u'Ü', u'U'},
                  {u'ş', u's'}, {u'Ş', u'S'}, {u'ö', u'o'}, {u'Ö', u'O'}, {u'ç', u'c'}, {u'Ç', u'C'}};
    for (const auto &fold : kFolds)
        title.replace(QChar(fold.from), QChar(fold.to));
    return title;
}

QString topicSlug(QString topic)
{
    return topic.replace(u' ', u'_');
}

// A sum brought to the nearest quarter hour, never below 15 when there is anything to plan.
int quarterHours(std::int64_t minutes)
{
    const std::int64_t rounded = std::llround(double(minutes) / 15.0) * 15;
    if (rounded == 0 && minutes > 0)
        return 15;
    return int(std::clamp<std::int64_t>(rounded, INT_MIN, INT_MAX));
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
    return startTime + u'-' + endTime + u'-' + titleSlug(title) + u'-' + studyType + u'-' +
           topicSlug(topicName);
}

QString StudyPlanBlock::lessonName() const
{
    if (isBreak)
        return QString();
    const qsizetype at = title.indexOf(QStringLiteral(" - "));
    if (at < 0)
        return QString();
    return title.left(at).trimmed();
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

bool hasSurrogate(QStringView text)
{
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.isSurrogate(); });
}

// The body of a JSON string for a text without surrogates, each character passed through `map`
// first (the slugs of a block's id); escaped as jsonio::appendQuoted escapes.
template <class Map> void appendBody(std::string &out, QStringView text, Map map)
{
    const std::size_t start = out.size();
    out.resize(start + 6 * std::size_t(text.size()));
    char *p = out.data() + start;
    for (const QChar c : text) {
        const char16_t unit = map(c.unicode());
        if (unit >= 0x20 && unit < 0x80 && unit != u'"' && unit != u'\\') {
            *p++ = char(unit);
        } else if (unit >= 0x80 && unit < 0x800) {
            *p++ = char(0xc0 | (unit >> 6));
            *p++ = char(0x80 | (unit & 0x3f));
        } else if (unit >= 0x800) {
            *p++ = char(0xe0 | (unit >> 12));
            *p++ = char(0x80 | ((unit >> 6) & 0x3f));
            *p++ = char(0x80 | (unit & 0x3f));
        } else {
            // A quote, a backslash or a control, as appendQuoted writes it, without its quotes.
            const QChar mapped(unit);
            std::string one;
            jsonio::appendQuoted(one, QStringView(&mapped, 1));
            for (std::size_t i = 1; i + 1 < one.size(); ++i)
                *p++ = one[i];
        }
    }
    out.resize(std::size_t(p - out.data()));
}

char16_t same(char16_t c) { return c; }
char16_t topicSlugUnit(char16_t c) { return c == u' ' ? u'_' : c; }
char16_t titleSlugUnit(char16_t c)
{
    switch (c) {
    case u' ': return u'_';
    case u'ı': return u'i';
    case u'İ': return u'I';
    case u'ğ': return u'g';
    case u'Ğ': return u'G';
    case u'ü': return u'u';
    case u'Ü': return u'U';
    case u'ş': return u's';
    case u'Ş': return u'S';
    case u'ö': return u'o';
    case u'Ö': return u'O';
    case u'ç': return u'c';
    case u'Ç': return u'C';
    default: return c;
    }
}

void appendInt(std::string &out, long long number)
{
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
    out.append(buffer, result.ptr);
}

void appendBlock(std::string &out, const StudyPlanBlock &block)
{
    out += "{\"id\":";
    if (hasSurrogate(block.startTime) || hasSurrogate(block.endTime) || hasSurrogate(block.title) ||
        hasSurrogate(block.studyType) || hasSurrogate(block.topicName)) {
        jsonio::appendQuoted(out, block.id());
    } else {
        out += '"';
        appendBody(out, block.startTime, same);
        out += '-';
        appendBody(out, block.endTime, same);
        out += '-';
        appendBody(out, block.title, titleSlugUnit);
        out += '-';
        appendBody(out, block.studyType, same);
        out += '-';
        appendBody(out, block.topicName, topicSlugUnit);
        out += '"';
    }
    out += ",\"startTime\":";
    jsonio::appendQuoted(out, block.startTime);
    out += ",\"endTime\":";
    jsonio::appendQuoted(out, block.endTime);
    out += ",\"title\":";
    jsonio::appendQuoted(out, block.title);
    out += ",\"studyType\":";
    jsonio::appendQuoted(out, block.studyType);
    out += ",\"topicName\":";
    jsonio::appendQuoted(out, block.topicName);
    out += ",\"durationMinutes\":";
    appendInt(out, block.durationMinutes);
    if (block.questionTarget && *block.questionTarget > 0) {
        out += ",\"questionTarget\":";
        appendInt(out, *block.questionTarget);
    }
    out += block.isBreak ? ",\"isBreak\":true}" : ",\"isBreak\":false}";
}

void appendReal(std::string &out, const std::optional<double> &number)
{
    out += jsonio::dump(jsonio::finiteReal(number));
}

// An object of the map in the map's order, as the records' object writers make it. Keys with
// surrogates could meet in one UTF-8 key; such a map goes through the JSON tree.
template <class V, class Write>
void appendObject(std::string &out, const OrderedMap<V> &map, Write write, Json (*tree)(const OrderedMap<V> &))
{
    for (const auto &entry : map)
        if (hasSurrogate(entry.first)) {
            out += jsonio::dump(tree(map));
            return;
        }
    out += '{';
    bool first = true;
    for (const auto &[key, value] : map) {
        if (!first)
            out += ',';
        first = false;
        jsonio::appendQuoted(out, key);
        out += ':';
        write(out, value);
    }
    out += '}';
}

// UserStudyProfile::toJson, written straight.
void appendProfile(std::string &out, const UserStudyProfile &profile)
{
    out += "{\"examType\":";
    jsonio::appendQuoted(out, profile.examType);
    out += ",\"selectedField\":";
    if (profile.selectedField)
        jsonio::appendQuoted(out, *profile.selectedField);
    else
        out += "null";
    out += ",\"targetNet\":";
    appendReal(out, profile.targetNet);
    out += ",\"tytTargetNet\":";
    appendReal(out, profile.tytTargetNet);
    out += ",\"aytTargetNet\":";
    appendReal(out, profile.aytTargetNet);
    out += ",\"currentNets\":";
    appendObject(out, profile.currentNets, [](std::string &o, double net) { appendReal(o, net); },
                 &jsonio::finiteRealObject);
    out += ",\"dailyStudyHours\":";
    appendReal(out, profile.dailyStudyHours);
    out += ",\"availableTimes\":[";
    for (qsizetype i = 0; i < profile.availableTimes.size(); ++i) {
        if (i > 0)
            out += ',';
        jsonio::appendQuoted(out, profile.availableTimes[i]);
    }
    out += "],\"studyStyle\":";
    jsonio::appendQuoted(out, profile.studyStyle);
    out += ",\"lessonTopicsCompleted\":";
    appendObject(out, profile.lessonTopicsCompleted,
                 [](std::string &o, bool completed) { o += completed ? "true" : "false"; }, &jsonio::boolObject);
    out += '}';
}

void appendDate(std::string &out, const std::optional<DateTime> &when)
{
    if (when)
        jsonio::appendQuoted(out, std::string_view(when->toIsoStd()));
    else
        out += "null";
}

} // namespace

// Plans are written many times over (every generated plan, every saved student): the text is
// written straight from the values, in the same form and order as toJson() and dump() give it.
std::string WeeklyStudyPlan::toJsonText() const
{
    using jsonio::appendQuoted;
    std::string out;
    out.reserve(4096 + 256 * std::size_t(days.size()) * 12);
    out += "{\"id\":";
    appendQuoted(out, id);
    out += ",\"examType\":";
    appendQuoted(out, profile.examType);
    out += ",\"selectedField\":";
    if (profile.selectedField)
        appendQuoted(out, *profile.selectedField);
    else
        out += "null";
    out += ",\"profile\":";
    appendProfile(out, profile);
    out += ",\"days\":[";
    for (qsizetype d = 0; d < days.size(); ++d) {
        if (d > 0)
            out += ',';
        out += "{\"dayName\":";
        appendQuoted(out, days[d].dayName);
        out += ",\"blocks\":[";
        for (qsizetype b = 0; b < days[d].blocks.size(); ++b) {
            if (b > 0)
                out += ',';
            appendBlock(out, days[d].blocks[b]);
        }
        out += "]}";
    }
    out += "],\"whyText\":";
    appendQuoted(out, whyText);
    out += ",\"whyThisProgram\":";
    appendQuoted(out, whyText);
    out += ",\"createdAt\":";
    appendDate(out, createdAt);
    out += generalExamMayExceedDailyLimit ? ",\"generalExamMayExceedDailyLimit\":true"
                                          : ",\"generalExamMayExceedDailyLimit\":false";
    out += ",\"qualityScore\":";
    out += jsonio::dump(jsonio::finiteReal(qualityScore));
    out += coachEdited ? ",\"coachEdited\":true" : ",\"coachEdited\":false";
    out += ",\"coachEditedAt\":";
    appendDate(out, coachEditedAt);
    out += ",\"weeklyMinutesByLesson\":";
    appendObject(out, calculateWeeklyMinutesByLesson(*this), [](std::string &o, int minutes) { appendInt(o, minutes); },
                 &jsonio::intObject);
    out += '}';
    return out;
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
    std::vector<std::pair<QString, std::int64_t>> sums;
    for (const DailyStudyPlan &day : plan.days) {
        for (const StudyPlanBlock &block : day.blocks) {
            if (block.isBreak)
                continue;
            const QString lesson = block.lessonName();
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
    std::vector<std::pair<QString, int>> rounded;
    rounded.reserve(sums.size());
    for (const auto &[lesson, minutes] : sums)
        rounded.emplace_back(lesson, quarterHours(minutes));
    std::stable_sort(rounded.begin(), rounded.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    OrderedMap<int> out;
    for (const auto &[lesson, minutes] : rounded)
        out.insert(lesson, minutes);
    return out;
}
