/*
 * Turns a viewport size and a list of appointments into the geometry of a week and paints it.
 * layoutFor settles the day width, the hour height and the scroll bars; placeBlocks then uses that
 * layout to give each appointment its rectangles, so blocks have to be placed again whenever the
 * layout changes. Rectangles, lines and hit tests share one coordinate system, the unscrolled
 * timeline with its origin at the top left of the time labels. paintWeekGrid moves it by the
 * header and the scroll offset, draws the backdrop, from the pixmap cache where it can, and then
 * the present-moment line and the blocks.
 */
#include "pages/calendar/week_grid_painting.h"

#include "calendar/appointment_edits.h"
#include "calendar/calendar_rules.h"
#include "base/short_date.h"
#include "widgets/elided_label.h"
#include "widgets/page_symbols.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPixmapCache>

#include <algorithm>
#include <array>

using namespace Qt::StringLiterals;

namespace {

const QColor kLine(0xE2, 0xE8, 0xF0);
// Used at full strength behind today's header and, through todayColumnFill, much paler behind the
// column below it.
const QColor kTodayTint(0xEF, 0xF6, 0xFF);
const QColor kBlue(0x25, 0x63, 0xEB);
const QColor kRed(0xD6, 0x45, 0x45);
const QColor kText(0x0F, 0x17, 0x2A);
const QColor kMuted(0x64, 0x74, 0x8B);
const QColor kNumberFill(0xF1, 0xF5, 0xF9);

// A student's entry is the hash of the id modulo the size of this table, so adding, removing or
// reordering entries changes the colours students already have.
const std::array<AppointmentVisual, 5> kPalette{{
    {QColor(0xEF, 0xF6, 0xFF), QColor(0x93, 0xC5, 0xFD), QColor(0x25, 0x63, 0xEB), QColor(0x1E, 0x3A, 0x8A)},
    {QColor(0xEC, 0xFD, 0xF5), QColor(0xA7, 0xF3, 0xD0), QColor(0x05, 0x96, 0x69), QColor(0x06, 0x5F, 0x46)},
    {QColor(0xFD, 0xF2, 0xF8), QColor(0xFB, 0xCF, 0xE8), QColor(0xDB, 0x27, 0x77), QColor(0x83, 0x18, 0x43)},
    {QColor(0xF5, 0xF3, 0xFF), QColor(0xDD, 0xD6, 0xFE), QColor(0x7C, 0x3A, 0xED), QColor(0x5B, 0x21, 0xB6)},
    {QColor(0xFF, 0xF7, 0xED), QColor(0xFE, 0xD7, 0xAA), QColor(0xEA, 0x58, 0x0C), QColor(0x9A, 0x34, 0x12)},
}};
const AppointmentVisual kCancelled{QColor(0xFF, 0xF0, 0xF0), QColor(0xFC, 0xA5, 0xA5), QColor(0xD6, 0x45, 0x45),
                                   QColor(0x99, 0x1B, 0x1B)};

// Indexed by the column's distance from weekStart, not by the date, so the names are right only
// when the week starts on a Monday.
const std::array<QString, 7> kDayNames{u"Pazartesi"_s, u"Salı"_s,      u"Çarşamba"_s, u"Perşembe"_s,
                                       u"Cuma"_s,      u"Cumartesi"_s, u"Pazar"_s};

QFont fontOf(const QFont &base, int pixels, QFont::Weight weight)
{
    QFont font = base;
    font.setPixelSize(pixels);
    font.setWeight(weight);
    return font;
}

// Today's column: the pale blue at 24 % over white.
QColor todayColumnFill()
{
    const double a = 0.24;
    // Mixed into an opaque colour here, with no alpha left for the painter. The red part, for
    // example, is 255 * 0.76 + 239 * 0.24 = 251.16, which becomes 251.
    auto mix = [a](int tint) { return int(std::lround(255 * (1 - a) + tint * a)); };
    return QColor(mix(kTodayTint.red()), mix(kTodayTint.green()), mix(kTodayTint.blue()));
}

// The status goes before the series: a completed or cancelled occurrence shows its tick or cross
// and not the repeat sign.
std::optional<PageSymbol> statusSymbol(const CoachAppointment &appointment)
{
    if (appointment.status == CoachAppointmentStatus::completed)
        return PageSymbol::TickCircle;
    if (appointment.status == CoachAppointmentStatus::cancelled)
        return PageSymbol::CrossCircle;
    if (appointment_edits::isSeriesOccurrence(appointment))
        return PageSymbol::Repeat;
    return std::nullopt;
}

void paintDayColumns(QPainter &p, const WeekGridScene &scene)
{
    const week_grid::Layout &l = scene.layout;
    const double height = l.timelineHeight();
    const double hour = l.hourHeight;
    QColor halfLine = kLine;
    halfLine.setAlphaF(0.55f);
    for (int i = 0; i < 7; ++i) {
        const DateTime day = scene.weekStart.addDays(i);
        const bool today = calendar_rules::sameDay(day, scene.now);
        const double x = week_grid::kTimeColumnWidth + i * l.dayWidth;
        // The fill comes before the column's own lines, which it would otherwise cover.
        p.fillRect(QRectF(x, 0, l.dayWidth, height), today ? todayColumnFill() : QColor(Qt::white));
        p.setPen(QPen(kLine, 1));
        // The 0.1 keeps the closing line of the day: y is a sum of many fractional hour heights
        // and may end a hair past the exact value.
        for (double y = week_grid::kInset; y <= height - week_grid::kInset + 0.1; y += hour) {
            p.setPen(QPen(kLine, 1));
            p.drawLine(QPointF(x, y), QPointF(x + l.dayWidth, y));
            const double half = y + hour / 2;
            // After the closing hour line there is no half hour left, so the loop's last pass
            // draws none.
            if (half < height - week_grid::kInset) {
                p.setPen(QPen(halfLine, 1));
                p.drawLine(QPointF(x, half), QPointF(x + l.dayWidth, half));
            }
        }
        p.setPen(QPen(kLine, 1));
        p.drawLine(QPointF(x, 0), QPointF(x, height));
    }
}

// The place of today in the week shown, or none.
std::optional<int> todayIndex(const WeekGridScene &scene)
{
    for (int i = 0; i < 7; ++i)
        if (calendar_rules::sameDay(scene.weekStart.addDays(i), scene.now))
            return i;
    return std::nullopt;
}

// The line of the present moment across today's column, over the columns' lines.
void paintNowLine(QPainter &p, const WeekGridScene &scene)
{
    const std::optional<int> today = todayIndex(scene);
    const DateTime now = scene.now.toLocal();
    // The last hour is excluded: from its first minute on the line is gone, although its label
    // still stands in the time column.
    if (!today || now.hour() < calendar_rules::kFirstHour || now.hour() >= calendar_rules::kLastHour)
        return;
    const week_grid::Layout &l = scene.layout;
    const double x = week_grid::kTimeColumnWidth + *today * l.dayWidth;
    // Minutes since local midnight with the seconds as a fraction: 09:30:30 gives 570.5.
    const double y =
        week_grid::yForMinute(now.hour() * 60 + now.minute() + now.second() / 60.0, l.hourHeight);
    // The line ends under the border of the next day, which stays whole over it.
    const double end = x + l.dayWidth;
    p.setPen(QPen(kRed, 1.4));
    // Starts at the centre of the dot, whose radius of 3.5 makes it touch the column's left border
    // without crossing it.
    p.drawLine(QPointF(x + 3.5, y), QPointF(*today < 6 ? end - 0.5 : end, y));
    p.setPen(Qt::NoPen);
    p.setBrush(kRed);
    p.drawEllipse(QPointF(x + 3.5, y), 3.5, 3.5);
    // The blocks are painted next with the same painter, and drawPath fills with the current
    // brush: left red, it would flood each block's shape.
    p.setBrush(Qt::NoBrush);
    // Redraws the short piece of the next day's border that the end of the line may have tinted;
    // one pixel up and down covers the 1.4 wide pen. The last column has no border on its right.
    if (*today < 6) {
        p.setPen(QPen(kLine, 1));
        p.drawLine(QPointF(end, y - 1), QPointF(end, y + 1));
    }
}

void paintTimeLabels(QPainter &p, const WeekGridScene &scene)
{
    const week_grid::Layout &l = scene.layout;
    p.fillRect(QRectF(0, 0, week_grid::kTimeColumnWidth, l.timelineHeight()), Qt::white);
    p.setFont(fontOf(p.font(), 11, QFont::DemiBold));
    p.setPen(kMuted);
    const QFontMetricsF metrics(p.font());
    // Includes the last hour, so the closing line of the timeline has its label too.
    for (int hour = calendar_rules::kFirstHour; hour <= calendar_rules::kLastHour; ++hour) {
        const double y = week_grid::yForMinute(hour * 60, l.hourHeight);
        // Starting 7 pixels above the hour line sets the 11-pixel text about level with it; the 12
        // pixels on the right keep it clear of the first day.
        const QRectF box(0, y - 7, week_grid::kTimeColumnWidth - 12, metrics.height());
        p.drawText(box, Qt::AlignRight | Qt::AlignTop, calendar_rules::minuteClock(hour * 60));
    }
}

void paintBlock(QPainter &p, const WeekGridScene &scene, const PlacedBlock &block)
{
    const CoachAppointment &a = block.appointment;
    const AppointmentVisual visual = visualForStudent(a.studentId, a.status);
    const QRectF box = block.rect;
    const bool hovered = a.id == scene.hoveredId;
    QPainterPath shape;
    // The path runs half a pixel inside the rectangle, so a border one pixel wide stays within it.
    shape.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    p.fillPath(shape, visual.background);
    p.setPen(QPen(hovered ? visual.accent : visual.border, hovered ? 1.5 : 1));
    p.drawPath(shape);

    p.save();
    // Keeps the texts inside the rounded shape, since a block at its minimum height may have less
    // room than a line needs.
    p.setClipPath(shape);
    // One pixel of border plus the padding on each side: 7 left, 5 right, 2 above and below.
    // blockContent takes off the same 6 pixels of height.
    const QRectF inner = box.adjusted(1 + 7, 1 + 2, -(1 + 5), -(1 + 2));
    const week_grid::BlockContent content = week_grid::blockContent(box.height());

    const QFont nameFont = fontOf(p.font(), 10, QFont::ExtraBold);
    const QFontMetricsF nameMetrics(nameFont);
    const std::optional<PageSymbol> symbol = statusSymbol(a);
    // The sign is 11 wide with a gap of 4 before it. The name is cut to what remains, so with 100
    // pixels inside it gets 85 and the sign always has its place.
    const double symbolRoom = symbol ? 11 + 4 : 0;
    const QString name =
        nameMetrics.elidedText(blockStudentName(scene, a), Qt::ElideRight, std::max(0.0, inner.width() - symbolRoom));
    p.setFont(nameFont);
    p.setPen(visual.text);
    const QRectF nameBox(inner.left(), inner.top(), inner.width() - symbolRoom, nameMetrics.height());
    p.drawText(nameBox, Qt::AlignLeft | Qt::AlignTop, name);
    if (symbol) {
        // Placed by the width of the shortened name, so the sign follows the text directly and
        // does not stand at the block's edge.
        const double x = inner.left() + nameMetrics.horizontalAdvance(name) + 4;
        paintPageSymbol(p, *symbol, QRectF(x, inner.top() + (nameMetrics.height() - 11) / 2, 11, 11), visual.accent);
    }

    double y = inner.top() + nameMetrics.height() + 2;
    if (content.titleLines > 0) {
        const QFont titleFont = fontOf(p.font(), 10, QFont::Bold);
        const QFontMetricsF titleMetrics(titleFont);
        QColor titleColour = visual.text;
        titleColour.setAlphaF(0.86f);
        p.setFont(titleFont);
        p.setPen(titleColour);
        for (const QString &line : elidedLines(a.title, titleFont, int(inner.width()), content.titleLines)) {
            p.drawText(QRectF(inner.left(), y, inner.width(), titleMetrics.height()), Qt::AlignLeft | Qt::AlignTop, line);
            y += titleMetrics.height();
        }
    }
    if (content.timeRange) {
        const QFont timeFont = fontOf(p.font(), 10, QFont::ExtraBold);
        const QFontMetricsF timeMetrics(timeFont);
        p.setFont(timeFont);
        p.setPen(visual.accent);
        // Anchored to the bottom, not to y, so the times stand at the same place whether the title
        // took one line or two.
        p.drawText(QRectF(inner.left(), inner.bottom() - timeMetrics.height(), inner.width(), timeMetrics.height()),
                   Qt::AlignLeft | Qt::AlignBottom,
                   calendar_rules::clock(a.startAt) + u'–' + calendar_rules::clock(a.endAt));
    }
    // Drops the clip along with the font and pen; otherwise the next block would be clipped to
    // this one.
    p.restore();
}

void paintDayHeaders(QPainter &p, const WeekGridScene &scene)
{
    const week_grid::Layout &l = scene.layout;
    const double height = week_grid::kHeaderHeight;
    p.fillRect(QRectF(0, 0, l.width(), height), Qt::white);
    p.setFont(fontOf(p.font(), 12, QFont::DemiBold));
    p.setPen(kMuted);
    p.drawText(QRectF(0, 0, week_grid::kTimeColumnWidth, height), Qt::AlignCenter, u"Saat"_s);

    const QFont numberFont = fontOf(p.font(), 13, QFont::ExtraBold);
    const QFont nameFont = fontOf(p.font(), 12, QFont::Bold);
    const QFont monthFont = fontOf(p.font(), 11, QFont::Medium);
    for (int i = 0; i < 7; ++i) {
        const DateTime day = scene.weekStart.addDays(i).toLocal();
        const bool today = calendar_rules::sameDay(day, scene.now);
        const double x = week_grid::kTimeColumnWidth + i * l.dayWidth;
        if (today)
            p.fillRect(QRectF(x, 0, l.dayWidth, height), kTodayTint);
        const QRectF circle(x + 12, (height - 30) / 2, 30, 30);
        p.setPen(Qt::NoPen);
        p.setBrush(today ? kBlue : kNumberFill);
        p.drawEllipse(circle);
        p.setBrush(Qt::NoBrush);
        p.setFont(numberFont);
        p.setPen(today ? QColor(Qt::white) : kText);
        p.drawText(circle, Qt::AlignCenter, QString::number(day.day()));

        const double textLeft = circle.right() + 9;
        // The text begins 12 + 30 + 9 = 51 pixels into the column and keeps 6 free on the right,
        // so a day 150 wide leaves 93. It is held at zero for a column narrower than that.
        const double textWidth = std::max(0.0, x + l.dayWidth - textLeft - 6);
        const QFontMetricsF nameMetrics(nameFont);
        const QFontMetricsF monthMetrics(monthFont);
        // Centres the day name and the month as one pair of lines in the header's height.
        const double top = (height - nameMetrics.height() - monthMetrics.height()) / 2;
        p.setFont(nameFont);
        p.setPen(today ? kBlue : kText);
        p.drawText(QRectF(textLeft, top, textWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignTop,
                   nameMetrics.elidedText(kDayNames[std::size_t(i)], Qt::ElideRight, textWidth));
        p.setFont(monthFont);
        p.setPen(kMuted);
        p.drawText(QRectF(textLeft, top + nameMetrics.height(), textWidth, monthMetrics.height()),
                   Qt::AlignLeft | Qt::AlignTop, turkishMonthName(day.month()));
        p.setPen(QPen(kLine, 1));
        p.drawLine(QPointF(x, 0), QPointF(x, height));
    }
    p.setPen(QPen(kLine, 1));
    // Half a pixel up, because the header is painted under a clip that ends at its height and
    // would cut the lower half of the line.
    p.drawLine(QPointF(0, height - 0.5), QPointF(l.width(), height - 0.5));
}

} // namespace

// The 32-bit FNV-1a hash over the UTF-8 bytes. Unlike qHash, which Qt may seed anew for each
// process, it gives the same value on every run, so a student keeps the same colour. The
// multiplication is meant to wrap, which is well defined for unsigned numbers.
std::uint32_t studentColourHash(const QString &studentId)
{
    std::uint32_t hash = 2166136261u;
    for (const char byte : studentId.toUtf8()) {
        // Without the cast, bytes above 127 would be sign-extended where char is signed and change
        // the upper bits, so names of the same id would hash differently by platform.
        hash ^= std::uint8_t(byte);
        hash *= 16777619u;
    }
    return hash;
}

// Cancelled appointments look alike for all students; the other states keep the student's colour.
// The id "a", for example, hashes to 3826002220, which modulo 5 is 0 and gives the first palette
// entry.
AppointmentVisual visualForStudent(const QString &studentId, CoachAppointmentStatus status)
{
    if (status == CoachAppointmentStatus::cancelled)
        return kCancelled;
    return kPalette[studentColourHash(studentId) % kPalette.size()];
}

namespace week_grid {

double dayWidth(double width)
{
    // The seven days share what the time labels leave. Once the minimum takes over, the grid is
    // wider than its room, and that is what makes layoutFor ask for the sideways bar.
    return std::max((width - kTimeColumnWidth) / 7, kMinDayWidth);
}

double hourHeight(double timelineHeight)
{
    // The reverse of timelineHeight, held between its bounds: below the minimum the timeline
    // outgrows the body and scrolls, above the maximum it ends before the body does.
    return std::clamp((std::max(timelineHeight, 1.0) - 2 * kInset) / kHours, kMinHourHeight, kMaxHourHeight);
}

double timelineHeight(double hourHeight)
{
    return kHours * hourHeight + 2 * kInset;
}

double gridWidth(double dayWidth)
{
    return 7 * dayWidth + kTimeColumnWidth;
}

double yForMinute(double minute, double hourHeight)
{
    // Takes minutes since midnight, with the first start minute at kInset. At 60 pixels an hour, a
    // time 90 minutes after it lies at kInset + 90.
    return kInset + (minute - calendar_rules::kFirstStartMinute) / 60 * hourHeight;
}

double Layout::visibleWidth() const
{
    return viewport.width() - (scrollsUpDown ? kScrollBarThickness : 0);
}

double Layout::visibleBodyHeight() const
{
    // Never below one pixel, even when the viewport is shorter than the header, so the hour height
    // and the clip get a positive size.
    return std::max(viewport.height() - kHeaderHeight - (scrollsSideways ? kScrollBarThickness : 0), 1.0);
}

double Layout::maxScrollX() const
{
    // Zero when the grid is narrower than its room, so the offset cannot turn negative.
    return std::max(0.0, width() - visibleWidth());
}

double Layout::maxScrollY() const
{
    return std::max(0.0, timelineHeight() - visibleBodyHeight());
}

Layout layoutFor(const QSizeF &viewport)
{
    Layout out;
    out.viewport = viewport;
    // A scroll bar in one direction takes room from the other; two rounds settle it, since a bar
    // once needed stays needed.
    for (int round = 0; round < 3; ++round) {
        // Measured afresh with the bars found so far. The flags are only ever turned on, so at
        // most two rounds change one, and the third still measures with both set.
        out.dayWidth = dayWidth(out.visibleWidth());
        out.hourHeight = hourHeight(out.visibleBodyHeight());
        // Half a pixel of tolerance: seven rounded shares added up again can exceed the width they
        // came from, which must not bring up a bar.
        const bool sideways = out.width() > out.visibleWidth() + 0.5;
        const bool upDown = out.timelineHeight() > out.visibleBodyHeight() + 0.5;
        if (sideways == out.scrollsSideways && upDown == out.scrollsUpDown)
            break;
        out.scrollsSideways = out.scrollsSideways || sideways;
        out.scrollsUpDown = out.scrollsUpDown || upDown;
    }
    return out;
}

std::optional<BlockSpan> positionedAppointment(const CoachAppointment &appointment, const DateTime &day,
                                               double hourHeight)
{
    const DateTime open = calendar_rules::atMinute(day, calendar_rules::kFirstStartMinute);
    const DateTime close = calendar_rules::atMinute(day, calendar_rules::kDayEndMinute);
    // Cut to the opening hours of this one day, so an appointment that runs past them shows only
    // the part inside.
    const DateTime from = std::max(appointment.startAt, open);
    const DateTime to = std::min(appointment.endAt, close);
    // Equal times count as nothing to show, which leaves out appointments on other days, those
    // that merely touch the opening or closing time and those without length.
    if (!(from < to))
        return std::nullopt;
    const double fromMinute = open.microsTo(from) / 60e6;
    const double toMinute = open.microsTo(to) / 60e6;
    BlockSpan span;
    // One pixel is left free above and below, so back-to-back appointments stand two apart. At 60
    // pixels an hour, half an hour starting one hour after opening gets the top kInset + 61 and
    // the height 28, unless the minimum is larger. A block raised to the minimum can reach over
    // the one after it.
    span.top = kInset + fromMinute / 60 * hourHeight + 1;
    span.height = std::max((toMinute - fromMinute) / 60 * hourHeight - 2, kMinBlockHeight);
    return span;
}

BlockContent blockContent(double blockHeight)
{
    const double inside = blockHeight - 6;
    BlockContent out;
    // Worked from the height less border and padding: a block of 44 has 38 inside and shows one
    // title line, 64 has 58 and adds the times, 76 has 70 and gets the second title line.
    out.titleLines = inside >= 70 ? 2 : inside >= 38 ? 1 : 0;
    out.timeRange = inside >= 58;
    return out;
}

} // namespace week_grid

// Goes day by day and keeps the order of the list within a day, so an appointment spanning several
// days gets one block in each. Overlapping appointments are not set side by side; the later one in
// the list lies on top.
QList<PlacedBlock> placeBlocks(const QList<CoachAppointment> &appointments, const DateTime &weekStart,
                               const week_grid::Layout &layout)
{
    QList<PlacedBlock> out;
    for (int i = 0; i < 7; ++i) {
        const DateTime day = weekStart.addDays(i);
        const double x = week_grid::kTimeColumnWidth + i * layout.dayWidth + week_grid::kBlockSideGap;
        for (const CoachAppointment &appointment : appointments)
            if (const auto span = week_grid::positionedAppointment(appointment, day, layout.hourHeight))
                out.append({appointment, i,
                            QRectF(x, span->top, layout.dayWidth - 2 * week_grid::kBlockSideGap, span->height)});
    }
    return out;
}

std::optional<PlacedBlock> blockAt(const QList<PlacedBlock> &blocks, const QPointF &gridPoint)
{
    // Searched from the end because the blocks are painted from the front: where two overlap, the
    // one found is the one seen on top.
    for (qsizetype i = blocks.size() - 1; i >= 0; --i)
        if (blocks[i].rect.contains(gridPoint))
            return blocks[i];
    return std::nullopt;
}

QString blockStudentName(const WeekGridScene &scene, const CoachAppointment &appointment)
{
    const auto found = scene.studentNames.constFind(appointment.studentId);
    // A student id without an entry in the names still gets a readable label, so the block is
    // shown all the same.
    return found != scene.studentNames.constEnd() ? *found : u"Silinmiş öğrenci"_s;
}

QString blockToolTip(const std::optional<QString> &studentName, const CoachAppointment &appointment)
{
    return studentName.value_or(u"Öğrenci"_s) + u'\n' + appointment.title + u'\n' +
           calendar_rules::clock(appointment.startAt) + u'–' + calendar_rules::clock(appointment.endAt);
}

namespace {

// What moves with the scroll offset (the time labels and the day columns below the header) is
// drawn with the painter clipped to the body and moved by the offset; the header row is moved
// only sideways.
template <class Paint> void inBody(QPainter &painter, const WeekGridScene &scene, Paint paint)
{
    const week_grid::Layout &l = scene.layout;
    painter.save();
    // Set before the translation, so the clip stays fixed on the body while the content moves
    // beneath it.
    painter.setClipRect(QRectF(0, week_grid::kHeaderHeight, l.visibleWidth(), l.visibleBodyHeight()));
    // With a vertical offset of 100, the timeline's y of 100 lands exactly at the lower edge of
    // the header.
    painter.translate(-scene.scroll.x(), week_grid::kHeaderHeight - scene.scroll.y());
    paint();
    painter.restore();
}

// Everything but the blocks and the line of the present moment: the time labels, the day columns
// and the header row.
void paintBackdrop(QPainter &painter, const WeekGridScene &scene)
{
    const week_grid::Layout &l = scene.layout;
    inBody(painter, scene, [&] {
        paintTimeLabels(painter, scene);
        paintDayColumns(painter, scene);
    });
    painter.save();
    painter.setClipRect(QRectF(0, 0, l.visibleWidth(), week_grid::kHeaderHeight));
    painter.translate(-scene.scroll.x(), 0);
    paintDayHeaders(painter, scene);
    painter.restore();
}

// Draws the backdrop of a grid on screen from the one made last for the same week, size and
// scroll offset, making it first where there is none: most of a grid's drawing is its backdrop,
// which a newly opened calendar draws just as the one before did. False where the painter does
// not draw a widget as it stands (a picture of the grid), which gets the backdrop drawn directly.
bool paintStoredBackdrop(QPainter &painter, const WeekGridScene &scene)
{
    const QPaintDevice *device = painter.device();
    // The stored picture is drawn at the origin in the widget's own pixels, so a moved or scaled
    // painter cannot use it.
    if (device == nullptr || device->devType() != QInternal::Widget || !painter.worldTransform().isIdentity())
        return false;
    const QSize size = scene.layout.viewport.toSize();
    if (size.isEmpty())
        return false;
    const qreal ratio = device->devicePixelRatioF();
    // Names everything the backdrop depends on; whatever else it comes to draw from has to be
    // added here, or an outdated picture will be shown. Of the present time only today's column
    // counts, with -1 when today is in another week, so one picture serves the whole day.
    const QString key = u"weekGridBackdrop:%1x%2@%3:%4,%5:%6:%7:%8"_s.arg(size.width())
                            .arg(size.height())
                            .arg(ratio)
                            .arg(scene.scroll.x())
                            .arg(scene.scroll.y())
                            .arg(scene.weekStart.epochMillis())
                            .arg(todayIndex(scene).value_or(-1))
                            .arg(painter.font().key());
    QPixmap backdrop;
    if (!QPixmapCache::find(key, &backdrop)) {
        // Sized in device pixels: 800 by 600 at a ratio of 2 makes 1600 by 1200. The ratio set on
        // the pixmap lets the painting below go on in widget units.
        backdrop = QPixmap(size * ratio);
        backdrop.setDevicePixelRatio(ratio);
        QPainter layer(&backdrop);
        // A painter on a pixmap starts with its own defaults, so the hints and the font are
        // carried over to match drawing directly.
        layer.setRenderHints(painter.renderHints());
        layer.setFont(painter.font());
        // The widget's own ground, which the backdrop covers whole.
        layer.fillRect(QRect(QPoint(), size), Qt::white);
        paintBackdrop(layer, scene);
        // Ended before the pixmap is handed to the cache, so that no painter is still active on
        // it.
        layer.end();
        // The cache may refuse or later drop the picture; the local copy is drawn below either
        // way.
        QPixmapCache::insert(key, backdrop);
    }
    painter.drawPixmap(0, 0, backdrop);
    return true;
}

} // namespace

void paintWeekGrid(QPainter &painter, const WeekGridScene &scene)
{
    painter.save();
    // Set before the backdrop is asked for, since the stored picture is made with the hints of
    // this painter.
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    if (!paintStoredBackdrop(painter, scene))
        paintBackdrop(painter, scene);
    // Drawn anew on each paint and kept out of the stored picture, because the time, the hover and
    // the appointments change while the backdrop stays the same. The blocks come after the line
    // and so cover it.
    inBody(painter, scene, [&] {
        paintNowLine(painter, scene);
        for (const PlacedBlock &block : scene.blocks)
            paintBlock(painter, scene, block);
    });
    painter.restore();
}
