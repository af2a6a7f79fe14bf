/*
 * Checks how ExamAnalysisRecord is read from JSON, written back and summarised. The table-driven
 * slots get their rows from the slot of the same name ending in _data, which Qt Test runs first,
 * and hand them to shared helpers that read with a fixed clock. Reading follows three rules:
 * missing or null values get defaults, values of the wrong type are refused, and topics or lessons
 * with nothing marked are filtered out. The writer applies the same filter, so text that has been
 * written once no longer changes. The remaining slots build records in code to check the writer,
 * the counts, the display name and copying.
 */
#include "models/exam_analysis.h"
#include "support/record_test_support.h"

#include <QTest>

using record_testing::readingClock;
using testing_support::at;
using testing_support::json;
using namespace Qt::StringLiterals;

namespace {

// Binds the shared read-then-write helper to this record type, so the slots below can pass it on
// as a plain callable.
constexpr auto readWrite = record_testing::readWrite<ExamAnalysisRecord>;

} // namespace

class ExamAnalysisTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives an input, a slash-separated path into the written JSON, where numbers index
    // lists, and the JSON text expected there. Expected strings therefore carry their own quotes,
    // so an empty string is a pair of quotes and not an empty cell.
    void readsEachKeyByItsRule_data()
    {
        // The columns must exist before the first row, because newRow fills them in order.
        record_testing::addReadingColumns();
        QTest::newRow("missing id stays empty") << u"{}"_s << u"id"_s << uR"("")"_s;
        QTest::newRow("missing exam type stays empty") << u"{}"_s << u"examType"_s << uR"("")"_s;
        QTest::newRow("missing creation time is now") << u"{}"_s << u"createdAt"_s << uR"("<now>")"_s;
        // A text that is no date falls back to the clock, while a createdAt that is not text at
        // all is refused further down.
        QTest::newRow("unparseable creation time is now")
            << uR"({"createdAt":"x"})"_s << u"createdAt"_s << uR"("<now>")"_s;
        // Kuvvet has no flag and goes, Enerji has one and stays. The flags Enerji lacks are
        // written out as false.
        QTest::newRow("a topic without any flag is dropped")
            << uR"({"lessons":[{"lessonName":"Fizik","selectedTopics":[{"topicName":"Kuvvet"},{"topicName":"Enerji","blank":true}]}]})"_s
            << u"lessons/0/selectedTopics"_s
            << uR"([{"topicName":"Enerji","wrong":false,"blank":true,"struggled":false}])"_s;
        // Both topics carry a flag, so only the name decides. The empty one is dropped, but a
        // single space counts as a name, which shows that names are not trimmed before the check.
        QTest::newRow("a topic with an empty name is dropped")
            << uR"({"lessons":[{"lessonName":"Fizik","selectedTopics":[{"topicName":"","wrong":true},{"topicName":" ","struggled":true}]}]})"_s
            << u"lessons/0/selectedTopics/0/topicName"_s << uR"(" ")"_s;
        // Fizik is removed and not left as a gap, so Kimya moves up to index 0.
        QTest::newRow("a listed lesson without marked topics is dropped")
            << uR"({"lessons":[{"lessonName":"Fizik"},{"lessonName":"Kimya","selectedTopics":[{"topicName":"Mol","wrong":true}]}]})"_s
            << u"lessons/0/lessonName"_s << uR"("Kimya")"_s;
        QTest::newRow("a listed lesson without a name is dropped")
            << uR"({"lessons":[{"selectedTopics":[{"topicName":"Mol","wrong":true}]}]})"_s << u"lessons"_s
            << u"[]"_s;
        // Without a lessons list, the top-level lessonName and selectedTopics become the one entry
        // of the list, and the writer gives only the list form.
        QTest::newRow("the single-lesson form gives one lesson")
            << uR"({"lessonName":"Tarih","selectedTopics":[{"topicName":"Osmanlı","wrong":true}]})"_s
            << u"lessons/0"_s
            << uR"({"lessonName":"Tarih","selectedTopics":[{"topicName":"Osmanlı","wrong":true,"blank":false,"struggled":false}]})"_s;
        QTest::newRow("the single-lesson form without a name has no lesson")
            << uR"({"selectedTopics":[{"topicName":"Osmanlı","wrong":true}]})"_s << u"lessons"_s << u"[]"_s;
        // Null counts as missing here. An object in its place is refused instead of falling back.
        QTest::newRow("null lessons fall back to the single-lesson form")
            << uR"({"lessons":null,"lessonName":"Tarih","selectedTopics":[{"topicName":"Osmanlı","blank":true}]})"_s
            << u"lessons/0/lessonName"_s << uR"("Tarih")"_s;
        // The true struggled flag keeps the topic alive. Without it the topic would be dropped and
        // the path would lead nowhere.
        QTest::newRow("null flags read as false")
            << uR"({"lessons":[{"lessonName":"A","selectedTopics":[{"topicName":"t","wrong":null,"struggled":true}]}]})"_s
            << u"lessons/0/selectedTopics/0/wrong"_s << u"false"_s;
    }
    void readsEachKeyByItsRule() { record_testing::checkReading(readWrite); }

    // Each input has one value of the wrong JSON type, from the top level down to a single flag.
    // Nothing is converted: the number 4 is no id and the text "true" is no flag.
    void refusesValuesOfTheWrongType_data()
    {
        record_testing::addInputColumn();
        QTest::newRow("numeric id") << uR"({"id":4})"_s;
        QTest::newRow("exam type as a list") << uR"({"examType":["TYT"]})"_s;
        QTest::newRow("numeric field") << uR"({"field":1})"_s;
        QTest::newRow("creation time as a number") << uR"({"createdAt":20260301})"_s;
        QTest::newRow("lessons as an object") << uR"({"lessons":{}})"_s;
        QTest::newRow("a lesson that is text") << uR"({"lessons":["Fizik"]})"_s;
        QTest::newRow("lesson name as a number") << uR"({"lessons":[{"lessonName":3}]})"_s;
        QTest::newRow("topics as text") << uR"({"lessons":[{"lessonName":"A","selectedTopics":"x"}]})"_s;
        QTest::newRow("a topic that is text")
            << uR"({"lessons":[{"lessonName":"A","selectedTopics":["x"]}]})"_s;
        QTest::newRow("wrong flag as the text true")
            << uR"({"lessons":[{"lessonName":"A","selectedTopics":[{"topicName":"t","wrong":"true"}]}]})"_s;
        // The empty name would get this topic dropped, yet the number in blank still fails the
        // read. Types must therefore be checked before the filter runs, or bad data would vanish
        // silently.
        QTest::newRow("a wrong type inside a dropped topic still fails")
            << uR"({"lessons":[{"lessonName":"A","selectedTopics":[{"topicName":"","blank":1}]}]})"_s;
        QTest::newRow("single-lesson topics as an object") << uR"({"lessonName":"A","selectedTopics":{}})"_s;
        QTest::newRow("single-lesson name as a flag") << uR"({"lessonName":true})"_s;
    }
    void refusesValuesOfTheWrongType()
    {
        // Only reading is exercised, so a refusal cannot come from the writer. The lambda supplies
        // the clock that fromJson needs besides the input.
        record_testing::checkRefused(
            [](const Json &j) { return ExamAnalysisRecord::fromJson(j, readingClock()); });
    }

    // The single-lesson form is the exception to the filter: a named lesson without topics
    // survives reading, whereas the same lesson inside a list is dropped. The writer then leaves
    // it out.
    void singleLessonWithoutTopicsIsKeptOnReadingOnly()
    {
        const ExamAnalysisRecord record =
            ExamAnalysisRecord::fromJson(json(R"({"lessonName":"Kimya"})"), readingClock());
        QCOMPARE(record.lessons.size(), 1);
        QCOMPARE(record.lessons.first().lessonName, u"Kimya"_s);
        QVERIFY(record.lessons.first().selectedTopics.isEmpty());
        // What is written is only what a reader keeps, so the text is stable from the first round on.
        const auto rounds = record_testing::twoRounds(record.toJson(), readWrite);
        QCOMPARE(rounds.first, testing_support::dump(record.toJson()));
        QCOMPARE(record_testing::writtenAt(record.toJson(), u"lessons"_s), u"[]"_s);
    }

    // Writing, reading and writing again must give the same text, even where the first reading
    // drops or fills in something.
    void roundTripIsIdempotent_data()
    {
        record_testing::addInputColumn();
        QTest::newRow("two lessons in our own form")
            << uR"({"id":"a1","examType":"TYT + AYT","field":"Sayısal","createdAt":"2026-03-01T10:00:00.000","lessons":[
                {"lessonName":"TYT Türkçe","selectedTopics":[{"topicName":"Paragraf","wrong":true,"blank":false,"struggled":false},
                 {"topicName":"Ses Bilgisi","wrong":true,"blank":true,"struggled":true}]},
                {"lessonName":"AYT Fizik","selectedTopics":[{"topicName":"Optik","wrong":false,"blank":true,"struggled":false}]}]})"_s;
        // Mixes a null field, a UTC offset with a short fraction, missing flags and an extra key.
        QTest::newRow("backend row with a utc date") << uR"({"id":"a2","examType":"AYT","field":null,
            "createdAt":"2026-03-01T07:00:00.5+00:00","lessons":[{"lessonName":"Kimya","selectedTopics":[{"topicName":"Mol",
            "struggled":true}]}],"selected_topic_count":1})"_s;
        // Topic x has no flag and disappears in the first round. From then on only y is left and
        // the text stays put.
        QTest::newRow("unfiltered topics settle after one round")
            << uR"({"lessons":[{"lessonName":"A","selectedTopics":[
            {"topicName":"x"},{"topicName":"y","wrong":true}]}]})"_s;
        QTest::newRow("empty object") << u"{}"_s;
    }
    void roundTripIsIdempotent() { record_testing::checkIdempotent(readWrite); }

    // Builds the record in code, so the reader's filter has not run and the writer has to do the
    // filtering itself.
    void writerKeepsOnlyWhatAReaderKeeps()
    {
        ExamAnalysisRecord record;
        record.createdAt = at(2026, 3, 1);
        // The flags follow the name in the order wrong, blank, struggled. Fizik has only an
        // unflagged topic and goes as a whole. Kimya keeps Mol but loses the nameless topic,
        // although all three of its flags are set.
        record.lessons = {
            LessonAnalysis{u"Fizik"_s, {TopicIssue{u"Kuvvet"_s, false, false, false}}},
            LessonAnalysis{u"Kimya"_s,
                           {TopicIssue{u"Mol"_s, true, false, false}, TopicIssue{u""_s, true, true, true}}}};
        const Json out = record.toJson();
        QCOMPARE(record_testing::writtenAt(out, u"lessons/0/lessonName"_s), uR"("Kimya")"_s);
        QCOMPARE(record_testing::writtenAt(out, u"lessons/0/selectedTopics"_s),
                 uR"([{"topicName":"Mol","wrong":true,"blank":false,"struggled":false}])"_s);
        // Only one lesson may be left, so index 1 must not exist.
        QCOMPARE(record_testing::writtenAt(out, u"lessons/1"_s), u"<missing>"_s);
        QCOMPARE(record_testing::twoRounds(out, readWrite).first, testing_support::dump(out));
    }

    // The issue count adds up flags, the topic count adds up topics, so a topic with several flags
    // weighs more in the first.
    void countsAndDisplayName()
    {
        ExamAnalysisRecord record;
        record.examType = u"AYT"_s;
        record.field = QString();
        record.lessons = {LessonAnalysis{u"Fizik"_s, {TopicIssue{u"Kuvvet"_s, true, true, false}}}};
        // Kuvvet is both wrong and blank: two issues on one topic.
        QCOMPARE(record.totalIssueCount(), 2);
        QCOMPARE(record.selectedTopicCount(), 1);
        QCOMPARE(record.examDisplayName(), u"AYT"_s);
        // Mol adds three issues and Gaz one, so 2 + 3 + 1 = 6 issues over three topics.
        record.lessons.append(LessonAnalysis{
            u"Kimya"_s, {TopicIssue{u"Mol"_s, true, true, true}, TopicIssue{u"Gaz"_s, false, true, false}}});
        QCOMPARE(record.totalIssueCount(), 6);
        QCOMPARE(record.selectedTopicCount(), 3);
        record.field = u"Sayısal"_s;
        QCOMPARE(record.examDisplayName(), u"AYT Sayısal"_s);
        // The field is still set to Sayısal here, yet the combined exam shows its type alone.
        record.examType = u"TYT + AYT"_s;
        QCOMPARE(record.examDisplayName(), u"TYT + AYT"_s);
    }

    // Changes holds only what is to differ. An unset entry keeps the old value, while an explicit
    // false is a real change.
    void topicCopyWithKeepsNameAndStruggled()
    {
        const TopicIssue topic{u"Kuvvet"_s, true, false, true};
        TopicIssue::Changes changes;
        changes.blank = true;
        QCOMPARE(topic.copyWith(changes), (TopicIssue{u"Kuvvet"_s, true, true, true}));
        // The earlier blank change is still in place, so this copy applies both. The source topic
        // is const and stays as it was.
        changes.wrong = false;
        QCOMPARE(topic.copyWith(changes), (TopicIssue{u"Kuvvet"_s, false, true, true}));
        QCOMPARE(topic.copyWith({}), topic);
    }
};

QTEST_GUILESS_MAIN(ExamAnalysisTest)
#include "exam_analysis_test.moc"
