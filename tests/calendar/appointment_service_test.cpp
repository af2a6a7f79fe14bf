#include "calendar/appointment_service.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;

Q_DECLARE_METATYPE(CoachAppointment)

namespace {

const DateTime kCreated = at(2026, 11, 1, 8);

CoachAppointment single(const QString &id, const DateTime &start, const DateTime &end,
                        CoachAppointmentStatus status = CoachAppointmentStatus::scheduled)
{
    CoachAppointment out;
    out.id = id;
    out.studentId = u"s1"_s;
    out.startAt = start;
    out.endAt = end;
    out.status = status;
    out.createdAt = kCreated;
    out.updatedAt = kCreated;
    return out;
}

CoachAppointment series(const QString &id, const DateTime &start, const DateTime &end,
                        std::optional<DateTime> lastDay = std::nullopt, QList<DateTime> skipped = {})
{
    CoachAppointment out = single(id, start, end);
    out.recurrence = CoachAppointmentRecurrence::weekly;
    out.recurrenceEndDate = lastDay;
    out.recurrenceExceptions = std::move(skipped);
    return out;
}

CoachAppointment withStatus(CoachAppointment appointment, CoachAppointmentStatus status)
{
    appointment.status = status;
    return appointment;
}

CoachAppointment occurrenceOf(const CoachAppointment &ofSeries, const DateTime &start)
{
    CoachAppointment out = ofSeries;
    out.id = ofSeries.id + u"@x"_s;
    out.recurrence = CoachAppointmentRecurrence::weekly;
    out.startAt = start;
    out.endAt = start.addMicros(ofSeries.duration().count());
    out.sourceSeriesId = ofSeries.id;
    return out;
}

QStringList startsOf(const QList<CoachAppointment> &appointments)
{
    QStringList out;
    for (const auto &a : appointments)
        out.append(a.id + u' ' + a.startAt.toIso());
    return out;
}

QString occurrenceId(const QString &seriesId, const DateTime &start)
{
    return seriesId + u'@' + QString::number(start.epochMillis());
}

// 2026-12-02 is a Wednesday.
const DateTime kWed10 = at(2026, 12, 2, 10);
const DateTime kWed11 = at(2026, 12, 2, 11);

} // namespace

class AppointmentServiceTest : public QObject {
    Q_OBJECT

private slots:
    void weekStartsOnMondayMidnight_data()
    {
        QTest::addColumn<DateTime>("when");
        QTest::addColumn<DateTime>("monday");
        QTest::newRow("monday midnight is its own week start") << at(2026, 12, 14) << at(2026, 12, 14);
        QTest::newRow("wednesday afternoon") << at(2026, 12, 16, 15, 42, 10) << at(2026, 12, 14);
        QTest::newRow("sunday late evening belongs to the week before")
            << at(2026, 12, 20, 23, 59, 59) << at(2026, 12, 14);
        QTest::newRow("new year's day goes back into december") << at(2027, 1, 1, 9) << at(2026, 12, 28);
        QTest::newRow("march first goes back into february") << at(2026, 3, 1, 12) << at(2026, 2, 23);
        QTest::newRow("a utc time counts by its local day")
            << DateTime::fromParts(2026, 12, 20, 22, 30, 0, 0, 0, true) << at(2026, 12, 21);
    }
    void weekStartsOnMondayMidnight()
    {
        QFETCH(DateTime, when);
        QFETCH(DateTime, monday);
        QCOMPARE(AppointmentService::weekStart(when), monday);
    }

