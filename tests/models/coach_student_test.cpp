/*
 * Checks how a student with all nested records is read from JSON, written, copied and turned into
 * lessons, topics, nets and a study profile. The reading tests pass small inputs or fixtures
 * through a shared read-then-write function and compare the text at one path, or demand a failure.
 * A second group compares the text that records write directly with the dump of their JSON form,
 * for hand-picked and for seeded random students. The calculations are tested on students built in
 * memory from the helpers below. Readings take their time from readingClock, so defaults made from
 * the present moment can be predicted.
 */
#include "models/coach_student.h"
#include "models/record_json.h"
#include "base/json_writers.h"
#include "catalog/exam_topic_service.h"
#include "support/random_records.h"
#include "support/record_test_support.h"

#include <QTest>

#include <limits>

using record_testing::readingClock;
using testing_support::at;
using testing_support::json;
using namespace Qt::StringLiterals;

namespace {

// Fixes the record type once, so the shared checks can be given a single function to call and need
// not know about CoachStudent.
constexpr auto readWrite = record_testing::readWrite<CoachStudent>;

// Starts from the empty student, so a test sees the ordinary defaults for whatever it does not
// set. Without a field argument the student has no selected field, as the TYT and LGS students
// here.
CoachStudent student(const QString &examType, std::optional<QString> field = std::nullopt)
{
    CoachStudent out = CoachStudent::empty(readingClock());
    out.examType = examType;
    out.selectedField = std::move(field);
    return out;
}

// Fills in what the net calculations choose by: exam type, field, date and scores. The field
// matters for AYT records, which are told apart by it; the TYT records in these tests have none.
NetRecord record(const QString &id, const QString &examType, std::optional<QString> field,
                 const DateTime &date, OrderedMap<double> scores)
{
    NetRecord out;
    out.id = id;
    out.examType = examType;
    out.field = std::move(field);
    out.date = date;
    out.scores = std::move(scores);
    return out;
}

// The direct way to text: the record puts itself into a TextWriter without building a Json value
// first. take() hands over the finished text and therefore comes last.
template <class Record> std::string textOf(const Record &record)
{
    jsonio::TextWriter out;
    record.writeJson(out);
    return out.take();
}

// Where the text a record writes straight differs from the dump of its JSON form, if it does: the
// record's name and the two texts from a little before the first byte that differs.
template <class Record> QString differenceOf(const char *name, const Record &record)
{
    const std::string text = textOf(record);
    const std::string dumped = jsonio::dump(record.toJson());
    // An empty result means that the texts agree; the callers test for it with isEmpty.
    if (text == dumped)
        return QString();
    std::size_t at = 0;
    // Both lengths are checked, so when one text is merely the beginning of the other the search
    // stops at the end of the shorter one, and that position counts as the difference.
    while (at < text.size() && at < dumped.size() && text[at] == dumped[at])
        ++at;
    // Steps back up to 40 bytes to show some context: a difference at 55 prints from byte 15, one
    // at 12 prints from the start. As the start never lies beyond the end of either text, substr
    // cannot throw.
    const std::size_t from = at < 40 ? 0 : at - 40;
    return QString::fromLatin1(name) + u": "_s + QString::fromStdString(text.substr(from, 100)) +
           u"\n  dump: "_s + QString::fromStdString(dumped.substr(from, 100));
}

// Every record of the student, the student too, written straight and through its JSON form.
QString firstDifferenceOfTexts(const CoachStudent &student)
{
    QStringList found;
    // Takes any record type and collects the differences instead of stopping at the first. A fault
    // in a nested record also shows in the texts of the records around it, and the separate
    // entries tell where it really sits.
    const auto check = [&found](const char *name, const auto &record) {
        if (const QString difference = differenceOf(name, record); !difference.isEmpty())
            found.append(difference);
    };
    check("student", student);
    for (const NetRecord &net : student.netRecords) {
        check("net record", net);
        for (const auto &[lesson, result] : net.details)
            check("lesson result", result);
    }
    for (const ExamAnalysisRecord &analysis : student.examAnalyses) {
        check("analysis", analysis);
        for (const LessonAnalysis &lesson : analysis.lessons) {
            check("analysed lesson", lesson);
            for (const TopicIssue &topic : lesson.selectedTopics)
                check("topic issue", topic);
        }
    }
    for (const ManualProgramBlock &block : student.manualBlocks)
        check("manual block", block);
    for (const CoachNote &note : student.coachNotes)
        check("note", note);
    // The plan is optional and may be dereferenced only in here. Its days and blocks get no entry
    // of their own; they are compared as part of the plan's text.
    if (student.generatedPlan) {
        check("plan", *student.generatedPlan);
        check("plan profile", student.generatedPlan->profile);
    }
    // toJsonText is a further way to the same text and has to agree as well. Here just its name is
    // reported, since the student's own entry shows the position.
    if (student.toJsonText() != jsonio::dump(student.toJson()))
        found.append(u"toJsonText"_s);
    return found.join(u'\n');
}

} // namespace

