/*
 * Paints one week of appointments and turns mouse input into callbacks. m_scene holds what the
 * painter needs; setWeek and each resize rebuild its layout and blocks through relayout. The two
 * scroll bars own the scroll offset, and m_scene.scroll is a copy refreshed whenever they move.
 * Pointer positions pass through gridPointAt into grid coordinates before blocks or free times are
 * looked up, and viewPointOf leads back. The widget changes no appointment itself: hovering,
 * clicking a block and pressing a free time are only reported.
 */
#include "pages/calendar/appointment_week_grid.h"

#include "calendar/calendar_rules.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTextDocument>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// %1 is the side across the bar and %2 the shortest handle: a horizontal bar gets height 8px and
// min-width 28px. Its own arrow cursor keeps it from inheriting the hand the grid shows over a
// block. It stays hidden until relayout finds it is needed.
QScrollBar *thinBar(Qt::Orientation orientation, const QString &objectName, QWidget *parent)
{
    auto *bar = new QScrollBar(orientation, parent);
    bar->setObjectName(objectName);
    bar->setCursor(Qt::ArrowCursor);
    const QString side = orientation == Qt::Horizontal ? u"height"_s : u"width"_s;
    const QString length = orientation == Qt::Horizontal ? u"min-width"_s : u"min-height"_s;
    bar->setStyleSheet(u"QScrollBar { background: #F1F5F9; border: none; %1: 8px; margin: 0; }"
                       "QScrollBar::handle { background: #CBD5E1; border-radius: 4px; %2: 28px; }"
                       "QScrollBar::handle:hover { background: #94A3B8; }"
                       "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; border: none; }"
                       "QScrollBar::add-page, QScrollBar::sub-page { background: none; }"_s.arg(side, length));
    bar->hide();
    return bar;
}

} // namespace

AppointmentWeekGrid::AppointmentWeekGrid(WeekGridCallbacks callbacks, QWidget *parent)
    : QWidget(parent), m_callbacks(std::move(callbacks))
{
    setObjectName(u"appointmentWeekGrid"_s);
    // Without tracking, move events come only while a button is held, and hovering would go
    // unnoticed.
    setMouseTracking(true);
    // Qt no longer clears the background, so paintEvent has to fill the whole widget itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(200, 160);
    m_horizontal = thinBar(Qt::Horizontal, u"gridHorizontalScroll"_s, this);
    m_vertical = thinBar(Qt::Vertical, u"gridVerticalScroll"_s, this);
    connect(m_horizontal, &QScrollBar::valueChanged, this, [this] { scrolled(); });
    connect(m_vertical, &QScrollBar::valueChanged, this, [this] { scrolled(); });
    m_scene.layout = week_grid::layoutFor(size());
}

// Keeps the hover when the hovered id is still in the new list and drops it otherwise. Neither
// this nor clearHover calls onHoverChanged, so a caller that remembers the hovered appointment
// must update its own copy.
void AppointmentWeekGrid::setWeek(const DateTime &weekStart, const QList<CoachAppointment> &appointments,
                                  const QHash<QString, QString> &studentNames, const DateTime &now)
{
    m_scene.weekStart = weekStart;
    m_scene.now = now;
    m_scene.studentNames = studentNames;
    m_appointments = appointments;
    const bool hoverShown = std::any_of(appointments.begin(), appointments.end(), [this](const CoachAppointment &a) {
        return a.id == m_scene.hoveredId;
    });
    if (!hoverShown) {
        m_scene.hoveredId.clear();
        unsetCursor();
    }
    relayout();
}

void AppointmentWeekGrid::clearHover()
{
    m_scene.hoveredId.clear();
    unsetCursor();
    update();
}

// Gives an empty rectangle for an id with no placed block. The rectangle is not clipped, so it can
// lie outside the visible part when the block is scrolled away.
QRectF AppointmentWeekGrid::blockRectInView(const QString &appointmentId) const
{
    for (const PlacedBlock &block : m_scene.blocks)
        if (block.appointment.id == appointmentId)
            return QRectF(viewPointOf(block.rect.topLeft()), block.rect.size());
    return {};
}

