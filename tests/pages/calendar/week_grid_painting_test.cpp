/*
 * Checks the arithmetic and the painting of the week grid without a widget. layoutFor turns a card
 * size into day width and hour height, yForMinute and positionedAppointment turn times into
 * vertical positions, and placeBlocks joins the two into rectangles that blockAt searches. Other
 * tests cover colours, names and tooltip texts, and the last paints a scene into an image and
 * reads single pixels. The timeline runs from 08:00 to 22:00, with 9 of space above and below it,
 * and the expected numbers in the tables follow from that.
 */
#include "pages/calendar/week_grid_painting.h"

#include "support/test_support.h"

#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;
using namespace week_grid;

namespace {

// Monday 2 March 2026.
const DateTime kMonday = at(2026, 3, 2);

// The student id is derived from the appointment id, so "a" belongs to "s-a"; the name lookup test
// relies on this key. The title stays empty unless a test sets it.
CoachAppointment appointment(const QString &id, const DateTime &start, const DateTime &end,
                             CoachAppointmentStatus status = CoachAppointmentStatus::scheduled)
{
    CoachAppointment out;
    out.id = id;
    out.studentId = u"s-"_s + id;
    out.startAt = start;
    out.endAt = end;
    out.status = status;
    return out;
}

} // namespace

class WeekGridPaintingTest : public QObject {
    Q_OBJECT

private slots:
    void dayWidthAndHourHeight_data()
    {
        QTest::addColumn<QSizeF>("viewport");
        QTest::addColumn<double>("dayWidth");
        QTest::addColumn<double>("hourHeight");
        QTest::addColumn<bool>("sideways");
        QTest::addColumn<bool>("upDown");
        // 1600 wide: (1600 − 70) / 7 = 218.57 a day; 56 + 14 × 40 + 18 = 634 high: 40 an hour.
        QTest::newRow("a wide card fills its width and height")
            << QSizeF(1600, 634) << (1600.0 - 70) / 7 << 40.0 << false << false;
        // Seven days of 148 and the time column make 1106, more than 900. The sideways bar leaves
        // 642 − 8 = 634 of height, and (634 − 56 − 18) / 14 is 40.
        QTest::newRow("a narrow card keeps 148 a day and scrolls sideways; the bar takes 8 from the height")
            << QSizeF(900, 642) << 148.0 << 40.0 << true << false;
        // An even share would be (2000 − 74) / 14, about 137 an hour; the upper limit of 52 holds
        // instead.
        QTest::newRow("a tall card stops at 52 an hour") << QSizeF(1600, 2000) << (1600.0 - 70) / 7 << 52.0 << false
                                                         << false;
        // (400 − 74) / 14 is about 23, below the least height of 32, so the day scrolls. The bar
        // leaves 1610 of width, and (1610 − 70) / 7 is 220.
        QTest::newRow("a low card keeps 32 an hour and scrolls up and down; the bar takes 8 from the width")
            << QSizeF(1618, 400) << 220.0 << 32.0 << false << true;
        QTest::newRow("a small card scrolls both ways") << QSizeF(700, 300) << 148.0 << 32.0 << true << true;
    }
    void dayWidthAndHourHeight()
    {
        QFETCH(QSizeF, viewport);
        QFETCH(double, dayWidth);
        QFETCH(double, hourHeight);
        QFETCH(bool, sideways);
        QFETCH(bool, upDown);
        const Layout layout = layoutFor(viewport);
        QCOMPARE(layout.dayWidth, dayWidth);
        QCOMPARE(layout.hourHeight, hourHeight);
        QCOMPARE(layout.scrollsSideways, sideways);
        QCOMPARE(layout.scrollsUpDown, upDown);
        // The content can be larger than the viewport: at 148 a day it is 1106 wide, whatever the
        // card shows of it.
        QCOMPARE(layout.width(), 7 * dayWidth + 70);
        QCOMPARE(layout.timelineHeight(), 14 * hourHeight + 18);
    }

    void timesLieOnTheirLines()
    {
        // Minutes count from midnight. 480 is 08:00 and lies 9 below the top of the timeline; 630
        // is 10:30, two and a half hours further.
        QCOMPARE(yForMinute(480, 40), 9.0);
        QCOMPARE(yForMinute(1320, 40), 9.0 + 14 * 40);
        QCOMPARE(yForMinute(630, 52), 9.0 + 2.5 * 52);
        // With no height to share out, the lower limit still applies, so the hour height cannot
        // become zero.
        QCOMPARE(hourHeight(0), 32.0);
    }