class CoachStudentTest : public QObject {
    Q_OBJECT

private slots:
    // Each row gives an input object, a path into the written result and the JSON text expected
    // there. Path steps are separated by a slash and a number picks a list item, as in
    // netRecords/0/id.
    void readsEachKeyByItsRule_data()
    {
        record_testing::addReadingColumns();
        auto row = [](const char *name, const QString &input, const QString &path, const QString &written) {
            QTest::newRow(name) << input << path << written;
        };
        // Blank entries are dropped, and a list that ends up empty is replaced by the default
        // evening. The next row shows that trimming only decides what is blank: " Sabah " keeps
        // its spaces.
        row("two blank available times read as the evening", uR"({"availableTimes":[" ",""]})"_s,
            u"availableTimes"_s, uR"(["Akşam"])"_s);
        row("spaces around a time are kept", uR"({"availableTimes":[" Sabah "]})"_s, u"availableTimes"_s,
            uR"([" Sabah "])"_s);
        row("a single text is no list of times", uR"({"availableTimes":"Sabah"})"_s, u"availableTimes"_s,
            uR"(["Akşam"])"_s);
        row("daily hours with a decimal comma", uR"({"dailyStudyHours":"2,5"})"_s, u"dailyStudyHours"_s,
            u"2.5"_s);
        // The comma stands for the decimal point, so "2,5" is 2.5. "1.234,5" would then have two
        // points, is no number, and falls back to the default of 3.0 hours.
        row("daily hours with a thousands point do not parse", uR"({"dailyStudyHours":"1.234,5"})"_s,
            u"dailyStudyHours"_s, u"3.0"_s);
        row("missing daily hours are three", u"{}"_s, u"dailyStudyHours"_s, u"3.0"_s);
        row("missing target net is zero", u"{}"_s, u"targetNet"_s, u"0.0"_s);
        // Present but unreadable and explicitly null are kept apart: the text "yok" gives 0.0,
        // while null in the next row stays null and means that no part target was set.
        row("a part target that is no number is zero", uR"({"tytTargetNet":"yok"})"_s, u"tytTargetNet"_s,
            u"0.0"_s);
        row("a null part target is none", uR"({"tytTargetNet":null})"_s, u"tytTargetNet"_s, u"null"_s);
        row("an exam year given as a real is cut", uR"({"examYear":2027.9})"_s, u"examYear"_s, u"2027"_s);
        row("an exam year given as text", uR"({"examYear":"2028"})"_s, u"examYear"_s, u"2028"_s);
        // The same rule as for a resource's total: a JSON real is cut, 2027.9 to 2027, but text
        // must be a whole number, so "2028.0" gives null.
        row("an exam year with decimals in text is none", uR"({"examYear":"2028.0"})"_s, u"examYear"_s,
            u"null"_s);
        // Null counts as no statuses. Text or a list under this key is not forgiven; the refusal
        // test below expects both to fail.
        row("null topic statuses are empty", uR"({"topicStatuses":null})"_s, u"topicStatuses"_s, u"{}"_s);
        row("topic statuses take text forms", uR"({"topicStatuses":{"A::b":1,"A::c":"Tekrar"}})"_s,
            u"topicStatuses"_s, uR"({"A::b":"1","A::c":"Tekrar"})"_s);
        // Entries that are not objects are skipped and the rest move up. Of three entries one
        // remains, at index 0, so index 1 is missing.
        row("only objects in a record list are read", uR"({"netRecords":[1,{"id":"r"},"x"]})"_s,
            u"netRecords/1"_s, u"<missing>"_s);
        row("the object of a record list is read", uR"({"netRecords":[1,{"id":"r"},"x"]})"_s,
            u"netRecords/0/id"_s, uR"("r")"_s);
        row("a record list given as an object is empty", uR"({"netRecords":{"id":"r"}})"_s, u"netRecords"_s,
            u"[]"_s);
        // A list in place of the plan is ignored, but an object is taken as a plan and must then
        // be complete: without a profile the whole student is refused, as tested below.
        row("a plan given as a list is no plan", uR"({"generatedPlan":[{"profile":{}}]})"_s,
            u"generatedPlan"_s, u"null"_s);
        // The stored key is output only. It is worked out from the exam type and year, so the
        // input's "current" gives way to maarif_2028 for a TYT student of 2028, while KPSS keeps
        // "current" even for 2031.
        row("the curriculum is derived, whatever the input says",
            uR"({"examType":"TYT","examYear":2028,"curriculumVersion":"current"})"_s, u"curriculumVersion"_s,
            uR"("maarif_2028")"_s);
        row("KPSS keeps the current curriculum in any year", uR"({"examType":"KPSS","examYear":2031})"_s,
            u"curriculumVersion"_s, uR"("current")"_s);
        // The marks in angle brackets stand for the reading clock's time, as microseconds for an
        // id and as a date for a time.
        row("missing id is the clock's microseconds", u"{}"_s, u"id"_s, uR"("<now-us>")"_s);
        row("a numeric id is read as text", uR"({"id":42})"_s, u"id"_s, uR"("42")"_s);
        row("missing update time is now", u"{}"_s, u"updatedAt"_s, uR"("<now>")"_s);
        row("missing exam type is TYT", u"{}"_s, u"examType"_s, uR"("TYT")"_s);
        row("missing study style is the one in use", u"{}"_s, u"studyStyle"_s, uR"("Orta bloklar")"_s);
        // Real values are written with a decimal part even when whole. This matters because the
        // tests compare text, where 3 and 3.0 differ.
        row("a whole smart net is written as a real", uR"({"smartAnalysisNets":{"Türkçe":3}})"_s,
            u"smartAnalysisNets"_s, uR"({"Türkçe":3.0})"_s);
    }
    void readsEachKeyByItsRule() { record_testing::checkReading(readWrite); }

