/*
 * Checks the translation between the app's JSON forms and the rows of the backend's tables, in
 * both directions. On the way out, a student becomes one student row plus rows in child tables; on
 * the way back, studentJson joins these into one form again. Saves take a faster path, in which
 * rowsBody writes a request body from the texts made by studentText, and its result is held
 * against the bodies built row by row. Many checks compare dumped text, so key order and number
 * format count as much as the values.
 */
#include "store/backend_rows.h"

#include "backend/backend_client.h"
#include "models/coach_student.h"
#include "support/random_records.h"
#include "support/test_support.h"

#include <QTest>

using namespace Qt::StringLiterals;
using testing_support::at;
using testing_support::dump;
using testing_support::json;

namespace {

// Returns the keys in the object's own order, so comparing with a list checks the order of the
// columns as well as their names.
QStringList keysOf(const Json &object)
{
    QStringList out;
    for (const auto &[key, value] : object.items())
        out.append(toQString(key));
    return out;
}

// The three topic keys cover the ways a key can split: one separator, two separators, and none.
// Numbers such as 80.0 are written with their decimal so that a test can see whether it is kept.
const char *const kStudent = R"({
  "id": "0b7c1f4e-2a3d-4c5b-9e8f-112233445566", "name": "Ayşe", "examType": "TYT + AYT", "examYear": 2027,
  "curriculumVersion": "current", "selectedField": "Sayısal", "grade": "12", "note": "n",
  "targetNet": 80.0, "tytTargetNet": null, "aytTargetNet": 45.5, "dailyStudyHours": 3.0,
  "availableTimes": ["Akşam"], "studyStyle": "Orta bloklar", "smartAnalysisNets": {"TYT Türkçe": 30.0},
  "topicStatuses": {"TYT Matematik::Türev": "Tekrar", "Fizik::Hız::Ortalama": "Tamamlandı", "Serbest": "Çalışılıyor"},
  "netRecords": [], "examAnalyses": [], "manualBlocks": [], "coachNotes": [], "generatedPlan": null,
  "createdAt": "2026-01-02T10:00:00.000", "updatedAt": "2026-03-04T11:00:00.000"})";

// The tables a save of students writes, in the order their bodies go out.
const char *const kSavedTables[] = {backendrows::kStudents,      backendrows::kNetRecords,
                                    backendrows::kExamAnalyses,  backendrows::kCoachNotes,
                                    backendrows::kTopicProgress, backendrows::kWeeklyPrograms};

// The body of a table's rows for the students as the rows of their JSON forms give it.
PreparedRows rowsOfForms(const char *table, const QList<CoachStudent> &students, const QString &coachId)
{
    // As a string_view, the name is compared with the table constants by its characters; comparing
    // the char pointers would test addresses.
    const std::string_view name(table);
    Json rows = Json::array();
    for (const CoachStudent &student : students) {
        const Json form = student.toJson();
        // Covers the tables that hold one row for each entry of a list in the form. The row writer
        // is passed as a function pointer because the three writers share one signature: student
        // id and record.
        const auto records = [&](const char *list, Json (*write)(const QString &, const Json &)) {
            for (const Json &record : form[list])
                rows.push_back(write(student.id, record));
        };
        // The last branch takes whatever table is left, which today is the weekly programmes. A
        // table added to kSavedTables needs a branch of its own before it, or its rows would be
        // built as programme rows. A student without a programme adds nothing.
        if (name == backendrows::kStudents)
            rows.push_back(backendrows::studentRow(form, coachId));
        else if (name == backendrows::kNetRecords)
            records("netRecords", backendrows::netRecordRow);
        else if (name == backendrows::kExamAnalyses)
            records("examAnalyses", backendrows::examAnalysisRow);
        else if (name == backendrows::kCoachNotes)
            records("coachNotes", backendrows::coachNoteRow);
        else if (name == backendrows::kTopicProgress)
            for (Json &row : backendrows::topicProgressRows(form))
                rows.push_back(std::move(row));
        else if (auto program = backendrows::weeklyProgramRow(form))
            rows.push_back(std::move(*program));
    }
    return PreparedRows::of(rows);
}