    // Expected values are for 40 an hour. A block is drawn 1 inside its time at the top and at the
    // bottom, hence the + 1 on the tops and the 2 missing from the heights. A top of −1 marks an
    // appointment that gets no block.
    void placingAnAppointmentInADay_data()
    {
        QTest::addColumn<DateTime>("start");
        QTest::addColumn<DateTime>("end");
        QTest::addColumn<DateTime>("day");
        QTest::addColumn<double>("top");
        QTest::addColumn<double>("height");
        const double none = -1;
        const DateTime monday = kMonday;
        const DateTime tuesday = kMonday.addDays(1);
        // 10:00 is two hours after 08:00, so its line is at 9 + 80 and the block starts at 90. An
        // hour and a half is 60, less 2 is 58.
        QTest::newRow("10:00 to 11:30 at 40 an hour") << at(2026, 3, 2, 10) << at(2026, 3, 2, 11, 30) << monday
                                                      << 9.0 + 80 + 1 << 60.0 - 2;
        // The hour before 08:00 is cut off; only 08:00 to 09:00 counts, which gives 40 − 2 = 38.
        QTest::newRow("07:00 to 09:00 starts at the 08:00 line and is an hour high")
            << at(2026, 3, 2, 7) << at(2026, 3, 2, 9) << monday << 10.0 << 38.0;
        QTest::newRow("21:30 to 23:00 ends at the 22:00 line") << at(2026, 3, 2, 21, 30) << at(2026, 3, 2, 23) << monday
                                                              << 9.0 + 13.5 * 40 + 1 << 18.0;
        // It ends before the timeline begins, so nothing is left after cutting and no minimum
        // height brings it back.
        QTest::newRow("06:00 to 07:30 is not drawn") << at(2026, 3, 2, 6) << at(2026, 3, 2, 7, 30) << monday << none
                                                     << none;
        QTest::newRow("22:30 to 23:00 is not drawn") << at(2026, 3, 2, 22, 30) << at(2026, 3, 2, 23) << monday << none
                                                     << none;
        // Ten minutes would be 6.67 − 2 = 4.67 high, so the minimum of 15 takes over.
        QTest::newRow("ten minutes are 15 high") << at(2026, 3, 2, 12) << at(2026, 3, 2, 12, 10) << monday
                                                 << 9.0 + 160 + 1 << 15.0;
        // Across midnight the same appointment is asked for twice, once per day. The evening part
        // is 21:00 to 22:00, and the next row checks 08:00 to 09:00.
        QTest::newRow("21:00 to 09:00 the next day shows in the evening")
            << at(2026, 3, 2, 21) << at(2026, 3, 3, 9) << monday << 9.0 + 13 * 40 + 1 << 38.0;
        QTest::newRow("and in the next morning") << at(2026, 3, 2, 21) << at(2026, 3, 3, 9) << tuesday << 10.0 << 38.0;
        QTest::newRow("one that started the day before shows from 08:00")
            << at(2026, 3, 1, 20) << at(2026, 3, 2, 8, 30) << monday << 10.0 << 18.0;
        QTest::newRow("an appointment of another day is not drawn") << at(2026, 3, 3, 10) << at(2026, 3, 3, 11)
                                                                    << monday << none << none;
    }
    void placingAnAppointmentInADay()
    {
        QFETCH(DateTime, start);
        QFETCH(DateTime, end);
        QFETCH(DateTime, day);
        QFETCH(double, top);
        QFETCH(double, height);
        const auto span = positionedAppointment(appointment(u"a"_s, start, end), day, 40);
        // An empty result is the whole expectation here; reading the span further on would be
        // invalid.
        if (top < 0) {
            QVERIFY(!span);
            return;
        }
        QVERIFY(span);
        QCOMPARE(span->top, top);
        QCOMPARE(span->height, height);
    }

