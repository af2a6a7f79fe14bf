#pragma once

#include "models/user_study_profile.h"
#include "engine/plan_lesson_info.h"
#include "engine/plan_slots.h"

#include <QList>

// The weekly budget of every lesson before the week is built: minute targets, caps and slot
// targets. Light lessons get a fixed support allowance, the main lessons share the rest by the
// exam's share table, and a "TYT + AYT" week is first split between its two exams.
namespace planengine {

// Fills targetMinutes, baseTargetMinutes, capMinutes, targetSlots, minSlots and maxSlots of the
// infos (analysis order) for a weekday budget of dailyMinutes spread over the windows. Leaves
// every record untouched when there are no infos or no weekly budget.
void buildWeeklyTargetDistribution(int dailyMinutes, QList<LessonPlanInfo> &infos,
                                   const UserStudyProfile &profile, const QList<TimeWindow> &windows);

// The study minutes of the day's last slot, to the nearest quarter hour: what a support lesson
// gets for its one slot a week.
int guaranteedSupportSlotMinutes(int dailyMinutes, const QList<TimeWindow> &windows);
int guaranteedSupportSlotMinutes(const WeekFrame &week);
// The share-table bounds of a lesson's part of the main budget.
double minimumMainPoolShare(const UserStudyProfile &profile, const LessonPlanInfo &info);
double maximumMainPoolShare(const UserStudyProfile &profile, const LessonPlanInfo &info);
// How much a lesson's net situation asks for leftover minutes; at least 0.05.
double netResponsiveMinuteNeed(const LessonPlanInfo &info);
// The TYT part of a combined week, 0.3 to 0.5, by the relative gaps of the two exams.
double combinedTytShare(const UserStudyProfile &profile);
// How much a lesson asks for one more weekly slot at the average slot length.
double extraSlotNeed(int averageSlotMinutes, const LessonPlanInfo &info);

} // namespace planengine