// The first table whose body written from the students' texts is not that of their forms' rows.
QString firstDifferentBody(const QList<CoachStudent> &students)
{
    const QString coachId = u"c0a8e0e2-1b2c-4d5e-8f90-a1b2c3d4e5f6"_s;
    std::vector<backendrows::StudentText> texts;
    // The entries built below hold pointers into this vector, so it must not grow once those
    // pointers are taken.
    texts.reserve(std::size_t(students.size()));
    std::vector<backendrows::WrittenStudent> written;
    for (const CoachStudent &student : students) {
        texts.push_back(backendrows::studentText(student, 16));
        // The text itself has to match the dump of the form first. A difference here would show up
        // in the bodies as well, where its cause is harder to see.
        if (texts.back().text != jsonio::dump(student.toJson()))
            return u"the text of "_s + student.name;
    }
    // A second loop, run after all texts are in place, so that the addresses taken here stay valid
    // while the bodies are written.
    for (qsizetype i = 0; i < students.size(); ++i)
        written.push_back({students[i].id, &texts[std::size_t(i)], &students[i]});
    for (const char *table : kSavedTables) {
        const PreparedRows body = backendrows::rowsBody(table, written, coachId);
        const PreparedRows expected = rowsOfForms(table, students, coachId);
        // Flag, columns and bytes are compared separately, since a body can agree while the
        // columns sent along with it do not. The message shows both bodies, cut to 600 bytes to
        // stay readable.
        if (body.empty != expected.empty || body.columns != expected.columns || body.body != expected.body)
            return QString::fromLatin1(table) + u"\n  "_s + QString::fromUtf8(body.body.left(600)) + u"\n  "_s
                + QString::fromUtf8(expected.body.left(600));
    }
    // An empty result means that no table differed; the callers test for just that.
    return QString();
}

} // namespace

class BackendRowsTest : public QObject {
    Q_OBJECT

private slots:
    void studentRowHoldsTheColumnsInOrderWithTheRecordsValues()
    {
        // The coach id is not part of the student's form; it comes from the argument and takes the
        // second column.
        const Json row = backendrows::studentRow(json(kStudent), u"coach-1"_s);
        QCOMPARE(keysOf(row),
                 QStringList({u"id"_s, u"coach_id"_s, u"name"_s, u"exam_type"_s, u"exam_year"_s, u"curriculum_version"_s,
                              u"selected_field"_s, u"grade"_s, u"note"_s, u"target_net"_s, u"tyt_target_net"_s,
                              u"ayt_target_net"_s, u"daily_study_hours"_s, u"available_times"_s,
                              u"smart_analysis_nets"_s, u"topic_statuses"_s, u"generated_plan"_s, u"created_at"_s,
                              u"updated_at"_s}));
        QCOMPARE(dump(row["coach_id"]), u"\"coach-1\""_s);
        // Compared as text, because 80.0 and 80 are equal as numbers but differ in the body that
        // is sent.
        QCOMPARE(dump(row["target_net"]), u"80.0"_s);
        QVERIFY(row["tyt_target_net"].is_null());
        QCOMPARE(dump(row["exam_year"]), u"2027"_s);
        // The student row keeps every status as its text, "Tekrar" included.
        QCOMPARE(toQString(row["topic_statuses"]["TYT Matematik::Türev"].get<std::string>()), u"Tekrar"_s);
        QCOMPARE(dump(row["updated_at"]), u"\"2026-03-04T11:00:00.000\""_s);
    }