    void weekListsSinglesAndSeriesOccurrences_data()
    {
        QTest::addColumn<QList<CoachAppointment>>("appointments");
        QTest::addColumn<DateTime>("week");
        QTest::addColumn<QStringList>("expected");

        const auto wedSeries = series(u"w"_s, kWed10, kWed11);
        QTest::newRow("a series occurs on its weekday every week")
            << QList{wedSeries} << at(2026, 12, 14)
            << QStringList{occurrenceId(u"w"_s, at(2026, 12, 16, 10)) + u" 2026-12-16T10:00:00.000"_s};
        QTest::newRow("the week of its first start holds the first occurrence")
            << QList{wedSeries} << at(2026, 11, 30)
            << QStringList{occurrenceId(u"w"_s, kWed10) + u" 2026-12-02T10:00:00.000"_s};
        QTest::newRow("no occurrence before the first start")
            << QList{wedSeries} << at(2026, 11, 25) << QStringList{};
        QTest::newRow("the last day still holds an occurrence even when it is given at midnight")
            << QList{series(u"w"_s, kWed10, kWed11, at(2026, 12, 23))} << at(2026, 12, 21)
            << QStringList{occurrenceId(u"w"_s, at(2026, 12, 23, 10)) + u" 2026-12-23T10:00:00.000"_s};
        QTest::newRow("nothing after the last day")
            << QList{series(u"w"_s, kWed10, kWed11, at(2026, 12, 22, 23, 59))} << at(2026, 12, 21)
            << QStringList{};
        QTest::newRow("a skipped start stored with seconds skips the occurrence of that minute")
            << QList{series(u"w"_s, kWed10, kWed11, std::nullopt, {at(2026, 12, 16, 10, 0, 30)})}
            << at(2026, 12, 16) << QStringList{};
        QTest::newRow("a skip of another minute leaves the occurrence")
            << QList{series(u"w"_s, kWed10, kWed11, std::nullopt, {at(2026, 12, 16, 10, 1)})}
            << at(2026, 12, 16)
            << QStringList{occurrenceId(u"w"_s, at(2026, 12, 16, 10)) + u" 2026-12-16T10:00:00.000"_s};
        QTest::newRow("a start with seconds gives occurrences at the whole minute")
            << QList{series(u"w"_s, at(2026, 12, 2, 10, 0, 45), at(2026, 12, 2, 11, 0, 45))}
            << at(2026, 12, 9)
            << QStringList{occurrenceId(u"w"_s, at(2026, 12, 9, 10)) + u" 2026-12-09T10:00:00.000"_s};
        QTest::newRow("a single from sunday night into monday is listed in its sunday's week")
            << QList{single(u"n"_s, at(2026, 12, 20, 23), at(2026, 12, 21, 1))} << at(2026, 12, 14)
            << QStringList{u"n 2026-12-20T23:00:00.000"_s};
        QTest::newRow("and in the week of its monday")
            << QList{single(u"n"_s, at(2026, 12, 20, 23), at(2026, 12, 21, 1))} << at(2026, 12, 21)
            << QStringList{u"n 2026-12-20T23:00:00.000"_s};
        QTest::newRow("a series occurrence from sunday night is not listed in the next week")
            << QList{series(u"w"_s, at(2026, 12, 13, 23), at(2026, 12, 14, 1))} << at(2026, 12, 21)
            << QStringList{occurrenceId(u"w"_s, at(2026, 12, 27, 23)) + u" 2026-12-27T23:00:00.000"_s};
        QTest::newRow("a single that ends at monday midnight is not in the new week")
            << QList{single(u"e"_s, at(2026, 12, 20, 23), at(2026, 12, 21))} << at(2026, 12, 21)
            << QStringList{};
        QTest::newRow("a single that starts at the next monday midnight is not in the week")
            << QList{single(u"e"_s, at(2026, 12, 28), at(2026, 12, 28, 1))} << at(2026, 12, 21)
            << QStringList{};
        QTest::newRow("cancelled and completed appointments are listed, by start")
            << QList{withStatus(single(u"late"_s, at(2026, 12, 18, 9), at(2026, 12, 18, 10)),
                                CoachAppointmentStatus::cancelled),
                     withStatus(series(u"w"_s, kWed10, kWed11), CoachAppointmentStatus::completed),
                     single(u"early"_s, at(2026, 12, 14, 9), at(2026, 12, 14, 10))}
            << at(2026, 12, 16)
            << QStringList{u"early 2026-12-14T09:00:00.000"_s,
                           occurrenceId(u"w"_s, at(2026, 12, 16, 10)) + u" 2026-12-16T10:00:00.000"_s,
                           u"late 2026-12-18T09:00:00.000"_s};
    }
    void weekListsSinglesAndSeriesOccurrences()
    {
        QFETCH(QList<CoachAppointment>, appointments);
        QFETCH(DateTime, week);
        QFETCH(QStringList, expected);
        QCOMPARE(startsOf(AppointmentService::forWeek(appointments, week)), expected);
    }

