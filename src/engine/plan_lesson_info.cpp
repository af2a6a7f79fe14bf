#include "engine/plan_lesson_info.h"

#include <algorithm>

namespace planengine {

int LessonPlanInfo::weeklyCap() const
{
    return isLight ? std::min(capMinutes, targetMinutes + 35) : capMinutes;
}

double LessonPlanInfo::extraShareScore() const
{
    const double multiplier = std::clamp(impactMultiplier, 0.0, 1.5);
    const double score = 0.7 * gap + 0.2 * multiplier / 1.5 + 0.1 * (isCore ? 1.0 : 0.55);
    return std::max(score, 0.04);
}

double LessonPlanInfo::slotWeight() const
{
    const double h = maxNet > 0 ? maxNet / 40.0 : 0.05;
    double w = 1.8 * priority + 0.95 * gap + 0.55 * h + 0.18 * impactMultiplier;
    if (isCore)
        w += 0.75;
    if (!topicsCompleted)
        w += 0.28;
    w *= 1.0 + 0.035 * double(std::max(8 - priorityRank, 0));
    if (isLight)
        w *= 0.38;
    return std::max(w, 0.04);
}

double LessonPlanInfo::slotPriorityScore() const
{
    return 2.0 * extraShareScore() + 1.2 * priority + 0.35 * slotWeight();
}

std::vector<LessonTraits> lessonTraits(const QList<LessonPlanInfo> &lessons)
{
    std::vector<LessonTraits> out(std::size_t(lessons.size()));
    for (qsizetype i = 0; i < lessons.size(); ++i) {
        const LessonPlanInfo &lesson = lessons[i];
        LessonTraits &traits = out[std::size_t(i)];
        traits.name = lessonNameFacts(lesson.lessonName);
        traits.nameId = int(i);
        for (qsizetype j = 0; j < i; ++j) {
            if (lessons[j].lessonName == lesson.lessonName) {
                traits.nameId = int(j);
                break;
            }
        }
        traits.family = lessonStudyFamily(*traits.name, lesson.kind);
        traits.extraShareScore = lesson.extraShareScore();
        traits.slotWeight = lesson.slotWeight();
        traits.slotPriorityScore = lesson.slotPriorityScore();
    }
    return out;
}

LessonPlanInfo LessonPlanInfo::freshCopy() const
{
    LessonPlanInfo copy;
    copy.lessonName = lessonName;
    copy.currentNet = currentNet;
    copy.maxNet = maxNet;
    copy.impactMultiplier = impactMultiplier;
    copy.gap = gap;
    copy.priority = priority;
    copy.priorityRank = priorityRank;
    copy.topicsCompleted = topicsCompleted;
    copy.minWeeklyMinutes = minWeeklyMinutes;
    copy.maxWeeklyPercent = maxWeeklyPercent;
    copy.isCore = isCore;
    copy.isLight = isLight;
    copy.kind = kind;
    copy.targetMinutes = targetMinutes;
    copy.targetSlots = targetSlots;
    copy.minSlots = minSlots;
    copy.maxSlots = maxSlots;
    copy.firstSlotCount = firstSlotCount;
    copy.lastFirstSlotDay = lastFirstSlotDay;
    copy.baseTargetMinutes = baseTargetMinutes;
    copy.capMinutes = capMinutes;
    copy.branchExamCount = branchExamCount;
    copy.paragraphOnlyTurkishSlots = paragraphOnlyTurkishSlots;
    copy.mixedTurkishSlots = mixedTurkishSlots;
    return copy;
}

} // namespace planengine