    // The bodies of a save are written from the students' texts; they must be what the rows of the
    // students' forms give, byte for byte, for the backend to end as it would with those.
    void bodiesWrittenFromTextsAreThoseOfTheFormsRows_data()
    {
        // The column carries an index instead of the student, so the type needs no registration
        // with Qt's meta-type system for the data table; the test slot builds the list again and
        // picks its entry.
        QTest::addColumn<int>("index");
        const auto students = record_testing::awkwardStudents();
        for (std::size_t i = 0; i < students.size(); ++i)
            QTest::newRow(students[i].name) << int(i);
    }
    void bodiesWrittenFromTextsAreThoseOfTheFormsRows()
    {
        QFETCH(int, index);
        // One student at a time, so a failure names the awkward case that caused it.
        const QString difference =
            firstDifferentBody({record_testing::awkwardStudents().at(std::size_t(index)).student});
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    // Complements the single cases: with many students in one body, the separators between rows
    // and the order across students are tested too, including students who add no row to some
    // table.
    void bodiesOfManyStudentsHoldEachStudentsRowsInOrder()
    {
        QList<CoachStudent> students;
        for (const auto &named : record_testing::awkwardStudents())
            students.append(named.student);
        // The fixed seed gives the same 200 students on every run, so a difference found once can
        // be found again.
        SeededRandom random(20260512);
        for (int i = 0; i < 200; ++i)
            students.append(record_testing::randomStudent(random));
        const QString difference = firstDifferentBody(students);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void studentsWithoutRowsOfATableGiveAnEmptyBody()
    {
        // A default student has no records, notes, topics, plan or blocks, so the five child
        // tables have nothing to write.
        const CoachStudent bare;
        const backendrows::StudentText text = backendrows::studentText(bare);
        const std::vector<backendrows::WrittenStudent> written = {{bare.id, &text, &bare}};
        // The students table is missing from this list because a student gives a row there even
        // when bare. That table is empty just when no student is passed, as the last check shows.
        for (const char *table :
             {backendrows::kNetRecords, backendrows::kExamAnalyses, backendrows::kCoachNotes,
              backendrows::kTopicProgress, backendrows::kWeeklyPrograms}) {
            const PreparedRows body = backendrows::rowsBody(table, written, u"c"_s);
            // An empty body has no text and no columns either, not the text of an empty array. The
            // table name serves as the failure message.
            QVERIFY2(body.empty && body.body.isEmpty() && body.columns.empty(), table);
        }
        QVERIFY(backendrows::rowsBody(backendrows::kStudents, {}, u"c"_s).empty);
    }

    void topicKeysSplitAtTheFirstSeparator()
    {
        const auto rows = backendrows::topicProgressRows(json(kStudent));
        QCOMPARE(rows.size(), std::size_t(3));
        // The whole row is compared once, which fixes its key order and also shows "Tekrar" going
        // out as "studying".
        QCOMPARE(dump(rows[0]),
                 uR"({"student_id":"0b7c1f4e-2a3d-4c5b-9e8f-112233445566","lesson_name":"TYT Matematik","topic_name":"Türev","status":"studying"})"_s);
        QCOMPARE(dump(rows[1]["lesson_name"]), u"\"Fizik\""_s);
        // The key "Fizik::Hız::Ortalama" is cut at its first separator, so the second one stays
        // part of the topic name. Cutting at the last would give the lesson "Fizik::Hız".
        QCOMPARE(dump(rows[1]["topic_name"]), u"\"Hız::Ortalama\""_s);
        QCOMPARE(dump(rows[1]["status"]), u"\"completed\""_s);
        // A key without a separator has no lesson to offer and is filed under the lesson "Genel",
        // with the whole key as its topic.
        QCOMPARE(dump(rows[2]["lesson_name"]), u"\"Genel\""_s);
        QCOMPARE(dump(rows[2]["topic_name"]), u"\"Serbest\""_s);
    }

    // The mapping loses information: two app statuses become "studying", and an unknown text
    // becomes "not_started". Reading back therefore needs the student row as well, where the app's
    // own text is kept.
    void topicStatusVocabulary_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("cloud");
        QTest::newRow("completed is written as completed") << u"Tamamlandı"_s << u"completed"_s;
        QTest::newRow("studying is written as studying") << u"Çalışılıyor"_s << u"studying"_s;
        QTest::newRow("review is written as its nearest, studying") << u"Tekrar"_s << u"studying"_s;
        QTest::newRow("not started is written as not_started") << u"Başlanmadı"_s << u"not_started"_s;
        QTest::newRow("an unknown status is written as not_started") << u"bilinmez"_s << u"not_started"_s;
    }
    void topicStatusVocabulary()
    {
        QFETCH(QString, status);
        QFETCH(QString, cloud);
        QCOMPARE(backendrows::topicStatusToCloud(status), cloud);
    }

    // Reading merges two sources: the statuses kept in the student row and the topic rows. The
    // topic rows decide, except where the row holds a review that would have been written as the
    // very status found there.
    void topicStatusesReadBack_data()
    {
        QTest::addColumn<QString>("rowStatuses");
        QTest::addColumn<QString>("progress");
        QTest::addColumn<QString>("expected");
        QTest::newRow("completed turns a not-started row status into completed")
            << uR"({"M::T":"Başlanmadı"})"_s << uR"([{"lesson_name":"M","topic_name":"T","status":"completed"}])"_s
            << uR"({"M::T":"Tamamlandı"})"_s;
        // "done" is not a word of the cloud vocabulary. It still overrides the row's completed
        // status, because a topic row that exists counts even when its status is not understood.
        QTest::newRow("an unknown cloud status reads as not started")
            << uR"({"M::T":"Tamamlandı"})"_s << uR"([{"lesson_name":"M","topic_name":"T","status":"done"}])"_s
            << uR"({"M::T":"Başlanmadı"})"_s;
        QTest::newRow("a missing cloud status reads as not started")
            << uR"({})"_s << uR"([{"lesson_name":"M","topic_name":"T"}])"_s << uR"({"M::T":"Başlanmadı"})"_s;
        // A review goes out as "studying", so finding "studying" means that nothing changed in the
        // cloud since, and the finer status in the row is kept.
        QTest::newRow("review survives when the cloud holds what it was written as")
            << uR"({"M::T":"Tekrar"})"_s << uR"([{"lesson_name":"M","topic_name":"T","status":"studying"}])"_s
            << uR"({"M::T":"Tekrar"})"_s;
        // "completed" cannot stem from a written review, so the topic was changed in the cloud and
        // that value wins.
        QTest::newRow("review gives way to a cloud status it was not written as")
            << uR"({"M::T":"Tekrar"})"_s << uR"([{"lesson_name":"M","topic_name":"T","status":"completed"}])"_s
            << uR"({"M::T":"Tamamlandı"})"_s;
        QTest::newRow("studying without a review in the row reads as studying")
            << uR"({})"_s << uR"([{"lesson_name":"M","topic_name":"T","status":"studying"}])"_s
            << uR"({"M::T":"Çalışılıyor"})"_s;
        // The three topic rows have an empty lesson, no lesson at all and a null topic. None of
        // them yields a key, and the status already in the row stays untouched.
        QTest::newRow("an empty lesson or topic name is ignored")
            << uR"({"A::B":"Tekrar"})"_s
            << uR"([{"lesson_name":"","topic_name":"T","status":"completed"},{"topic_name":"T","status":"completed"},{"lesson_name":"M","topic_name":null,"status":"completed"}])"_s
            << uR"({"A::B":"Tekrar"})"_s;
        // Although X::Y comes first among the topic rows, it lands at the end, because the merge
        // starts from the row's statuses and updates A::B where it stands.
        QTest::newRow("a key known to the row keeps its place, a new one is added after it")
            << uR"({"A::B":"Başlanmadı","C::D":"Tamamlandı"})"_s
            << uR"([{"lesson_name":"X","topic_name":"Y","status":"completed"},{"lesson_name":"A","topic_name":"B","status":"studying"}])"_s
            << uR"({"A::B":"Çalışılıyor","C::D":"Tamamlandı","X::Y":"Tamamlandı"})"_s;
        // "Serbest" was written as the topic "Serbest" of the lesson "Genel", and reading joins
        // the two into a new key. The old key remains, since no topic row refers to it in that
        // form.
        QTest::newRow("a key without separator comes back under Genel as well")
            << uR"({"Serbest":"Tamamlandı"})"_s
            << uR"([{"lesson_name":"Genel","topic_name":"Serbest","status":"completed"}])"_s
            << uR"({"Serbest":"Tamamlandı","Genel::Serbest":"Tamamlandı"})"_s;
        // A plain string in place of the object must not stop the student from loading.
        QTest::newRow("row statuses that are no object read as none")
            << uR"("Tamamlandı")"_s << uR"([])"_s << uR"({})"_s;
        QTest::newRow("row status keys and values are taken as text")
            << uR"({"M::T":3})"_s << uR"([])"_s << uR"({"M::T":"3"})"_s;
    }
    void topicStatusesReadBack()
    {
        QFETCH(QString, rowStatuses);
        QFETCH(QString, progress);
        QFETCH(QString, expected);
        // The row holds just an id and the statuses. studentJson has to cope with the absent
        // columns, so the test can stay with the part it is about.
        Json row = Json::object();
        row["id"] = "s";
        row["topic_statuses"] = jsonio::parse(toStd(rowStatuses));
        backendrows::StudentChildRows children;
        for (const Json &item : jsonio::parse(toStd(progress)))
            children.topicProgress.push_back(item);
        QCOMPARE(dump(backendrows::studentJson(row, children)["topicStatuses"]), expected);
    }

    void everyStatusSurvivesAWriteAndARead_data()
    {
        QTest::addColumn<QString>("status");
        for (const QString &status : {u"Başlanmadı"_s, u"Çalışılıyor"_s, u"Tekrar"_s, u"Tamamlandı"_s})
            QTest::newRow(qPrintable(status)) << status;
    }
    // Writes both parts as a save would and reads them together. Without the student row's own
    // statuses, "Tekrar" would return as "Çalışılıyor", since its topic row says "studying".
    void everyStatusSurvivesAWriteAndARead()
    {
        QFETCH(QString, status);
        Json student = json(kStudent);
        student["topicStatuses"] = Json::object({{"M::T", toStd(status)}});
        backendrows::StudentChildRows children;
        children.topicProgress = backendrows::topicProgressRows(student);
        const Json back = backendrows::studentJson(backendrows::studentRow(student, u"c"_s), children);
        QCOMPARE(dump(back["topicStatuses"]), dump(student["topicStatuses"]));
    }

    void studentReadsFromItsRowAndChildRows()
    {
        // The id is a number here and is expected back as text, "42". There is no column for the
        // study style, so the form gets the value "Orta bloklar".
        const Json row = json(R"({"id": 42, "coach_id": "c", "name": "Ali", "exam_type": "LGS", "exam_year": 2028,
            "curriculum_version": "maarif_2028", "selected_field": null, "grade": "8", "note": "", "target_net": 70.0,
            "tyt_target_net": null, "ayt_target_net": null, "daily_study_hours": 2.5, "available_times": ["Sabah"],
            "smart_analysis_nets": {}, "topic_statuses": {}, "generated_plan": {"id": "row-plan"},
            "created_at": "2026-01-02T10:00:00", "updated_at": "2026-01-03T10:00:00"})");
        backendrows::StudentChildRows children;
        // The net record's student_id and total_net have no counterpart in the form and are
        // dropped: the first is implied by the owner, the second follows from the scores. The
        // columns selected_field and exam_date return as field and date.
        children.netRecords.push_back(json(R"({"id": "n1", "student_id": "42", "exam_type": "LGS", "selected_field": null,
            "exam_date": "2026-02-01T00:00:00", "scores": {"Türkçe": 12.5}, "details": {}, "total_net": 12.5, "note": "x"})"));
        // Note the missing reminder column: it has to arrive in the form as null, not as an absent
        // key.
        children.coachNotes.push_back(json(R"({"id": "c1", "student_id": "42", "title": "t", "repeat_type": "weekly"})"));
        children.examAnalyses.push_back(json(R"({"id": "a1", "student_id": "42", "exam_type": "LGS",
            "analysis_date": "2026-02-02T00:00:00", "lessons": []})"));
        children.weeklyPrograms.push_back(json(R"({"id": "42", "student_id": "42",
            "program_data": {"generatedPlan": null, "manualBlocks": [{"id": "b1"}]}})"));
        // A second programme, whose block "later" must not appear in the result.
        children.weeklyPrograms.push_back(json(R"({"program_data": {"manualBlocks": [{"id": "later"}]}})"));

        const Json student = backendrows::studentJson(row, children);
        QCOMPARE(dump(student["id"]), u"\"42\""_s);
        QCOMPARE(dump(student["studyStyle"]), u"\"Orta bloklar\""_s);
        QCOMPARE(dump(student["netRecords"]),
                 uR"([{"id":"n1","examType":"LGS","field":null,"date":"2026-02-01T00:00:00","scores":{"Türkçe":12.5},"details":{},"note":"x"}])"_s);
        QCOMPARE(dump(student["examAnalyses"]),
                 uR"([{"id":"a1","examType":"LGS","field":null,"createdAt":"2026-02-02T00:00:00","lessons":[]}])"_s);
        QCOMPARE(dump(student["coachNotes"][0]["repeat"]), u"\"weekly\""_s);
        QVERIFY(student["coachNotes"][0]["reminderAt"].is_null());
        // The first active programme row counts; its null plan falls back to the student row's.
        QCOMPARE(dump(student["manualBlocks"]), uR"([{"id":"b1"}])"_s);
        QCOMPARE(dump(student["generatedPlan"]), uR"({"id":"row-plan"})"_s);
        QCOMPARE(dump(student["dailyStudyHours"]), u"2.5"_s);
    }

