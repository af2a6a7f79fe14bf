#pragma once

#include "engine/plan_lesson_info.h"
#include "engine/plan_text.h"

#include <QList>

#include <optional>
#include <vector>

// Which lesson takes a slot of a weekday: a cascade of filters narrows the week's lessons, then a
// weighted score orders the survivors. Pure functions of their arguments; nothing is changed. The
// lessons' traits (lessonTraits) come by the same index as the lessons.
namespace planengine {

// What the selection knows of the slot and of the day built so far.
struct SlotContext {
    int dayIndex = 0;
    int slotIndex = 0;
    int slotCount = 1;
    int slotMinutes = 0;
    bool postBreak = false;
    // The exam group the slot should serve in a combined week.
    ExamGroup preferredGroup = ExamGroup::none;
    // The study family of the lesson of the day's last study block so far (by that lesson's name
    // alone).
    std::optional<StudyFamily> lastStudyFamily;
    // The names taken this day, by LessonTraits::nameId.
    LessonSet usedNames;
};

// The index (into lessons, which stand in priorityRank order) of the lesson that takes the slot,
// or none when no lesson can take it; a lesson is never taken twice on one day.
std::optional<int> selectLessonForSlot(const SlotContext &slot, const QList<LessonPlanInfo> &lessons,
                                       const std::vector<LessonTraits> &traits);

// The exam group a combined week's day should serve first: the one further from its targets,
// alternating by day when both are about as far; none unless the week has lessons of both exams.
ExamGroup preferredCombinedExamGroup(const QList<LessonPlanInfo> &lessons,
                                     const std::vector<LessonTraits> &traits, int dayIndex);

// The score that orders the candidates of a slot; higher wins.
double slotLessonScore(const SlotContext &slot, const LessonPlanInfo &lesson, const LessonTraits &traits);
// How much a lesson is held back for crowding its slots into the start of the week or into
// consecutive days.
double weeklySpreadPenalty(int dayIndex, const LessonPlanInfo &lesson, int slotDeficit);

} // namespace planengine