    void occurrencesCopyTheirSeries()
    {
        auto weekly = series(u"w"_s, at(2026, 12, 2, 10, 0, 45), at(2026, 12, 2, 11, 30, 45), at(2027, 3, 1),
                             {at(2026, 12, 9, 10)});
        weekly.title = u"Veli görüşmesi"_s;
        weekly.note = u"Ödevler"_s;
        const auto week = AppointmentService::forWeek({weekly}, at(2026, 12, 16));
        QCOMPARE(week.size(), 1);
        const CoachAppointment &o = week.first();
        QCOMPARE(o.startAt, at(2026, 12, 16, 10));
        QCOMPARE(o.endAt, at(2026, 12, 16, 11, 30));
        QCOMPARE(o.sourceSeriesId, std::optional<QString>(u"w"_s));
        QCOMPARE(o.title, weekly.title);
        QCOMPARE(o.note, weekly.note);
        QCOMPARE(o.recurrence, CoachAppointmentRecurrence::weekly);
        QCOMPARE(o.recurrenceEndDate, weekly.recurrenceEndDate);
        QCOMPARE(o.recurrenceExceptions, weekly.recurrenceExceptions);
        QCOMPARE(o.updatedAt, weekly.updatedAt);
    }

    void weekCanBeNarrowedToOneStudent()
    {
        auto other = single(u"b"_s, at(2026, 12, 15, 9), at(2026, 12, 15, 10));
        other.studentId = u"s2"_s;
        const QList<CoachAppointment> all{single(u"a"_s, at(2026, 12, 14, 9), at(2026, 12, 14, 10)), other};
        QCOMPARE(AppointmentService::forWeek(all, at(2026, 12, 16), u"s2"_s).size(), 1);
        QCOMPARE(AppointmentService::forWeek(all, at(2026, 12, 16), u"s2"_s).first().id, u"b"_s);
        QCOMPARE(AppointmentService::forWeek(all, at(2026, 12, 16)).size(), 2);
        QVERIFY(AppointmentService::forWeek(all, at(2026, 12, 16), u"nobody"_s).isEmpty());
    }

