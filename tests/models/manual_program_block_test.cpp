/*
 * Checks how ManualProgramBlock reads its current and older JSON keys, fills in defaults, writes
 * itself back and works out its end time. The reading slots compare the whole written text, so a
 * key that should be left out matters as much as a wrong value. Durations are checked on the
 * record itself, and the end time on blocks built in code. The round-trip slot makes sure that
 * input with older keys settles into one stable form.
 */
#include "models/manual_program_block.h"
#include "models/record_json.h"
#include "support/record_test_support.h"

#include <QTest>

using record_testing::readingClock;
using testing_support::at;
using testing_support::json;
using namespace Qt::StringLiterals;

namespace {

// The read-then-write helper for this type, used both for the exact comparison and for the round
// trips.
constexpr auto readWrite = record_testing::readWrite<ManualProgramBlock>;

} // namespace

class ManualProgramBlockTest : public QObject {
    Q_OBJECT

private slots:
    // Each row pairs an input with the complete text expected after reading and writing. The long
    // texts are split into adjacent literals, which the compiler joins before the suffix applies.
    void readsDefaultsAndOlderKeys_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("written");
        // Everything comes from defaults, and the id from the clock. There is no default question
        // target, so its key is left out and not written as null.
        QTest::newRow("a block without any key")
            << u"{}"_s
            << uR"({"id":"<now-us>","dayName":"Pazartesi","startTime":"09:00","durationMinutes":45,"lessonName":"Genel",)"
               uR"("topicName":"","studyType":"Konu anlatımı","note":""})"_s;
        // The target arrives as the text "40" under an older key and leaves as the number 40 under
        // the new one.
        QTest::newRow("older keys are read and the new ones written")
            << uR"({"id":"b1","lesson":"Fizik","topic":"Optik","workType":"Soru çözümü","targetQuestions":"40"})"_s
            << uR"({"id":"b1","dayName":"Pazartesi","startTime":"09:00","durationMinutes":45,"lessonName":"Fizik",)"
               uR"("topicName":"Optik","studyType":"Soru çözümü","questionTarget":40,"note":""})"_s;
        // Both generations of keys are present with different values, so a mix-up would show: the
        // target has to be 5, not 9.
        QTest::newRow("new keys win over older ones")
            << uR"({"id":"b2","lessonName":"Kimya","lesson":"Fizik","topicName":"Mol","topic":"Optik","studyType":"Tekrar",)"
               uR"("workType":"Soru","questionTarget":5,"questionCount":9})"_s
            << uR"({"id":"b2","dayName":"Pazartesi","startTime":"09:00","durationMinutes":45,"lessonName":"Kimya",)"
               uR"("topicName":"Mol","studyType":"Tekrar","questionTarget":5,"note":""})"_s;
        // A null new key counts as absent, so the lesson and the target of 12 come from the older
        // keys.
        QTest::newRow("null new keys fall through to older ones")
            << uR"({"id":"b3","lessonName":null,"lesson":"Fizik","questionTarget":null,"questionCount":12})"_s
            << uR"({"id":"b3","dayName":"Pazartesi","startTime":"09:00","durationMinutes":45,"lessonName":"Fizik",)"
               uR"("topicName":"","studyType":"Konu anlatımı","questionTarget":12,"note":""})"_s;
        // The choice of key comes before the reading of its value. A questionTarget that is
        // present but unreadable still wins, so the 30 is not used and no target is written.
        QTest::newRow("a target that gives none hides the older keys")
            << uR"({"id":"b4","questionTarget":"çok","targetQuestions":30})"_s
            << uR"({"id":"b4","dayName":"Pazartesi","startTime":"09:00","durationMinutes":45,"lessonName":"Genel",)"
               uR"("topicName":"","studyType":"Konu anlatımı","note":""})"_s;
        QTest::newRow("texts of any type are read")
            << uR"({"id":7,"dayName":"Salı","startTime":"18:30","durationMinutes":"50","note":12})"_s
            << uR"({"id":"7","dayName":"Salı","startTime":"18:30","durationMinutes":50,"lessonName":"Genel",)"
               uR"("topicName":"","studyType":"Konu anlatımı","note":"12"})"_s;
    }
    // The clock placeholders in the expected text are filled in by withClock before the
    // comparison.
    void readsDefaultsAndOlderKeys()
    {
        QFETCH(QString, input);
        QFETCH(QString, written);
        QCOMPARE(testing_support::dump(readWrite(record_testing::parse(input))),
                 record_testing::withClock(written));
    }

    // The value column holds raw JSON, so text values bring their own quotes.
    void readsDurations_data()
    {
        QTest::addColumn<QString>("value");
        QTest::addColumn<int>("minutes");
        QTest::newRow("text of a whole number") << uR"("50")"_s << 50;
        // A real number loses its fraction, but the same kind of value given as text, as in the
        // next row, is not read as a whole number and gives the default of 45.
        QTest::newRow("real cut toward zero") << u"50.9"_s << 50;
        QTest::newRow("text of a real is unreadable") << uR"("50.5")"_s << 45;
        QTest::newRow("null is the default") << u"null"_s << 45;
        // The number is valid JSON but far too large for a duration, so it gives the default and
        // not a cut-off or overflowed value.
        QTest::newRow("beyond any clock is unreadable") << u"1e12"_s << 45;
    }
    void readsDurations()
    {
        QFETCH(QString, value);
        QFETCH(int, minutes);
        // Splices the cell into an object unchanged, which lets a row pass null, numbers and
        // quoted text alike.
        const Json input = jsonio::parse(toStd(uR"({"durationMinutes":)"_s + value + u"}"_s));
        QCOMPARE(ManualProgramBlock::fromJson(input, readingClock()).durationMinutes, minutes);
    }

    // The start is a text and may be malformed. The end time must still come out as a two-digit
    // hour and minute within one day.
    void endTime_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<int>("minutes");
        QTest::addColumn<QString>("end");
        QTest::newRow("an ordinary block") << u"18:30"_s << 45 << u"19:15"_s;
        // 23:30 is minute 1410, and 60 more make 1470. Less the 1440 of a full day, that leaves
        // 30, or 00:30.
        QTest::newRow("a block past midnight wraps") << u"23:30"_s << 60 << u"00:30"_s;
        QTest::newRow("zero minutes end at the start") << u"07:05"_s << 0 << u"07:05"_s;
        // The digits after the dot are not read. The start falls back to 09:00, and the 30 minutes
        // of the duration give 09:30.
        QTest::newRow("a start without a colon counts as nine") << u"9.30"_s << 30 << u"09:30"_s;
        // The hour is kept even though the minute is unreadable: 10:00 plus 15.
        QTest::newRow("an unreadable minute counts as zero") << u"10:xx"_s << 15 << u"10:15"_s;
        QTest::newRow("further pieces are ignored") << u"08:10:59"_s << 5 << u"08:15"_s;
        // 10 minus 20 is -10, which must become 1430, or 23:50. The C++ remainder keeps the minus
        // sign, so a plain % 1440 is not enough here.
        QTest::newRow("negative minutes wrap back") << u"00:10"_s << -20 << u"23:50"_s;
    }
    void endTime()
    {
        QFETCH(QString, start);
        QFETCH(int, minutes);
        QFETCH(QString, end);
        ManualProgramBlock block;
        block.startTime = start;
        block.durationMinutes = minutes;
        QCOMPARE(block.endTime(), end);
    }

    void roundTripIsIdempotent_data()
    {
        record_testing::addInputColumn();
        // The first round reads the older keys and writes the new ones, so the second round takes
        // another path through the reader and must still give the same text.
        QTest::newRow("older keys")
            << uR"({"lesson":"Fizik","targetQuestions":20.5,"durationMinutes":"30"})"_s;
        QTest::newRow("everything set")
            << uR"({"id":"m1","dayName":"Cuma","startTime":"20:00","durationMinutes":60,
            "lessonName":"AYT Matematik","topicName":"Türev","studyType":"Soru çözümü","questionTarget":50,"note":"dikkat"})"_s;
    }
    void roundTripIsIdempotent() { record_testing::checkIdempotent(readWrite); }

    // The zero is set directly on the block, so this concerns the writer: it treats a target of
    // zero like no target and leaves the key out.
    void targetOfZeroIsNeverWritten()
    {
        ManualProgramBlock block;
        block.id = u"z"_s;
        block.questionTarget = 0;
        QCOMPARE(record_testing::writtenAt(block.toJson(), u"questionTarget"_s), u"<missing>"_s);
    }
};

QTEST_GUILESS_MAIN(ManualProgramBlockTest)
#include "manual_program_block_test.moc"
