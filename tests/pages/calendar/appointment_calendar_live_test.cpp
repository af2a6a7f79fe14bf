#include "calendar/appointment_service.h"
#include "pages/calendar/appointment_calendar_page.h"
#include "pages/calendar/appointment_dialog.h"
#include "pages/calendar/appointment_week_grid.h"
#include "store/uuid_rules.h"

#include "support/async_support.h"
#include "support/live_panel.h"
#include "support/panel_fixtures.h"
#include "support/ui_test_support.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::await;

namespace {

// The calendar opens on the week of the real day, so the appointments are planned there.
DateTime thisMonday()
{
    return AppointmentService::weekStart(Clock::system().now());
}

DateTime onDay(int day, int hour, int minute = 0)
{
    const DateTime d = thisMonday().addDays(day);
    return DateTime::fromParts(d.year(), d.month(), d.day(), hour, minute);
}

QList<CoachStudent> students()
{
    return panel_fixtures::withUuids({panel_fixtures::student(u"s1"_s, u"Zeynep Arslan"_s, u"TYT + AYT"_s),
                                      panel_fixtures::student(u"s2"_s, u"Can Yılmaz"_s, u"LGS"_s),
                                      panel_fixtures::student(u"s3"_s, u"Elif Şahin"_s, u"KPSS"_s),
                                      panel_fixtures::student(u"s4"_s, u"Mert Demir"_s, u"AYT"_s)});
}

AppointmentCalendarPage *openCalendar(LivePanel &panel)
{
    QTest::mouseClick(panel.find<QPushButton>(u"calendarEntry"_s), Qt::LeftButton);
    AppointmentCalendarPage *page = nullptr;
    // Made at once, shown in the next turn.
    [&] { QTRY_VERIFY((page = panel.find<AppointmentCalendarPage>(u"appointmentCalendarPage"_s)) && page->isVisible()); }();
    return page;
}

AppointmentDialog *openDialog(const LivePanel &panel)
{
    for (AppointmentDialog *dialog : panel.page->findChildren<AppointmentDialog *>())
        if (dialog->isVisible())
            return dialog;
    return nullptr;
}

void choose(AppointmentDialog *dialog, const QString &field, const QString &text)
{
    auto *box = dialog->findChild<QComboBox *>(field);
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

// Plans one appointment through the page's dialog, as the coach does.
void plan(LivePanel &panel, AppointmentCalendarPage *page, const DateTime &start, const QString &student,
          const QString &title, bool weekly)
{
    QCoro::Task<> editing = page->openAppointmentEditor(std::nullopt, start);
    AppointmentDialog *dialog = nullptr;
    QTRY_VERIFY((dialog = openDialog(panel)));
    choose(dialog, u"studentField"_s, student);
    dialog->findChild<QLineEdit *>(u"titleField"_s)->setText(title);
    if (weekly)
        choose(dialog, u"repeatField"_s, u"Her hafta"_s);
    QTest::mouseClick(dialog->findChild<QPushButton *>(u"saveButton"_s), Qt::LeftButton);
}

// A busy week in the cloud: two series, singles of several students, a completed one, a cancelled
// one under another, and one across midnight.
QList<CoachAppointment> busyWeek(const QList<CoachStudent> &list)
{
    auto make = [&](int student, const DateTime &start, int minutes, const QString &title) {
        CoachAppointment a = panel_fixtures::appointment(uuids::newUuid(), list[student].id, start);
        a.endAt = start.addMins(minutes);
        a.title = title;
        return a;
    };
    QList<CoachAppointment> out;
    CoachAppointment mondays = make(0, onDay(-14, 10), 60, u"Haftalık koçluk"_s);
    mondays.recurrence = CoachAppointmentRecurrence::weekly;
    out.append(mondays);
    CoachAppointment thursdays = make(1, onDay(-7 + 3, 17), 90, u"Matematik takibi"_s);
    thursdays.recurrence = CoachAppointmentRecurrence::weekly;
    out.append(thursdays);
    out.append(make(2, onDay(1, 14), 120, u"KPSS deneme analizi ve konu planlaması"_s));
    out.append(make(3, onDay(1, 9), 45, u"Tercih ön görüşmesi"_s));
    CoachAppointment done = make(1, onDay(2, 9), 30, u"Ödev kontrolü"_s);
    done.status = CoachAppointmentStatus::completed;
    out.append(done);
    out.append(make(0, onDay(2, 11, 30), 60, u"Deneme sonrası değerlendirme"_s));
    CoachAppointment cancelled = make(3, onDay(4, 13), 60, u"Veli görüşmesi"_s);
    cancelled.status = CoachAppointmentStatus::cancelled;
    out.append(cancelled);
    out.append(make(2, onDay(4, 13), 60, u"Paragraf çalışması"_s));
    out.append(make(0, onDay(5, 20, 30), 13 * 60, u"Kamp: gece ve sabah oturumu"_s));
    out.append(make(1, onDay(6, 11), 60, u"Haftalık değerlendirme"_s));
    return out;
}

} // namespace

class AppointmentCalendarLiveTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ui_testing::applyTheme(); }

    void aCoachPlansAWeekAndFindsItAfterReloading()
    {
        const QList<CoachStudent> list = students();
        LivePanel panel(list);
        panel.open();
        QTRY_VERIFY(panel.loaded());
        AppointmentCalendarPage *page = openCalendar(panel);
        QVERIFY(page);

        plan(panel, page, onDay(1, 10), u"Can Yılmaz"_s, u"Deneme analizi"_s, false);
        QTRY_COMPARE(panel.snackText(), u"Randevu eklendi"_s);
        plan(panel, page, onDay(2, 15), u"Elif Şahin"_s, u"Haftalık takip"_s, true);
        QTRY_COMPARE(page->appointments().size(), 2);
        await(panel.queue().whenIdle());
        QCOMPARE(panel.cloudAppointments().size(), 2);

        // A new panel loads the appointments from the cloud again.
        panel.open();
        QTRY_VERIFY(panel.loaded());
        page = openCalendar(panel);
        QVERIFY(page);
        QStringList shown;
        for (const CoachAppointment &a : page->visibleAppointments())
            shown.append(a.title + u' ' + a.startAt.toIso().left(16));
        QCOMPARE(shown, (QStringList{u"Deneme analizi "_s + onDay(1, 10).toIso().left(16),
                                     u"Haftalık takip "_s + onDay(2, 15).toIso().left(16)}));
        QCOMPARE(page->visibleAppointments()[0].studentId, list[1].id);
        page->changeWeek(3);
        QCOMPARE(page->visibleAppointments().size(), 1);
        QCOMPARE(page->visibleAppointments()[0].title, u"Haftalık takip"_s);
    }

    void aFailedSaveShowsOnlyThePanelsMessage()
    {
        LivePanel panel(students());
        panel.open();
        QTRY_VERIFY(panel.loaded());
        AppointmentCalendarPage *page = openCalendar(panel);
        QVERIFY(page);
        panel.fail(20);
        plan(panel, page, onDay(3, 11), u"Mert Demir"_s, u"Tercih görüşmesi"_s, false);
        await(panel.queue().whenIdle());
        QTRY_COMPARE(panel.snackText(), u"Değişiklik buluta kaydedilemedi. Tekrar deneyin."_s);
        QTest::qWait(50);
        QCOMPARE(panel.snackText(), u"Değişiklik buluta kaydedilemedi. Tekrar deneyin."_s);
        // The change stays on screen.
        QCOMPARE(page->visibleAppointments().size(), 1);
        panel.heal();
    }

    void aBusyWeekInThePanel_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1366 × 768") << QSize(1366, 768);
        QTest::newRow("1920 × 1080") << QSize(1920, 1080);
    }
    void aBusyWeekInThePanel()
    {
        QFETCH(QSize, size);
        const QList<CoachStudent> list = students();
        LivePanel panel(list, busyWeek(list));
        panel.open(size);
        QTRY_VERIFY(panel.loaded());
        AppointmentCalendarPage *page = openCalendar(panel);
        QVERIFY(page);
        QTRY_COMPARE(page->visibleAppointments().size(), 10);
        ui_testing::saveScreenshot(panel.page.get(),
                                   u"panel_calendar_busy_week_%1x%2"_s.arg(size.width()).arg(size.height()));
        // The night across midnight shows on both days.
        int nightBlocks = 0;
        for (const PlacedBlock &block : page->grid()->scene().blocks)
            nightBlocks += block.appointment.title.startsWith(u"Kamp"_s) ? 1 : 0;
        QCOMPARE(nightBlocks, 2);
    }
};

QTEST_MAIN(AppointmentCalendarLiveTest)
#include "appointment_calendar_live_test.moc"