    void studentWithoutChildRowsHasEmptyListsAndItsRowPlan()
    {
        // Columns that are absent, such as the name, come back as null, while lists and the status
        // map come back empty, so readers of the form find every one of these keys.
        const Json student = backendrows::studentJson(json(R"({"id": "s", "generated_plan": null})"), {});
        QCOMPARE(dump(student["netRecords"]), u"[]"_s);
        QCOMPARE(dump(student["manualBlocks"]), u"[]"_s);
        QVERIFY(student["generatedPlan"].is_null());
        QVERIFY(student["name"].is_null());
        QCOMPARE(dump(student["topicStatuses"]), u"{}"_s);
    }

    void programmePlanWinsOverTheRowPlan()
    {
        // The plan can be stored in two places, the programme row and the student row. The
        // programme's is preferred, and the student row's serves as the fallback.
        backendrows::StudentChildRows children;
        children.weeklyPrograms.push_back(json(R"({"program_data": {"generatedPlan": {"id": "p"}}})"));
        const Json student = backendrows::studentJson(json(R"({"id": "s", "generated_plan": {"id": "old"}})"), children);
        QCOMPARE(dump(student["generatedPlan"]), uR"({"id":"p"})"_s);
        // The programme has no block list at all, which reads as an empty one.
        QCOMPARE(dump(student["manualBlocks"]), u"[]"_s);

        // Programme data that is no object counts as holding no plan, so the student row's plan is
        // used again.
        children.weeklyPrograms.front() = json(R"({"program_data": "not an object"})");
        QCOMPARE(dump(backendrows::studentJson(json(R"({"id": "s", "generated_plan": {"id": "old"}})"), children)["generatedPlan"]),
                 uR"({"id":"old"})"_s);
    }