    // The student's own keys are mostly read leniently, but the nested readers are strict, and one
    // bad nested value makes the reading of the whole student fail instead of losing data quietly.
    void failsOnWhatANestedReaderRefuses_data()
    {
        record_testing::addInputColumn();
        QTest::newRow("topic statuses given as text") << uR"({"topicStatuses":"Tamamlandı"})"_s;
        QTest::newRow("topic statuses given as a list") << uR"({"topicStatuses":[]})"_s;
        QTest::newRow("net scores given as a list") << uR"({"netRecords":[{"scores":[1]}]})"_s;
        QTest::newRow("net details holding a number") << uR"({"netRecords":[{"details":{"A":1}}]})"_s;
        // The student's own id may be a number and is turned into text; an analysis accepts no
        // such id.
        QTest::newRow("an analysis with a numeric id") << uR"({"examAnalyses":[{"id":1}]})"_s;
        QTest::newRow("a plan without its profile") << uR"({"generatedPlan":{"id":"1"}})"_s;
        // The duration must be an integer in the JSON itself. 45.0 is a real and is refused
        // although its value is whole.
        QTest::newRow("a plan block with a real duration")
            << uR"({"generatedPlan":{"profile":{},"days":[{"blocks":[{"durationMinutes":45.0}]}]}})"_s;
    }
    void failsOnWhatANestedReaderRefuses()
    {
        // The lambda supplies the clock, because the check calls its function with the JSON alone.
        record_testing::checkRefused([](const Json &j) { return CoachStudent::fromJson(j, readingClock()); });
    }

