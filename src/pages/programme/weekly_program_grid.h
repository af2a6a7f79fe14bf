#pragma once

// The week of the weekly programme: a column per day, each with its morning, afternoon and evening
// sections of block cards, and the drop targets that move and swap blocks while editing.

#include "pages/programme/program_drag.h"
#include "pages/programme/program_grid_pieces.h"
#include "programme/program_text_rules.h"
#include "widgets/rounded_panel.h"

#include <QFrame>
#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>

class QBoxLayout;
class QHBoxLayout;
class QMimeData;
class BlockCard;
class ElidedLabel;
class StagedBuild;

// The callbacks of the grid, bound by the page to its editing state.
struct ProgramGridCallbacks {
    std::function<void(const QString &dayName, const StudyPlanBlock &block)> onEditBlock;
    std::function<void(const QString &dayName, ProgramTimePeriod period)> onAddBlock;
    std::function<void(const DraggedProgramBlock &dragged, const QString &dayName, ProgramTimePeriod period)> onMoveBlock;
    std::function<void(const DraggedProgramBlock &dragged, const QString &dayName, const QString &targetBlockId)>
        onSwapBlocks;
};

class WeeklyProgramGrid;

// One section of one day: its header with the add button (editing mode) and its cards, which come
// a few at a time through makeCards. In editing mode it is the drop target of its day's part and
// resolves which card, if any, takes a drop.
class TimeSectionArea : public QWidget {
    Q_OBJECT

public:
    TimeSectionArea(const QString &dayName, const TimeSection &section, bool isEditing, WeeklyProgramGrid *grid,
                    QWidget *parent = nullptr);

    const QString &dayName() const { return m_dayName; }
    ProgramTimePeriod period() const { return m_period; }
    bool isDropHighlighted() const { return m_fill->isOn(); }
    QList<BlockCard *> cards() const { return m_cards; }
    // The cards of the next `count` blocks still to come, after those made so far.
    void makeCards(qsizetype count);

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // The resolved drop at a point of this section, with the highlights updated to match.
    std::optional<ProgramDrop> track(const QMimeData *data, const QPoint &position);
    void clearHighlights();
    BlockCard *cardAt(const QPoint &position) const;

    QString m_dayName;
    ProgramTimePeriod m_period;
    QPointer<WeeklyProgramGrid> m_grid;
    QList<BlockCard *> m_cards;
    HighlightFade *m_fill;
    QList<StudyPlanBlock> m_blocks;
    bool m_editing;
};

// One day: its name and study minutes over its sections.
class DayColumn : public RoundedPanel {
    Q_OBJECT

public:
    // A card is a handful of widgets: three of them, with the sections' headers, fit a stage.
    static constexpr qsizetype kCardsPerStage = 3;

    // The header of the day; its blocks come with fill.
    explicit DayColumn(const DailyStudyPlan &day, QWidget *parent = nullptr);
    // The day's time sections, once, with their first cards; the later cards in stages added to
    // `build`, after those waiting there (every day shows its first cards before any its later ones).
    void fill(const DailyStudyPlan &day, bool isEditing, WeeklyProgramGrid *grid, StagedBuild *build);
    QList<TimeSectionArea *> sections() const { return m_sections; }
    // Whether the day's name and minutes fit side by side in a column of that width.
    bool headerFits(int columnWidth) const;
    // The minutes under the name instead of beside it.
    void setStackedHeader(bool stacked);

private:
    QList<TimeSectionArea *> m_sections;
    QBoxLayout *m_header = nullptr;
    ElidedLabel *m_name = nullptr;
    PillLabel *m_minutes = nullptr;
};

// The week: one column per day in the plan's order, all of equal width, at least 1120 pixels wide.
// It changes nothing itself and reports every gesture through its callbacks, after the event that
// caused it has ended. While a block is being dragged, new days wait until the drag has ended, so
// that no card disappears under the pointer.
class WeeklyProgramGrid : public QWidget {
    Q_OBJECT

public:
    static constexpr int kMinimumWidth = 1120;

    explicit WeeklyProgramGrid(ProgramGridCallbacks callbacks, QWidget *parent = nullptr);

    void setDays(const QList<DailyStudyPlan> &days, bool isEditing);
    QList<DayColumn *> columns() const { return m_columns; }
    // The grid's stages, which the parts of the page below it may join, to come in the same turns.
    StagedBuild *stagedBuild() const { return m_build; }
    bool isDragActive() const { return m_dragActive; }

    // The height of the columns at the present width; reported as a plain hint, because the scroll
    // area around the grid would otherwise take the height at the narrowest width.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return false; }

    // Gestures of the cards and sections.
    void reportEdit(const QString &dayName, const StudyPlanBlock &block);
    void reportAdd(const QString &dayName, ProgramTimePeriod period);
    void reportDrop(const DraggedProgramBlock &dragged, const ProgramDrop &drop);
    void dragStarted();
    void dragEnded();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void arrangeHeaders();
    void later(std::function<void()> action);

    ProgramGridCallbacks m_callbacks;
    QHBoxLayout *m_row;
    QList<DayColumn *> m_columns;
    QList<DailyStudyPlan> m_days;
    bool m_editing = false;
    // The days and the mode the columns were made for.
    QList<DailyStudyPlan> m_builtDays;
    bool m_builtEditing = false;
    StagedBuild *m_build = nullptr;
    bool m_dragActive = false;
    bool m_rebuildPending = false;
    int m_reportedHeight = -1;
    // While a new week is built, the height the grid had before it: its columns come empty and
    // fill a stage at a time, and the page below would move up and down again with them.
    int m_heldHeight = 0;
};