    void weeklyProgramRowByPlanAndBlocks_data()
    {
        QTest::addColumn<QString>("plan");
        QTest::addColumn<QString>("blocks");
        QTest::addColumn<QString>("type");
        // Blocks decide the type before the plan does: as soon as there is one block the programme
        // is manual, whether or not a plan exists.
        QTest::newRow("a plan without blocks is smart") << uR"({"id":"p"})"_s << u"[]"_s << u"smart"_s;
        QTest::newRow("blocks without a plan are manual") << u"null"_s << uR"([{"id":"b"}])"_s << u"manual"_s;
        QTest::newRow("blocks with a plan are manual") << uR"({"id":"p"})"_s << uR"([{"id":"b"}])"_s << u"manual"_s;
        // The empty type marks the case in which no row is expected; the test slot compares it
        // with has_value().
        QTest::newRow("neither gives no row") << u"null"_s << u"[]"_s << QString();
    }
    void weeklyProgramRowByPlanAndBlocks()
    {
        QFETCH(QString, plan);
        QFETCH(QString, blocks);
        QFETCH(QString, type);
        Json student = json(kStudent);
        student["generatedPlan"] = jsonio::parse(toStd(plan));
        student["manualBlocks"] = jsonio::parse(toStd(blocks));
        const auto row = backendrows::weeklyProgramRow(student);
        QCOMPARE(row.has_value(), !type.isEmpty());
        if (!row)
            return;
        QCOMPARE(keysOf(*row), QStringList({u"id"_s, u"student_id"_s, u"program_type"_s, u"title"_s, u"program_data"_s,
                                           u"is_active"_s}));
        QCOMPARE(toQString((*row)["program_type"].get<std::string>()), type);
        // The programme takes the student's id as its own id, so a student's repeated saves
        // address the same row.
        QVERIFY((*row)["id"] == student["id"]);
        QCOMPARE(toQString((*row)["title"].get<std::string>()), u"Haftalık Ders Programı"_s);
        // Gluing the inputs together works because the data rows are already in the compact form
        // that dump produces. Blanks added to them would make this comparison fail.
        QCOMPARE(dump((*row)["program_data"]),
                 u"{\"generatedPlan\":"_s + plan + u",\"manualBlocks\":"_s + blocks + u"}"_s);
        QVERIFY((*row)["is_active"] == Json(true));
    }

