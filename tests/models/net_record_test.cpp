/*
 * Checks how NetRecord reads exam scores and per-lesson results from JSON, writes them back and
 * sums them up. Single values are read leniently: numbers may come as text, with a decimal comma
 * or as nonsense, and end up as a number or zero. The containers around them are stricter, and
 * some wrong shapes are refused outright. The last slots build records in code to check the total,
 * the display name and nets that JSON cannot hold.
 */
#include "models/net_record.h"
#include "models/record_json.h"
#include "support/record_test_support.h"

#include <QTest>

#include <limits>

using record_testing::readingClock;
using testing_support::at;
using testing_support::json;
using namespace Qt::StringLiterals;

namespace {

// The read-then-write helper bound to this type and shared by the reading, round-trip and
// non-finite checks.
constexpr auto readWrite = record_testing::readWrite<NetRecord>;

} // namespace

class NetRecordTest : public QObject {
    Q_OBJECT

private slots:
    // Rows give the input, a path into the written JSON and the JSON text expected there. A net is
    // always expected as a real, such as 0.0, and a count as a whole number, such as 0.
    void readsEachKeyByItsRule_data()
    {
        record_testing::addReadingColumns();
        QTest::newRow("a net with a decimal comma")
            << uR"({"scores":{"Türkçe":"12,5"}})"_s << u"scores"_s << uR"({"Türkçe":12.5})"_s;
        // An unreadable or null net becomes zero, but its lesson stays in the map.
        QTest::newRow("a net that is no number is zero") << uR"({"scores":{"Türkçe":"abc","Fen":null}})"_s
                                                         << u"scores"_s << uR"({"Türkçe":0.0,"Fen":0.0})"_s;
        QTest::newRow("missing scores are empty") << u"{}"_s << u"scores"_s << u"{}"_s;
        QTest::newRow("null scores are empty") << uR"({"scores":null})"_s << u"scores"_s << u"{}"_s;
        // Details given as text count as empty, whereas scores given as text are refused below.
        // The two maps do not share one rule.
        QTest::newRow("details as text are empty") << uR"({"details":"yok"})"_s << u"details"_s << u"{}"_s;
        // The fraction is cut, not rounded: 7.9 gives 7.
        QTest::newRow("counts given as a real are cut")
            << uR"({"details":{"A":{"correct":7.9}}})"_s << u"details/A/correct"_s << u"7"_s;
        QTest::newRow("counts given as text are read")
            << uR"({"details":{"A":{"wrong":"7"}}})"_s << u"details/A/wrong"_s << u"7"_s;
        QTest::newRow("counts given as words are zero")
            << uR"({"details":{"A":{"blank":"seven"}}})"_s << u"details/A/blank"_s << u"0"_s;
        // An empty result is still a result, so lesson A stays with four zeros. A null in its
        // place is refused.
        QTest::newRow("a result without keys") << uR"({"details":{"A":{}}})"_s << u"details/A"_s
                                               << uR"({"correct":0,"wrong":0,"blank":0,"net":0.0})"_s;
        QTest::newRow("a lesson net in text")
            << uR"({"details":{"A":{"net":"3,75"}}})"_s << u"details/A/net"_s << u"3.75"_s;
        QTest::newRow("missing exam type is TYT") << u"{}"_s << u"examType"_s << uR"("TYT")"_s;
        // Exam type and id accept any of these types and turn them into text, so a number here is
        // no reason to refuse the record.
        QTest::newRow("exam type in any type is read as text")
            << uR"({"examType":5})"_s << u"examType"_s << uR"("5")"_s;
        QTest::newRow("numeric id is read as text") << uR"({"id":12})"_s << u"id"_s << uR"("12")"_s;
        // The id falls back to the clock, so reading the same input under another clock time would
        // give another id.
        QTest::newRow("missing id is the clock's microseconds") << u"{}"_s << u"id"_s << uR"("<now-us>")"_s;
        QTest::newRow("missing date is now") << u"{}"_s << u"date"_s << uR"("<now>")"_s;
        QTest::newRow("unparseable date is now")
            << uR"({"date":"geçen hafta"})"_s << u"date"_s << uR"("<now>")"_s;
        // A date without a zone is taken as local time, so the written text has no zone mark
        // either.
        QTest::newRow("a date-only text is local midnight")
            << uR"({"date":"2026-02-20"})"_s << u"date"_s << uR"("2026-02-20T00:00:00.000")"_s;
        // A missing field is written as null, while a missing note becomes an empty string.
        QTest::newRow("missing field is none") << u"{}"_s << u"field"_s << u"null"_s;
        QTest::newRow("missing note is empty") << u"{}"_s << u"note"_s << uR"("")"_s;
    }
    void readsEachKeyByItsRule() { record_testing::checkReading(readWrite); }