    void roundTripIsIdempotent_data()
    {
        QTest::addColumn<QString>("fixture");
        QTest::newRow("a TYT + AYT student with records of every kind") << u"students/tyt_ayt_student.json"_s;
        QTest::newRow("a KPSS student") << u"students/kpss_student.json"_s;
        QTest::newRow("an empty student") << u"students/empty_student.json"_s;
    }
    // The first round may change a fixture, by filling in defaults or dropping entries. What it
    // writes has to be stable, so the second round must give the same text again.
    void roundTripIsIdempotent()
    {
        QFETCH(QString, fixture);
        const Json input = record_testing::fixture(fixture);
        const auto rounds = record_testing::twoRounds(input, readWrite);
        QCOMPARE(rounds.second, rounds.first);
        // The value read back equals the value written, not only its text.
        const CoachStudent once = CoachStudent::fromJson(input, readingClock());
        // Both readings use the same clock, so a time or id that had to be filled in cannot make
        // the two values differ.
        const CoachStudent twice = CoachStudent::fromJson(once.toJson(), readingClock());
        QCOMPARE(testing_support::dump(twice.toJson()), testing_support::dump(once.toJson()));
    }

    void richFixtureReadsAsStored()
    {
        const CoachStudent s = CoachStudent::fromJson(
            record_testing::fixture(u"students/tyt_ayt_student.json"_s), readingClock());
        QCOMPARE(s.availableTimes, (QStringList{u"Sabah"_s, u"Akşam"_s}));
        QCOMPARE(s.dailyStudyHours, 4.5);
        QCOMPARE(s.netRecords.size(), 5);
        QCOMPARE(s.netRecords.first().date, DateTime::fromParts(2026, 3, 1, 7, 0, 0, 0, 0, true));
        QCOMPARE(s.examAnalyses.size(), 2);
        QCOMPARE(s.examAnalyses.first().lessons.size(), 2); // the lesson without topics is dropped
        QCOMPARE(s.examAnalyses.last().lessons.first().lessonName, u"TYT Matematik"_s);
        QCOMPARE(s.manualBlocks.last().lessonName, u"AYT Fizik"_s);
        QCOMPARE(s.manualBlocks.last().questionTarget, std::optional(20));
        QCOMPARE(s.manualBlocks.last().endTime(), u"00:30"_s);
        QCOMPARE(s.coachNotes.last().category, CoachNoteCategory::general);
        QVERIFY(s.generatedPlan.has_value());
        QCOMPARE(s.generatedPlan->days.size(), 2);
        // Worked out from the student's exam type and year, not copied from the fixture's text.
        QCOMPARE(s.curriculumKey(), u"maarif_2028"_s);
        QCOMPARE(s.displayExamName(), u"TYT + AYT Sayısal"_s);
    }

    // A combined student's lessons carry their exam as a prefix, first the TYT lessons and then
    // the AYT lessons of the chosen field. The order matters, as the net and completion maps below
    // are compared with this list key by key.
    void examLessonNamesAndRawLessons()
    {
        const CoachStudent combined = student(u"TYT + AYT"_s, u"Sayısal"_s);
        QCOMPARE(combined.examLessonNames(),
                 (QStringList{u"TYT Türkçe"_s, u"TYT Matematik"_s, u"TYT Sosyal Bilimler"_s,
                              u"TYT Fen Bilimleri"_s, u"AYT Matematik"_s, u"AYT Fizik"_s, u"AYT Kimya"_s,
                              u"AYT Biyoloji"_s}));
        QCOMPARE(combined.rawExamAndLesson(u"AYT Fizik"_s), std::pair(u"AYT"_s, u"Fizik"_s));
        // Without a prefix a combined student's lesson is taken as TYT. The prefix is matched with
        // its letter case, so "tyt Türkçe" is not split: it stays whole as the lesson name and
        // also lands in TYT.
        QCOMPARE(combined.rawExamAndLesson(u"Türkçe"_s), std::pair(u"TYT"_s, u"Türkçe"_s));
        QCOMPARE(combined.rawExamAndLesson(u"tyt Türkçe"_s), std::pair(u"TYT"_s, u"tyt Türkçe"_s));
        QCOMPARE(student(u"LGS"_s).rawExamAndLesson(u"Matematik"_s), std::pair(u"LGS"_s, u"Matematik"_s));
        QCOMPARE(student(u"YKS"_s).examLessonNames().size(), 4);
    }

