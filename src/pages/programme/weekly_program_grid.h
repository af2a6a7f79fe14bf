#pragma once

#include "models/weekly_study_plan.h"
#include "engine/weekly_plan_editor_service.h"

#include <QColor>
#include <QFrame>
#include <QList>
#include <QPixmap>
#include <QPoint>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QMimeData;
class QVariantAnimation;
class QBoxLayout;
class QHBoxLayout;
class QVBoxLayout;
class ElidedLabel;

// Text rules of the weekly programme page, shared by its grid and its block dialog.
namespace program_text {

// Folds a text for keyword tests: Turkish letters read in the wrong code page ("Ã¼") and the Turkish
// letters themselves become plain Latin letters, in lower case. Spaces stay; nothing is trimmed.
QString normalize(const QString &text);

struct TitleParts {
    QString heading;
    QString detail;
};
// "<heading> - <detail>" at the first " - "; a title without one, or starting with one, is all heading.
TitleParts splitBlockTitle(const QString &title);

// The block's trimmed title, else its trimmed study type, else "Ders".
QString displayTitle(const StudyPlanBlock &block);

bool typeAllowsQuestionTarget(const QString &type);
bool isParagraphPracticeType(const QString &type);
// General exams and their analyses belong to no single lesson.
bool typeUsesNoLesson(const QString &type);
// The first lesson whose folded name contains "turkce".
std::optional<QString> findTurkishLesson(const QStringList &lessons);

} // namespace program_text

// The colours of a lesson family: card and tile fill, their border, and their coloured texts.
struct Tone {
    QColor background;
    QColor border;
    QColor accent;
    bool operator==(const Tone &) const = default;
};

// The tone of the first lesson family whose keyword the folded text contains (trial exams first).
Tone toneForText(const QString &text);
// Breaks are grey; any other block by its lesson, title and study type.
Tone toneFor(const StudyPlanBlock &block);

// One part of a day with the blocks that start in it, in the day's order.
struct TimeSection {
    QString label;
    ProgramTimePeriod period;
    QList<StudyPlanBlock> blocks;
};

// Morning, afternoon and evening by start minute; in view mode only the parts that hold a block.
QList<TimeSection> timeSections(const QList<StudyPlanBlock> &blocks, bool isEditing);

// What a dragged block card carries.
struct DraggedProgramBlock {
    QString dayName;
    QString blockId;
    bool operator==(const DraggedProgramBlock &) const = default;

    static QString mimeType();
    QMimeData *toMimeData() const;
    // None for data of any other kind or shape (drags from other applications included).
    static std::optional<DraggedProgramBlock> fromMimeData(const QMimeData *data);
};

// Where a drop lands: into a section (a move) or onto another block (a swap).
struct ProgramDrop {
    enum class Kind { move, swap };
    Kind kind = Kind::move;
    QString dayName;
    ProgramTimePeriod period = ProgramTimePeriod::morning;
    QString targetBlockId; // swap only
    bool operator==(const ProgramDrop &) const = default;
};

// A card takes every dragged block but itself.
bool cardAcceptsDrop(const DraggedProgramBlock &dragged, const DraggedProgramBlock &card);
// The innermost target under the pointer that accepts the block: the card under it (`cardUnderPointer`,
// none over a break strip or between cards) when it accepts, else the section of `dayName`.
ProgramDrop resolveProgramDrop(const DraggedProgramBlock &dragged, const QString &dayName, ProgramTimePeriod period,
                               const std::optional<DraggedProgramBlock> &cardUnderPointer);
// Where the drag image is held: at the point where the card was grabbed, kept inside the image.
QPoint dragHotSpot(const QPoint &grabPoint, const QSize &imageSize);

// The width of the drag image that follows the pointer.
inline constexpr int kDragImageWidth = 165;

// The callbacks of the grid, bound by the page to its editing state.
struct ProgramGridCallbacks {
    std::function<void(const QString &dayName, const StudyPlanBlock &block)> onEditBlock;
    std::function<void(const QString &dayName, ProgramTimePeriod period)> onAddBlock;
    std::function<void(const DraggedProgramBlock &dragged, const QString &dayName, ProgramTimePeriod period)> onMoveBlock;
    std::function<void(const DraggedProgramBlock &dragged, const QString &dayName, const QString &targetBlockId)>
        onSwapBlocks;
};

class WeeklyProgramGrid;

// A rounded pill with one line of text, cut with an ellipsis when narrow (time pills, question
// chips, a day's minutes).
class PillLabel : public QWidget {
    Q_OBJECT

public:
    PillLabel(const QString &text, const QColor &textColour, const QColor &fill, QWidget *parent = nullptr);
    QString text() const { return m_text; }
    void setOutline(const QColor &colour);

    // The text as painted at a width: one line, or broken after its last " | " when too narrow.
    QStringList lines(int width) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    QColor m_textColour;
    QColor m_fill;
    QColor m_outline;
};

// A fade of 120 ms between 0 and 1 for the drop highlights.
class HighlightFade : public QObject {
    Q_OBJECT

public:
    explicit HighlightFade(QWidget *target);
    void setOn(bool on);
    bool isOn() const { return m_on; }
    double value() const { return m_value; }

private:
    QWidget *m_target;
    QVariantAnimation *m_animation;
    bool m_on = false;
    double m_value = 0;
};

// One block: a coloured card, or a grey strip for a break. In editing mode a card can be dragged and
// tapped; it paints its own frame so that its drop outline can fade in.
class BlockCard : public QFrame {
    Q_OBJECT

public:
    BlockCard(const StudyPlanBlock &block, const QString &dayName, bool isEditing, WeeklyProgramGrid *grid,
              QWidget *parent = nullptr);

    const StudyPlanBlock &block() const { return m_block; }
    // None for a break.
    std::optional<DraggedProgramBlock> dragData() const;
    bool isDropHighlighted() const { return m_outline->isOn(); }
    void setDropHighlighted(bool on) { m_outline->setOn(on); }
    bool isDragSource() const { return m_dragSource; }
    // Drawn at 35 % while the card itself is being dragged.
    void setDragSource(bool on);

    // The compact copy that follows the pointer: the whole display title in up to two lines.
    QPixmap dragImage() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void startDrag(const QPoint &grabPoint);

    StudyPlanBlock m_block;
    QString m_dayName;
    bool m_editing;
    Tone m_tone;
    QPointer<WeeklyProgramGrid> m_grid;
    HighlightFade *m_outline;
    std::optional<QPoint> m_pressPoint;
    bool m_dragSource = false;
};

// One section of one day: its header with the add button (editing mode) and its cards. In editing
// mode it is the drop target of its day's part and resolves which card, if any, takes a drop.
class TimeSectionArea : public QWidget {
    Q_OBJECT

public:
    TimeSectionArea(const QString &dayName, const TimeSection &section, bool isEditing, WeeklyProgramGrid *grid,
                    QWidget *parent = nullptr);

    const QString &dayName() const { return m_dayName; }
    ProgramTimePeriod period() const { return m_period; }
    bool isDropHighlighted() const { return m_fill->isOn(); }
    QList<BlockCard *> cards() const { return m_cards; }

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
};

// One day: its name and study minutes over its sections.
class DayColumn : public QFrame {
    Q_OBJECT

public:
    DayColumn(const DailyStudyPlan &day, bool isEditing, WeeklyProgramGrid *grid, QWidget *parent = nullptr);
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
    bool m_dragActive = false;
    bool m_rebuildPending = false;
    int m_reportedHeight = -1;
};
