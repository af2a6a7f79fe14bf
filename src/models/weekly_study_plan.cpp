#include "models/weekly_study_plan.h"

#include "models/record_json.h"

#include <algorithm>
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
