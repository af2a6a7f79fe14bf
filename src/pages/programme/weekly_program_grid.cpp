/*
 * Lays out the week as equal columns of days, each with time sections holding block cards, and
 * turns clicks and drops into callbacks. setDays() keeps the newest plan and rebuild() replaces
 * only the columns that differ; the cards follow in stages run by one StagedBuild. Sections work
 * out drops and report them to the grid, which calls back a turn later, since a callback may
 * change the very widgets that reported. During a drag rebuilds wait until it ends, and during a
 * staged build a held height keeps the grid from shrinking.
 */
#include "pages/programme/weekly_program_grid.h"

#include "base/formatters.h"
#include "pages/programme/block_card.h"
#include "theme/app_icons.h"
#include "theme/app_theme.h"
#include "widgets/elided_label.h"
#include "widgets/layout_support.h"
#include "widgets/staged_build.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QMimeData>
#include <QPainter>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace program_grid;

// ---- section ----------------------------------------------------------------------------------

TimeSectionArea::TimeSectionArea(const QString &dayName, const TimeSection &section, bool isEditing,
                                 WeeklyProgramGrid *grid, QWidget *parent)
    : QWidget(parent), m_dayName(dayName), m_period(section.period), m_grid(grid), m_fill(new HighlightFade(this)),
      m_blocks(section.blocks), m_editing(isEditing)
{
    setObjectName(u"timeSection"_s);
    setProperty("period", int(section.period));
    // Ignoring the hinted width keeps long texts from widening one column at the cost of the
    // others.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // This also marks the section as editable for paintEvent(), which draws the frame only where
    // drops are taken.
    setAcceptDrops(isEditing);
    // Its cards come a few a turn; what it paints itself is the rounded frame of a drop target.
    repaintOnlyGrowthWithinEdge(this, 12);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 7);
    layout->setSpacing(6);

    auto *header = new QHBoxLayout;
    header->setContentsMargins(2, 0, 0, 0);
    header->setSpacing(4);
    auto *label = textLine(section.label, 1, sizedFont(font(), 11, QFont::Bold), appColors().mutedText, this);
    label->setObjectName(u"sectionLabel"_s);
    header->addWidget(label, 1, Qt::AlignVCenter);
    if (isEditing) {
        auto *add = new QToolButton(this);
        add->setObjectName(u"addBlockButton"_s);
        add->setProperty(kThemeRoleProperty, u"icon"_s);
        add->setIcon(appIcon(AppIcon::Plus, appColors().primary));
        add->setIconSize(QSize(14, 14));
        add->setFixedSize(22, 22);
        add->setToolTip(section.label + u" bölümüne ders ekle"_s);
        add->setCursor(Qt::PointingHandCursor);
        connect(add, &QToolButton::clicked, this, [this] {
            if (m_grid)
                m_grid->reportAdd(m_dayName, m_period);
        });
        header->addWidget(add, 0, Qt::AlignVCenter);
    }
    layout->addLayout(header);
    // An empty section would be little more than its header; the space leaves something to drop
    // onto.
    if (isEditing && section.blocks.isEmpty())
        layout->addSpacing(22);
}

// Makes up to count more cards, going on where the last call stopped: m_cards.size() is the index
// of the next block. With 5 blocks and a count of 3, the first call makes cards 0 to 2, the second
// 3 and 4, and a further one none.
void TimeSectionArea::makeCards(qsizetype count)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    while (count-- > 0 && m_cards.size() < m_blocks.size()) {
        auto *card = new BlockCard(m_blocks.at(m_cards.size()), m_dayName, m_editing, m_grid, this);
        m_cards.append(card);
        layout->addWidget(card);
    }
}

void TimeSectionArea::paintEvent(QPaintEvent *)
{
    if (!acceptDrops())
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double glow = m_fill->value();
    const QRectF box = QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75);
    // Any glow replaces the dashes with a solid frame and fill that fade together; the dashes
    // return only once the value is back at exactly 0.
    if (glow > 0) {
        painter.setPen(QPen(withAlpha(kSelection, glow), 1.5));
        painter.setBrush(withAlpha(QColor(0xDB, 0xEA, 0xFE), glow * 0.9));
    } else {
        QPen dashed(QColor(0xCB, 0xD5, 0xE1), 1, Qt::DashLine);
        painter.setPen(dashed);
        painter.setBrush(Qt::NoBrush);
    }
    painter.drawRoundedRect(box, 10, 10);
}

