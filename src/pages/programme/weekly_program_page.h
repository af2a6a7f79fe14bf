#pragma once

// src/pages/programme: the weekly programme page, its grid and block dialog.

#include "base/clock.h"
#include "base/ordered_map.h"
#include "pages/module_page.h"
#include "pages/programme/weekly_program_grid.h"
#include "printing/pdf_printing.h"
#include "engine/weekly_plan_editor_service.h"

#include <QFrame>
#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

#include <memory>
#include <optional>

class NoticeBox;
class PanelCard;
class QPushButton;
class QToolButton;
class ScrollSurface;
class StagedBuild;

// The editing state of the weekly programme page: the working copy of the plan, none in view mode,
// and the working copies as they were before each accepted edit, newest last. Plans are immutable
// values, so the stack's entries never change after they are pushed.
class WeeklyProgramPageState {
public:
    const std::optional<WeeklyStudyPlan> &workingPlan() const { return m_workingPlan; }
    const QList<WeeklyStudyPlan> &undoStack() const { return m_undoStack; }
    bool isEditing() const { return m_workingPlan.has_value(); }

    // A working copy of `plan` (new day values holding the same blocks) and an empty stack.
    void beginEditing(const WeeklyStudyPlan &plan);
    // Back to view mode: working copy and stack dropped.
    void clear();
    // The working copy before the last accepted edit; false when there is none.
    bool undo();
    // An accepted edit pushes the working copy and takes the result's plan; a refused one changes
    // nothing and gives the message to show. Without a working copy the result is ignored.
    std::optional<QString> applyEdit(const WeeklyPlanEditResult &result);

private:
    std::optional<WeeklyStudyPlan> m_workingPlan;
    QList<WeeklyStudyPlan> m_undoStack;
};

// Columns of the lesson distribution by the card's inner width.
int distributionColumns(int width);
// A lesson's share of the week in whole percent, halves away from zero; 0 when the total is 0.
int distributionShare(int minutes, int total);

// One lesson's tile: name, share, weekly minutes and a bar against the largest lesson.
class LessonDistributionItem : public QFrame {
    Q_OBJECT

public:
    LessonDistributionItem(const QString &lessonName, int minutes, int total, int largest, QWidget *parent = nullptr);
    QString lessonName() const { return m_lessonName; }
    QString shareText() const;
    QString minutesText() const;
    double barFraction() const { return m_fraction; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_lessonName;
    int m_minutes;
    int m_share;
    double m_fraction;
    Tone m_tone;
    QWidget *m_bar;
};

// The lesson tiles in rows of one to four columns.
class LessonDistributionGrid : public QWidget {
    Q_OBJECT

public:
    explicit LessonDistributionGrid(QWidget *parent = nullptr);
    void setEntries(const OrderedMap<int> &minutesByLesson);
    QList<LessonDistributionItem *> items() const { return m_items; }

private:
    // The entries the tiles show, none before the first.
    std::optional<OrderedMap<int>> m_entries;
    QList<LessonDistributionItem *> m_items;
};

// The page of the weekly programme module: the student's current plan as a week grid and a lesson
// distribution; editing on a working copy with undo, saved or dropped as a whole; printing; and the
// way to the smart analysis module to generate a new plan. Every block edit is an operation of
// WeeklyPlanEditorService; a saved plan goes up through onStudentChanged.
class WeeklyProgramPage : public ModulePage {
    Q_OBJECT

public:
    WeeklyProgramPage(const CoachStudent &student, StudentChangedCallback onStudentChanged,
                      OpenModuleCallback onOpenModule, QWidget *parent = nullptr);

    // Keeps the working copy, the undo stack and the scroll position.
    void setStudent(const CoachStudent &student) override;
    // Edits not saved yet are dropped only when the coach says so ("Düzenlemelerden vazgeç").
    QCoro::Task<bool> mayLeave() override;

    // Tests: the print dialog and the clock of the coach-edit time.
    void setPrinter(std::shared_ptr<PdfPrinter> printer) { m_printer = std::move(printer); }
    void setClock(const Clock &clock) { m_clock = &clock; }

    const CoachStudent &student() const { return m_student; }
    const WeeklyProgramPageState &state() const { return m_state; }
    // The working copy in editing mode, else the student's plan.
    std::optional<WeeklyStudyPlan> visiblePlan() const;
    WeeklyProgramGrid *grid() const { return m_grid; }

    void beginEditing();
    QCoro::Task<> cancelEditing();
    void saveEditing();
    void undo();
    void applyEdit(const WeeklyPlanEditResult &result);
    QCoro::Task<> openAddBlock(QString dayName, ProgramTimePeriod period);
    QCoro::Task<> openBlockEditor(QString dayName, StudyPlanBlock block);
    void moveBlock(const DraggedProgramBlock &dragged, const QString &targetDayName, ProgramTimePeriod targetPeriod);
    void swapBlocks(const DraggedProgramBlock &dragged, const QString &targetDayName, const QString &targetBlockId);
    QCoro::Task<> openRegenerate();
    QCoro::Task<> printProgram();

private:
    // True when there is nothing to lose or the coach chose to drop the edits.
    QCoro::Task<bool> confirmDroppingEdits();
    void refresh();
    void refreshDistribution();
    void showMessage(const QString &message);

    CoachStudent m_student;
    StudentChangedCallback m_onStudentChanged;
    OpenModuleCallback m_onOpenModule;
    WeeklyProgramPageState m_state;
    std::shared_ptr<PdfPrinter> m_printer;
    const Clock *m_clock = &Clock::system();
    bool m_dialogOpen = false;
    bool m_printing = false;

    StagedBuild *m_build = nullptr;
    ScrollSurface *m_surface = nullptr;
    PanelCard *m_emptyCard = nullptr;
    PanelCard *m_planCard = nullptr;
    PanelCard *m_distributionCard = nullptr;
    QWidget *m_viewActions = nullptr;
    QWidget *m_editActions = nullptr;
    QToolButton *m_undoButton = nullptr;
    WeeklyProgramGrid *m_grid = nullptr;
    LessonDistributionGrid *m_distribution = nullptr;
    NoticeBox *m_noDistribution = nullptr;
};
