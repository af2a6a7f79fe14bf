/*
 * Checks how adding, changing and deleting turn one list of appointments into another, for single
 * records and for weekly series. A typical case builds a list, picks an occurrence out of the week
 * view, and hands it to applyEdit or applyDeletion with a scope. The result is judged by the
 * records left and often by expanding them into weeks again, since a series record can look right
 * and still show the wrong days. One fixed clock serves the whole run, so change stamps compare
 * exactly.
 */
#include "calendar/appointment_edits.h"

#include "calendar/appointment_service.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;
using namespace appointment_edits;

namespace {

const DateTime kNow = at(2026, 3, 2, 8, 30);
// Built from kNow, so it must stay below it: objects in one source file are initialised in the
// order they are written.
const FixedClock kClock(kNow);

// Both stamps lie weeks before kNow, so a test can tell a record that an edit stamped anew from
// one it left alone.
CoachAppointment single(const QString &id, const QString &student, const DateTime &start, int minutes = 60)
{
    CoachAppointment out;
    out.id = id;
    out.studentId = student;
    out.startAt = start;
    out.endAt = start.addMins(minutes);
    out.createdAt = at(2026, 1, 5, 9);
    out.updatedAt = at(2026, 1, 5, 9);
    return out;
}

// Mondays at 10:00 from 2 March 2026, an hour each.
CoachAppointment mondays(std::optional<DateTime> lastDay = std::nullopt, QList<DateTime> skipped = {})
{
    CoachAppointment out = single(u"series"_s, u"ada"_s, at(2026, 3, 2, 10));
    out.recurrence = CoachAppointmentRecurrence::weekly;
    out.recurrenceEndDate = lastDay;
    out.recurrenceExceptions = std::move(skipped);
    return out;
}

// The occurrence of a series as the calendar shows it in the week of `day`.
CoachAppointment occurrenceOn(const QList<CoachAppointment> &list, const DateTime &day)
{
    // The day must be checked too, since forWeek returns the whole week; the source series id
    // keeps single appointments out.
    for (const CoachAppointment &shown : AppointmentService::forWeek(list, day))
        if (shown.sourceSeriesId && shown.startAt.isSameDay(day))
            return shown;
    qFatal("no occurrence on that day");
}

// What the dialog gives for a change: a record of its own, without series ties.
CoachAppointment fromDialog(const QString &id, const DateTime &start, CoachAppointmentRecurrence recurrence,
                            std::optional<DateTime> lastDay = std::nullopt)
{
    CoachAppointment out = single(id, u"ada"_s, start);
    out.title = u"Yeni konu"_s;
    out.recurrence = recurrence;
    out.recurrenceEndDate = lastDay;
    out.createdAt = kNow;
    out.updatedAt = kNow;
    return out;
}

QStringList idsOf(const QList<CoachAppointment> &list)
{
    QStringList out;
    for (const CoachAppointment &a : list)
        out.append(a.id);
    return out;
}

// The starts the week of `day` shows, as "id hh:mm day".
QStringList shownIn(const QList<CoachAppointment> &list, const DateTime &day)
{
    QStringList out;
    // Whatever follows '@' in an occurrence id is cut off, leaving the series id. The first 16
    // characters of the ISO text reach up to the minutes, as in series 2026-03-23T10:00.
    for (const CoachAppointment &shown : AppointmentService::forWeek(list, day))
        out.append(shown.id.section(u'@', 0, 0) + u' ' + shown.startAt.toIso().left(16));
    return out;
}

} // namespace

