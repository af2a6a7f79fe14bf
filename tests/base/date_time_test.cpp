/*
 * Checks the DateTime type: its ISO text, its comparison, its arithmetic at the limits, its
 * calendar parts and its conversion of local time to an instant. The text tests are driven by
 * tables, where a slot ending in _data supplies the rows for the slot of the same name. The later
 * tests build values directly and compare instants in microseconds since the epoch, partly against
 * QDateTime as an independent reference. The last one shares its input among several threads,
 * because the conversion learns the zone's rules as it goes.
 */
#include "base/date_time.h"

#include <QDateTime>
#include <QTest>

#include <limits>
#include <thread>
#include <vector>

class DateTimeTest : public QObject {
    Q_OBJECT

private slots:
    // The rows share one date and time and differ only in fraction and kind. With 120 ms and 7 µs
    // the fraction grows from three digits to six: .120 becomes .120007.
    void writesTheFixedIsoForms_data()
    {
        QTest::addColumn<qint64>("y");
        QTest::addColumn<int>("ms");
        QTest::addColumn<int>("us");
        QTest::addColumn<bool>("utc");
        QTest::addColumn<QString>("expected");
        QTest::newRow("local time has milliseconds and no zone") << qint64(2026) << 0 << 0 << false
                                                                 << QStringLiteral("2026-03-01T09:30:05.000");
        QTest::newRow("utc time ends in Z") << qint64(2026) << 120 << 0 << true << QStringLiteral("2026-03-01T09:30:05.120Z");
        QTest::newRow("microseconds only when not zero") << qint64(2026) << 120 << 7 << false
                                                         << QStringLiteral("2026-03-01T09:30:05.120007");
    }
    void writesTheFixedIsoForms()
    {
        QFETCH(qint64, y);
        QFETCH(int, ms);
        QFETCH(int, us);
        QFETCH(bool, utc);
        QFETCH(QString, expected);
        QCOMPARE(DateTime::fromParts(int(y), 3, 1, 9, 30, 5, ms, us, utc).toIso(), expected);
    }

