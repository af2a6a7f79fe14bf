/*
 * Drives a real AppointmentWeekGrid with synthetic mouse, wheel and help events and checks what it
 * reports, scrolls and paints. GridDriver shows a grid with three fixed appointments and records
 * the callbacks; each test builds its own driver, so no recorded state carries over. A test turns
 * an appointment id or a layout position into a view point, sends an event there, and compares the
 * record, the scene, the scroll bars or grabbed pixels. Hover and tooltip results are awaited with
 * the QTRY macros, because they can arrive after the event loop has turned.
 */
#include "pages/calendar/appointment_week_grid.h"

#include "support/test_support.h"
#include "support/ui_test_support.h"

#include <QApplication>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

using namespace Qt::StringLiterals;
using testing_support::at;

namespace {

// Monday 2 March 2026. The driver's appointments fall on 2, 4 and 8 March: the first, third and
// last column.
const DateTime kMonday = at(2026, 3, 2);

// The end is derived from the start: 15:00 with 90 minutes ends at 16:30, the range the tooltip
// test expects. The status keeps its default.
CoachAppointment appointment(const QString &id, const QString &student, const DateTime &start, int minutes)
{
    CoachAppointment out;
    out.id = id;
    out.studentId = student;
    out.title = u"Haftalık görüşme"_s;
    out.startAt = start;
    out.endAt = start.addMins(minutes);
    return out;
}

// Lists keep the order of arrival, so a test can compare a whole sequence. In hovers the entry
// "none" marks the end of a hover.
struct Recorded {
    QStringList clicked;
    QList<DateTime> pressed;
    QStringList hovers;
};

// The callbacks capture this, so a driver has to stay where it was built. The grid is declared
// after the record and thus destroyed first, which keeps the record alive for as long as the grid
// can call back.
struct GridDriver {
    Recorded recorded;
    std::unique_ptr<AppointmentWeekGrid> grid;

    explicit GridDriver(QSize size)
    {
        WeekGridCallbacks callbacks;
        callbacks.onAppointmentClicked = [this](const CoachAppointment &a) { recorded.clicked.append(a.id); };
        callbacks.onSlotPressed = [this](const DateTime &start) { recorded.pressed.append(start); };
        callbacks.onHoverChanged = [this](const std::optional<CoachAppointment> &a) {
            recorded.hovers.append(a ? a->id : u"none"_s);
        };
        grid = std::make_unique<AppointmentWeekGrid>(callbacks);
        grid->resize(size);
        // The moment is Wednesday 11:00, inside the shown week. The map gives the display names by
        // student id, which the tooltip later shows.
        grid->setWeek(kMonday,
                      {appointment(u"a"_s, u"ada"_s, at(2026, 3, 2, 9), 60),
                       appointment(u"b"_s, u"can"_s, at(2026, 3, 4, 15), 90),
                       appointment(u"c"_s, u"ada"_s, at(2026, 3, 8, 20), 120)},
                      {{u"ada"_s, u"Ada Yıldız"_s}, {u"can"_s, u"Can Er"_s}}, at(2026, 3, 4, 11));
        grid->show();
        // Waits for the window to be on screen, since the tests go on to grab its picture and send
        // it mouse events.
        QVERIFY(QTest::qWaitForWindowExposed(grid.get()));
    }
    QPoint centreOf(const QString &id) const { return grid->blockRectInView(id).center().toPoint(); }
    // One notch of a common wheel is 120, and a negative value moves down or right. The point
    // (300, 200) lies below the 56 high header and right of the 70 wide time column. The pixel
    // delta is left empty, so the angle alone tells the direction.
    void wheel(QPoint angle) const
    {
        const QPointF at(300, 200);
        QWheelEvent event(at, grid->mapToGlobal(at), QPoint(), angle, Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(grid.get(), &event);
    }
};

} // namespace

class AppointmentWeekGridTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void theHeaderStaysWhileTheBodyScrolls()
    {
        // Too small both ways: seven days of at least 148 and the time column need 1106 of width,
        // and 56 + 14 × 32 + 18 = 522 of height.
        GridDriver d(QSize(700, 360));
        const week_grid::Layout &layout = d.grid->gridLayout();
        QVERIFY(layout.scrollsUpDown);
        QVERIFY(layout.scrollsSideways);
        QVERIFY(d.grid->verticalBar()->isVisible());
        QVERIFY(d.grid->horizontalBar()->isVisible());
        QCOMPARE(d.grid->verticalBar()->height(), int(layout.visibleBodyHeight()));