    void whatABlockShows_data()
    {
        QTest::addColumn<double>("hourHeight");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("titleLines");
        QTest::addColumn<bool>("timeRange");
        // 30 minutes at 32 are 16, less 2 is 14, raised to the minimum of 15.
        QTest::newRow("half an hour at 32 an hour is 15 high: the name only") << 32.0 << 30 << 0 << false;
        QTest::newRow("an hour at 52 an hour is 50 high: the title on one line") << 52.0 << 60 << 1 << false;
        QTest::newRow("an hour and a quarter at 52 is 63 high: still no time") << 52.0 << 75 << 1 << false;
        // 77 / 60 × 52 is 66.73, less 2 is 64.73. The row above stops at 63, so the two enclose
        // the height from which the time range appears.
        QTest::newRow("77 minutes at 52 are over 64 high: the time range") << 52.0 << 77 << 1 << true;
        QTest::newRow("two hours at 40 are 78 high: two title lines") << 40.0 << 120 << 2 << true;
    }
    void whatABlockShows()
    {
        QFETCH(double, hourHeight);
        QFETCH(int, minutes);
        QFETCH(int, titleLines);
        QFETCH(bool, timeRange);
        // The height comes from positionedAppointment and not from the row, so insets and minimum
        // height count as they do on screen.
        const auto span =
            positionedAppointment(appointment(u"a"_s, at(2026, 3, 2, 10), at(2026, 3, 2, 10).addMins(minutes)), kMonday,
                                  hourHeight);
        QVERIFY(span);
        const BlockContent content = blockContent(span->height);
        QCOMPARE(content.titleLines, titleLines);
        QCOMPARE(content.timeRange, timeRange);
    }

    void studentColoursAreFixed()
    {
        // FNV-1a of "s1": the same number in every run.
        QCOMPARE(studentColourHash(u"s1"_s), 0x0851B8C9u);
        // No bytes are mixed in for an empty id, so the hash is its starting value.
        QCOMPARE(studentColourHash(QString()), 2166136261u);
        // 0x0851B8C9 % 5 is 4: the orange entry.
        const AppointmentVisual first = visualForStudent(u"s1"_s, CoachAppointmentStatus::scheduled);
        // A completed appointment keeps the colours of its student; only the cancelled status
        // below replaces them.
        QCOMPARE(first, visualForStudent(u"s1"_s, CoachAppointmentStatus::completed));
        QCOMPARE(first, (AppointmentVisual{QColor(0xFF, 0xF7, 0xED), QColor(0xFE, 0xD7, 0xAA), QColor(0xEA, 0x58, 0x0C),
                                           QColor(0x9A, 0x34, 0x12)}));
        // The hash of "a" is 3826002220, which leaves 0 modulo 5, so this student gets another
        // entry than "s1".
        QCOMPARE(visualForStudent(u"a"_s, CoachAppointmentStatus::scheduled).accent, QColor(0x25, 0x63, 0xEB));
        // All four colours are checked, since a cancelled block must keep nothing of the student's
        // own.
        const AppointmentVisual cancelled = visualForStudent(u"s1"_s, CoachAppointmentStatus::cancelled);
        QCOMPARE(cancelled.background, QColor(0xFF, 0xF0, 0xF0));
        QCOMPARE(cancelled.border, QColor(0xFC, 0xA5, 0xA5));
        QCOMPARE(cancelled.accent, QColor(0xD6, 0x45, 0x45));
        QCOMPARE(cancelled.text, QColor(0x99, 0x1B, 0x1B));
        // Turkish letters count by their UTF-8 bytes.
        QCOMPARE(visualForStudent(u"öğrenci-ş"_s, CoachAppointmentStatus::scheduled).accent, QColor(0x05, 0x96, 0x69));
    }

