#pragma once

#include "support/test_support.h"

#include "base/clock.h"

#include <QString>
#include <QTest>

// Helpers for the record tests: a fixed reading clock, writing a record twice, and the three kinds
// of table every record test has (what a key reads as, what is refused, what round-trips).
namespace record_testing {

// The "now" of every record reader in the tests: 2026-03-02 10:15:00.250017 local time.
const FixedClock &readingClock();
// Replaces "<now>", "<now-ms>" and "<now-us>" by the reading clock's ISO text, milliseconds and
// microseconds.
QString withClock(QString text);

// What the record's reader and writer make of the input, read with the reading clock.
template <class Record> Json readWrite(const Json &input)
{
    return Record::fromJson(input, readingClock()).toJson();
}

// The compact text of what a reader and writer make of the input, after one and after two rounds.
struct Rounds {
    QString first;
    QString second;
};

template <class Read> Rounds twoRounds(const Json &input, Read read)
{
    const Json first = read(input);
    const Json second = read(first);
    return {testing_support::dump(first), testing_support::dump(second)};
}

// The written value under a path of object keys and list indexes ("days/0/dayName"), as compact
// text; "<missing>" when a key is absent.
QString writtenAt(const Json &written, const QString &path);

Json parse(const QString &text);
// The JSON of a file under tests/fixtures; a missing or malformed file fails loudly.
Json fixture(const QString &relative);

// Columns "input", "path" and "written": the input read and written again shows the written text
// under the path.
void addReadingColumns();
template <class ReadWrite> void checkReading(ReadWrite readWrite)
{
    QFETCH(QString, input);
    QFETCH(QString, path);
    QFETCH(QString, written);
    QCOMPARE(writtenAt(readWrite(parse(input)), path), withClock(written));
}

// Column "input": reading it throws DataFormatError.
void addInputColumn();
template <class Read> void checkRefused(Read read)
{
    QFETCH(QString, input);
    const Json parsed = parse(input);
    QVERIFY_THROWS_EXCEPTION(DataFormatError, read(parsed));
}

// Column "input": reading and writing it twice gives the same text both times.
template <class ReadWrite> void checkIdempotent(ReadWrite readWrite)
{
    QFETCH(QString, input);
    const Rounds rounds = twoRounds(parse(input), readWrite);
    QCOMPARE(rounds.second, rounds.first);
}

} // namespace record_testing