    // The record holds no total; the row's total_net is worked out from the scores: 12.5 + 20.0 =
    // 32.5.
    void netRecordRowSumsItsScores()
    {
        const Json row = backendrows::netRecordRow(u"s"_s, json(R"({"id": "n", "examType": "TYT", "field": null,
            "date": "2026-02-01T00:00:00.000", "scores": {"Türkçe": 12.5, "Matematik": 20.0}, "details": {}, "note": ""})"));
        QCOMPARE(keysOf(row), QStringList({u"id"_s, u"student_id"_s, u"exam_type"_s, u"selected_field"_s, u"exam_date"_s,
                                          u"scores"_s, u"details"_s, u"total_net"_s, u"note"_s}));
        QCOMPARE(dump(row["total_net"]), u"32.5"_s);
        QCOMPARE(dump(row["student_id"]), u"\"s\""_s);
    }

    // Topics are counted across all lessons, 2 + 3 = 5. Issues count flags, not topics: x is both
    // wrong and blank and gives 2, z and w give 1 each, which makes 4. Counting topics with an
    // issue would give 3.
    void analysisRowCountsTopicsAndIssues()
    {
        const Json row = backendrows::examAnalysisRow(u"s"_s, json(R"({"id": "a", "examType": "TYT", "field": null,
            "createdAt": "2026-02-01T00:00:00.000", "lessons": [
              {"lessonName": "Türkçe", "selectedTopics": [
                 {"topicName": "x", "wrong": true, "blank": true, "struggled": false},
                 {"topicName": "y", "wrong": false, "blank": false, "struggled": false}]},
              {"lessonName": "Fizik", "selectedTopics": [
                 {"topicName": "z", "wrong": false, "blank": false, "struggled": true},
                 {"topicName": "w", "wrong": true, "blank": false, "struggled": false},
                 {"topicName": "v", "wrong": false, "blank": false, "struggled": false}]}]})"));
        QCOMPARE(keysOf(row), QStringList({u"id"_s, u"student_id"_s, u"exam_type"_s, u"selected_field"_s,
                                          u"analysis_date"_s, u"lessons"_s, u"selected_topic_count"_s,
                                          u"total_issue_count"_s}));
        QCOMPARE(dump(row["selected_topic_count"]), u"5"_s);
        QCOMPARE(dump(row["total_issue_count"]), u"4"_s);
        QCOMPARE(dump(row["analysis_date"]), u"\"2026-02-01T00:00:00.000\""_s);
    }