    void blocksOfEveryDayTheyCover()
    {
        const Layout layout = layoutFor(QSizeF(1600, 634));
        // The input is in start order. The last two share one time, so their order in the list
        // decides which is on top.
        const QList<CoachAppointment> week{
            appointment(u"late"_s, at(2026, 3, 3, 21), at(2026, 3, 4, 9)),
            appointment(u"cancelled"_s, at(2026, 3, 5, 10), at(2026, 3, 5, 11), CoachAppointmentStatus::cancelled),
            appointment(u"same"_s, at(2026, 3, 5, 10), at(2026, 3, 5, 11)),
        };
        const QList<PlacedBlock> blocks = placeBlocks(week, kMonday, layout);
        // Three appointments give four blocks, because "late" runs past midnight and gets one on
        // Tuesday and one on Wednesday.
        QCOMPARE(blocks.size(), 4);
        QCOMPARE(blocks[0].appointment.id, u"late"_s);
        QCOMPARE(blocks[0].dayIndex, 1);
        QCOMPARE(blocks[1].appointment.id, u"late"_s);
        QCOMPARE(blocks[1].dayIndex, 2);
        // Blocks keep 4 free on each side of their day. With days of 218.57, Wednesday's block
        // starts at 70 + 437.14 + 4 = 511.14 and is 210.57 wide.
        QCOMPARE(blocks[1].rect.left(), 70 + 2 * layout.dayWidth + 4);
        QCOMPARE(blocks[1].rect.width(), layout.dayWidth - 8);
        // Overlapping blocks both take the full width; the later one in start order is on top.
        QCOMPARE(blocks[2].rect, blocks[3].rect);
        // Both blocks contain this point; the one placed later has to win, as it is drawn over the
        // other.
        const auto top = blockAt(blocks, blocks[2].rect.center());
        QVERIFY(top);
        QCOMPARE(top->appointment.id, u"same"_s);
        // x 75 is in Monday's column, where this week has no appointment.
        QVERIFY(!blockAt(blocks, QPointF(75, 100)));
    }

    void tooltipsAndNames()
    {
        CoachAppointment a = appointment(u"a"_s, at(2026, 3, 2, 10), at(2026, 3, 2, 11));
        a.title = u"<b>Deneme</b>"_s;
        // The text is plain, with newlines and with the title's tags as typed; making it fit for a
        // rich text tooltip is left to whoever shows it.
        QCOMPARE(blockToolTip(u"Ada"_s, a), u"Ada\n<b>Deneme</b>\n10:00–11:00"_s);
        // Without a name the general word for a student stands in the first line.
        QCOMPARE(blockToolTip(std::nullopt, a), u"Öğrenci\n<b>Deneme</b>\n10:00–11:00"_s);
        WeekGridScene scene;
        scene.studentNames.insert(u"s-a"_s, u"Ada"_s);
        QCOMPARE(blockStudentName(scene, a), u"Ada"_s);
        // An id that the scene's names do not hold gets the text for a deleted student, not an
        // empty name.
        a.studentId = u"gone"_s;
        QCOMPARE(blockStudentName(scene, a), u"Silinmiş öğrenci"_s);
    }

    void paintsTodayAndTheNowLine()
    {
        WeekGridScene scene;
        scene.weekStart = kMonday;
        scene.now = at(2026, 3, 4, 12, 0);
        // At this size nothing scrolls, so positions in the content are also positions in the
        // image.
        scene.layout = layoutFor(QSizeF(1600, 634));
        QImage image(1600, 634, QImage::Format_ARGB32_Premultiplied);
        // Black is none of the expected colours, so a spot the painter leaves out cannot pass for
        // background.
        image.fill(Qt::black);
        QPainter painter(&image);
        paintWeekGrid(painter, scene);
        painter.end();
        const double wednesday = 70 + 2 * scene.layout.dayWidth;
        // 12:00 is four hours after 08:00: 56 + 9 + 160 = 225.
        const int nowY = int(56 + yForMinute(720, scene.layout.hourHeight));
        const QColor line(image.pixel(int(wednesday + 60), nowY));
        // Only a clear lead of red over green is asked for, so the line's exact shade does not
        // matter.
        QVERIFY2(line.red() > line.green() + 60, qPrintable(line.name()));
        // Ten below the noon line is still short of 12:30, which lies 20 below, so the plain
        // background of today is read.
        QCOMPARE(QColor(image.pixel(int(wednesday + 60), nowY + 10)), QColor(0xFB, 0xFD, 0xFF));
        // 60 left of Wednesday's edge is Tuesday, which has to stay white.
        QCOMPARE(QColor(image.pixel(int(wednesday - 60), nowY + 10)), QColor(Qt::white));
        // y 4 is in the header, where today's column has a tint of its own.
        QCOMPARE(QColor(image.pixel(int(wednesday + 100), 4)), QColor(0xEF, 0xF6, 0xFF));
    }
};

QTEST_MAIN(WeekGridPaintingTest)
#include "week_grid_painting_test.moc"
