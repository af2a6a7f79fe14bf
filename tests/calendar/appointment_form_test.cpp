/*
 * Checks the state behind the appointment dialog without opening a window: what a form proposes,
 * how its fields limit one another, and what saving gives. Each case opens a form from a stored
 * record, a proposed time or neither, under a fixed clock, and many then change fields directly or
 * through the choose functions. Saving yields either a message or a result, which two helpers
 * unwrap, one for forms that must save and one for the text of a refusal. Times of day are minutes
 * from midnight, and the usual day runs from 480 to 1320, 08:00 to 22:00.
 */
#include "calendar/appointment_form.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;

namespace {

// Wednesday 5 March 2025, 14:20.
const DateTime kNow = at(2025, 3, 5, 14, 20);

CoachAppointment stored(const DateTime &start, const DateTime &end)
{
    CoachAppointment out;
    out.id = u"a1"_s;
    out.studentId = u"s1"_s;
    out.title = u"Deneme analizi"_s;
    out.note = u"Geometri"_s;
    out.startAt = start;
    out.endAt = end;
    out.createdAt = at(2025, 1, 10, 9);
    out.updatedAt = at(2025, 1, 10, 9);
    return out;
}

CoachAppointment occurrence(const DateTime &start, const DateTime &end, std::optional<DateTime> lastDay = {})
{
    CoachAppointment out = stored(start, end);
    out.recurrence = CoachAppointmentRecurrence::weekly;
    out.recurrenceEndDate = lastDay;
    out.id = u"series@1"_s;
    out.sourceSeriesId = u"series"_s;
    return out;
}

// A refusal ends the run through qFatal, with its message. The appointment can be dereferenced
// because this is a save; the result of a deletion holds none.
CoachAppointment saved(const AppointmentForm &form)
{
    const auto outcome = form.save();
    if (const auto *message = std::get_if<QString>(&outcome))
        qFatal("the form refused to save: %s", qPrintable(*message));
    return *std::get<AppointmentDialogResult>(outcome).appointment;
}

// An empty string means that the form saved, so acceptance can be tested by comparing with
// QString().
QString refusal(const AppointmentForm &form)
{
    const auto outcome = form.save();
    const auto *message = std::get_if<QString>(&outcome);
    return message ? *message : QString();
}

} // namespace

class AppointmentFormTest : public QObject {
    Q_OBJECT

private slots:
    void aNewAppointmentStartsOnTheNearestHalfHour_data()
    {
        QTest::addColumn<DateTime>("proposed");
        QTest::addColumn<int>("startMinute");
        // The rows cover both limits and the turning point. 10:44 is 14 minutes past 10:30 and
        // falls back, while 10:45 lies halfway and goes up. 07:10 is lifted to the first start,
        // and 21:50, though nearer to 22:00, is held at 21:30, the last start with room for half
        // an hour.
        QTest::newRow("07:10 starts at 08:00") << at(2025, 3, 6, 7, 10) << 480;
        QTest::newRow("10:44 starts at 10:30") << at(2025, 3, 6, 10, 44) << 630;
        QTest::newRow("10:45 starts at 11:00") << at(2025, 3, 6, 10, 45) << 660;
        QTest::newRow("21:50 starts at 21:30") << at(2025, 3, 6, 21, 50) << 1290;
    }
    void aNewAppointmentStartsOnTheNearestHalfHour()
    {
        QFETCH(DateTime, proposed);
        QFETCH(int, startMinute);
        const FixedClock clock(kNow);
        const AppointmentForm form(std::nullopt, proposed, u"s1"_s, clock);
        QCOMPARE(form.startMinute, startMinute);
        QCOMPARE(form.date, at(2025, 3, 6));
        QCOMPARE(form.title, u"Koçluk Görüşmesi"_s);
        QCOMPARE(form.durationMinutes, 60);
        QCOMPARE(form.studentId, u"s1"_s);
        // Eight weekly appointments counting the first: 6 March plus seven weeks, 49 days, is 24
        // April.
        QCOMPARE(form.repeatUntil, at(2025, 4, 24));
        QVERIFY(!form.editingSeries());
    }

    void withoutAProposalTheFormStartsNow()
    {
        const FixedClock clock(kNow);
        const AppointmentForm form(std::nullopt, std::nullopt, u"s1"_s, clock);
        QCOMPARE(form.date, at(2025, 3, 5));
        // The clock stands at 14:20, nearer to 14:30 than to 14:00, and 14:30 is minute 870.
        QCOMPARE(form.startMinute, 870);
    }