BlockCard *TimeSectionArea::cardAt(const QPoint &position) const
{
    // The innermost child may be a part of a card, so the walk goes up through the parents until
    // it meets the card or this section.
    for (QWidget *widget = childAt(position); widget && widget != this; widget = widget->parentWidget())
        if (auto *card = qobject_cast<BlockCard *>(widget))
            return card;
    return nullptr;
}

// Works out what a drop at this point would do and lights the target to match. Enter, move and
// drop all use it, so the drop does what the highlight showed. Data of another kind gives none and
// leaves the highlights as they were.
std::optional<ProgramDrop> TimeSectionArea::track(const QMimeData *data, const QPoint &position)
{
    const std::optional<DraggedProgramBlock> dragged = DraggedProgramBlock::fromMimeData(data);
    if (!dragged)
        return std::nullopt;
    BlockCard *card = cardAt(position);
    // A card that has no drag data counts as no card, so the pointer is then over the section.
    const ProgramDrop drop = resolveProgramDrop(*dragged, m_dayName, m_period, card ? card->dragData() : std::nullopt);
    const bool swap = drop.kind == ProgramDrop::Kind::swap;
    // Section and card are never lit as targets together. Over the dragged card itself the result
    // is a move, so the section lights up rather than the card.
    m_fill->setOn(!swap);
    for (BlockCard *each : m_cards)
        each->setDropHighlighted(swap && each == card);
    return drop;
}

void TimeSectionArea::clearHighlights()
{
    m_fill->setOn(false);
    for (BlockCard *card : m_cards)
        card->setDropHighlighted(false);
}