        const QImage before = d.grid->grab().toImage();
        d.grid->verticalBar()->setValue(d.grid->verticalBar()->maximum());
        const QImage scrolled = d.grid->grab().toImage();
        const int header = int(week_grid::kHeaderHeight);
        // The copies are 600 wide and end at 256 down, which keeps both scroll bars out of the
        // comparison; a moved slider would otherwise count as a changed picture.
        QCOMPARE(scrolled.copy(0, 0, 600, header), before.copy(0, 0, 600, header));
        QVERIFY(scrolled.copy(0, header, 600, 200) != before.copy(0, header, 600, 200));
        ui_testing::saveImage(scrolled, u"calendar_grid_scrolled_down"_s);

        // Sideways the header moves with the days.
        d.grid->horizontalBar()->setValue(d.grid->horizontalBar()->maximum());
        const QImage sideways = d.grid->grab().toImage();
        QVERIFY(sideways.copy(0, 0, 600, header) != scrolled.copy(0, 0, 600, header));
        // With the bar at its end the Sunday block has to fit in the visible width, or the last
        // day could not be reached.
        const QRectF sunday = d.grid->blockRectInView(u"c"_s);
        QVERIFY(sunday.right() <= layout.visibleWidth());
    }

    void eachBarTakesOnlyItsOwnDirectionOfTheWheel()
    {
        GridDriver d(QSize(700, 360));
        d.wheel(QPoint(0, -120));
        QVERIFY(d.grid->verticalBar()->value() > 0);
        QCOMPARE(d.grid->horizontalBar()->value(), 0);
        // The vertical value is kept so that the sideways notch can be shown to leave it as it
        // was.
        const int vertical = d.grid->verticalBar()->value();
        d.wheel(QPoint(-120, 0));
        QVERIFY(d.grid->horizontalBar()->value() > 0);
        QCOMPARE(d.grid->verticalBar()->value(), vertical);
    }

    void aWideCardDoesNotScroll()
    {
        // 56 + 14 × 40 + 18 is exactly 634, so the whole day fits at 40 an hour and no bar is
        // needed.
        GridDriver d(QSize(1600, 634));
        QVERIFY(d.grid->verticalBar()->isHidden());
        QVERIFY(d.grid->horizontalBar()->isHidden());
        QCOMPARE(d.grid->gridLayout().hourHeight, 40.0);
    }

    void pressingAFreeTimeProposesItsHalfHour()
    {
        GridDriver d(QSize(1600, 634));
        const week_grid::Layout &layout = d.grid->gridLayout();
        // Tuesday, a little below the 13:00 line and a little below the 13:30 line.
        const int x = int(70 + 1.5 * layout.dayWidth);
        // The x is the middle of the second column. 13:10 is minute 790, so y is 9 + 310 / 60 × 40
        // = 215.67 on the timeline; viewPointOf turns that into a point of the widget.
        const QPointF gridPoint(x, week_grid::yForMinute(13 * 60 + 10, layout.hourHeight));
        QTest::mouseClick(d.grid.get(), Qt::LeftButton, {}, d.grid->viewPointOf(gridPoint).toPoint());
        QTest::mouseClick(d.grid.get(), Qt::LeftButton, {},
                          d.grid->viewPointOf(QPointF(x, week_grid::yForMinute(13 * 60 + 40, layout.hourHeight)))
                              .toPoint());
        // The header and the time labels take no press.
        QTest::mouseClick(d.grid.get(), Qt::LeftButton, {}, QPoint(x, 20));
        // x 30 is left of 70, where the first day begins, just as y 20 in the click before is
        // above 56, where the header ends.
        QTest::mouseClick(d.grid.get(), Qt::LeftButton, {}, QPoint(30, 300));
        // Comparing the whole list also proves that the last two clicks added nothing.
        QCOMPARE(d.recorded.pressed, (QList<DateTime>{at(2026, 3, 3, 13), at(2026, 3, 3, 13, 30)}));
        QVERIFY(d.recorded.clicked.isEmpty());
    }