    // Only these shapes stop the read: scores that are a list or text, and a lesson result that is
    // a number or null.
    void refusesMapsOfTheWrongType_data()
    {
        record_testing::addInputColumn();
        QTest::newRow("scores as a list") << uR"({"scores":[1,2]})"_s;
        QTest::newRow("scores as text") << uR"({"scores":"12"})"_s;
        QTest::newRow("a lesson result that is a number") << uR"({"details":{"Türkçe":12}})"_s;
        // Null scores as a whole read as empty, but a null result for a named lesson does not.
        QTest::newRow("a lesson result that is null") << uR"({"details":{"Türkçe":null}})"_s;
    }
    void refusesMapsOfTheWrongType()
    {
        record_testing::checkRefused([](const Json &j) { return NetRecord::fromJson(j, readingClock()); });
    }

    // The first round may convert values, but the second must then repeat its text exactly.
    void roundTripIsIdempotent_data()
    {
        record_testing::addInputColumn();
        QTest::newRow("our own form")
            << uR"({"id":"r1","examType":"AYT","field":"Sayısal","date":"2026-03-01T10:00:00.000",
            "scores":{"Matematik":22.5,"Fizik":7.25},"details":{"Matematik":{"correct":25,"wrong":10,"blank":5,"net":22.5}},
            "note":"iyi"})"_s;
        // Counts come as text, whole number and real, nets as whole numbers and with a comma, and
        // total_net is an extra key. After one round all of them must have settled.
        QTest::newRow("backend row with whole nets and a utc date")
            << uR"({"id":"7f0c7d5e-3b0a-4d2c-9a55-0a1b2c3d4e5f","examType":"TYT","field":null,
                "date":"2026-03-01T07:00:00+00:00","scores":{"Türkçe":30,"Matematik":"12,5"},
                "details":{"Türkçe":{"correct":"30","wrong":0,"blank":10.0,"net":30}},"note":null,"total_net":42.5})"_s;
        QTest::newRow("empty object") << u"{}"_s;
    }
    void roundTripIsIdempotent() { record_testing::checkIdempotent(readWrite); }

    // Walks one record through the combinations of exam type and field, starting from a default
    // record, which is a TYT without scores.
    void totalNetAndDisplayName()
    {
        NetRecord record;
        QCOMPARE(record.totalNet(), 0.0);
        // A net can be negative and lowers the total: 30 + 12.5 - 1.25 = 41.25. These values are
        // exact in binary, so no rounding blurs the comparison.
        record.scores = {{u"Türkçe"_s, 30}, {u"Matematik"_s, 12.5}, {u"Fen"_s, -1.25}};
        QCOMPARE(record.totalNet(), 41.25);
        QCOMPARE(record.examDisplayName(), u"TYT"_s);
        record.examType = u"AYT"_s;
        QCOMPARE(record.examDisplayName(), u"AYT"_s);
        // With no field there must be no trailing space after the exam type.
        record.field = QString();
        QCOMPARE(record.examDisplayName(), u"AYT"_s);
        record.field = u"Sözel"_s;
        QCOMPARE(record.examDisplayName(), u"AYT Sözel"_s);
    }

    // JSON has no notation for NaN or infinity, so the writer has to replace them or the text
    // could not be read back.
    void nonFiniteNetsAreWrittenAsZero()
    {
        NetRecord record;
        record.id = u"x"_s;
        record.scores.insert(u"A"_s, std::numeric_limits<double>::quiet_NaN());
        // The net is the last member. The three counts before it are ordinary numbers, so only the
        // net needs replacing.
        record.details.insert(u"A"_s, NetLessonResult{1, 2, 3, std::numeric_limits<double>::infinity()});
        const Json out = record.toJson();
        QCOMPARE(record_testing::writtenAt(out, u"scores/A"_s), u"0.0"_s);
        QCOMPARE(record_testing::writtenAt(out, u"details/A/net"_s), u"0.0"_s);
        // Once the zeros are written, another reading and writing changes nothing.
        QCOMPARE(record_testing::twoRounds(out, readWrite).first, testing_support::dump(out));
    }
};

QTEST_GUILESS_MAIN(NetRecordTest)
#include "net_record_test.moc"