    void coachNoteRowRoundTrips()
    {
        const Json note = json(R"({"id": "c", "title": "t", "description": "d", "category": "exam", "priority": "important",
            "reminderAt": "2026-02-01T09:00:00.000", "repeat": "monthly", "completedAt": null,
            "createdAt": "2026-01-01T09:00:00.000", "updatedAt": "2026-01-02T09:00:00.000"})");
        const Json row = backendrows::coachNoteRow(u"s"_s, note);
        QCOMPARE(keysOf(row), QStringList({u"id"_s, u"student_id"_s, u"title"_s, u"description"_s, u"category"_s,
                                          u"priority"_s, u"reminder_at"_s, u"repeat_type"_s, u"completed_at"_s,
                                          u"created_at"_s, u"updated_at"_s}));
        // Compared as text, so the form read back must also have the note's keys in their first
        // order, and the null completion time must survive as null.
        QCOMPARE(dump(backendrows::coachNoteJson(row)), dump(note));
    }

    void appointmentsAndProgressRoundTripThroughTheirRows()
    {
        CoachAppointment appointment;
        appointment.id = u"a"_s;
        appointment.studentId = u"s"_s;
        appointment.startAt = at(2026, 3, 2, 10);
        appointment.endAt = at(2026, 3, 2, 11);
        appointment.recurrence = CoachAppointmentRecurrence::weekly;
        appointment.recurrenceEndDate = at(2026, 6, 1);
        appointment.recurrenceExceptions = {at(2026, 3, 9, 10)};
        // The row has no column for this field. It is set so that the test shows the value being
        // dropped, and the expected copy below has it reset.
        appointment.sourceSeriesId = u"never written"_s;
        appointment.createdAt = at(2026, 1, 1);
        appointment.updatedAt = at(2026, 1, 2);
        const Json row = backendrows::appointmentRow(appointment);
        QCOMPARE(keysOf(row), QStringList({u"id"_s, u"student_id"_s, u"title"_s, u"note"_s, u"start_at"_s, u"end_at"_s,
                                          u"status"_s, u"recurrence"_s, u"recurrence_end_date"_s,
                                          u"recurrence_exceptions"_s, u"created_at"_s, u"updated_at"_s}));
        // Apart from the source series, the whole appointment must survive, including the
        // recurrence's end date and its exception list.
        CoachAppointment expected = appointment;
        expected.sourceSeriesId.reset();
        QCOMPARE(backendrows::appointmentFromRow(row), expected);

        StudentResourceProgress progress;
        progress.id = u"p"_s;
        progress.studentId = u"s"_s;
        progress.resourceId = u"meb-dort-dortluk-tyt-matematik"_s;
        progress.completedUnits = 12;
        progress.status = StudentResourceStatus::inProgress;
        // The upper weekly target and the next check date stay unset, so the comparison at the end
        // covers optional fields with and without a value.
        progress.weeklyTargetStart = 2;
        progress.targetDate = at(2026, 5, 1);
        progress.createdAt = at(2026, 1, 1);
        progress.updatedAt = at(2026, 1, 2);
        const Json progressRow = backendrows::resourceProgressRow(progress);
        QCOMPARE(keysOf(progressRow),
                 QStringList({u"id"_s, u"student_id"_s, u"resource_id"_s, u"completed_units"_s, u"status"_s,
                              u"weekly_target_start"_s, u"weekly_target_end"_s, u"target_date"_s, u"next_check_date"_s,
                              u"note"_s, u"archived"_s, u"created_at"_s, u"updated_at"_s}));
        QCOMPARE(backendrows::resourceProgressFromRow(progressRow), progress);
    }

    void resourceRowCarriesTheCoachAndReadsBackAsOwn()
    {
        CoachResource resource;
        // The id and the flag both point to a system resource, yet a row read from the table has
        // to come back as the coach's own. Neither the flag, which has no column, nor the look of
        // the id may change that.
        resource.id = u"meb-dort-dortluk-looks-built-in"_s;
        resource.name = u"Kitap"_s;
        resource.type = CoachResourceType::trialSet;
        resource.unit = CoachResourceUnit::trial;
        resource.totalUnits = 30;
        resource.isSystem = true;
        resource.editionYear = 2026;
        const Json row = backendrows::resourceRow(resource, u"coach-1"_s, at(2026, 4, 5, 6, 7, 8));
        QCOMPARE(keysOf(row), QStringList({u"id"_s, u"coach_id"_s, u"name"_s, u"publisher"_s, u"exam_type"_s,
                                          u"lesson_name"_s, u"resource_type"_s, u"unit_type"_s, u"total_units"_s,
                                          u"edition_year"_s, u"archived"_s, u"updated_at"_s}));
        // The update time comes from the argument, not from the resource, and is written with
        // milliseconds even when they are zero.
        QCOMPARE(dump(row["updated_at"]), u"\"2026-04-05T06:07:08.000\""_s);
        QCOMPARE(dump(row["resource_type"]), u"\"trialSet\""_s);
        const CoachResource back = backendrows::resourceFromRow(row);
        QVERIFY(!back.isSystem);
        CoachResource expected = resource;
        expected.isSystem = false;
        QCOMPARE(back, expected);
    }

    // Covers how a workspace row becomes the form's two parts, profile and preference list, and
    // when the row's student id is filled into them.
    void preferenceWorkspaceRowsAndTheirStudent_data()
    {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("expected");
        // An id that is present is kept even where it differs from the row's, as "p" and "l" do
        // from "s" here.
        QTest::newRow("parts that name their student are passed on as they are")
            << uR"({"student_id":"s","profile_data":{"studentId":"p"},"list_data":{"studentId":"l"}})"_s
            << uR"({"profile":{"studentId":"p"},"preferenceList":{"studentId":"l"}})"_s;
        // The id is added behind the keys already there, and the dumped texts depend on that
        // order.
        QTest::newRow("parts without a student id take the row's")
            << uR"({"student_id":"s","profile_data":{"examYear":2027},"list_data":{"id":"x"}})"_s
            << uR"({"profile":{"examYear":2027,"studentId":"s"},"preferenceList":{"id":"x","studentId":"s"}})"_s;
        QTest::newRow("a null or empty student id counts as none")
            << uR"({"student_id":"s","profile_data":{"studentId":null},"list_data":{"studentId":""}})"_s
            << uR"({"profile":{"studentId":"s"},"preferenceList":{"studentId":"s"}})"_s;
        // The two parts are treated differently when missing: a profile is made up with the row's
        // student, while a null list stays null, since there may be no list yet.
        QTest::newRow("a missing profile becomes one of the row's student")
            << uR"({"student_id":"s","list_data":null})"_s << uR"({"profile":{"studentId":"s"},"preferenceList":null})"_s;
    }
    void preferenceWorkspaceRowsAndTheirStudent()
    {
        QFETCH(QString, row);
        QFETCH(QString, expected);
        QCOMPARE(dump(backendrows::preferenceWorkspaceJson(jsonio::parse(toStd(row)))), expected);
    }

    void preferenceWorkspaceRowColumns()
    {
        const Json row = backendrows::preferenceWorkspaceRow(u"r"_s, u"s"_s,
                                                             json(R"({"profile": {"a": 1}, "preferenceList": {"b": 2}})"),
                                                             at(2026, 1, 1));
        QCOMPARE(dump(row),
                 uR"({"id":"r","student_id":"s","profile_data":{"a":1},"list_data":{"b":2},"updated_at":"2026-01-01T00:00:00.000"})"_s);
        // The key of a workspace is its student id as text, so a numeric 7 and the text "7" lead
        // to the same key.
        QCOMPARE(backendrows::preferenceWorkspaceKey(json(R"({"student_id": 7})")), u"7"_s);
    }

    void sharedReaderHelpers()
    {
        const Json object = json(R"({"a": 1})");
        QCOMPARE(dump(backendrows::mapOf(&object)), u"{\"a\":1}"_s);
        // A value of the wrong kind and a null pointer both read as an empty object, which spares
        // callers a check before they look up a key.
        const Json list = json("[1]");
        QCOMPARE(dump(backendrows::mapOf(&list)), u"{}"_s);
        QCOMPARE(dump(backendrows::mapOf(nullptr)), u"{}"_s);
        // The values are a boolean, a decimal and a text: the first two are turned into the text
        // they have in JSON, and the third is taken without its quotes.
        const Json mixed = json(R"({"k": true, "n": 2.5, "t": "x"})");
        QCOMPARE(backendrows::stringMap(&mixed), OrderedMap<QString>({{u"k"_s, u"true"_s}, {u"n"_s, u"2.5"_s}, {u"t"_s, u"x"_s}}));
    }
};

// These checks need no window system, so the main function creates a QCoreApplication and the test
// can run without a display.
QTEST_GUILESS_MAIN(BackendRowsTest)
#include "backend_rows_test.moc"
