#pragma once

// src/engine: the planning engine: the priority analyzer, the plan generator and its steps
// (plan_*), the study profile adapter, the plan editor and the repeated-topic report.

#include "base/clock.h"
#include "base/ordered_map.h"
#include "models/user_study_profile.h"
#include "models/weekly_study_plan.h"
#include "engine/smart_study_analyzer.h"

// The weekly study plan generator: from a lesson analysis, six study days ("Pazartesi" to
// "Cumartesi") and a general-exam Sunday, scored 0 to 100. Stateless and deterministic: the same
// analysis always gives the same days and score; only the plan's id and creation time (read from
// the clock) differ.
class StudyPlanGenerator {
public:
    // The scored plan for the analysis's profile (its daily hours and time windows).
    static WeeklyStudyPlan generate(const SmartStudyAnalysis &analysis, const Clock &clock = Clock::system());
    // Whether no day but an exam Sunday holds more minutes, breaks included, than the profile's
    // daily hours allow.
    static bool validateDailyLimits(const WeeklyStudyPlan &plan, const UserStudyProfile &profile);
    // The plan's minutes by lesson, each brought to a quarter hour, largest first.
    static OrderedMap<int> calculateWeeklyMinutesByLesson(const WeeklyStudyPlan &plan);
};
