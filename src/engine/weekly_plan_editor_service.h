#pragma once

#include "models/weekly_study_plan.h"

#include <QList>
#include <QString>

#include <optional>

// The three parts of a programme day. A block belongs to a period by its start alone; it may end in
// the next one. The weekly programme page draws its columns with the same bounds.
enum class ProgramTimePeriod { morning, afternoon, evening };

struct ProgramTimePeriodInfo {
    // "Sabah", "Öğleden sonra", "Akşam".
    static QString label(ProgramTimePeriod period);
    // The period a start minute falls in: before 12:00 morning, from 18:00 evening, else afternoon.
    static ProgramTimePeriod forMinute(int minute);
    // The earliest start the free-start search accepts as a preferred start.
    static int preferredFloor(ProgramTimePeriod period);
    // Where the free-start search begins to scan.
    static int firstScannedStart(ProgramTimePeriod period);
    // The latest end of a block placed in the period by the search.
    static int end(ProgramTimePeriod period);
};

// The outcome of one edit: the new plan, or the Turkish reason the edit was refused, never both.
class WeeklyPlanEditResult {
public:
    static WeeklyPlanEditResult success(WeeklyStudyPlan plan);
    static WeeklyPlanEditResult failure(QString message);

    const std::optional<WeeklyStudyPlan> &plan() const { return m_plan; }
    const std::optional<QString> &message() const { return m_message; }
    bool isSuccess() const { return m_plan.has_value(); }

private:
    WeeklyPlanEditResult() = default;
    std::optional<WeeklyStudyPlan> m_plan;
    std::optional<QString> m_message;
};

// What the free-start search leaves out or tries first.
struct FreeStartQuery {
    // The block being moved does not stand in its own way.
    std::optional<QString> excludingDayName;
    std::optional<QString> excludingBlockId;
    // Tried before the scan when it lies in the period (from its floor, ending by its end).
    std::optional<int> preferredStart;
};

// Block-by-block edits of a weekly plan. Every edit builds new values and leaves its input as it
// was; breaks are never edited but derived anew from the gaps of every day an edit changes.
// Blocks are found by their id, days by their name (the first day of that name).
class WeeklyPlanEditorService {
public:
    // "HH:mm" to minutes of the day; malformed text gives 0, a part that does not read counts as 0,
    // and no range is checked ("25:70" gives 1570).
    static int parseClockMinutes(const QString &text);
    // Minutes (clamped to 0..1440) as "HH:mm"; 1440 is "24:00".
    static QString formatClockMinutes(int minutes);
    static ProgramTimePeriod periodForTime(const QString &clockText);

    // A study block from a start minute and a length; the end is clamped to 24:00, so a block that
    // would run past midnight fails the clock check of an upsert.
    static StudyPlanBlock blockWithTiming(int startMinute, int lengthMinutes, const QString &title,
                                          const QString &studyType, const QString &topicName,
                                          std::optional<int> questionTarget);

    // The first start in the period where a block of the given length keeps the day's rules, or none
    // (also when the day is not in the plan).
    static std::optional<int> findAvailableStart(const QString &dayName, int lengthMinutes,
                                                 ProgramTimePeriod period, const WeeklyStudyPlan &plan,
                                                 const FreeStartQuery &query = {});

    // Adds the block to the target day or, with the original day and id, replaces that block.
    static WeeklyPlanEditResult upsertBlock(const StudyPlanBlock &block, const WeeklyStudyPlan &plan,
                                            const QString &targetDayName,
                                            const std::optional<QString> &originalDayName = std::nullopt,
                                            const std::optional<QString> &originalBlockId = std::nullopt);

    // Moves a study block into a period of the same or another day, keeping its time when free there.
    static WeeklyPlanEditResult moveBlock(const WeeklyStudyPlan &plan, const QString &sourceDayName,
                                          const QString &blockId, const QString &targetDayName,
                                          ProgramTimePeriod targetPeriod);

    // Two study blocks exchange their contents; each time slot stays where it is. All or nothing:
    // when a changed day would break the day's rules, nothing changes and the rule's message is given.
    static WeeklyPlanEditResult swapBlocks(const WeeklyStudyPlan &plan, const QString &sourceDayName,
                                           const QString &sourceBlockId, const QString &targetDayName,
                                           const QString &targetBlockId);

    // Removes every study block of the day with the id; the day is not validated.
    static WeeklyPlanEditResult deleteBlock(const WeeklyStudyPlan &plan, const QString &dayName,
                                            const QString &blockId);

    // The first day rule that the study blocks break, or none. Two neighbouring blocks of one period
    // closer than 10 minutes are not held against an edit when their two time slots already stood
    // side by side in `before` (the day as it was): generated days may hold such touching groups.
    static std::optional<QString> validateStudyBlocks(const QList<StudyPlanBlock> &blocks,
                                                      const QList<StudyPlanBlock> &before = {});
    // The day's blocks that are not breaks, in their order.
    static QList<StudyPlanBlock> studyBlocks(const DailyStudyPlan &day);
    // A day's new block list: the study blocks in time order with a break in every gap of 10 to 60
    // minutes.
    static QList<StudyPlanBlock> withAutoBreaks(const QList<StudyPlanBlock> &blocks);
};
