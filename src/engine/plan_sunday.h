#pragma once

#include "models/weekly_study_plan.h"
#include "engine/plan_day_builder.h"
#include "engine/plan_slots.h"

#include <QList>
#include <QString>

// Sunday of a generated plan: a full practice exam, a break and the exam's review; a combined
// "TYT + AYT" student sits both exams. The Sunday ignores the daily budget.
namespace planengine {

// The Sunday of the exam type, starting at the first window's start (19:00 without a window),
// rounded up to a quarter hour.
DayBlocks sundayGeneralExamBlocks(const QString &examType, const QList<TimeWindow> &windows);
DailyStudyPlan buildSundayGeneralExamDay(const QString &examType, const QList<TimeWindow> &windows);
// The fixed two-exam Sunday of a combined student, the same for every field and window.
DailyStudyPlan buildCombinedSundayGeneralExamDay();

} // namespace planengine
