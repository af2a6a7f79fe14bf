#pragma once

#include "models/weekly_study_plan.h"
#include "engine/plan_lesson_info.h"
#include "engine/plan_slots.h"
#include "engine/plan_text.h"

#include <QList>
#include <QString>
#include <QVarLengthArray>

#include <optional>
#include <vector>

// One weekday of a generated plan: each slot of the day gets a lesson, the lesson a focus group
// (study blocks with 10-minute breaks between them), and the group a place in the day's windows.
// The day is built in plain values (lessons by their index in the week, labels and study types as
// numbers); its texts are written once, when the day becomes a DailyStudyPlan.
namespace planengine {

// "Pazartesi" (0) to "Pazar" (6).
QString dayNameForIndex(int dayIndex);

// A block from start for minutes, with clock texts, no topic and no question target.
StudyPlanBlock timedBlock(int start, int minutes, const QString &title, const QString &studyType,
                          bool isBreak);

// One entry of a step table: the title part after " - " and the block's study type.
struct ActivityStep {
    BlockLabel label = BlockLabel::questions;
    StudyType studyType = StudyType::questions;

    bool operator==(const ActivityStep &) const = default;
};
using ActivitySteps = QVarLengthArray<ActivityStep, 4>;

// A study block of the slot's lesson before it has a time.
struct PlannedActivity {
    ActivityStep step;
    int minutes = 0;

    bool operator==(const PlannedActivity &) const = default;
};
using FocusGroup = QVarLengthArray<PlannedActivity, 4>;

// A block placed in a day: a study block of the lesson with that index in the week, a break, or
// (lesson -1, not a break) a block whose whole title is its label, as on the Sunday.
struct PlacedBlock {
    int start = 0;
    int minutes = 0;
    int lesson = -1;
    ActivityStep step;
    bool isBreak = false;
};
// A day holds at most three slots of four blocks and four breaks.
using DayBlocks = QVarLengthArray<PlacedBlock, 24>;

// A weekday under construction. Blocks stand only inside the windows, every group begins on a
// quarter hour, and the blocks (breaks included) never add up to more than dailyLimit.
struct DayBuilder {
    int dailyLimit = 0;
    QVarLengthArray<TimeWindow, 3> windows;
    int dayStart = 540;
    DayBlocks blocks;
    int cursor = 540;
    int usedMinutes = 0;

    DayBuilder(int dailyLimit, const QList<TimeWindow> &windows);

    // The lesson of the last study block placed so far whose title names a lesson (its lesson part
    // is not empty), none before the first.
    std::optional<int> lastStudyLesson(const std::vector<LessonTraits> &traits) const;
    // Appends the lesson's group at the first place that holds it (in the given window, or in any
    // window when windowIndex is -1); false, with nothing changed, when no place or budget is left.
    bool tryAddFocusGroup(int lesson, const FocusGroup &activities, bool postBreak, int windowIndex);
    // The quarter-hour start of a group of requiredMinutes, or none.
    std::optional<int> findGroupPlacement(int windowIndex, int requiredMinutes) const;
    // Trims trailing breaks, and trailing blocks that open a study that never follows.
    void removeInvalidEnding();

private:
    void dropLastBlock();
};

// n − 1 blocks of 50 minutes and a last one with the rest (at least 20), each a multiple of 5.
QVarLengthArray<int, 4> fixedHourlyStudyMinutes(int blockCount, int studyMinutes);
// Whether a Turkish two-block slot with open topics should be paragraph only: the choice that
// keeps paragraph-only slots nearest to 60 % (a tie chooses paragraph only).
bool shouldUseParagraphOnlyTurkishSlot(const LessonPlanInfo &lesson);
// The steps of a group of blockCount blocks for the lesson.
ActivitySteps stepsForLessonSlot(int blockCount, int dailyMinutes, const LessonPlanInfo &lesson,
                                 const LessonTraits &traits);
// The focus group of a slot, empty when the slot is too short for study.
FocusGroup buildSlotActivitiesForLesson(bool postBreak, int dailyMinutes, const LessonPlanInfo &lesson,
                                        const LessonTraits &traits, int slotMinutes);
// Raises the lesson's week counters for a placed group and marks its name used for the day.
void commitSlotLesson(const FocusGroup &activities, int dayIndex, LessonPlanInfo &lesson,
                      const LessonTraits &traits, LessonSet &usedNames, int slotIndex);

// Builds weekday dayIndex (0 to 5) of the week; the lessons' counters carry what this day commits
// on to the next days. traits are the lessons' traits by the same index.
DayBlocks buildCandidateStudyDay(const WeekFrame &week, int dayIndex, QList<LessonPlanInfo> &lessons,
                                 const std::vector<LessonTraits> &traits);

// The day with its texts: titles "<lesson> - <label>" (the label alone where no lesson is given),
// clock texts, study types.
DailyStudyPlan dailyStudyPlan(int dayIndex, const DayBlocks &blocks, const std::vector<LessonTraits> &traits);

} // namespace planengine
