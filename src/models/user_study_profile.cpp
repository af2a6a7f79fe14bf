#include "models/user_study_profile.h"

#include "models/record_json.h"

#include "base/json_writers.h"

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

// The JSON form, written into either writer of json_writers.h.
template <class Writer> void writeProfile(const UserStudyProfile &profile, Writer &out)
{
    out.beginObject();
    out.key(kExamType);
    out.text(profile.examType);
    out.key(kSelectedField);
    out.text(profile.selectedField);
    out.key(kTargetNet);
    jsonio::finiteReal(out, profile.targetNet);
    out.key(kTytTargetNet);
    jsonio::finiteReal(out, profile.tytTargetNet);
    out.key(kAytTargetNet);
    jsonio::finiteReal(out, profile.aytTargetNet);
    out.key(kCurrentNets);
    out.object(profile.currentNets, [](auto &writer, double net) { jsonio::finiteReal(writer, net); });
    out.key(kDailyStudyHours);
    jsonio::finiteReal(out, profile.dailyStudyHours);
    out.key(kAvailableTimes);
    jsonio::writeList(out, profile.availableTimes,
                      [](auto &writer, const QString &time) { writer.text(time); });
    out.key(kStudyStyle);
    out.text(profile.studyStyle);
    out.key(kLessonTopicsCompleted);
    out.object(profile.lessonTopicsCompleted,
               [](auto &writer, bool completed) { writer.boolean(completed); });
    out.endObject();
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
    jsonio::TreeWriter out;
    writeProfile(*this, out);
    return out.take();
}

void UserStudyProfile::writeJson(jsonio::TextWriter &out) const { writeProfile(*this, out); }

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