    // Each row pairs a text with the form toIso() must give for it. Any zone offset ends up as Z,
    // and a text without a zone stays local.
    void readsTheFormsBackendsReturn_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        QTest::newRow("own local form") << QStringLiteral("2026-03-01T09:30:05.120") << QStringLiteral("2026-03-01T09:30:05.120");
        QTest::newRow("own utc form") << QStringLiteral("2026-03-01T09:30:05.120Z") << QStringLiteral("2026-03-01T09:30:05.120Z");
        QTest::newRow("postgrest timestamptz with +00:00") << QStringLiteral("2026-03-01T09:30:05.123456+00:00")
                                                           << QStringLiteral("2026-03-01T09:30:05.123456Z");
        // 12:30 at three hours ahead of UTC is 09:30 UTC. The original offset is not kept.
        QTest::newRow("offset moves to utc") << QStringLiteral("2026-03-01T12:30:00+03:00") << QStringLiteral("2026-03-01T09:30:00.000Z");
        QTest::newRow("postgres space form without zone") << QStringLiteral("2026-03-01 09:30:05") << QStringLiteral("2026-03-01T09:30:05.000");
        QTest::newRow("date only is local midnight") << QStringLiteral("2026-03-01") << QStringLiteral("2026-03-01T00:00:00.000");
        // Cut, not rounded: .1234567 becomes .123456, where rounding would give .123457.
        QTest::newRow("fraction beyond microseconds is cut") << QStringLiteral("2026-03-01T09:30:05.1234567") << QStringLiteral("2026-03-01T09:30:05.123456");
        QTest::newRow("hours and minutes only") << QStringLiteral("2026-03-01T09:30") << QStringLiteral("2026-03-01T09:30:00.000");
        // Years beyond four digits are written with a sign and six digits, so 12026 becomes
        // +012026. Reading accepts the shorter form as well.
        QTest::newRow("a five-digit year") << QStringLiteral("+12026-03-01T09:30:00Z") << QStringLiteral("+012026-03-01T09:30:00.000Z");
        QTest::newRow("the last year a text may name")
            << QStringLiteral("290000-12-31T23:59:59.999999Z") << QStringLiteral("+290000-12-31T23:59:59.999999Z");
        QTest::newRow("the first year a text may name") << QStringLiteral("-290000-01-01T00:00:00Z")
                                                        << QStringLiteral("-290000-01-01T00:00:00.000Z");
        QTest::newRow("the backend's local form without a fraction")
            << QStringLiteral("2026-02-28T23:59:59") << QStringLiteral("2026-02-28T23:59:59.000");
        QTest::newRow("a fraction after a comma") << QStringLiteral("2026-03-01T09:30:05,5") << QStringLiteral("2026-03-01T09:30:05.500");
        QTest::newRow("a fraction of one digit ending in a zone")
            << QStringLiteral("2026-03-01T09:30:05.5Z") << QStringLiteral("2026-03-01T09:30:05.500Z");
        // Hour 24 with zero minutes and seconds is accepted and moves the date on, from 1 March to
        // 2 March.
        QTest::newRow("the hour 24 is the next midnight") << QStringLiteral("2026-03-01T24:00:00") << QStringLiteral("2026-03-02T00:00:00.000");
        QTest::newRow("29 February of a leap year") << QStringLiteral("2028-02-29T10:00:00") << QStringLiteral("2028-02-29T10:00:00.000");
    }
    void readsTheFormsBackendsReturn()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        const auto parsed = DateTime::parse(input);
        // QVERIFY returns from the test on failure, so the optional is never dereferenced when it
        // is empty.
        QVERIFY(parsed.has_value());
        QCOMPARE(parsed->toIso(), written);
        // What we write reads back unchanged.
        QCOMPARE(DateTime::parse(parsed->toIso())->toIso(), written);
    }

    // Texts that parse() has to answer with an empty optional. Besides plain nonsense they include
    // dates that are well formed but do not exist, and years outside the range that can be read.
    void rejectsWhatIsNoDate_data()
    {
        QTest::addColumn<QString>("input");
        QTest::newRow("empty") << QString();
        QTest::newRow("words") << QStringLiteral("yarın");
        QTest::newRow("month 13") << QStringLiteral("2026-13-01");
        QTest::newRow("30 February") << QStringLiteral("2026-02-30");
        // 2100 is divisible by 100 but not by 400, so its February has 28 days.
        QTest::newRow("29 February of a century that is no leap year") << QStringLiteral("2100-02-29");
        QTest::newRow("trailing text") << QStringLiteral("2026-03-01T09:30:00abc");
        QTest::newRow("minute 60") << QStringLiteral("2026-03-01T09:60");
        // Leap seconds are not accepted either; 59 is the highest second.
        QTest::newRow("second 60") << QStringLiteral("2026-03-01T09:30:60");
        QTest::newRow("hour 25") << QStringLiteral("2026-03-01T25:00:00");
        QTest::newRow("a fraction point without digits") << QStringLiteral("2026-03-01T09:30:05.");
        QTest::newRow("a letter among the fraction's digits") << QStringLiteral("2026-03-01T09:30:05.1x2");
        QTest::newRow("a letter in the year") << QStringLiteral("20x6-03-01T09:30:05");
        QTest::newRow("30 February with a time") << QStringLiteral("2026-02-30T10:00:00");
        QTest::newRow("a six-digit year the type cannot hold") << QStringLiteral("894000-02-02T20");
        QTest::newRow("a year just past the last one") << QStringLiteral("290001-01-01");
        // The year in the text is still allowed, but 23:30 at one hour behind UTC is 00:30 UTC on
        // 1 January 290001. The range therefore has to be checked after the offset is applied.
        QTest::newRow("an offset that carries the instant past the last year")
            << QStringLiteral("290000-12-31T23:30:00-01:00");
        QTest::newRow("a negative six-digit year the type cannot hold") << QStringLiteral("-894000-02-02T20:00Z");
    }
    void rejectsWhatIsNoDate()
    {
        QFETCH(QString, input);
        QVERIFY(!DateTime::parse(input).has_value());
    }

    // Equality looks at the instant and at the kind, local or UTC, while the order looks at the
    // instant alone. Two values can thus be unequal with neither less than the other, so a sorted
    // container keyed by < would treat them as one.
    void comparesByInstantAndKind()
    {
        const DateTime local = DateTime::fromParts(2026, 3, 1, 12, 0);
        const DateTime utc = local.toUtc();
        QCOMPARE(utc.epochMicros(), local.epochMicros());
        QVERIFY(utc != local); // same instant, other kind
        QVERIFY(!(utc < local) && !(local < utc));
        QCOMPARE(utc.toLocal(), local);
        QVERIFY(local.addMins(1) > utc);
    }

    // Results too large for 64-bit microseconds must stop at the limit. If they wrapped around, a
    // date far in the future would compare as earlier than today.
    void arithmeticStopsAtTheEndsInsteadOfWrapping()
    {
        const DateTime local = DateTime::fromParts(2026, 3, 1, 9, 30);
        const DateTime utc = local.toUtc();
        constexpr auto most = std::numeric_limits<std::int64_t>::max();
        constexpr auto least = std::numeric_limits<std::int64_t>::min();
        // The largest int as days is about 1.9e20 microseconds, while 64 bits hold about 9.2e18,
        // so the multiplication already needs guarding and not just the sum.
        QVERIFY(local.addDays(std::numeric_limits<int>::max()) > local);
        QVERIFY(local.addDays(std::numeric_limits<int>::min()) < local);
        QVERIFY(utc.addSecs(most) > utc);
        QVERIFY(utc.addMins(least) < utc);
        // The second step starts from a value that is already at or near the end, so the addition
        // itself is tested as well.
        QVERIFY(utc.addMicros(most).addMicros(most) > utc);
        // The distance between the two ends is about twice what 64 bits can hold, so microsTo()
        // has to stop at the largest value too.
        QCOMPARE(utc.addMicros(least).microsTo(utc.addMicros(most)), most);
        QVERIFY(DateTime::fromEpochMillis(most, true) > utc);
        QVERIFY(DateTime::fromParts(std::numeric_limits<int>::max(), 1, 1, 0, 0, 0, 0, 0, true) > utc);
    }

    // Takes times on both sides of the start of year 0 and checks that their order, distance and
    // text survive the conversion.
    void localDatesBeforeYearOneKeepTheirOrder()
    {
        // The calendar here has a year 0; the conversion to the instant must not lose it.
        const auto before = DateTime::parse(QStringLiteral("-0001-12-31T23:00"));
        const auto yearZero = DateTime::parse(QStringLiteral("0000-06-01T10:00"));
        const auto later = DateTime::parse(QStringLiteral("0000-07-01T10:00"));
        QVERIFY(before && yearZero && later);
        QVERIFY(*before < *yearZero);
        QVERIFY(*yearZero < *later);
        // From 1 June to 1 July at the same hour is 30 days of 86,400,000,000 microseconds. The
        // positive result also fixes the direction: microsTo() counts from the object to its
        // argument.
        QCOMPARE(yearZero->microsTo(*later), std::int64_t(30) * 86'400'000'000);
        QCOMPARE(DateTime::fromEpochMicros(yearZero->epochMicros()).toIso(), QStringLiteral("0000-06-01T10:00:00.000"));
    }

    // Weekdays count from Monday as 1, so the Wednesday is 3, and five days later it is Monday
    // again.
    void calendarParts()
    {
        const DateTime d = DateTime::fromParts(2026, 12, 16, 8, 5, 3, 250, 9);
        QCOMPARE(d.weekday(), 3); // a Wednesday
        QCOMPARE(d.addDays(5).weekday(), 1);
        // 16 December plus 16 days is 1 January. The time of day is carried along down to the
        // microseconds.
        QCOMPARE(d.addDays(16).toIso(), QStringLiteral("2027-01-01T08:05:03.250009"));
        QCOMPARE(d.startOfDay().toIso(), QStringLiteral("2026-12-16T00:00:00.000"));
        // fromParts() carries month 13 over into January of the next year, whereas parse() refuses
        // the same month in a text.
        QCOMPARE(DateTime::fromParts(2026, 13, 1).toIso(), QStringLiteral("2027-01-01T00:00:00.000"));
        QCOMPARE(DateTime::fromEpochMicros(d.epochMicros()).toIso(), d.toIso());
    }

    // The tests run in Istanbul's zone, whose clocks last went forward in 2011 and 2016.
    void skippedLocalTimesLandAfterTheChange_data()
    {
        QTest::addColumn<DateTime>("wall");
        QTest::addColumn<QDateTime>("instant");
        // The clocks jump from 03:00 to 04:00. The skipped 03:30 is read with the old offset of
        // two hours, which gives 01:30 UTC, shown on the clock as 04:30.
        QTest::newRow("2011, inside the skipped hour")
            << DateTime::fromParts(2011, 3, 28, 3, 30) << QDateTime(QDate(2011, 3, 28), QTime(1, 30), Qt::UTC);
        QTest::newRow("2016, at the skipped hour's start")
            << DateTime::fromParts(2016, 3, 27, 3, 0) << QDateTime(QDate(2016, 3, 27), QTime(1, 0), Qt::UTC);
        // One minute before the jump the old offset still applies plainly: 02:59 less two hours is
        // 00:59 UTC.
        QTest::newRow("the minute before the change")
            << DateTime::fromParts(2016, 3, 27, 2, 59) << QDateTime(QDate(2016, 3, 27), QTime(0, 59), Qt::UTC);
        QTest::newRow("read from the backend's text, inside the skipped hour")
            << *DateTime::parse(QStringLiteral("2011-03-28T03:30:00")) << QDateTime(QDate(2011, 3, 28), QTime(1, 30), Qt::UTC);
        // A day later the new offset of three hours holds, so the same 03:30 is now 00:30 UTC.
        QTest::newRow("read from the backend's text, a day later")
            << *DateTime::parse(QStringLiteral("2011-03-29T03:30:00")) << QDateTime(QDate(2011, 3, 29), QTime(0, 30), Qt::UTC);
    }

    void skippedLocalTimesLandAfterTheChange()
    {
        QFETCH(DateTime, wall);
        QFETCH(QDateTime, instant);
        // QDateTime counts in milliseconds, hence the factor of 1000.
        QCOMPARE(wall.epochMicros(), instant.toMSecsSinceEpoch() * 1000);
    }

    // Every week of the years the zone's spans cover, at midday and in the small hours where the
    // clocks change (the times they skip aside), converts as the system zone converts it, while
    // threads convert them all at once in other orders and so learn the zone's spans side by side.
    void localTimesConvertAsTheZoneDoesOnManyThreadsAtOnce()
    {
        // The two lists run in step: expected[i] is the instant for walls[i]. A skipped time must
        // therefore be left out of both, which is why the validity check comes before either push.
        std::vector<DateTime> walls;
        std::vector<std::int64_t> expected;
        for (QDate day(1971, 1, 4); day.year() < 2038; day = day.addDays(7)) {
            for (const QTime time : {QTime(12, 0), QTime(2, 30), QTime(3, 30)}) {
                // A time the clocks skip names no instant of the zone's.
                const QDateTime local(day, time, Qt::LocalTime);
                if (!local.isValid())
                    continue;
                walls.push_back(DateTime::fromParts(day.year(), day.month(), day.day(), time.hour(), time.minute()));
                expected.push_back(local.toMSecsSinceEpoch() * 1000);
            }
        }
        constexpr std::size_t kThreads = 8;
        // Every thread gets a result list of its own, sized in full beforehand. No two threads
        // write to the same element and no list grows while they run, so the results need no lock.
        std::vector<std::vector<std::int64_t>> seen(kThreads, std::vector<std::int64_t>(walls.size()));
        std::vector<std::thread> threads;
        for (std::size_t t = 0; t < kThreads; ++t) {
            // The thread number is captured by value because the loop goes on changing t. The rest
            // is captured by reference and has to outlive the threads, which the join below
            // ensures.
            threads.emplace_back([&, t] {
                // Each from its own place on, half of them backwards.
                for (std::size_t n = 0; n < walls.size(); ++n) {
                    // Shifts the start by an eighth of the list per thread and wraps at the end,
                    // so each index is still visited exactly once. With 8000 entries, thread 3
                    // would start at 3000.
                    const std::size_t step = (n + t * walls.size() / kThreads) % walls.size();
                    // Odd threads mirror the index and walk backwards; in the same example thread
                    // 3 starts at 4999.
                    const std::size_t i = t % 2 == 0 ? step : walls.size() - 1 - step;
                    seen[t][i] = walls[i].epochMicros();
                }
            });
        }
        for (std::thread &thread : threads)
            thread.join();
        // Compared only after the join, on the test's own thread, because QFAIL ends just the
        // function it stands in and would not stop the test from inside a thread.
        for (std::size_t t = 0; t < kThreads; ++t)
            for (std::size_t i = 0; i < walls.size(); ++i)
                if (seen[t][i] != expected[i])
                    QFAIL(qPrintable(QStringLiteral("%1 on thread %2: %3, the zone says %4")
                                         .arg(walls[i].toIso()).arg(t).arg(seen[t][i]).arg(expected[i])));
    }
};

QTEST_GUILESS_MAIN(DateTimeTest)
#include "date_time_test.moc"