    void lengthsEndByTen_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("offered");
        QTest::addColumn<int>("kept");
        // A standard length is offered when start plus length is at most 1320. From 1230 a length
        // of 90 ends exactly there, while 100 would end at 1330. A length that falls out is
        // replaced by the longest one left, here 90.
        QTest::newRow("at 21:30 only 30 dk is offered and the length becomes 30") << 1290 << 60 << QList<int>{30} << 30;
        QTest::newRow("at 21:00 a length of 90 becomes 60") << 1260 << 90 << QList<int>{30, 60} << 60;
        QTest::newRow("at 10:00 every standard length") << 600 << 60 << QList<int>{30, 60, 90, 120} << 60;
        QTest::newRow("an own length is sorted in") << 610 << 45 << QList<int>{30, 45, 60, 90, 120} << 45;
        QTest::newRow("an own length past 22:00 is not offered") << 1230 << 100 << QList<int>{30, 60, 90} << 90;
    }
    void lengthsEndByTen()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QList<int>, offered);
        QFETCH(int, kept);
        const FixedClock clock(kNow);
        AppointmentForm form(stored(at(2025, 3, 6, 10, 0), at(2025, 3, 6, 10, 0).addMins(length)), std::nullopt,
                             u"s1"_s, clock);
        // Set directly and not through chooseStart, so the length stays as stored until
        // keepDurationValid is called, and the two steps can be checked apart.
        form.startMinute = start;
        QCOMPARE(form.availableDurations(), offered);
        form.keepDurationValid();
        QCOMPARE(form.durationMinutes, kept);
    }

    void aGivenTimeIsKeptAndListed()
    {
        const FixedClock clock(kNow);
        // Ending at 10:55:40 gives 45 whole minutes; the seconds are dropped. The student s9
        // passed in gives way to s1 from the stored record.
        AppointmentForm form(stored(at(2025, 3, 6, 10, 10), at(2025, 3, 6, 10, 55, 40)), std::nullopt, u"s9"_s, clock);
        QCOMPARE(form.startMinute, 610);
        QCOMPARE(form.durationMinutes, 45);
        const QList<int> starts = form.startOptions();
        // Half hours from 480 to 1290 make 28 starts. The stored 610 is sorted in as one more,
        // after 480, 510, 540, 570 and 600, hence index 5.
        QCOMPARE(starts.size(), 29);
        QCOMPARE(starts.indexOf(610), 5);
        QCOMPARE(starts.first(), 480);
        QCOMPARE(starts.last(), 1290);
        QCOMPARE(form.availableDurations(), (QList<int>{30, 45, 60, 90, 120}));
        QCOMPARE(form.studentId, u"s1"_s);
        QCOMPARE(form.title, u"Deneme analizi"_s);
    }

    void aLateStoredStartStillOffersItsOwnLength()
    {
        // 21:45 to 22:15: no standard length ends by 22:00 and neither does its own.
        const FixedClock clock(kNow);
        AppointmentForm form(stored(at(2025, 3, 6, 21, 45), at(2025, 3, 6, 22, 15)), std::nullopt, u"s1"_s, clock);
        // The start at 1305 plus 30 is 1335, past the limit. The record's own length is offered
        // all the same, so the list is not empty and an unchanged save still ends at 22:15.
        QCOMPARE(form.availableDurations(), QList<int>{30});
        form.keepDurationValid();
        QCOMPARE(form.durationMinutes, 30);
        QCOMPARE(saved(form).endAt, at(2025, 3, 6, 22, 15));
    }

    void choosingALateStartShortensTheLength_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("after");
        QTest::newRow("two hours at 21:00 become one") << 120 << 1260 << 60;
        QTest::newRow("two hours at 20:30 become an hour and a half") << 120 << 1230 << 90;
        QTest::newRow("an hour at 21:30 becomes half an hour") << 60 << 1290 << 30;
        QTest::newRow("a length that still fits stays") << 90 << 1170 << 90;
    }
    void choosingALateStartShortensTheLength()
    {
        QFETCH(int, length);
        QFETCH(int, start);
        QFETCH(int, after);
        const FixedClock clock(kNow);
        AppointmentForm form(std::nullopt, at(2025, 3, 6, 10), u"s1"_s, clock);
        // The order matters: at 10:00 two hours fit, so the length is taken as given and the later
        // start does the cutting. From 1260 only 60 minutes remain to 1320. chooseStart trims by
        // itself, without a call to keepDurationValid.
        form.chooseDuration(length);
        form.chooseStart(start);
        QCOMPARE(form.durationMinutes, after);
    }

    void seriesEnds_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("weeks");
        QTest::addColumn<DateTime>("until");
        QTest::addColumn<std::optional<DateTime>>("lastDay");
        QTest::addColumn<QString>("refusal");
        const int weeksMode = int(RepeatEndMode::weeks);
        const int dateMode = int(RepeatEndMode::date);
        // The count includes the first appointment: 8 weeks add seven to 3 March, giving 21 April,
        // and 4 weeks add three, giving 24 March. An end by weeks keeps the start time of 10:00,
        // while an end by date is stretched to 23:59:59, so that the last day counts in full.
        QTest::newRow("8 weeks from monday 3 march end on 21 april at the start time")
            << weeksMode << 8 << DateTime() << std::optional(at(2025, 4, 21, 10)) << QString();
        QTest::newRow("4 weeks end on 24 march") << weeksMode << 4 << DateTime() << std::optional(at(2025, 3, 24, 10))
                                                 << QString();
        QTest::newRow("a last day ends at its last second") << dateMode << 8 << at(2025, 5, 1)
                                                           << std::optional(at(2025, 5, 1, 23, 59, 59)) << QString();
        QTest::newRow("the appointment's own day is accepted") << dateMode << 8 << at(2025, 3, 3)
                                                              << std::optional(at(2025, 3, 3, 23, 59, 59)) << QString();
        QTest::newRow("a last day before the appointment's day is refused")
            << dateMode << 8 << at(2025, 3, 2) << std::optional<DateTime>()
            << u"Tekrar bitişi randevu tarihinden önce olamaz."_s;
        QTest::newRow("a series without end") << int(RepeatEndMode::indefinite) << 8 << DateTime()
                                              << std::optional<DateTime>() << QString();
    }
    void seriesEnds()
    {
        QFETCH(int, mode);
        QFETCH(int, weeks);
        QFETCH(DateTime, until);
        QFETCH(std::optional<DateTime>, lastDay);
        QFETCH(QString, refusal);
        const FixedClock clock(kNow);
        AppointmentForm form(std::nullopt, at(2025, 3, 3, 10), u"s1"_s, clock);
        form.recurrence = CoachAppointmentRecurrence::weekly;
        form.repeatEndMode = RepeatEndMode(mode);
        form.repeatWeeks = weeks;
        // In the other modes until is just a default DateTime(), so the form keeps the day it
        // proposed itself.
        if (mode == int(RepeatEndMode::date))
            form.repeatUntil = until;
        // The leading colons reach the helper function, which the fetched column of the same name
        // hides.
        QCOMPARE(::refusal(form), refusal);
        if (refusal.isEmpty()) {
            const CoachAppointment made = saved(form);
            QCOMPARE(made.recurrence, CoachAppointmentRecurrence::weekly);
            QCOMPARE(made.recurrenceEndDate, lastDay);
        }
    }

    void theTitleMustNotBeBlank()
    {
        const FixedClock clock(kNow);
        AppointmentForm form(std::nullopt, at(2025, 3, 6, 10), u"s1"_s, clock);
        form.title = u"   "_s;
        // Blanks alone count as an empty title, which is refused, while a blank note is accepted
        // and saved as empty. Saving trims both at the ends.
        QCOMPARE(refusal(form), u"Görüşme konusu boş bırakılamaz."_s);
        form.title = u"  Veli görüşmesi "_s;
        form.note = u"\n  hazırlık  \n"_s;
        const CoachAppointment made = saved(form);
        QCOMPARE(made.title, u"Veli görüşmesi"_s);
        QCOMPARE(made.note, u"hazırlık"_s);
        form.note = u"  "_s;
        QCOMPARE(saved(form).note, QString());
    }

    void aNewAppointmentGetsTheCurrentMicrosecondsAsItsId()
    {
        const FixedClock clock(kNow);
        AppointmentForm form(std::nullopt, at(2025, 3, 6, 10), u"s2"_s, clock);
        form.status = CoachAppointmentStatus::completed;
        const CoachAppointment made = saved(form);
        // The id is the clock's time in microseconds, so a fixed clock makes it known beforehand;
        // two new records made at the same frozen moment would share it.
        QCOMPARE(made.id, QString::number(kNow.epochMicros()));
        QCOMPARE(made.createdAt, kNow);
        QCOMPARE(made.updatedAt, kNow);
        QCOMPARE(made.studentId, u"s2"_s);
        QCOMPARE(made.startAt, at(2025, 3, 6, 10));
        QCOMPARE(made.endAt, at(2025, 3, 6, 11));
        QCOMPARE(made.status, CoachAppointmentStatus::completed);
        QCOMPARE(made.recurrence, CoachAppointmentRecurrence::none);
        QVERIFY(!made.recurrenceEndDate);
        QVERIFY(!made.sourceSeriesId);
    }

    void changingASingleAppointmentKeepsItsIdentity()
    {
        const FixedClock clock(kNow);
        const CoachAppointment given = stored(at(2025, 3, 6, 10), at(2025, 3, 6, 11));
        AppointmentForm form(given, std::nullopt, u"s9"_s, clock);
        // Turning a single appointment into a series keeps its id and creation time and renews the
        // change time. With no end chosen here, the proposed 8 weeks apply: 6 March 10:00 plus 49
        // days is 24 April 10:00.
        form.recurrence = CoachAppointmentRecurrence::weekly;
        const CoachAppointment made = saved(form);
        QCOMPARE(made.id, given.id);
        QCOMPARE(made.createdAt, given.createdAt);
        QCOMPARE(made.updatedAt, kNow);
        QCOMPARE(made.recurrence, CoachAppointmentRecurrence::weekly);
        QCOMPARE(made.recurrenceEndDate, std::optional(at(2025, 4, 24, 10)));
    }

    void changingOneOccurrenceGivesANewSingleRecord()
    {
        const FixedClock clock(kNow);
        AppointmentForm form(occurrence(at(2025, 3, 10, 10), at(2025, 3, 10, 11)), std::nullopt, u"s1"_s, clock);
        QVERIFY(form.editingSeries());
        QCOMPARE(form.repeatEndMode, RepeatEndMode::indefinite);
        QVERIFY(!form.showsRepeat());
        const auto outcome = form.save();
        const AppointmentDialogResult result = std::get<AppointmentDialogResult>(outcome);
        QCOMPARE(result.scope, SeriesEditScope::onlyThis);
        QCOMPARE(result.appointment->recurrence, CoachAppointmentRecurrence::none);
        // The id must not be series@1: a changed occurrence leaves its series and becomes a record
        // of its own, with a new id, a new creation time and no repeat.
        QCOMPARE(result.appointment->id, QString::number(kNow.epochMicros()));
        QCOMPARE(result.appointment->createdAt, kNow);
        QVERIFY(result.appointment->recurrenceExceptions.isEmpty());

        // Widening the scope on the same form brings the weekly repeat back, and the series stays
        // without end as it was when opened.
        form.editScope = SeriesEditScope::thisAndFuture;
        QVERIFY(form.showsRepeat());
        const CoachAppointment rest = saved(form);
        QCOMPARE(rest.recurrence, CoachAppointmentRecurrence::weekly);
        QVERIFY(!rest.recurrenceEndDate);
    }

    void aSeriesWithAnEndOpensOnItsLastDay()
    {
        const FixedClock clock(kNow);
        const AppointmentForm form(occurrence(at(2025, 3, 10, 10), at(2025, 3, 10, 11), at(2025, 6, 30, 23, 59, 59)),
                                   std::nullopt, u"s1"_s, clock);
        QCOMPARE(form.repeatEndMode, RepeatEndMode::date);
        QCOMPARE(form.repeatUntil, at(2025, 6, 30));
        // The outer limits count days from the clock's 5 March 2025, not calendar years, so leap
        // days shift them. 3650 days on is 3 March 2035, 730 back is 6 March 2023 and 1825 on is 4
        // March 2030. The last day may not lie before the appointment's own day, 10 March.
        QCOMPARE(form.repeatUntilRange(), std::make_pair(at(2025, 3, 10), at(2035, 3, 3)));
        QCOMPARE(form.dateRange(), std::make_pair(at(2023, 3, 6), at(2030, 3, 4)));
    }

    void deleteQuestions()
    {
        const FixedClock clock(kNow);
        AppointmentForm single(stored(at(2025, 3, 6, 10), at(2025, 3, 6, 11)), std::nullopt, u"s1"_s, clock);
        QCOMPARE(single.deleteQuestion(), u"Bu randevu silinsin mi?"_s);
        AppointmentForm series(occurrence(at(2025, 3, 10, 10), at(2025, 3, 10, 11)), std::nullopt, u"s1"_s, clock);
        QCOMPARE(series.deleteQuestion(), u"Yalnızca bu randevu silinecek. Emin misin?"_s);
        series.editScope = SeriesEditScope::thisAndFuture;
        QCOMPARE(series.deleteQuestion(), u"Bu ve sonraki randevular silinecek. Emin misin?"_s);
        // A deletion carries no record, just the flag and the chosen scope.
        QCOMPARE(series.deletion(), (AppointmentDialogResult{std::nullopt, true, SeriesEditScope::thisAndFuture}));
    }
};

QTEST_APPLESS_MAIN(AppointmentFormTest)
#include "appointment_form_test.moc"
