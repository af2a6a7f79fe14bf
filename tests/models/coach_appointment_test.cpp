/*
 * Checks how CoachAppointment is read from JSON, written back and copied with changes. JSON text
 * goes through json() and fromJson, and the result is compared either as fields or as text again
 * after toJson. Where a value can fall back to the present time, a FixedClock supplies it, so the
 * expected values can be stated exactly. The tables in the _data slots feed the test of the same
 * name, which fetches its columns by name and type.
 */
#include "models/coach_appointment.h"

#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;
using testing_support::dump;
using testing_support::json;

// Qt Test finds the tests through the private slots, so a test moved out of that section would no
// longer run. A slot ending in _data is not a test itself; it fills the table and must share the
// rest of its name with its test.
class CoachAppointmentTest : public QObject {
    Q_OBJECT

private slots:
    // Each text must be exactly what toJson produces, including key order and number of decimals.
    // Times carry three decimals, and six when there are microseconds to keep, as in
    // 09:15:20.123456.
    void writtenFormReadsBackByteForByte_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("weekly series with end date and skipped starts")
            << uR"({"id":"a1","studentId":"s1","title":"Deneme sonrası","note":"Not","startAt":"2026-12-02T10:00:00.000","endAt":"2026-12-02T11:30:00.000","status":"completed","recurrence":"weekly","recurrenceEndDate":"2026-12-23T00:00:00.000","recurrenceExceptions":["2026-12-09T10:00:00.000","2026-12-16T10:00:00.000"],"createdAt":"2026-11-30T08:00:00.000","updatedAt":"2026-12-01T09:15:20.123456"})"_s;
        // An absent end date is written as null and an empty list as [], so neither key disappears
        // from the output.
        QTest::newRow("single appointment without end date")
            << uR"({"id":"a2","studentId":"s2","title":"Koçluk Görüşmesi","note":"","startAt":"2026-12-02T10:00:00.000","endAt":"2026-12-02T11:00:00.000","status":"cancelled","recurrence":"none","recurrenceEndDate":null,"recurrenceExceptions":[],"createdAt":"2026-11-30T08:00:00.000","updatedAt":"2026-11-30T08:00:00.000"})"_s;
        // The trailing Z must survive, so 07:00Z may not come back as a local time without a zone.
        QTest::newRow("times read with a zone stay utc")
            << uR"({"id":"a3","studentId":"s3","title":"T","note":"","startAt":"2026-12-02T07:00:00.000Z","endAt":"2026-12-02T08:00:00.000Z","status":"scheduled","recurrence":"none","recurrenceEndDate":null,"recurrenceExceptions":[],"createdAt":"2026-11-30T08:00:00.000Z","updatedAt":"2026-11-30T08:00:00.000Z"})"_s;
    }
    void writtenFormReadsBackByteForByte()
    {
        QFETCH(QString, text);
        // The clock lies outside the dates in the table, so a field that wrongly fell back to it
        // would show up in the comparison.
        const FixedClock clock(at(2027, 1, 1));
        const CoachAppointment read = CoachAppointment::fromJson(json(text.toUtf8().constData()), clock);
        QCOMPARE(dump(read.toJson()), text);
        // The text comparison covers what is written; this one covers equality of the objects
        // after a second read.
        QCOMPARE(CoachAppointment::fromJson(read.toJson(), clock), read);
    }

    // The endAt column holds a raw JSON value with its quotes, and an empty string means that the
    // key is left out altogether.
    void endIsOneHourAfterStartUnlessStrictlyLater_data()
    {
        QTest::addColumn<QString>("endAt");
        QTest::addColumn<QString>("expectedEnd");
        QTest::newRow("missing end") << QString() << u"2026-12-02T11:00:00.000"_s;
        // The limit is strict: an end at 10:00 for a start at 10:00 is replaced by 11:00, whereas
        // 10:01 further down is kept although it is only a minute long.
        QTest::newRow("end equal to start") << u"\"2026-12-02T10:00:00\""_s << u"2026-12-02T11:00:00.000"_s;
        QTest::newRow("end before start") << u"\"2026-12-02T09:00:00\""_s << u"2026-12-02T11:00:00.000"_s;
        QTest::newRow("unreadable end") << u"\"yarın\""_s << u"2026-12-02T11:00:00.000"_s;
        QTest::newRow("end a minute later is kept")
            << u"\"2026-12-02T10:01:00\""_s << u"2026-12-02T10:01:00.000"_s;
    }
    void endIsOneHourAfterStartUnlessStrictlyLater()
    {
        QFETCH(QString, endAt);
        QFETCH(QString, expectedEnd);
        // The start is the same for all rows, so a replaced end is 10:00 plus one hour.
        QString text = u"{\"startAt\":\"2026-12-02T10:00:00\""_s;
        if (!endAt.isEmpty())
            text += u",\"endAt\":"_s + endAt;
        text += u'}';
        // The clock is a temporary that ends with this statement, so the returned appointment must
        // not depend on it afterwards.
        const auto read =
            CoachAppointment::fromJson(json(text.toUtf8().constData()), FixedClock(at(2027, 1, 1)));
        QCOMPARE(read.endAt.toIso(), expectedEnd);
    }

    // Values are raw JSON, which lets a row pass a bare number or null as well as quoted text.
    // What is not an exact name becomes scheduled for a status and none for a recurrence, without
    // an error.
    void enumerationsReadOnlyExactNames_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected");
        QTest::newRow("known status") << u"status"_s << u"\"completed\""_s << u"completed"_s;
        QTest::newRow("status in another letter case is scheduled")
            << u"status"_s << u"\"Completed\""_s << u"scheduled"_s;
        QTest::newRow("status label is no name") << u"status"_s << u"\"Tamamlandı\""_s << u"scheduled"_s;
        // A number is not taken as a position in the enumeration.
        QTest::newRow("numeric status is scheduled") << u"status"_s << u"2"_s << u"scheduled"_s;
        QTest::newRow("known recurrence") << u"recurrence"_s << u"\"weekly\""_s << u"weekly"_s;
        QTest::newRow("unknown recurrence is none") << u"recurrence"_s << u"\"monthly\""_s << u"none"_s;
        QTest::newRow("null recurrence is none") << u"recurrence"_s << u"null"_s << u"none"_s;
    }
    void enumerationsReadOnlyExactNames()
    {
        QFETCH(QString, field);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const QString text = u"{\""_s + field + u"\":"_s + value + u'}';
        // The result is read from the written JSON, so the test covers the fallback and the stored
        // name together.
        const Json written = CoachAppointment::fromJson(json(text.toUtf8().constData())).toJson();
        QCOMPARE(QString::fromStdString(written[field.toStdString()].get<std::string>()), expected);
    }

    // An empty object is still readable. The defaults build on each other: the start comes from
    // the clock, 09:30, and the end from that start, 10:30.
    void missingValuesTakeTheirDefaults()
    {
        const DateTime now = DateTime::fromParts(2026, 12, 16, 9, 30, 0, 0, 250);
        const auto read = CoachAppointment::fromJson(json("{}"), FixedClock(now));
        // The default id is the clock reading in microseconds since the epoch, in decimal digits.
        QCOMPARE(read.id, QString::number(now.epochMicros()));
        QCOMPARE(read.title, u"Koçluk Görüşmesi"_s);
        QCOMPARE(read.studentId, QString());
        QCOMPARE(read.startAt, now);
        QCOMPARE(read.endAt, now.addSecs(3600));
        QCOMPARE(read.createdAt, now);
        QCOMPARE(read.updatedAt, now);
        QVERIFY(!read.recurrenceEndDate);
        QVERIFY(read.recurrenceExceptions.isEmpty());
        QVERIFY(!read.sourceSeriesId);
    }

    // Bad entries are dropped one by one: of five entries, null, the unreadable text and the
    // number 12 go, and the two dates stay in their order.
    void skippedStartsDropWhatIsNoDate()
    {
        const auto read = CoachAppointment::fromJson(json(
            R"({"recurrenceExceptions":["2026-12-09T10:00:00",null,"bir gün","2026-12-16T10:00:00",12]})"));
        QCOMPARE(read.recurrenceExceptions, (QList<DateTime>{at(2026, 12, 9, 10), at(2026, 12, 16, 10)}));
    }

    // Unlike a bad entry inside the list, a value that is not a list at all makes the whole read
    // throw.
    void skippedStartsThatAreNoListFailTheRead()
    {
        QVERIFY_THROWS_EXCEPTION(
            DataFormatError, CoachAppointment::fromJson(json(R"({"recurrenceExceptions":"2026-12-09"})")));
        // Null counts as missing.
        QVERIFY(CoachAppointment::fromJson(json(R"({"recurrenceExceptions":null})"))
                    .recurrenceExceptions.isEmpty());
    }

    // The series id exists only in memory. It is set by hand here, and after a write and a read it
    // is empty again.
    void seriesIdIsNeverWritten()
    {
        CoachAppointment occurrence = CoachAppointment::fromJson(json(R"({"id":"x@1"})"));
        occurrence.sourceSeriesId = u"x"_s;
        const Json written = occurrence.toJson();
        QVERIFY(!written.contains("sourceSeriesId"));
        QVERIFY(!CoachAppointment::fromJson(written).sourceSeriesId);
    }

    void copyWithChangesOnlySeriesFields()
    {
        CoachAppointment series = CoachAppointment::fromJson(json(
            R"({"id":"a","studentId":"s","title":"T","startAt":"2026-12-02T10:00:00","recurrence":"weekly","recurrenceEndDate":"2026-12-30T00:00:00","createdAt":"2026-11-01T00:00:00","updatedAt":"2026-11-01T00:00:00"})"));
        // Set directly because the JSON above does not carry it; without it the clearing check
        // below would prove nothing.
        series.sourceSeriesId = u"a"_s;
        const FixedClock clock(at(2026, 12, 16, 12));

        // A new end date and the clear flag are given together to show that the flag wins.
        CoachAppointment::SeriesPatch clearBoth;
        clearBoth.recurrenceEndDate = at(2027, 1, 6);
        clearBoth.clearRecurrenceEndDate = true;
        clearBoth.clearSourceSeriesId = true;
        const auto cleared = series.copyWith(clearBoth, clock);
        QVERIFY(!cleared.recurrenceEndDate);
        QVERIFY(!cleared.sourceSeriesId);
        // The copy takes its update time from the clock, 16 December 12:00, while the creation
        // time stays at 1 November.
        QCOMPARE(cleared.updatedAt, clock.now());
        QCOMPARE(cleared.createdAt, series.createdAt);

        // Fields left unset in the patch keep their old value. Setting the recurrence to none does
        // not remove the end date, which stays at 30 December.
        CoachAppointment::SeriesPatch change;
        change.recurrence = CoachAppointmentRecurrence::none;
        change.recurrenceExceptions = QList<DateTime>{at(2026, 12, 9, 10)};
        const auto changed = series.copyWith(change, clock);
        QCOMPARE(changed.recurrence, CoachAppointmentRecurrence::none);
        QCOMPARE(changed.recurrenceEndDate, series.recurrenceEndDate);
        QCOMPARE(changed.recurrenceExceptions.size(), 1);
        QCOMPARE(changed.sourceSeriesId, series.sourceSeriesId);
        QCOMPARE(changed.title, series.title);
        QCOMPARE(changed.startAt, series.startAt);
    }

    void labelsAreTheCalendarTexts()
    {
        QCOMPARE(CoachAppointmentStatusInfo::label(CoachAppointmentStatus::cancelled), u"İptal edildi"_s);
        QCOMPARE(CoachAppointmentStatusInfo::values().size(), 3);
        QCOMPARE(CoachAppointmentRecurrenceInfo::label(CoachAppointmentRecurrence::weekly), u"Her hafta"_s);
        QCOMPARE(CoachAppointmentRecurrenceInfo::label(CoachAppointmentRecurrence::none), u"Tek sefer"_s);
    }
};

// Creates a main function with a QCoreApplication, so no display is needed. The .moc include after
// it is required because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(CoachAppointmentTest)
#include "coach_appointment_test.moc"