    // The last three columns are the arguments with which the catalogue should be asked. The years
    // 2027 and 2028 lie on either side of the change of curriculum, and the rows also cover a
    // prefix to strip and a lesson that the catalogue knows under another name.
    void topicListsFollowTheCurriculum_data()
    {
        QTest::addColumn<QString>("examType");
        QTest::addColumn<int>("examYear");
        QTest::addColumn<QString>("lesson");
        QTest::addColumn<QString>("exam");
        QTest::addColumn<QString>("rawLesson");
        QTest::addColumn<bool>("maarif");
        QTest::newRow("a TYT student before 2028")
            << u"TYT"_s << 2027 << u"Matematik"_s << u"TYT"_s << u"Matematik"_s << false;
        QTest::newRow("a TYT student from 2028")
            << u"TYT"_s << 2028 << u"Matematik"_s << u"TYT"_s << u"Matematik"_s << true;
        QTest::newRow("a prefixed AYT lesson")
            << u"TYT + AYT"_s << 2029 << u"AYT Fizik"_s << u"AYT"_s << u"Fizik"_s << true;
        QTest::newRow("AYT philosophy is the philosophy group")
            << u"AYT"_s << 2026 << u"Felsefe"_s << u"AYT"_s << u"Felsefe Grubu"_s << false;
        QTest::newRow("KPSS stays on the current curriculum")
            << u"KPSS"_s << 2030 << u"Türkçe"_s << u"KPSS"_s << u"Türkçe"_s << false;
    }
    void topicListsFollowTheCurriculum()
    {
        QFETCH(QString, examType);
        QFETCH(int, examYear);
        QFETCH(QString, lesson);
        QFETCH(QString, exam);
        QFETCH(QString, rawLesson);
        QFETCH(bool, maarif);
        CoachStudent s =
            student(examType, examType == u"KPSS"_s ? std::nullopt : std::optional(u"Sayısal"_s));
        s.examYear = examYear;
        QCOMPARE(s.usesMaarif2028(), maarif);
        const QStringList topics = s.topicsForLesson(lesson);
        // Two empty lists would compare equal, so without this check a wrong lesson name on both
        // sides would go unnoticed.
        QVERIFY(!topics.isEmpty());
        QCOMPARE(topics, ExamTopicService::getTopics(exam, rawLesson, maarif));
    }

    void aLessonWithoutTopicsHasNone()
    {
        // A lesson unknown to the catalogue gives an empty list and no failure.
        QVERIFY(student(u"TYT"_s).topicsForLesson(u"Astronomi"_s).isEmpty());
    }

    // A lesson is complete only when each of its topics is stored as "Tamamlandı" under the
    // lesson's full name. Turkish meets this, physics fails through a single topic, and
    // mathematics fails because its statuses are stored under a name without the TYT prefix.
    void topicStatusesAndCompletedLessons()
    {
        CoachStudent s = student(u"TYT + AYT"_s, u"Sayısal"_s);
        OrderedMap<QString> statuses;
        for (const QString &topic : s.topicsForLesson(u"TYT Türkçe"_s))
            statuses.insert(topicStorageKey(u"TYT Türkçe"_s, topic), u"Tamamlandı"_s);
        const QStringList physics = s.topicsForLesson(u"AYT Fizik"_s);
        for (const QString &topic : physics)
            statuses.insert(topicStorageKey(u"AYT Fizik"_s, topic), u"Tamamlandı"_s);
        // Inserting an existing key replaces its value, so this topic goes from completed to
        // "Tekrar".
        statuses.insert(topicStorageKey(u"AYT Fizik"_s, physics.last()), u"Tekrar"_s);
        // A key without the prefix belongs to no lesson of this student.
        for (const QString &topic : s.topicsForLesson(u"TYT Matematik"_s))
            statuses.insert(topicStorageKey(u"Matematik"_s, topic), u"Tamamlandı"_s);
        s.topicStatuses = statuses;

        // The key is lesson, two colons, topic, with nothing trimmed. Spaces are part of it, so
        // reader and writer must use exactly the same name.
        QCOMPARE(topicStorageKey(u" A "_s, u"b"_s), u" A ::b"_s);
        QCOMPARE(s.topicStatus(u"AYT Fizik"_s, physics.last()), u"Tekrar"_s);
        // A topic without a stored status counts as not started.
        QCOMPARE(s.topicStatus(u"AYT Kimya"_s, u"Mol"_s), u"Başlanmadı"_s);
        const OrderedMap<bool> completed = s.lessonTopicsCompleted();
        QCOMPARE(completed.keys(), s.examLessonNames());
        QCOMPARE(completed.value(u"TYT Türkçe"_s), true);
        QCOMPARE(completed.value(u"AYT Fizik"_s), false);
        QCOMPARE(completed.value(u"TYT Matematik"_s), false);
    }

