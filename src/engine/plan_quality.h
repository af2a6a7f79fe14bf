#pragma once

#include "models/user_study_profile.h"
#include "models/weekly_study_plan.h"
#include "engine/plan_day_builder.h"
#include "engine/plan_lesson_info.h"

#include <QList>
#include <QString>

#include <array>
#include <vector>

// The quality score of a generated week, 0 to 100: eight part scores minus fixed penalties for
// broken rules. Everything here only reads the plan and the lesson records.
namespace planengine {

// The plan's score for a weekday budget of dailyMinutes, with the week's lesson records as they
// stand after the week was built. Not rounded.
double scorePlan(int dailyMinutes, const QList<LessonPlanInfo> &lessons, const WeeklyStudyPlan &plan,
                 const UserStudyProfile &profile);

// scorePlan of the plan that a generated week's plain days (Monday to Saturday, then the Sunday)
// make, read straight from those days; traits are the lessons' traits by the same index.
double scoreWeek(int dailyMinutes, const QList<LessonPlanInfo> &lessons,
                 const std::vector<LessonTraits> &traits, const std::array<DayBlocks, 7> &days,
                 const UserStudyProfile &profile);

double scoreLessonBalance(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons);
double scoreFocusIntegrity(const WeeklyStudyPlan &plan, int dailyMinutes);
double scoreVariety(const WeeklyStudyPlan &plan);
double scoreExamWeightAlignment(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons);
double scoreSpacedReview(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons);
double scoreSustainability(const WeeklyStudyPlan &plan, int dailyMinutes);
double scorePedagogicalFlow(const WeeklyStudyPlan &plan);
double scoreSupportCap(const WeeklyStudyPlan &plan, const QList<LessonPlanInfo> &lessons);

// No day but an exam Sunday goes beyond the profile's daily hours (rounded to the minute, breaks
// included).
bool validateDailyLimits(const WeeklyStudyPlan &plan, const UserStudyProfile &profile);
// Every topic lecture is followed by its questions, every branch exam by its mistake analysis, no
// weekday ends on either or holds a general exam, and every Sunday is an exam Sunday.
bool validatePedagogicalFlow(const WeeklyStudyPlan &plan);
// Whether the lecture at index of a day's study blocks is followed (after further lectures of the
// same lesson) by questions of the same lesson.
bool topicHasQuestionFollowUp(const QList<StudyPlanBlock> &studyBlocks, qsizetype index);
// The first Sunday of the plan is an exam Sunday; a plan without a Sunday fails.
bool sundayIsOnlyGeneralExam(const WeeklyStudyPlan &plan);
// Exam, break, review once (3 blocks) or twice (6 blocks), or the combined 7-block Sunday.
bool validSunday(const DailyStudyPlan &day);
// On some weekday the lesson has a lecture directly followed, among its own blocks, by questions.
bool planHasLightRequiredFlow(const WeeklyStudyPlan &plan, const QString &lessonName);

} // namespace planengine