void TimeSectionArea::dragEnterEvent(QDragEnterEvent *event)
{
    if (track(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TimeSectionArea::dragMoveEvent(QDragMoveEvent *event)
{
    // The pointer can pass from card to card without leaving the section, so the target is worked
    // out again at each move.
    if (track(event->mimeData(), event->position().toPoint()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TimeSectionArea::dragLeaveEvent(QDragLeaveEvent *event)
{
    clearHighlights();
    QWidget::dragLeaveEvent(event);
}

void TimeSectionArea::dropEvent(QDropEvent *event)
{
    const std::optional<DraggedProgramBlock> dragged = DraggedProgramBlock::fromMimeData(event->mimeData());
    const std::optional<ProgramDrop> drop = track(event->mimeData(), event->position().toPoint());
    // A drop is not followed by a leave event, and track() has just lit the target, so the
    // highlights are cleared here, after it.
    clearHighlights();
    if (!dragged || !drop) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    if (m_grid)
        m_grid->reportDrop(*dragged, *drop);
}

// ---- day column -------------------------------------------------------------------------------

DayColumn::DayColumn(const DailyStudyPlan &day, QWidget *parent)
    : RoundedPanel(QColor(0xF8, 0xFA, 0xFC), QColor(0xE2, 0xE8, 0xF0), 12, parent)
{
    setObjectName(u"dayColumn"_s);
    setProperty("dayName", day.dayName);
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The week grows a few cards a turn, and every column with it.
    repaintOnlyGrowthWithinEdge(this, 14);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(7, 9, 7, 8);
    layout->setSpacing(7);

    m_header = new QBoxLayout(QBoxLayout::LeftToRight);
    m_header->setContentsMargins(4, 0, 0, 2);
    m_header->setSpacing(6);
    m_name = textLine(day.dayName, 1, sizedFont(font(), 14, QFont::Bold), kDarkText, this);
    m_name->setObjectName(u"dayName"_s);
    m_header->addWidget(m_name, 1);
    m_minutes = new PillLabel(formatMinutes(day.studyMinutes()), appColors().primary, appColors().primaryContainer, this);
    m_minutes->setObjectName(u"dayMinutes"_s);
    m_header->addWidget(m_minutes, 0, Qt::AlignLeft | Qt::AlignVCenter);
    layout->addLayout(m_header);

    // The stretch takes the spare height and keeps the sections at the top. It must stay the last
    // item, as fill() inserts just before it.
    layout->addStretch(1);
}

// Runs as a stage of the grid's build, once for a column: it appends sections and does not clear
// any that are there.
void DayColumn::fill(const DailyStudyPlan &day, bool isEditing, WeeklyProgramGrid *grid, StagedBuild *build)
{
    auto *layout = static_cast<QVBoxLayout *>(this->layout());
    for (const TimeSection &section : timeSections(day.blocks, isEditing)) {
        auto *area = new TimeSectionArea(day.dayName, section, isEditing, grid, this);
        m_sections.append(area);
        // Before the closing stretch.
        layout->insertWidget(layout->count() - 1, area);
        // Its cards a few a stage, the first with the sections.
        area->makeCards(kCardsPerStage);
        // A rebuild can delete the column, and this section with it, before a queued stage runs;
        // the pointer is null by then and the stage does nothing.
        const QPointer<TimeSectionArea> filled(area);
        // The count starts after the cards made at once. If kCardsPerStage were 3, a section of 7
        // blocks would queue stages at 3 and 6, giving 3, 3 and 1 cards.
        for (qsizetype made = kCardsPerStage; made < section.blocks.size(); made += kCardsPerStage)
            build->add([filled] {
                if (filled)
                    filled->makeCards(kCardsPerStage);
            });
    }
}

// Tells whether name and minutes fit side by side, whichever way the header is laid out now, so
// stacking it does not change the answer. The margins take 18 pixels: a column of 150 leaves 132,
// too little for a name of 80, the gap of 6 and a pill of 50.
bool DayColumn::headerFits(int columnWidth) const
{
    const QMargins margins = layout()->contentsMargins() + m_header->contentsMargins();
    const int room = columnWidth - margins.left() - margins.right();
    const int wanted = QFontMetrics(m_name->font()).horizontalAdvance(m_name->text()) + m_header->spacing()
        + m_minutes->sizeHint().width();
    return wanted <= room;
}

void DayColumn::setStackedHeader(bool stacked)
{
    const auto direction = stacked ? QBoxLayout::TopToBottom : QBoxLayout::LeftToRight;
    // Resizing asks for this each time; an unchanged direction should not set off another layout
    // pass.
    if (m_header->direction() != direction)
        m_header->setDirection(direction);
}

// ---- grid -------------------------------------------------------------------------------------

WeeklyProgramGrid::WeeklyProgramGrid(ProgramGridCallbacks callbacks, QWidget *parent)
    : QWidget(parent), m_callbacks(std::move(callbacks)), m_row(new QHBoxLayout(this))
{
    setObjectName(u"weeklyProgramGrid"_s);
    // It paints nothing itself; its columns grow as the week is built.
    repaintOnlyGrowth(this);
    setMinimumWidth(kMinimumWidth);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_row->setContentsMargins(0, 0, 0, 0);
    m_row->setSpacing(8);
    // Our height is that of the columns at our width (sizeHint); the layout's own minimum, taken
    // at the narrowest width, would keep the grid too tall on wide windows.
    m_row->setSizeConstraint(QLayout::SetNoConstraint);
    m_build = new StagedBuild(this);
    // One stage a turn: each turn's frame paints the week grown so far, which costs more than a
    // stage's few cards; a second stage in the same turn would make that frame late.
    m_build->setOneStageATurn(true);
    connect(m_build, &StagedBuild::finished, this, [this] {
        if (m_heldHeight == 0)
            return;
        // The columns now have their full height, so the grid may shrink to what they need.
        m_heldHeight = 0;
        updateGeometry();
    });
}

void WeeklyProgramGrid::setDays(const QList<DailyStudyPlan> &days, bool isEditing)
{
    m_days = days;
    m_editing = isEditing;
    // A rebuild could delete the card being dragged or the section under the pointer. Only the
    // newest days are kept, so several calls during a drag end in one rebuild.
    if (m_dragActive) {
        m_rebuildPending = true;
        return;
    }
    rebuild();
}

void WeeklyProgramGrid::rebuild()
{
    m_rebuildPending = false;
    // The columns of days that did not change stay. A new column shows its header at once and
    // gets its blocks in a stage of its own, so that a week of many blocks never holds the window.
    const bool keepColumns = m_columns.size() == m_days.size() && m_builtEditing == m_editing;
    // New columns start with little more than a header, so without this a visible grid would
    // collapse and grow again. The max keeps the height of an earlier build that is still running.
    if (isVisible() && !m_columns.isEmpty())
        m_heldHeight = std::max(m_heldHeight, height());
    if (!keepColumns) {
        for (DayColumn *column : std::as_const(m_columns)) {
            m_row->removeWidget(column);
            delete column;
        }
        m_columns.clear();
    }
    for (qsizetype i = 0; i < m_days.size(); ++i) {
        const DailyStudyPlan &day = m_days.at(i);
        if (keepColumns && m_builtDays.at(i) == day)
            continue;
        auto *column = new DayColumn(day, this);
        if (keepColumns) {
            DayColumn *old = m_columns.at(i);
            // replaceWidget() hands back the old layout item, which is ours to delete. That does
            // not delete the widget, hence the second delete.
            delete m_row->replaceWidget(old, column);
            delete old;
            m_columns[i] = column;
        } else {
            m_columns.append(column);
            m_row->addWidget(column, 1);
        }
        const QPointer<DayColumn> filled(column);
        const bool editing = m_editing;
        // The day and the editing state are copied, as m_days may hold a newer plan by the time
        // the stage runs. The column may be gone by then too, so it is checked.
        m_build->add([this, filled, day, editing] {
            if (filled)
                filled->fill(day, editing, this, m_build);
        });
    }
    // Set only after the loop, which compares against the state of the last build.
    m_builtDays = m_days;
    m_builtEditing = m_editing;
    // When no column changed there may be no build whose end would release the height, so it is
    // released here.
    if (!m_build->isBuilding())
        m_heldHeight = 0;
    arrangeHeaders();
    updateGeometry();
}

void WeeklyProgramGrid::arrangeHeaders()
{
    // Narrow columns put the minutes under the day's name rather than cut the name short; all
    // columns alike, so that their sections stay level.
    if (m_columns.isEmpty())
        return;
    // The gaps come off before the division: 1000 pixels, 7 columns and 6 gaps of 8 give 952 / 7 =
    // 136 for each, if 1000 is above the minimum width.
    const int columnWidth = (std::max(width(), kMinimumWidth) - m_row->spacing() * int(m_columns.size() - 1))
        / int(m_columns.size());
    const bool stacked = std::any_of(m_columns.begin(), m_columns.end(),
                                     [columnWidth](const DayColumn *column) { return !column->headerFits(columnWidth); });
    for (DayColumn *column : std::as_const(m_columns))
        column->setStackedHeader(stacked);
}

QSize WeeklyProgramGrid::sizeHint() const
{
    // The height is taken at the width the grid has now, while the width it returns stays the
    // minimum, so a wide window does not become the preferred width.
    const int width = std::max(kMinimumWidth, this->width());
    const int height = m_row->hasHeightForWidth() ? m_row->heightForWidth(width) : m_row->sizeHint().height();
    return {kMinimumWidth, std::max(height, m_heldHeight)};
}

QSize WeeklyProgramGrid::minimumSizeHint() const { return {kMinimumWidth, sizeHint().height()}; }

void WeeklyProgramGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Headers come first: stacking them changes the height measured below.
    arrangeHeaders();
    // Narrower columns wrap their texts onto more lines: the height follows the width. The scroll
    // area around the grid follows our layout requests; one is posted so that it asks again once
    // the layout pass that resized us has ended.
    const int wanted = sizeHint().height();
    // Only a changed height is reported; asking for layout on every resize could keep the two
    // going round.
    if (wanted != m_reportedHeight) {
        m_reportedHeight = wanted;
        updateGeometry();
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
}

void WeeklyProgramGrid::later(std::function<void()> action)
{
    // The action runs once control is back in the event loop, when the click or drop handler has
    // returned and its widget may be deleted. The timer is tied to the grid, so the action is
    // dropped if the grid goes first.
    QTimer::singleShot(0, this, std::move(action));
}

void WeeklyProgramGrid::reportEdit(const QString &dayName, const StudyPlanBlock &block)
{
    // Day name and block are captured by value, because the card that reported them may no longer
    // exist when the action runs.
    if (m_callbacks.onEditBlock)
        later([this, dayName, block] { m_callbacks.onEditBlock(dayName, block); });
}

void WeeklyProgramGrid::reportAdd(const QString &dayName, ProgramTimePeriod period)
{
    if (m_callbacks.onAddBlock)
        later([this, dayName, period] { m_callbacks.onAddBlock(dayName, period); });
}

void WeeklyProgramGrid::reportDrop(const DraggedProgramBlock &dragged, const ProgramDrop &drop)
{
    // A swap needs the day and id of the other block and leaves the period unused; a move needs
    // the day and the period. A callback that is not set makes that kind of drop do nothing.
    later([this, dragged, drop] {
        if (drop.kind == ProgramDrop::Kind::swap) {
            if (m_callbacks.onSwapBlocks)
                m_callbacks.onSwapBlocks(dragged, drop.dayName, drop.targetBlockId);
        } else if (m_callbacks.onMoveBlock) {
            m_callbacks.onMoveBlock(dragged, drop.dayName, drop.period);
        }
    });
}

// From here until dragEnded() new days are only stored, so each start needs its matching end or
// the grid stops following the plan.
void WeeklyProgramGrid::dragStarted() { m_dragActive = true; }

void WeeklyProgramGrid::dragEnded()
{
    m_dragActive = false;
    if (m_rebuildPending)
        later([this] {
            // Both are checked again because by this turn another drag may have begun, or
            // setDays() may have rebuilt the grid already.
            if (!m_dragActive && m_rebuildPending)
                rebuild();
        });
}
