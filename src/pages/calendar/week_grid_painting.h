#pragma once

#include "base/date_time.h"
#include "models/coach_appointment.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <cstdint>
#include <optional>

class QPainter;

// The four colours of an appointment block: fill, border, the status symbol and time range, and
// the student's name and the title.
struct AppointmentVisual {
    QColor background;
    QColor border;
    QColor accent;
    QColor text;
    bool operator==(const AppointmentVisual &) const = default;
};

// 32-bit FNV-1a over the UTF-8 bytes of the text: the same number in every run and on every
// machine, so a student keeps its colour.
std::uint32_t studentColourHash(const QString &studentId);
// Cancelled appointments are red; any other takes its student's entry of a five-colour palette,
// the hash modulo 5.
AppointmentVisual visualForStudent(const QString &studentId, CoachAppointmentStatus status);

// The geometry of the week grid, in plain functions so tests reach every rule. Sizes are in
// device-independent pixels; a timeline's y counts from the top of the day's column.
namespace week_grid {

inline constexpr double kTimeColumnWidth = 70;
inline constexpr double kHeaderHeight = 56;
inline constexpr double kInset = 9; // above the 08:00 line and below the 22:00 line
inline constexpr double kMinDayWidth = 148;
inline constexpr double kMinHourHeight = 32;
inline constexpr double kMaxHourHeight = 52;
inline constexpr int kHours = 14;
inline constexpr double kScrollBarThickness = 8;
inline constexpr double kBlockSideGap = 4;
inline constexpr double kMinBlockHeight = 15;

// The larger of (width − 70) / 7 and 148.
double dayWidth(double width);
// (timeline height − 18) / 14, limited to 32 … 52; the timeline height is at least 1.
double hourHeight(double timelineHeight);
// 14 hours and the two insets.
double timelineHeight(double hourHeight);
double gridWidth(double dayWidth);
// The y of a clock time (minutes after midnight): 9 + (t − 480) / 60 × hour height.
double yForMinute(double minute, double hourHeight);

// How the grid fits a card: the day width and hour height, and which ways it scrolls. A scroll
// bar takes its 8 pixels from the room of the grid, so nothing is hidden under it.
struct Layout {
    QSizeF viewport; // the card's inside
    double dayWidth = kMinDayWidth;
    double hourHeight = kMinHourHeight;
    bool scrollsSideways = false;
    bool scrollsUpDown = false;

    double width() const { return gridWidth(dayWidth); }
    double timelineHeight() const { return week_grid::timelineHeight(hourHeight); }
    // What the grid shows of itself: the viewport less the scroll bars.
    double visibleWidth() const;
    double visibleBodyHeight() const;
    double maxScrollX() const;
    double maxScrollY() const;
    bool operator==(const Layout &) const = default;
};
Layout layoutFor(const QSizeF &viewport);

// Where an appointment stands in a day's column: the part of it between the day's 08:00 and
// 22:00, so one across midnight or from the day before shows on every day it covers. Its top is
// 1 below that start's y and its height 2 less than the span, but at least 15; none when nothing
// of it lies between 08:00 and 22:00 that day.
struct BlockSpan {
    double top = 0;
    double height = 0;
    bool operator==(const BlockSpan &) const = default;
};
std::optional<BlockSpan> positionedAppointment(const CoachAppointment &appointment, const DateTime &day,
                                               double hourHeight);

// What a block of that height shows inside its border and padding (6 pixels in all): always the
// name line; from 38 the title (two lines from 70); from 58 the time range at the bottom.
struct BlockContent {
    int titleLines = 0;
    bool timeRange = false;
    bool operator==(const BlockContent &) const = default;
};
BlockContent blockContent(double blockHeight);

} // namespace week_grid

// One drawn block: an appointment (or occurrence) in one day's column, in grid coordinates (x from
// the grid's left edge, time column included; y from the top of the timeline).
struct PlacedBlock {
    CoachAppointment appointment;
    int dayIndex = 0;
    QRectF rect;
};

// The blocks of the week's appointments, day by day, each day in the list's order (a later block
// of a day is drawn over an earlier one); an appointment that covers several days gives a block on
// each.
QList<PlacedBlock> placeBlocks(const QList<CoachAppointment> &appointments, const DateTime &weekStart,
                               const week_grid::Layout &layout);

// Everything a picture of the grid needs.
struct WeekGridScene {
    DateTime weekStart;
    DateTime now;
    week_grid::Layout layout;
    QList<PlacedBlock> blocks;
    // Student names by id; an id without a name is a deleted student.
    QHash<QString, QString> studentNames;
    QString hoveredId;
    QPointF scroll;
};

// The block at a point of the grid (grid coordinates), the topmost first; none between blocks.
std::optional<PlacedBlock> blockAt(const QList<PlacedBlock> &blocks, const QPointF &gridPoint);
// The name a block shows: the student's, or "Silinmiş öğrenci".
QString blockStudentName(const WeekGridScene &scene, const CoachAppointment &appointment);
// The tooltip of a block: the student's name (or "Öğrenci"), the title and the time range.
QString blockToolTip(const std::optional<QString> &studentName, const CoachAppointment &appointment);

// Paints the grid into a viewport of `scene.layout.viewport` at the painter's origin: the header
// row fixed at the top and moved only sideways, the time labels and day columns below it moved by
// the scroll offset both ways.
void paintWeekGrid(QPainter &painter, const WeekGridScene &scene);