    void conflictsAreFoundByTimeAndStatus_data()
    {
        QTest::addColumn<CoachAppointment>("existing");
        QTest::addColumn<CoachAppointment>("candidate");
        QTest::addColumn<bool>("conflicts");

        const auto tenToEleven = single(u"a"_s, kWed10, kWed11);
        const auto wedSeries = series(u"w"_s, kWed10, kWed11);
        const DateTime nextWed10 = at(2026, 12, 9, 10);

        QTest::newRow("touching ranges do not conflict")
            << tenToEleven << single(u"b"_s, kWed11, at(2026, 12, 2, 12)) << false;
        QTest::newRow("overlapping by a minute conflicts")
            << tenToEleven << single(u"b"_s, at(2026, 12, 2, 10, 59), at(2026, 12, 2, 11, 30)) << true;
        QTest::newRow("a range inside another conflicts")
            << tenToEleven << single(u"b"_s, at(2026, 12, 2, 10, 15), at(2026, 12, 2, 10, 45)) << true;
        QTest::newRow("the same hour on another day does not conflict")
            << tenToEleven << single(u"b"_s, at(2026, 12, 3, 10), at(2026, 12, 3, 11)) << false;
        QTest::newRow("a cancelled candidate never conflicts")
            << tenToEleven << withStatus(single(u"b"_s, kWed10, kWed11), CoachAppointmentStatus::cancelled)
            << false;
        QTest::newRow("a cancelled entry never blocks")
            << withStatus(tenToEleven, CoachAppointmentStatus::cancelled) << single(u"b"_s, kWed10, kWed11)
            << false;
        QTest::newRow("a completed entry blocks")
            << withStatus(tenToEleven, CoachAppointmentStatus::completed) << single(u"b"_s, kWed10, kWed11)
            << true;
        QTest::newRow("an edited appointment does not conflict with its old self")
            << tenToEleven << single(u"a"_s, at(2026, 12, 2, 10, 30), at(2026, 12, 2, 11, 30)) << false;
        QTest::newRow("an edited occurrence does not conflict with its own series")
            << wedSeries << occurrenceOf(wedSeries, at(2026, 12, 9, 10, 30)) << false;

        QTest::newRow("a single on an occurrence's time conflicts with the series")
            << wedSeries << single(u"b"_s, at(2026, 12, 9, 10, 30), at(2026, 12, 9, 12)) << true;
        QTest::newRow("a single touching an occurrence does not conflict")
            << wedSeries << single(u"b"_s, at(2026, 12, 9, 11), at(2026, 12, 9, 12)) << false;
        QTest::newRow("a single on another weekday does not meet the series")
            << wedSeries << single(u"b"_s, at(2026, 12, 10, 10), at(2026, 12, 10, 11)) << false;
        QTest::newRow("a single before the series begins does not conflict")
            << wedSeries << single(u"b"_s, at(2026, 11, 25, 10), at(2026, 11, 25, 11)) << false;
        QTest::newRow("a single on a skipped occurrence does not conflict")
            << series(u"w"_s, kWed10, kWed11, std::nullopt, {nextWed10})
            << single(u"b"_s, nextWed10, at(2026, 12, 9, 11)) << false;
        QTest::newRow("a single on the series' last day conflicts")
            << series(u"w"_s, kWed10, kWed11, at(2026, 12, 9))
            << single(u"b"_s, nextWed10, at(2026, 12, 9, 11)) << true;
        QTest::newRow("a single after the series' last day does not conflict")
            << series(u"w"_s, kWed10, kWed11, at(2026, 12, 9))
            << single(u"b"_s, at(2026, 12, 16, 10), at(2026, 12, 16, 11)) << false;
        QTest::newRow("a candidate series conflicts with a single on its weekday")
            << single(u"b"_s, at(2026, 12, 23, 10, 30), at(2026, 12, 23, 11)) << wedSeries << true;

        const auto monday = at(2026, 11, 30, 9);
        const auto firstEnded = series(u"m1"_s, monday, monday.addSecs(3600), at(2026, 12, 7));
        const auto laterSeries = series(u"m2"_s, at(2026, 12, 14, 9), at(2026, 12, 14, 10));
        QTest::newRow("two monday series do not conflict when the first ended before the second began")
            << firstEnded << laterSeries << false;
        QTest::newRow("two monday series conflict when one began earlier and never ends")
            << series(u"m1"_s, monday, monday.addSecs(3600)) << laterSeries << true;
        QTest::newRow("two series conflict when the later begins on the earlier's last day")
            << series(u"m1"_s, monday, monday.addSecs(3600), at(2026, 12, 14)) << laterSeries << true;
        QTest::newRow("two series on different weekdays do not conflict")
            << series(u"m1"_s, monday, monday.addSecs(3600)) << wedSeries << false;
        QTest::newRow("two series with touching clock ranges do not conflict")
            << series(u"m1"_s, monday, monday.addSecs(3600))
            << series(u"m2"_s, at(2026, 12, 14, 10), at(2026, 12, 14, 11)) << false;
        QTest::newRow("two series overlapping by a minute conflict")
            << series(u"m1"_s, monday, monday.addSecs(3600))
            << series(u"m2"_s, at(2026, 12, 14, 9, 59), at(2026, 12, 14, 11)) << true;
        QTest::newRow("skipped starts do not part two series")
            << series(u"m1"_s, monday, monday.addSecs(3600), std::nullopt, {at(2026, 12, 14, 9)})
            << laterSeries << true;
    }
    void conflictsAreFoundByTimeAndStatus()
    {
        QFETCH(CoachAppointment, existing);
        QFETCH(CoachAppointment, candidate);
        QFETCH(bool, conflicts);
        const auto found = AppointmentService::conflictingAppointment({existing}, candidate);
        QCOMPARE(found.has_value(), conflicts);
        if (found)
            QCOMPARE(found->id, existing.id);
    }

