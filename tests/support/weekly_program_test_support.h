#pragma once

#include "models/coach_student.h"
#include "pages/programme/block_card.h"
#include "pages/programme/weekly_program_grid.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

// Students and plans for the weekly programme page tests.
namespace weekly_testing {

// A study block as the editor would make it.
StudyPlanBlock block(const QString &start, int minutes, const QString &title, const QString &type,
                     const QString &topic = {}, std::optional<int> questions = std::nullopt);

// A manual programme block of the coach's own week.
ManualProgramBlock manualBlock(const QString &id, const QString &day, const QString &start, int minutes,
                               const QString &lesson = QStringLiteral("Matematik"),
                               const QString &type = QStringLiteral("Konu anlatımı"), const QString &topic = {});

// A week of seven named days; the given days' study blocks get their breaks as an edit would.
WeeklyStudyPlan week(const QList<std::pair<QString, QList<StudyPlanBlock>>> &days);

// A TYT student (Ayşe Yılmaz, exam year 2027) with the given plan.
CoachStudent studentWith(std::optional<WeeklyStudyPlan> plan, const QString &examType = QStringLiteral("TYT"));

// A TYT student with the plan the planning engine generates for 4 hours a day in the afternoon and
// evening: a full, realistic week.
CoachStudent generatedStudent();

// The day of the plan with that name.
const DailyStudyPlan &day(const WeeklyStudyPlan &plan, const QString &dayName);
// The study blocks of a day, breaks left out.
QList<StudyPlanBlock> studyBlocks(const WeeklyStudyPlan &plan, const QString &dayName);

// Hands one drag of `dragged` over `section` at `point` (section coordinates): enter, move and,
// when `drop` is set, the drop.
void dragOver(TimeSectionArea *section, const DraggedProgramBlock &dragged, const QPoint &point, bool drop);

// The section of a day and period in the grid, or nullptr.
TimeSectionArea *sectionOf(WeeklyProgramGrid *grid, const QString &dayName, ProgramTimePeriod period);
// The card of the block with that title prefix in a section, or nullptr.
BlockCard *cardOf(TimeSectionArea *section, const QString &titleStart);

} // namespace weekly_testing
