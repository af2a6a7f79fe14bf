#include "calendar/calendar_rules.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;
using namespace calendar_rules;

class CalendarRulesTest : public QObject {
    Q_OBJECT

private slots:
    void weekRangeTexts_data()
    {
        QTest::addColumn<DateTime>("monday");
        QTest::addColumn<QString>("text");
        QTest::newRow("a week inside one month") << at(2025, 3, 3) << u"3–9 Mart 2025"_s;
        QTest::newRow("a week over two months") << at(2025, 4, 28) << u"28 Nisan – 4 Mayıs 2025"_s;
        QTest::newRow("a week over two years takes the last day's year") << at(2025, 12, 29)
                                                                          << u"29 Aralık – 4 Ocak 2026"_s;
        QTest::newRow("a week ending on the month's last day") << at(2026, 2, 23) << u"23 Şubat – 1 Mart 2026"_s;
        QTest::newRow("turkish month names") << at(2026, 8, 10) << u"10–16 Ağustos 2026"_s;
    }
    void weekRangeTexts()
    {
        QFETCH(DateTime, monday);
        QFETCH(QString, text);
        QCOMPARE(weekRange(monday, monday.addDays(6)), text);
    }

    void snappingToHalfHours_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<int>("snapped");
        QTest::newRow("10:44 goes down to 10:30") << 644 << 630;
        QTest::newRow("10:45 is a half and goes up to 11:00") << 645 << 660;
        QTest::newRow("a whole half hour stays") << 630 << 630;
        QTest::newRow("midnight stays") << 0 << 0;
        QTest::newRow("a negative half goes away from zero") << -15 << -30;
        QTest::newRow("a small negative goes to zero") << -14 << 0;
    }
    void snappingToHalfHours()
    {
        QFETCH(int, minutes);
        QFETCH(int, snapped);
        QCOMPARE(snapMinute(minutes), snapped);
    }

    void proposedStartOfTheAddButton_data()
    {
        QTest::addColumn<DateTime>("now");
        QTest::addColumn<DateTime>("shownWeek");
        QTest::addColumn<DateTime>("proposed");
        // Wednesday 5 March 2025 lies in the week of Monday 3 March.
        const DateTime week = at(2025, 3, 3);
        QTest::newRow("at 10:14 it proposes 10:30") << at(2025, 3, 5, 10, 14) << week << at(2025, 3, 5, 10, 30);
        QTest::newRow("at 10:15 it proposes 11:00") << at(2025, 3, 5, 10, 15) << week << at(2025, 3, 5, 11, 0);
        QTest::newRow("at 21:50 it proposes the last start 21:30") << at(2025, 3, 5, 21, 50) << week
                                                                   << at(2025, 3, 5, 21, 30);
        QTest::newRow("at 06:00 it proposes the first start 08:00") << at(2025, 3, 5, 6, 0) << week
                                                                    << at(2025, 3, 5, 8, 0);
        QTest::newRow("on sunday night it stays on sunday") << at(2025, 3, 9, 23, 40) << week << at(2025, 3, 9, 21, 30);
        QTest::newRow("another week proposes its monday at 09:00") << at(2025, 3, 5, 10, 14) << at(2025, 3, 17)
                                                                   << at(2025, 3, 17, 9, 0);
        QTest::newRow("an earlier week as well") << at(2025, 3, 5, 10, 14) << at(2025, 2, 24) << at(2025, 2, 24, 9, 0);
    }
    void proposedStartOfTheAddButton()
    {
        QFETCH(DateTime, now);
        QFETCH(DateTime, shownWeek);
        QFETCH(DateTime, proposed);
        const FixedClock clock(now);
        QCOMPARE(defaultSuggestedStart(shownWeek, clock), proposed);
    }

    void pressOnTheTimeline_data()
    {
        QTest::addColumn<double>("y");
        QTest::addColumn<double>("hourHeight");
        QTest::addColumn<int>("minute");
        QTest::newRow("a press above the 08:00 line gives 08:00") << 3.0 << 40.0 << 480;
        QTest::newRow("a press on the 08:00 line gives 08:00") << 9.0 << 40.0 << 480;
        QTest::newRow("the first half of 09:00 gives 09:00") << 9.0 + 40 + 1 << 40.0 << 540;
        QTest::newRow("the end of the half hour from 09:00 still gives 09:00") << 9.0 + 40 + 19.9 << 40.0 << 540;
        QTest::newRow("the second half gives 09:30") << 9.0 + 40 + 20 << 40.0 << 570;
        QTest::newRow("just below the 21:00 line gives 21:00") << 9.0 + 13 * 40 + 0.5 << 40.0 << 1260;
        QTest::newRow("just above the 22:00 line gives 21:30") << 9.0 + 14 * 40 - 0.5 << 40.0 << 1290;
        QTest::newRow("a press in the bottom inset below 22:00 gives 21:30") << 9.0 + 14 * 40 + 5 << 40.0 << 1290;
        QTest::newRow("with 52 an hour the middle of 12:00") << 9.0 + 4 * 52 + 10 << 52.0 << 720;
    }
    void pressOnTheTimeline()
    {
        QFETCH(double, y);
        QFETCH(double, hourHeight);
        QFETCH(int, minute);
        QCOMPARE(pressedStartMinute(y, hourHeight), minute);
    }

    void lengthLabels_data()
    {
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("label");
        QTest::newRow("half an hour") << 30 << u"30 dk"_s;
        QTest::newRow("forty-five minutes") << 45 << u"45 dk"_s;
        QTest::newRow("one hour") << 60 << u"1 saat"_s;
        QTest::newRow("an hour and a half") << 90 << u"1 sa 30 dk"_s;
        QTest::newRow("two hours") << 120 << u"2 saat"_s;
    }
    void lengthLabels()
    {
        QFETCH(int, minutes);
        QFETCH(QString, label);
        QCOMPARE(durationLabel(minutes), label);
    }

    void clockTimesAndDays()
    {
        QCOMPARE(clock(at(2026, 3, 5, 9, 5, 59)), u"09:05"_s);
        QCOMPARE(minuteClock(1290), u"21:30"_s);
        QVERIFY(sameDay(at(2026, 3, 5, 0, 0), at(2026, 3, 5, 23, 59, 59)));
        QVERIFY(!sameDay(at(2026, 3, 5, 23, 59, 59), at(2026, 3, 6)));
        QCOMPARE(atMinute(at(2026, 3, 5, 17, 3), 570), at(2026, 3, 5, 9, 30));
        QCOMPARE(atMinute(at(2026, 2, 28), 1440 + 60), at(2026, 3, 1, 1, 0));
    }

    void dialogTexts()
    {
        CoachAppointment appointment;
        appointment.startAt = at(2026, 3, 5, 10, 0);
        appointment.endAt = at(2026, 3, 5, 11, 30);
        QCOMPARE(conflictText(appointment, u"Ada Yıldız"_s), u"10:00–11:30 saatlerinde Ada Yıldız için randevu bulunuyor."_s);
        QCOMPARE(conflictText(appointment, std::nullopt),
                 u"10:00–11:30 saatlerinde başka bir öğrenci için randevu bulunuyor."_s);
        QCOMPARE(singleDeleteQuestion(appointment, u"Ada Yıldız"_s),
                 u"Ada Yıldız için 5 Mart 2026 10:00 randevusu silinsin mi?"_s);
        QCOMPARE(singleDeleteQuestion(appointment, std::nullopt), u"Öğrenci için 5 Mart 2026 10:00 randevusu silinsin mi?"_s);
    }
};

QTEST_APPLESS_MAIN(CalendarRulesTest)
#include "calendar_rules_test.moc"