    void theFirstConflictInListOrderIsReported()
    {
        const QList<CoachAppointment> list{single(u"free"_s, at(2026, 12, 2, 8), at(2026, 12, 2, 9)),
                                           single(u"first"_s, at(2026, 12, 2, 10, 30), at(2026, 12, 2, 11)),
                                           single(u"second"_s, kWed10, kWed11)};
        QCOMPARE(AppointmentService::conflictingAppointment(list, single(u"c"_s, kWed10, kWed11))->id,
                 u"first"_s);
    }

    void endingASeries()
    {
        const FixedClock clock(at(2026, 12, 16, 12));
        const auto weekly = series(u"w"_s, kWed10, kWed11, std::nullopt, {at(2026, 12, 16, 10)});

        QVERIFY(!AppointmentService::truncateBefore(weekly, kWed10, clock));
        QVERIFY(!AppointmentService::truncateBefore(weekly, at(2026, 12, 2, 18), clock));

        const auto ended = AppointmentService::truncateBefore(weekly, at(2026, 12, 9, 10), clock);
        QVERIFY(ended);
        QCOMPARE(ended->recurrenceEndDate, std::optional<DateTime>(at(2026, 12, 8)));
        QCOMPARE(ended->recurrenceExceptions, weekly.recurrenceExceptions);
        QCOMPARE(ended->startAt, weekly.startAt);
        QCOMPARE(ended->updatedAt, clock.now());
        QCOMPARE(AppointmentService::forWeek({*ended}, kWed10).size(), 1);
        QVERIFY(AppointmentService::forWeek({*ended}, at(2026, 12, 9)).isEmpty());

        // An earlier end date moves too; a later occurrence's day can end a series already ended.
        const auto shortened = AppointmentService::truncateBefore(
            series(u"w"_s, kWed10, kWed11, at(2027, 1, 27)), at(2026, 12, 23, 10), clock);
        QCOMPARE(shortened->recurrenceEndDate, std::optional<DateTime>(at(2026, 12, 22)));
    }

    void skippingAnOccurrence()
    {
        const FixedClock clock(at(2026, 12, 16, 12));
        const auto weekly = series(u"w"_s, kWed10, kWed11);

        const auto once = AppointmentService::addException(weekly, at(2026, 12, 9, 10), clock);
        QCOMPARE(once.recurrenceExceptions, QList<DateTime>{at(2026, 12, 9, 10)});
        QCOMPARE(once.updatedAt, clock.now());
        QVERIFY(AppointmentService::forWeek({once}, at(2026, 12, 9)).isEmpty());

        const FixedClock later(at(2026, 12, 17));
        const auto twice = AppointmentService::addException(once, at(2026, 12, 9, 10, 0, 40), later);
        QCOMPARE(twice, once);

        const auto another = AppointmentService::addException(once, at(2026, 12, 23, 10), later);
        QCOMPARE(another.recurrenceExceptions, (QList<DateTime>{at(2026, 12, 9, 10), at(2026, 12, 23, 10)}));
    }
};

QTEST_GUILESS_MAIN(AppointmentServiceTest)
#include "appointment_service_test.moc"