    // For a combined student the newest TYT record and the newest AYT record of the chosen field
    // are joined, with zero for lessons that neither mentions. The first step has a record of
    // another field alone, so all lessons are present at 0.
    void currentNetsOfACombinedStudent()
    {
        CoachStudent s = student(u"TYT + AYT"_s, u"Sayısal"_s);
        s.netRecords = {record(u"ayt-other"_s, u"AYT"_s, u"Sözel"_s, at(2026, 3, 9), {{u"Edebiyat"_s, 20}})};
        OrderedMap<double> nets = s.currentNets();
        QCOMPARE(nets.keys(), s.examLessonNames());
        for (const auto &[lesson, net] : nets)
            QCOMPARE(net, 0.0);

        // The later TYT record wins, so Turkish is 30 and not 20. The newest record of all is AYT,
        // but for Sözel, so the older Sayısal one supplies physics.
        s.netRecords = {
            record(u"t-old"_s, u"TYT"_s, std::nullopt, at(2026, 3, 1), {{u"Türkçe"_s, 20}}),
            record(u"t-new"_s, u"TYT"_s, std::nullopt, at(2026, 3, 8), {{u"Türkçe"_s, 30}, {u"Mantık"_s, 4}}),
            record(u"a-new"_s, u"AYT"_s, u"Sayısal"_s, at(2026, 3, 2), {{u"Fizik"_s, 7.5}}),
            record(u"ayt-other"_s, u"AYT"_s, u"Sözel"_s, at(2026, 3, 9), {{u"Edebiyat"_s, 20}}),
        };
        nets = s.currentNets();
        QCOMPARE(nets.value(u"TYT Türkçe"_s), 30.0);
        QCOMPARE(nets.value(u"AYT Fizik"_s), 7.5);
        QCOMPARE(nets.value(u"TYT Matematik"_s), 0.0);
        QVERIFY(!nets.contains(u"AYT Edebiyat"_s));
        // A lesson the catalogue does not list comes behind the others.
        QCOMPARE(nets.keys().last(), u"TYT Mantık"_s);
        // Eight lessons from the catalogue and the added TYT Mantık.
        QCOMPARE(nets.size(), 9);
    }

    // A student with one exam gets the scores of the newest matching record as they are, without
    // prefixes or added zeros. The zeros for the catalogue's lessons appear just when no record
    // matches, as for the LGS student with a TYT record.
    void currentNetsOfOtherStudents()
    {
        CoachStudent s = student(u"AYT"_s, u"Sayısal"_s);
        s.netRecords = {
            record(u"first"_s, u"AYT"_s, u"Sayısal"_s, at(2026, 3, 8), {{u"Fizik"_s, 5}}),
            record(u"second-same-day"_s, u"AYT"_s, u"Sayısal"_s, at(2026, 3, 8), {{u"Fizik"_s, 9}}),
            record(u"other-field"_s, u"AYT"_s, u"Sözel"_s, at(2026, 3, 9), {{u"Edebiyat"_s, 3}}),
            record(u"tyt"_s, u"TYT"_s, std::nullopt, at(2026, 3, 10), {{u"Türkçe"_s, 3}}),
        };
        // Two matching records share a date, and the one earlier in the list wins: physics is 5,
        // not 9. The newer records are of another field or another exam and do not count.
        QCOMPARE(s.currentNets(), (OrderedMap<double>{{u"Fizik"_s, 5}}));

        CoachStudent lgs = student(u"LGS"_s);
        lgs.netRecords = {record(u"tyt"_s, u"TYT"_s, std::nullopt, at(2026, 3, 10), {{u"Türkçe"_s, 3}})};
        QCOMPARE(lgs.currentNets().keys(), lgs.examLessonNames());
        // The fallback of -1 tells a lesson that is missing from one that is present with a net of
        // 0.
        QCOMPARE(lgs.currentNets().value(u"Türkçe"_s, -1), 0.0);
    }

