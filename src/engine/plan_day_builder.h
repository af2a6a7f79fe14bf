#pragma once

#include "models/weekly_study_plan.h"
#include "engine/plan_lesson_info.h"
#include "engine/plan_slots.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// One weekday of a generated plan: each slot of the day gets a lesson, the lesson a focus group
// (study blocks with 10-minute breaks between them), and the group a place in the day's windows.
namespace planengine {

// "Pazartesi" (0) to "Pazar" (6).
QString dayNameForIndex(int dayIndex);

// A block from start for minutes, with clock texts, no topic and no question target.
StudyPlanBlock timedBlock(int start, int minutes, const QString &title, const QString &studyType,
                          bool isBreak);

// A study block before it has a time.
struct PlannedActivity {
    QString title;
    QString studyType;
    int minutes = 0;

    bool operator==(const PlannedActivity &) const = default;
};

// One entry of a step table: the title part after " - " and the block's study type.
struct ActivityStep {
    QString label;
    QString studyType;

    bool operator==(const ActivityStep &) const = default;
};

// A weekday under construction. Blocks stand only inside the windows, every group begins on a
// quarter hour, and the blocks (breaks included) never add up to more than dailyLimit.
struct DayBuilder {
    int dailyLimit = 0;
    QList<TimeWindow> windows;
    int dayStart = 540;
    QList<StudyPlanBlock> blocks;
    int cursor = 540;
    int usedMinutes = 0;

    DayBuilder(int dailyLimit, QList<TimeWindow> windows);

    // The lesson of the last study block placed so far, none before the first.
    std::optional<QString> lastStudyLessonName() const;
    // Appends the group at the first place that holds it (in the given window, or in any window
    // when windowIndex is -1); false, with nothing changed, when no place or budget is left.
    bool tryAddFocusGroup(const QList<PlannedActivity> &activities, bool postBreak, int windowIndex);
    // The quarter-hour start of a group of requiredMinutes, or none.
    std::optional<int> findGroupPlacement(int windowIndex, int requiredMinutes) const;
    // Trims trailing breaks, and trailing blocks that open a study that never follows.
    void removeInvalidEnding();

private:
    void dropLastBlock();
};

// n − 1 blocks of 50 minutes and a last one with the rest (at least 20), each a multiple of 5.
QList<int> fixedHourlyStudyMinutes(int blockCount, int studyMinutes);
// Whether a Turkish two-block slot with open topics should be paragraph only: the choice that
// keeps paragraph-only slots nearest to 60 % (a tie chooses paragraph only).
bool shouldUseParagraphOnlyTurkishSlot(const LessonPlanInfo &lesson);
// The steps of a group of blockCount blocks for the lesson.
QList<ActivityStep> stepsForLessonSlot(int blockCount, int dailyMinutes, const LessonPlanInfo &lesson);
// The focus group of a slot, empty when the slot is too short for study.
QList<PlannedActivity> buildSlotActivitiesForLesson(bool postBreak, int dailyMinutes,
                                                    const LessonPlanInfo &lesson, int slotMinutes);
// Raises the lesson's week counters for a placed group and marks it used for the day.
void commitSlotLesson(const QList<PlannedActivity> &activities, int dayIndex, LessonPlanInfo &lesson,
                      QStringList &usedLessonNames, int slotIndex);

// Builds weekday dayIndex (0 to 5); the lessons' counters carry what this day commits on to the
// next days.
DailyStudyPlan buildCandidateStudyDay(int dailyMinutes, int dayIndex, QList<LessonPlanInfo> &lessons,
                                      const QList<TimeWindow> &windows);

} // namespace planengine