// Undoes the shift made in gridPointAt: with a scroll of 100, grid y 300 lies 200 below the
// header.
QPointF AppointmentWeekGrid::viewPointOf(const QPointF &gridPoint) const
{
    return gridPoint - m_scene.scroll + QPointF(0, week_grid::kHeaderHeight);
}

void AppointmentWeekGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    paintWeekGrid(painter, m_scene);
}

void AppointmentWeekGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout();
}

// Must run after any change of size, week or appointments, as the blocks are placed for one
// particular layout.
void AppointmentWeekGrid::relayout()
{
    const week_grid::Layout layout = week_grid::layoutFor(size());
    m_scene.layout = layout;
    m_scene.blocks = placeBlocks(m_appointments, m_scene.weekStart, layout);
    const int thickness = int(week_grid::kScrollBarThickness);

    // setRange can clamp a bar's value and report it, which would run scrolled() and test the
    // hover in the middle of the rebuild.
    const QSignalBlocker blockHorizontal(m_horizontal);
    const QSignalBlocker blockVertical(m_vertical);
    m_horizontal->setVisible(layout.scrollsSideways);
    m_horizontal->setGeometry(0, height() - thickness, int(layout.visibleWidth()), thickness);
    // Rounded up so the last part of a pixel can be reached: 120.4 gives a range to 121.
    m_horizontal->setRange(0, int(std::ceil(layout.maxScrollX())));
    m_horizontal->setPageStep(int(layout.visibleWidth()));
    m_horizontal->setSingleStep(int(layout.dayWidth / 4));
    m_vertical->setVisible(layout.scrollsUpDown);
    m_vertical->setGeometry(width() - thickness, int(week_grid::kHeaderHeight), thickness,
                            int(layout.visibleBodyHeight()));
    m_vertical->setRange(0, int(std::ceil(layout.maxScrollY())));
    m_vertical->setPageStep(int(layout.visibleBodyHeight()));
    m_vertical->setSingleStep(int(layout.hourHeight / 2));
    // Read after the ranges are set, because they may have moved the values: a bar at 300 whose
    // new maximum is 200 now stands at 200.
    m_scene.scroll = QPointF(m_horizontal->value(), m_vertical->value());
    update();
}

void AppointmentWeekGrid::scrolled()
{
    m_scene.scroll = QPointF(m_horizontal->value(), m_vertical->value());
    update();
    // Scrolling moves the blocks under a resting pointer without any mouse event, so the hover is
    // tested again here.
    if (underMouse())
        hoverAt(QPointF(mapFromGlobal(QCursor::pos())));
}

// The first test, in view coordinates, rejects the header and whatever lies beyond the visible
// body. The second, after adding the scroll, rejects the time column and anything right of the
// last day.
std::optional<QPointF> AppointmentWeekGrid::gridPointAt(const QPointF &viewPoint) const
{
    const week_grid::Layout &l = m_scene.layout;
    const double bodyTop = week_grid::kHeaderHeight;
    if (viewPoint.y() < bodyTop || viewPoint.y() >= bodyTop + l.visibleBodyHeight() || viewPoint.x() < 0 ||
        viewPoint.x() >= l.visibleWidth())
        return std::nullopt;
    const QPointF grid = viewPoint + m_scene.scroll - QPointF(0, bodyTop);
    if (grid.x() < week_grid::kTimeColumnWidth || grid.x() >= l.width())
        return std::nullopt;
    return grid;
}

std::optional<PlacedBlock> AppointmentWeekGrid::blockUnder(const QPointF &viewPoint) const
{
    const std::optional<QPointF> grid = gridPointAt(viewPoint);
    return grid ? blockAt(m_scene.blocks, *grid) : std::nullopt;
}

void AppointmentWeekGrid::hoverAt(const std::optional<QPointF> &viewPoint)
{
    const std::optional<PlacedBlock> block = viewPoint ? blockUnder(*viewPoint) : std::nullopt;
    const QString id = block ? block->appointment.id : QString();
    // Mouse moves within one block end here, so repaint and callback happen only on a change. No
    // block counts as an empty id.
    if (id == m_scene.hoveredId)
        return;
    m_scene.hoveredId = id;
    if (block)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
    update();
    if (m_callbacks.onHoverChanged)
        m_callbacks.onHoverChanged(block ? std::optional(block->appointment) : std::nullopt);
}