    // Returns the second newest record by date, whatever its exam type, and nothing while there
    // are fewer than two. With records from February and March it is the February one; adding
    // April at the end of the list moves it on to March.
    void previousNetLooksAtEveryRecord()
    {
        CoachStudent s = student(u"TYT"_s);
        QVERIFY(!s.previousNet());
        s.netRecords = {record(u"lgs"_s, u"LGS"_s, std::nullopt, at(2026, 2, 1), {})};
        QVERIFY(!s.previousNet());
        s.netRecords.prepend(record(u"tyt"_s, u"TYT"_s, std::nullopt, at(2026, 3, 1), {}));
        QCOMPARE(s.previousNet()->id, u"lgs"_s);
        // Out of order in the list: the date decides.
        s.netRecords.append(record(u"newest"_s, u"TYT"_s, std::nullopt, at(2026, 4, 1), {}));
        QCOMPARE(s.previousNet()->id, u"tyt"_s);
    }

    // The profile takes over the student's settings and the results of currentNets and
    // lessonTopicsCompleted, so it must agree with what those methods return.
    void studyProfileCarriesTheStudent()
    {
        CoachStudent s = student(u"TYT + AYT"_s, u"Sayısal"_s);
        s.targetNet = 90;
        s.tytTargetNet = 60;
        s.dailyStudyHours = 5;
        s.availableTimes = {u"Sabah"_s};
        s.netRecords = {record(u"t"_s, u"TYT"_s, std::nullopt, at(2026, 3, 1), {{u"Türkçe"_s, 30}})};
        const UserStudyProfile profile = s.toStudyProfile();
        QCOMPARE(profile.examType, s.examType);
        QCOMPARE(profile.selectedField, s.selectedField);
        QCOMPARE(profile.tytTargetNet, std::optional(60.0));
        QCOMPARE(profile.currentNets, s.currentNets());
        QCOMPARE(profile.lessonTopicsCompleted, s.lessonTopicsCompleted());
        QCOMPARE(profile.availableTimes, s.availableTimes);
        // Nets passed in take precedence over the calculated ones: Turkish becomes 12 although the
        // record says 30.
        const OrderedMap<double> typed{{u"TYT Türkçe"_s, 12},
                                       {u"AYT Fizik"_s, std::numeric_limits<double>::infinity()}};
        const UserStudyProfile overridden = s.toStudyProfile(typed);
        QCOMPARE(overridden.currentNets.value(u"TYT Türkçe"_s), 12.0);
        QCOMPARE(overridden.currentNets.value(u"AYT Fizik"_s), 0.0); // non-finite never enters
    }

    // The id and both times are derived from the clock that is passed in, so a new student's id is
    // its creation time in microseconds.
    void emptyStudentTakesOneClockReading()
    {
        const CoachStudent s = CoachStudent::empty(readingClock());
        QCOMPARE(s.id, jsonio::microsId(readingClock().now()));
        QCOMPARE(s.createdAt, readingClock().now());
        QCOMPARE(s.updatedAt, readingClock().now());
        QCOMPARE(s.examType, u"TYT"_s);
        QCOMPARE(s.dailyStudyHours, 3.0);
        QCOMPARE(s.availableTimes, QStringList{u"Akşam"_s});
        QVERIFY(!s.examYear && !s.selectedField && !s.generatedPlan);
    }