// Qt Test runs a slot ending in _data first, then the slot of the same name once per row. QFETCH
// finds a column by its name, so the two must agree.
class AppointmentEditsTest : public QObject {
    Q_OBJECT

private slots:
    void addingPutsTheNewAppointmentInStartOrder()
    {
        const QList<CoachAppointment> list{single(u"a"_s, u"ada"_s, at(2026, 3, 3, 9)),
                                           single(u"c"_s, u"can"_s, at(2026, 3, 5, 9))};
        // No initial appointment means an addition. The new one starts between the two present, so
        // merely appending it would fail the id check.
        const EditOutcome outcome = applyEdit(list, std::nullopt, single(u"b"_s, u"ada"_s, at(2026, 3, 4, 9)),
                                              SeriesEditScope::onlyThis, kClock);
        QVERIFY(!outcome.conflict);
        QCOMPARE(idsOf(outcome.appointments), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    }

    void changingASingleAppointmentReplacesIt()
    {
        const QList<CoachAppointment> list{single(u"a"_s, u"ada"_s, at(2026, 3, 3, 9)),
                                           single(u"b"_s, u"can"_s, at(2026, 3, 4, 9))};
        CoachAppointment changed = list[0];
        // Moving the start from 3 to 6 March carries the record past b on 4 March, so overwriting
        // it in its old position would not do.
        changed.startAt = at(2026, 3, 6, 14);
        changed.endAt = at(2026, 3, 6, 15);
        const EditOutcome outcome = applyEdit(list, list[0], changed, SeriesEditScope::onlyThis, kClock);
        QCOMPARE(idsOf(outcome.appointments), (QStringList{u"b"_s, u"a"_s}));
        QCOMPARE(outcome.appointments[1].startAt, at(2026, 3, 6, 14));
    }

    void changingOnlyOneOccurrence()
    {
        const QList<CoachAppointment> list{mondays()};
        const CoachAppointment shown = occurrenceOn(list, at(2026, 3, 16));
        // The occurrence moves to Tuesday 17 March at 15:00. The series must skip its own start,
        // 16 March 10:00, and not the new time, or the old slot would show beside the moved one.
        const CoachAppointment candidate =
            fromDialog(u"moved"_s, at(2026, 3, 17, 15), CoachAppointmentRecurrence::none);
        const EditOutcome outcome = applyEdit(list, shown, candidate, SeriesEditScope::onlyThis, kClock);
        QVERIFY(!outcome.conflict);
        QCOMPARE(outcome.appointments.size(), 2);
        const CoachAppointment &series = outcome.appointments[0];
        QCOMPARE(series.id, u"series"_s);
        QCOMPARE(series.recurrenceExceptions, QList<DateTime>{at(2026, 3, 16, 10)});
        QCOMPARE(series.updatedAt, kNow);
        const CoachAppointment &moved = outcome.appointments[1];
        QCOMPARE(moved.id, u"moved"_s);
        QCOMPARE(moved.recurrence, CoachAppointmentRecurrence::none);
        QVERIFY(!moved.sourceSeriesId);
        QCOMPARE(shownIn(outcome.appointments, at(2026, 3, 16)), (QStringList{u"moved 2026-03-17T15:00"_s}));
        QCOMPARE(shownIn(outcome.appointments, at(2026, 3, 23)), (QStringList{u"series 2026-03-23T10:00"_s}));
    }

    void changingThisAndLaterSplitsTheSeries()
    {
        const QList<CoachAppointment> list{mondays()};
        const CoachAppointment shown = occurrenceOn(list, at(2026, 3, 16));
        const CoachAppointment candidate =
            fromDialog(u"rest"_s, at(2026, 3, 16, 11), CoachAppointmentRecurrence::weekly);
        const EditOutcome outcome = applyEdit(list, shown, candidate, SeriesEditScope::thisAndFuture, kClock);
        QVERIFY(!outcome.conflict);
        QCOMPARE(idsOf(outcome.appointments), (QStringList{u"series"_s, u"rest"_s}));
        // The old series ends the day before the split, so 16 March belongs to the new record
        // alone. Were the old one to run on, that day would show both 10:00 and 11:00.
        QCOMPARE(outcome.appointments[0].recurrenceEndDate, std::optional(at(2026, 3, 15)));
        QCOMPARE(shownIn(outcome.appointments, at(2026, 3, 9)), (QStringList{u"series 2026-03-09T10:00"_s}));
        QCOMPARE(shownIn(outcome.appointments, at(2026, 3, 16)), (QStringList{u"rest 2026-03-16T11:00"_s}));
        QCOMPARE(shownIn(outcome.appointments, at(2026, 4, 20)), (QStringList{u"rest 2026-04-20T11:00"_s}));
    }

    void changingTheFirstOccurrenceAndLaterReplacesTheWholeSeries()
    {
        // Nothing of the series lies before its first occurrence, so the old record is dropped
        // whole and not kept with an end of 1 March.
        const QList<CoachAppointment> list{mondays()};
        const CoachAppointment shown = occurrenceOn(list, at(2026, 3, 2));
        const EditOutcome outcome =
            applyEdit(list, shown, fromDialog(u"rest"_s, at(2026, 3, 2, 12), CoachAppointmentRecurrence::weekly),
                      SeriesEditScope::thisAndFuture, kClock);
        QCOMPARE(idsOf(outcome.appointments), QStringList{u"rest"_s});
    }

    void aSkippedWeekStaysSkippedAfterASplit_data()
    {
        QTest::addColumn<DateTime>("newStart");
        QTest::addColumn<QStringList>("skippedAfter");
        // Each expected value is the skipped start of 30 March 10:00, moved by as much as the
        // split occurrence. From 16 March 10:00 to 14:30 is four and a half hours, giving 30 March
        // 14:30; to 18 March is two days, giving 1 April. The skip of 9 March lies before the
        // split and must not reach the new record.
        QTest::newRow("the same time keeps the skipped start as it was")
            << at(2026, 3, 16, 10) << QStringList{u"2026-03-30T10:00:00.000"_s};
        QTest::newRow("a later hour moves the skipped start to that hour")
            << at(2026, 3, 16, 14, 30) << QStringList{u"2026-03-30T14:30:00.000"_s};
        QTest::newRow("another weekday moves it into the same week")
            << at(2026, 3, 18, 10) << QStringList{u"2026-04-01T10:00:00.000"_s};
    }
    void aSkippedWeekStaysSkippedAfterASplit()
    {
        QFETCH(DateTime, newStart);
        QFETCH(QStringList, skippedAfter);
        // 9 March is skipped before the split, 30 March after it.
        const QList<CoachAppointment> list{mondays(std::nullopt, {at(2026, 3, 9, 10), at(2026, 3, 30, 10)})};
        const CoachAppointment shown = occurrenceOn(list, at(2026, 3, 16));
        const EditOutcome outcome =
            applyEdit(list, shown, fromDialog(u"rest"_s, newStart, CoachAppointmentRecurrence::weekly),
                      SeriesEditScope::thisAndFuture, kClock);
        QCOMPARE(outcome.appointments.size(), 2);
        const CoachAppointment &rest = outcome.appointments[1];
        QStringList skipped;
        for (const DateTime &when : rest.recurrenceExceptions)
            skipped.append(when.toIso());
        QCOMPARE(skipped, skippedAfter);
        // Either series could show up here: the old one must have ended and the new one must
        // honour its shifted skip. The single start in the week of 6 April then shows that the
        // series goes on.
        QVERIFY(shownIn(outcome.appointments, at(2026, 3, 30)).isEmpty());
        QCOMPARE(shownIn(outcome.appointments, at(2026, 4, 6)).size(), 1);
    }

    void aConflictChangesNothing_data()
    {
        QTest::addColumn<bool>("fromSeries");
        QTest::newRow("a new appointment over another one") << false;
        QTest::newRow("one occurrence moved over another one keeps the series whole") << true;
    }
    void aConflictChangesNothing()
    {
        QFETCH(bool, fromSeries);
        // The clash is with another student's appointment, so overlap counts across students. This
        // one runs 15:00 to 16:00 and the candidate 15:30 to 16:30.
        const CoachAppointment other = single(u"other"_s, u"can"_s, at(2026, 3, 17, 15));
        const QList<CoachAppointment> list{mondays(), other};
        const std::optional<CoachAppointment> initial =
            fromSeries ? std::optional(occurrenceOn(list, at(2026, 3, 16))) : std::nullopt;
        const EditOutcome outcome =
            applyEdit(list, initial, fromDialog(u"new"_s, at(2026, 3, 17, 15, 30), CoachAppointmentRecurrence::none),
                      SeriesEditScope::onlyThis, kClock);
        QCOMPARE(outcome.conflict, std::optional(other));
        // Whole records are compared, so a series that had been given its exception for 16 March
        // before the clash was found would fail here.
        QCOMPARE(outcome.appointments, list);
    }

    void aCancelledCandidateNeverClashes()
    {
        const QList<CoachAppointment> list{single(u"other"_s, u"can"_s, at(2026, 3, 17, 15))};
        CoachAppointment candidate = fromDialog(u"new"_s, at(2026, 3, 17, 15), CoachAppointmentRecurrence::none);
        candidate.status = CoachAppointmentStatus::cancelled;
        const EditOutcome outcome = applyEdit(list, std::nullopt, candidate, SeriesEditScope::onlyThis, kClock);
        QVERIFY(!outcome.conflict);
        QCOMPARE(outcome.appointments.size(), 2);
    }

    void aSeriesThatIsGoneLeavesTheListAsItIs()
    {
        const QList<CoachAppointment> list{mondays()};
        const CoachAppointment shown = occurrenceOn(list, at(2026, 3, 16));
        // The occurrence comes from a list that held its series, while the edit runs on one that
        // does not. Deletion then has nothing to change, but an edit still adds the candidate.
        const QList<CoachAppointment> others{single(u"x"_s, u"can"_s, at(2026, 3, 3, 9))};
        QCOMPARE(applyDeletion(others, shown, SeriesEditScope::thisAndFuture, kClock), others);
        const EditOutcome outcome =
            applyEdit(others, shown, fromDialog(u"new"_s, at(2026, 3, 18, 9), CoachAppointmentRecurrence::none),
                      SeriesEditScope::onlyThis, kClock);
        QCOMPARE(idsOf(outcome.appointments), (QStringList{u"x"_s, u"new"_s}));
    }

    void deletingWithEachScope_data()
    {
        QTest::addColumn<DateTime>("day");
        QTest::addColumn<int>("scope");
        QTest::addColumn<QStringList>("left");
        QTest::addColumn<QStringList>("weekAfter");
        const int only = int(SeriesEditScope::onlyThis);
        const int rest = int(SeriesEditScope::thisAndFuture);
        QTest::newRow("only this occurrence keeps every other one")
            << at(2026, 3, 16) << only << QStringList{u"series"_s, u"single"_s}
            << QStringList{u"series 2026-03-23T10:00"_s};
        QTest::newRow("this and later on a later occurrence ends the series the day before")
            << at(2026, 3, 16) << rest << QStringList{u"series"_s, u"single"_s} << QStringList{};
        QTest::newRow("this and later on the first occurrence removes the whole series")
            << at(2026, 3, 2) << rest << QStringList{u"single"_s} << QStringList{};
    }
    void deletingWithEachScope()
    {
        QFETCH(DateTime, day);
        QFETCH(int, scope);
        QFETCH(QStringList, left);
        QFETCH(QStringList, weekAfter);
        const QList<CoachAppointment> list{mondays(), single(u"single"_s, u"can"_s, at(2026, 3, 20, 9))};
        const QList<CoachAppointment> changed =
            applyDeletion(list, occurrenceOn(list, day), SeriesEditScope(scope), kClock);
        QCOMPARE(idsOf(changed), left);
        QCOMPARE(shownIn(changed, day.addDays(7)), weekAfter);
        // day is midnight and 600 minutes later is 10:00, the start of the series, so this is the
        // very text shownIn would give for the deleted occurrence.
        QVERIFY(!shownIn(changed, day).contains(u"series "_s + day.addMins(600).toIso().left(16)));
    }

    void deletingASingleAppointmentRemovesEveryRecordOfItsId()
    {
        const QList<CoachAppointment> list{single(u"a"_s, u"ada"_s, at(2026, 3, 3, 9)),
                                           single(u"b"_s, u"ada"_s, at(2026, 3, 4, 9)),
                                           single(u"a"_s, u"ada"_s, at(2026, 3, 5, 9))};
        // Deletion goes by id and not by position: list[0] is handed in, yet the record of 5 March
        // with the same id goes too.
        QCOMPARE(idsOf(applyDeletion(list, list[0], SeriesEditScope::onlyThis, kClock)), QStringList{u"b"_s});
    }
};

QTEST_APPLESS_MAIN(AppointmentEditsTest)
#include "appointment_edits_test.moc"