void AppointmentWeekGrid::mouseMoveEvent(QMouseEvent *event)
{
    hoverAt(event->position());
}

void AppointmentWeekGrid::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    hoverAt(std::nullopt);
}

// A block is only remembered here and reported on release, while a free time is reported at once.
// The id is cleared first, so a press of another button cancels a pending click.
void AppointmentWeekGrid::mousePressEvent(QMouseEvent *event)
{
    m_pressedId.clear();
    if (event->button() != Qt::LeftButton)
        return;
    const std::optional<QPointF> grid = gridPointAt(event->position());
    if (!grid)
        return;
    event->accept();
    if (const auto block = blockAt(m_scene.blocks, *grid)) {
        m_pressedId = block->appointment.id;
        return;
    }
    const week_grid::Layout &l = m_scene.layout;
    // With days 100 wide, a point 350 right of the time column gives day 3, the fourth from
    // weekStart. The clamp keeps rounding at the right edge from giving a day 7.
    const int day = std::clamp(int((grid->x() - week_grid::kTimeColumnWidth) / l.dayWidth), 0, 6);
    const int minute = calendar_rules::pressedStartMinute(grid->y(), l.hourHeight, week_grid::kInset);
    if (m_callbacks.onSlotPressed)
        m_callbacks.onSlotPressed(calendar_rules::atMinute(m_scene.weekStart.addDays(day), minute));
}

void AppointmentWeekGrid::mouseReleaseEvent(QMouseEvent *event)
{
    // Copied and cleared before the callback runs, so no pressed block is left over whatever the
    // callback does. Releasing over another block or free space reports nothing.
    const QString pressed = m_pressedId;
    m_pressedId.clear();
    if (event->button() != Qt::LeftButton || pressed.isEmpty())
        return;
    const std::optional<PlacedBlock> block = blockUnder(event->position());
    if (block && block->appointment.id == pressed && m_callbacks.onAppointmentClicked)
        m_callbacks.onAppointmentClicked(block->appointment);
}

void AppointmentWeekGrid::wheelEvent(QWheelEvent *event)
{
    // Each bar takes only its own direction of the wheel, three steps per notch.
    const QPoint delta = event->angleDelta();
    bool used = false;
    auto move = [&used](QScrollBar *bar, int amount) {
        if (amount == 0 || !bar->isVisible())
            return;
        // A full notch is 120 units. With a single step of 30, one notch down (-120) adds 90 to
        // the value, and a finer delta of -40 adds 30. Multiplying before dividing keeps such
        // small deltas from being lost.
        bar->setValue(bar->value() - amount * 3 * bar->singleStep() / 120);
        used = true;
    };
    move(m_vertical, delta.y());
    move(m_horizontal, delta.x());
    // With no visible bar for the direction the event stays unaccepted, so a parent can scroll
    // instead.
    event->setAccepted(used);
}

// Tooltips are looked up per block, since the blocks are painted and not widgets. The rectangle
// given to showText is the block's, so the tip goes away once the pointer leaves that block.
bool AppointmentWeekGrid::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const std::optional<PlacedBlock> block = blockUnder(QPointF(help->pos()));
        if (!block) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // A student missing from the names is passed on as no name, not as an empty one.
        const auto found = m_scene.studentNames.constFind(block->appointment.studentId);
        const std::optional<QString> name =
            found != m_scene.studentNames.constEnd() ? std::optional(*found) : std::nullopt;
        // Names and titles are the coach's own text: shown as plain text, never as markup.
        QToolTip::showText(help->globalPos(), Qt::convertFromPlainText(blockToolTip(name, block->appointment)), this,
                           QRectF(viewPointOf(block->rect.topLeft()), block->rect.size()).toRect());
        return true;
    }
    return QWidget::event(event);
}