    void copyWithReplacesAndStampsTheUpdateTime()
    {
        CoachStudent s = CoachStudent::fromJson(record_testing::fixture(u"students/tyt_ayt_student.json"_s),
                                                readingClock());
        const FixedClock later(at(2026, 4, 1, 12));
        // With no changes the update time alone may differ. It is set back in the copy so that
        // comparing whole students covers all the other fields.
        CoachStudent same = s.copyWith({}, later);
        QCOMPARE(same.updatedAt, later.now());
        same.updatedAt = s.updatedAt;
        QCOMPARE(same, s);

        // Covers the awkward changes. The clear flag beats a new field given with it, a target
        // that is no number leaves the old target standing, and such a value inside the smart nets
        // becomes 0. JSON has no form for NaN, and NaN is not even equal to itself, so it must not
        // get into a student.
        CoachStudent::Changes changes;
        changes.selectedField = u"Sözel"_s;
        changes.clearSelectedField = true;
        changes.name = u"Elif Y."_s;
        changes.targetNet = std::numeric_limits<double>::quiet_NaN();
        changes.smartAnalysisNets =
            OrderedMap<double>{{u"TYT Türkçe"_s, std::numeric_limits<double>::quiet_NaN()}};
        const CoachStudent changed = s.copyWith(changes, later);
        QVERIFY(!changed.selectedField);
        QCOMPARE(changed.name, u"Elif Y."_s);
        QCOMPARE(changed.targetNet, s.targetNet);
        QCOMPARE(changed.smartAnalysisNets.value(u"TYT Türkçe"_s, -1), 0.0);
        QCOMPARE(changed.id, s.id);
        QCOMPARE(changed.tytTargetNet, s.tytTargetNet);
        QCOMPARE(changed.createdAt, s.createdAt);
        QCOMPARE(changed.examYear, s.examYear);
        QCOMPARE(changed.generatedPlan, s.generatedPlan);

        // Without the clear flag the new field is taken over.
        CoachStudent::Changes field;
        field.selectedField = u"Eşit Ağırlık"_s;
        QCOMPARE(s.copyWith(field, later).selectedField, std::optional(u"Eşit Ağırlık"_s));
    }

    // Whatever a student holds, what it writes reads back to the same text.
    void anyStudentRoundTripsIdempotently()
    {
        // The fixed seed gives the same students on each run, so a failure can be repeated.
        SeededRandom random(20260302);
        for (int i = 0; i < 500; ++i) {
            const Json written = record_testing::randomStudent(random).toJson();
            const auto rounds = record_testing::twoRounds(written, readWrite);
            // Stricter than for the fixtures: this JSON was written by a student, so even the
            // first round must return it unchanged.
            QCOMPARE(rounds.first, testing_support::dump(written));
            QCOMPARE(rounds.second, rounds.first);
        }
    }

    // The store compares these texts with the texts it holds: they must be the very texts of the
    // JSON forms, byte for byte.
    void textWrittenStraightIsTheDumpOfTheJsonForm_data()
    {
        QTest::addColumn<int>("index");
        const auto students = record_testing::awkwardStudents();
        for (std::size_t i = 0; i < students.size(); ++i)
            QTest::newRow(students[i].name) << int(i);
    }
    void textWrittenStraightIsTheDumpOfTheJsonForm()
    {
        QFETCH(int, index);
        // The student is copied out because the list is a temporary that is gone after this
        // statement.
        const CoachStudent student = record_testing::awkwardStudents().at(std::size_t(index)).student;
        const QString difference = firstDifferenceOfTexts(student);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void anyStudentsTextWrittenStraightIsTheDumpOfItsJsonForm()
    {
        SeededRandom random(20260511);
        for (int i = 0; i < 500; ++i) {
            const CoachStudent student = record_testing::randomStudent(random);
            const QString difference = firstDifferenceOfTexts(student);
            // The first failing student ends the test; its number in the message says how far to
            // run the seeded sequence to get it back.
            QVERIFY2(difference.isEmpty(),
                     qPrintable(u"student "_s + QString::number(i) + u": "_s + difference));
        }
    }

    // The blank time is set in memory and so never passes the reader, which would have replaced
    // it. Writing has to apply the same default, or the text would change on its first reading.
    void blankTimesNeverReachTheText()
    {
        CoachStudent s = student(u"TYT"_s);
        s.availableTimes = {u" "_s};
        const Json out = s.toJson();
        QCOMPARE(record_testing::writtenAt(out, u"availableTimes"_s), uR"(["Akşam"])"_s);
        QCOMPARE(record_testing::twoRounds(out, readWrite).first, testing_support::dump(out));
    }
};

// No display is needed here either, and the moc output has to follow the class it belongs to.
QTEST_GUILESS_MAIN(CoachStudentTest)
#include "coach_student_test.moc"
