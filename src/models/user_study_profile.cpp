#include "models/user_study_profile.h"

#include "models/record_json.h"

namespace {

constexpr auto kExamType = "examType";
constexpr auto kSelectedField = "selectedField";
constexpr auto kTargetNet = "targetNet";
constexpr auto kTytTargetNet = "tytTargetNet";
constexpr auto kAytTargetNet = "aytTargetNet";
constexpr auto kCurrentNets = "currentNets";
constexpr auto kDailyStudyHours = "dailyStudyHours";
constexpr auto kAvailableTimes = "availableTimes";
constexpr auto kStudyStyle = "studyStyle";
constexpr auto kLessonTopicsCompleted = "lessonTopicsCompleted";

// Every item's text form, blank ones kept: the profile's list is the planner's input as given.
QStringList everyItemAsText(const Json *value)
{
    QStringList out;
    if (value == nullptr || !value->is_array())
        return out;
    for (const Json &item : *value)
        out.append(jsonio::text(&item));
    return out;
}

OrderedMap<bool> trueFlags(const Json *value)
{
    OrderedMap<bool> out;
    if (value == nullptr || !value->is_object())
        return out;
    for (auto it = value->begin(); it != value->end(); ++it)
        out.insert(toQString(it.key()), it.value().is_boolean() && it.value().get<bool>());
    return out;
}

} // namespace

UserStudyProfile UserStudyProfile::fromJson(const Json &json)
{
    using namespace jsonio;
    UserStudyProfile out;
    out.examType = strictText(json, kExamType).value_or(QStringLiteral("TYT"));
    out.selectedField = strictText(json, kSelectedField);
    out.targetNet = toDouble(find(json, kTargetNet), 0);
    out.tytTargetNet = nullableDouble(find(json, kTytTargetNet));
    out.aytTargetNet = nullableDouble(find(json, kAytTargetNet));
    out.currentNets = doubleMap(firstPresent(json, {kCurrentNets, "lessonNets", "subjectNets"}));
    out.dailyStudyHours = toDouble(find(json, kDailyStudyHours), 0);
    out.availableTimes = everyItemAsText(find(json, kAvailableTimes));
    out.studyStyle = strictText(json, kStudyStyle).value_or(QStringLiteral("Orta bloklar"));
    out.lessonTopicsCompleted = trueFlags(find(json, kLessonTopicsCompleted));
    return out;
}

Json UserStudyProfile::toJson() const
{
    using namespace jsonio;
    Json out = Json::object();
    out[kExamType] = value(examType);
    out[kSelectedField] = value(selectedField);
    out[kTargetNet] = finiteReal(targetNet);
    out[kTytTargetNet] = finiteReal(tytTargetNet);
    out[kAytTargetNet] = finiteReal(aytTargetNet);
    out[kCurrentNets] = finiteRealObject(currentNets);
    out[kDailyStudyHours] = finiteReal(dailyStudyHours);
    out[kAvailableTimes] = stringArray(availableTimes);
    out[kStudyStyle] = value(studyStyle);
    out[kLessonTopicsCompleted] = boolObject(lessonTopicsCompleted);
    return out;
}

UserStudyProfile UserStudyProfile::copyWith(const Changes &changes) const
{
    UserStudyProfile out = *this;
    if (changes.examType)
        out.examType = *changes.examType;
    // A number that is not finite cannot be written; the current value stays.
    if (changes.targetNet)
        out.targetNet = finiteOr(*changes.targetNet, targetNet);
    if (changes.dailyStudyHours)
        out.dailyStudyHours = finiteOr(*changes.dailyStudyHours, dailyStudyHours);
    if (changes.availableTimes)
        out.availableTimes = *changes.availableTimes;
    if (changes.studyStyle)
        out.studyStyle = *changes.studyStyle;
    return out;
}