    void clickingAndHoveringABlock()
    {
        GridDriver d(QSize(1600, 634));
        const QPoint block = d.centreOf(u"b"_s);
        QTest::mouseMove(d.grid.get(), block);
        // The move may reach the widget only after the event loop has run, so the result is
        // awaited.
        QTRY_COMPARE(d.recorded.hovers, QStringList{u"b"_s});
        QCOMPARE(d.grid->scene().hoveredId, u"b"_s);
        QCOMPARE(d.grid->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(d.grid.get(), Qt::LeftButton, {}, block);
        QCOMPARE(d.recorded.clicked, QStringList{u"b"_s});
        // A press on a block must not also propose a new appointment at the time beneath it.
        QVERIFY(d.recorded.pressed.isEmpty());

        // Sending the help event directly avoids waiting for the delay before a tooltip shows.
        QHelpEvent help(QEvent::ToolTip, block, d.grid->mapToGlobal(block));
        QApplication::sendEvent(d.grid.get(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // The plain text made safe for the tooltip: line breaks, and blanks that do not break.
        const QString tip = QToolTip::text().replace(QChar(0xA0), u' ');
        // A break may or may not be followed by a newline, so both forms pass. Name, title and
        // time have to come in this order.
        QVERIFY2(tip.contains(u"Can Er<br>Haftalık görüşme<br>15:00–16:30"_s) ||
                     tip.contains(u"Can Er<br>\nHaftalık görüşme<br>\n15:00–16:30"_s),
                 qPrintable(tip));

        // y 30 is inside the header, where no block lies, so the hover ends and is reported once.
        QTest::mouseMove(d.grid.get(), QPoint(300, 30));
        QTRY_COMPARE(d.recorded.hovers, (QStringList{u"b"_s, u"none"_s}));
        QVERIFY(d.grid->scene().hoveredId.isEmpty());
    }

    void aTitleWithMarkupIsShownAsItsText()
    {
        GridDriver d(QSize(1600, 634));
        CoachAppointment marked = appointment(u"m"_s, u"ada"_s, at(2026, 3, 5, 10), 60);
        marked.title = u"<b>Kalın</b> & <i>eğik</i>"_s;
        // Both the title and the student's name carry markup, as both end up in the tooltip.
        d.grid->setWeek(kMonday, {marked}, {{u"ada"_s, u"<u>Ada</u>"_s}}, at(2026, 3, 4, 11));
        const QPoint block = d.centreOf(u"m"_s);
        QHelpEvent help(QEvent::ToolTip, block, d.grid->mapToGlobal(block));
        QApplication::sendEvent(d.grid.get(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        // Escaped brackets show that the tags are displayed as typed and not applied as
        // formatting.
        QVERIFY2(QToolTip::text().contains(u"&lt;b&gt;Kalın&lt;/b&gt;"_s), qPrintable(QToolTip::text()));
        QVERIFY(QToolTip::text().contains(u"&lt;u&gt;Ada&lt;/u&gt;"_s));
        // The tooltip belongs to the whole application; left open, it could satisfy a later wait
        // for a visible one.
        QToolTip::hideText();
    }

    void aNewWeekDropsAHoverThatIsNotShown()
    {
        GridDriver d(QSize(1600, 634));
        QTest::mouseMove(d.grid.get(), d.centreOf(u"a"_s));
        QTRY_COMPARE(d.grid->scene().hoveredId, u"a"_s);
        d.grid->setWeek(kMonday.addDays(7), {}, {}, at(2026, 3, 4, 11));
        // Checked without waiting: setWeek itself has to clear the id, with no mouse move to help.
        QVERIFY(d.grid->scene().hoveredId.isEmpty());
        QVERIFY(d.grid->scene().blocks.isEmpty());
    }

    // The grid on screen draws its backdrop from the one it made last for the same week, size and
    // scroll offset: what it shows is, every time, what drawing its scene afresh gives.
    void whatTheGridShowsIsItsSceneDrawnAfresh()
    {
        GridDriver d(QSize(700, 360));
        // Grabs the widget, paints its current scene on a white image with the same font and size,
        // and compares the two. Both use a format without alpha, so only visible colours count.
        // The state text names the step in a failure.
        const auto same = [&d](const char *state) {
            const QImage shown = d.grid->grab().toImage().convertToFormat(QImage::Format_RGB32);
            QImage fresh(d.grid->size(), QImage::Format_RGB32);
            fresh.fill(Qt::white);
            QPainter painter(&fresh);
            painter.setFont(d.grid->font());
            paintWeekGrid(painter, d.grid->scene());
            painter.end();
            const week_grid::Layout &layout = d.grid->gridLayout();
            // Without the scroll bars, which are widgets of their own.
            const QRect grid(0, 0, int(layout.visibleWidth()),
                             int(week_grid::kHeaderHeight + layout.visibleBodyHeight()));
            if (shown.copy(grid) != fresh.copy(grid))
                QFAIL(qPrintable(u"the grid shows another picture: "_s + QString::fromLatin1(state)));
        };
        same("first drawn");
        // Nothing changed since the first call, so this is the case where the stored backdrop can
        // be used again.
        same("drawn again");
        d.grid->verticalBar()->setValue(d.grid->verticalBar()->maximum() / 2);
        same("scrolled down");
        d.grid->horizontalBar()->setValue(d.grid->horizontalBar()->maximum());
        same("scrolled sideways");
        d.grid->verticalBar()->setValue(0);
        d.grid->horizontalBar()->setValue(0);
        // Back at the first offset after two others: a backdrop kept from the scrolled states
        // would show here.
        same("scrolled back");
        QTest::mouseMove(d.grid.get(), d.centreOf(u"a"_s));
        QTRY_COMPARE(d.grid->scene().hoveredId, u"a"_s);
        same("a block hovered");
        // The hovered appointment stays in the week, so the next steps run with the hover still on
        // a block.
        const QList<CoachAppointment> shownWeek = {appointment(u"a"_s, u"ada"_s, at(2026, 3, 2, 9), 60)};
        d.grid->setWeek(kMonday, shownWeek, {{u"ada"_s, u"Ada Yıldız"_s}}, at(2026, 3, 4, 11, 40));
        same("the moment moved on");
        // Only the moment differs from the call before, but it crosses midnight, so today is
        // another column.
        d.grid->setWeek(kMonday, shownWeek, {{u"ada"_s, u"Ada Yıldız"_s}}, at(2026, 3, 5, 11));
        same("the next day");
        // 5 March lies before the new week's Monday, 9 March, so no column is today.
        d.grid->setWeek(kMonday.addDays(7), {}, {}, at(2026, 3, 5, 11));
        same("the next week");
        d.grid->resize(900, 500);
        same("larger");
    }
};

// The Q_OBJECT class is defined in this .cpp, so its generated moc code has to be included after
// the class.
QTEST_MAIN(AppointmentWeekGridTest)
#include "appointment_week_grid_test.moc"
