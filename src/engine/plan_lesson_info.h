#pragma once

#include <QString>

namespace planengine {

// The generator's working record of one lesson: the analysed values, the weekly targets and the
// counters that the week's committed slots raise. -10 in a day index means "not yet this week".
struct LessonPlanInfo {
    QString lessonName;
    double currentNet = 0;
    double maxNet = 0;
    double impactMultiplier = 1;
    double gap = 0;
    double priority = 0;
    int priorityRank = 0;
    bool topicsCompleted = false;
    int minWeeklyMinutes = 0;
    double maxWeeklyPercent = 0;
    bool isCore = false;
    bool isLight = false;
    QString kind;

    int targetMinutes = 0;
    int assignedMinutes = 0;
    int targetSlots = 0;
    int minSlots = 0;
    int maxSlots = 9999;
    int slotsUsed = 0;
    int placementCount = 0;
    int lastDayIndex = -10;
    int firstSlotCount = 0;
    int lastFirstSlotDay = -10;
    int baseTargetMinutes = 0;
    int capMinutes = 9999;
    int shortReviewCount = 0;
    int branchExamCount = 0;
    int paragraphOnlyTurkishSlots = 0;
    int mixedTurkishSlots = 0;

    // The most minutes the lesson may take this week; a light lesson at most 35 over its target.
    int weeklyCap() const;
    // How much a share of the leftover budget suits the lesson; at least 0.04.
    double extraShareScore() const;
    // The lesson's weight in the competition for slots; at least 0.04.
    double slotWeight() const;
    double slotPriorityScore() const;
    // The record with its targets kept and the week's counters reset.
    LessonPlanInfo freshCopy() const;

    bool operator==(const LessonPlanInfo &) const = default;
};

} // namespace planengine
