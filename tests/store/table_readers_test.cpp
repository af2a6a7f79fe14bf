/*
 * Checks the table readers against a slower reference path that parses every row whole and builds
 * the records from it. Row writers turn hand-made or seeded random students into six JSON answers,
 * and an edit may first change the rows or the finished text. Both paths then read the same
 * answers, and the results are compared by JSON form and by value, or both are expected to throw.
 * Streamed reading has a fixed order: the students finish first, because their ids decide which
 * child rows count, then the child tables are merged, then the students are built. Appointments
 * are checked the same way, without child tables.
 */
#include "store/table_readers.h"

#include "backend/backend_errors.h"
#include "base/app_error.h"
#include "base/json_stream.h"
#include "store/backend_rows.h"
#include "support/random_records.h"
#include "support/test_support.h"

#include <QSet>
#include <QTest>

#include <algorithm>
#include <functional>
#include <map>

using namespace Qt::StringLiterals;
using testing_support::at;
using testing_support::dump;
using testing_support::json;

namespace {

// A student with one record of each kind and a plan, in its JSON form.
const char *const kStudent = R"({
  "id": "0b7c1f4e-2a3d-4c5b-9e8f-112233445566", "name": "Ayşe", "examType": "TYT + AYT", "examYear": 2027,
  "selectedField": "Sayısal", "grade": "12", "note": "n", "targetNet": 80.0, "tytTargetNet": null,
  "aytTargetNet": 45.5, "dailyStudyHours": 3.5, "availableTimes": ["Akşam", "Sabah"],
  "smartAnalysisNets": {"TYT Türkçe": 30.5},
  "topicStatuses": {"TYT Matematik::Türev": "Tekrar", "AYT Fizik::Kuvvet": "Çalışılıyor", "Serbest": "Tamamlandı"},
  "netRecords": [{"id": "9a000000-0000-4000-8000-000000000001", "examType": "TYT", "field": null,
                  "date": "2026-02-01T10:00:00.000", "scores": {"Türkçe": 30.5, "Matematik": 20.25},
                  "details": {"Türkçe": {"correct": 32, "wrong": 6, "blank": 2, "net": 30.5}}, "note": "ilk"}],
  "examAnalyses": [{"id": "9b000000-0000-4000-8000-000000000001", "examType": "AYT", "field": "Sayısal",
                    "createdAt": "2026-02-02T10:00:00.000",
                    "lessons": [{"lessonName": "Fizik", "selectedTopics": [
                        {"topicName": "Kuvvet", "wrong": true, "blank": false, "struggled": true},
                        {"topicName": "Hız", "wrong": false, "blank": false, "struggled": false}]},
                                {"lessonName": "Kimya", "selectedTopics": [{"topicName": "Mol"}]}]}],
  "manualBlocks": [{"id": "b1", "dayName": "Pazartesi", "startTime": "19:00", "durationMinutes": 45,
                    "lessonName": "TYT Matematik", "topicName": "Türev", "studyType": "Soru çözümü", "note": ""}],
  "coachNotes": [{"id": "9c000000-0000-4000-8000-000000000001", "title": "Veli görüşmesi", "description": "d",
                  "category": "parent", "priority": "important", "reminderAt": "2026-02-10T18:00:00.000",
                  "repeat": "weekly", "completedAt": null, "createdAt": "2026-02-01T09:00:00.000",
                  "updatedAt": "2026-02-01T09:00:00.000"}],
  "generatedPlan": null, "createdAt": "2026-01-02T10:00:00.000", "updatedAt": "2026-03-04T11:00:00.000"})";

// Serves both places a plan can stand, the programme's data and the student row's own column. The
// id is the caller's, so a comparison of forms shows which of the two was taken.
Json planForm(const QString &id)
{
    WeeklyStudyPlan plan;
    plan.id = id;
    plan.whyText = u"Hafta planı"_s;
    plan.createdAt = at(2026, 3, 1, 8);
    return plan.toJson();
}

// The rows of the six tables a load reads, each table's rows in the order of the answer.
struct Tables {
    std::vector<Json> students, netRecords, examAnalyses, coachNotes, weeklyPrograms, topicProgress;
};

// Appends one student's rows to every table, so the order of calls sets the indices the cases rely
// on: with one net record per student, netRecords[0] is the first student's and netRecords[1] the
// second's. The form must hold the three record lists, since a const lookup cannot add a missing
// key.
void addStudent(Tables &tables, const Json &form)
{
    const QString id = jsonio::text(jsonio::find(form, "id"));
    tables.students.push_back(backendrows::studentRow(form, u"coach"_s));
    for (const Json &record : form["netRecords"])
        tables.netRecords.push_back(backendrows::netRecordRow(id, record));
    for (const Json &record : form["examAnalyses"])
        tables.examAnalyses.push_back(backendrows::examAnalysisRow(id, record));
    for (const Json &record : form["coachNotes"])
        tables.coachNotes.push_back(backendrows::coachNoteRow(id, record));
    for (Json &row : backendrows::topicProgressRows(form))
        tables.topicProgress.push_back(std::move(row));
    // The writer may give no programme row for a student, so weeklyPrograms can be shorter than
    // students and its indices need not match theirs.
    if (auto program = backendrows::weeklyProgramRow(form))
        tables.weeklyPrograms.push_back(std::move(*program));
}

std::string textOf(const std::vector<Json> &rows)
{
    // Starting from an explicit array makes an empty table come out as "[]". A default value would
    // be written as null, which is no list.
    Json list = Json::array();
    for (const Json &row : rows)
        list.push_back(row);
    return jsonio::dump(list);
}

// The answers as the backend sends them; `edit` may change the text of any of them.
struct Answers {
    std::string students, netRecords, examAnalyses, coachNotes, weeklyPrograms, topicProgress;
};

// Fills the members by position, so the order here must stay that of the members of Answers. The
// texts are a snapshot: rows changed afterwards show up only after another call.
Answers answersOf(const Tables &tables)
{
    return {textOf(tables.students),     textOf(tables.netRecords),     textOf(tables.examAnalyses),
            textOf(tables.coachNotes),   textOf(tables.weeklyPrograms), textOf(tables.topicProgress)};
}

// The answers of the rows the store writes for random students.
// `edit` may change the rows before they become answers.
Answers randomStudentAnswers(std::uint32_t seed, int count, const std::function<void(Tables &)> &edit = {})
{
    // All values come from this one generator, drawn student after student, so a change in how
    // many values one student takes shifts all the students after it.
    SeededRandom random(seed);
    Tables tables;
    for (int i = 0; i < count; ++i) {
        Json form = record_testing::randomStudent(random).toJson();
        // Adding the index to a twelve-digit number keeps the last group of the id at full width
        // and every id distinct: student 0 ends in 100000000000, student 39 in 100000000039. The
        // last digit is therefore the index modulo 10, which the test of reading in pieces uses to
        // pick students.
        form["id"] = "0b7c1f4e-2a3d-4c5b-9e8f-" + std::to_string(100000000000 + i);
        addStudent(tables, form);
    }
    if (edit)
        edit(tables);
    return answersOf(tables);
}

// Copies the text, so a reader may consume its bytes while the same answers stay whole for the
// reference path.
QByteArray bytes(const std::string &text) { return QByteArray::fromStdString(text); }

// Reads complete answers in one call. The five child answers are set by position and have to
// follow the order of the members of ChildAnswers.
QList<CoachStudent> read(const Answers &answers, const Clock &clock)
{
    tablereaders::ChildAnswers children{bytes(answers.netRecords), bytes(answers.examAnalyses),
                                        bytes(answers.coachNotes), bytes(answers.weeklyPrograms),
                                        bytes(answers.topicProgress)};
    return tablereaders::students(bytes(answers.students), std::move(children), clock);
}

// The students as the row forms read them, every row parsed whole by the plain parser and given
// to studentJson: what a load must give, however it reads the rows.
QList<CoachStudent> readThroughRowForms(const Answers &answers, const Clock &clock)
{
    // Student rows are gathered completely before any child table is looked at, because a child
    // row counts only if its student is among the loaded ids.
    std::vector<Json> studentRows;
    QSet<QString> ids;
    for (const Json &row : jsonio::parse(answers.students)) {
        if (!row.is_object())
            continue;
        studentRows.push_back(row);
        ids.insert(backendrows::columnText(row, "id"));
    }
    std::map<QString, backendrows::StudentChildRows> children;
    // The member pointer picks which list of StudentChildRows a table fills, so one loop serves
    // all five tables. Rows keep the order of the answer within each student, which matters where
    // the first row or the last value wins.
    const auto group = [&](const std::string &answer, std::vector<Json> backendrows::StudentChildRows::*rows) {
        for (const Json &row : jsonio::parse(answer)) {
            // Ids are matched as texts on both sides, so a student whose id is the number 42 can
            // still find the child rows that carry 42. A row without a usable id is dropped.
            const auto studentId = jsonio::textForm(jsonio::find(row, "student_id"));
            if (row.is_object() && studentId && ids.contains(*studentId))
                (children[*studentId].*rows).push_back(row);
        }
    };
    group(answers.netRecords, &backendrows::StudentChildRows::netRecords);
    group(answers.examAnalyses, &backendrows::StudentChildRows::examAnalyses);
    group(answers.coachNotes, &backendrows::StudentChildRows::coachNotes);
    group(answers.weeklyPrograms, &backendrows::StudentChildRows::weeklyPrograms);
    group(answers.topicProgress, &backendrows::StudentChildRows::topicProgress);
    QList<CoachStudent> out;
    for (Json &row : studentRows) {
        // The id has to be taken before the row is moved into studentJson below.
        const QString id = backendrows::columnText(row, "id");
        // A second row of the same student finds the child rows handed out already.
        backendrows::StudentChildRows rows = std::move(children[id]);
        // A moved-from value is valid but unspecified, so the entry is emptied explicitly. Only
        // then does a repeated student row surely find nothing.
        children[id] = {};
        out.append(CoachStudent::fromJson(backendrows::studentJson(std::move(row), std::move(rows)), clock));
    }
    return out;
}

// The answers as a read of only the columns the readers take gives them: each row's listed columns,
// in the order listed, as the backend answers such a read.
Answers withReadColumnsOnly(const Answers &answers)
{
    // Parses an answer and writes it again with only the listed columns. A parsed object holds
    // each key once, so repeated columns in the text do not survive the cut.
    const auto project = [](const std::string &answer, const char *table) {
        const std::vector<QString> columns = backendrows::readColumns(table);
        Json list = Json::array();
        for (const Json &row : jsonio::parse(answer)) {
            // Elements that are no objects are passed on unchanged, so the cut answer still tests
            // that the readers skip them.
            if (!row.is_object()) {
                list.push_back(row);
                continue;
            }
            Json kept = Json::object();
            // A column the row lacks stays absent and is not written as null, so the cases with
            // erased columns keep their meaning.
            for (const QString &column : columns)
                if (const Json *value = jsonio::find(row, toStd(column).c_str()))
                    kept[toStd(column)] = *value;
            list.push_back(std::move(kept));
        }
        return jsonio::dump(list);
    };
    // Each answer is paired with its own table's column list; a wrong pair would drop columns the
    // readers need.
    return {project(answers.students, backendrows::kStudents),
            project(answers.netRecords, backendrows::kNetRecords),
            project(answers.examAnalyses, backendrows::kExamAnalyses),
            project(answers.coachNotes, backendrows::kCoachNotes),
            project(answers.weeklyPrograms, backendrows::kWeeklyPrograms),
            project(answers.topicProgress, backendrows::kTopicProgress)};
}

// Works on texts so that a mismatch can be located by character and shown in the failure message.
QStringList formsOf(const QList<CoachStudent> &students)
{
    QStringList out;
    for (const CoachStudent &student : students)
        out.append(dump(student.toJson()));
    return out;
}

// Needs a `from` that is not empty, since an empty one is found at every position and the loop
// would not end. If `from` does not occur the text stays as it was, so a case must spell its text
// exactly as the dump writes it, without spaces after colons, or it tests nothing.
void replaceAll(std::string &text, const std::string &from, const std::string &to)
{
    // The search goes on behind the inserted text. Replacements such as "note":"ilk" by
    // "note":"ilk","note":"son" contain what they replace, and searching from the same place would
    // find it for ever.
    for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

using Edit = std::function<void(Tables &, Answers &)>;

// The table rows of the student after `editRows`, as answers, then after `editText`.
Answers answers(const Edit &edit)
{
    // Both students start from kStudent, so each has one net record, one analysis and one coach
    // note. Index 0 in those tables is the first student's row and index 1 the second's, which the
    // cases depend on.
    Tables tables;
    Json form = json(kStudent);
    form["generatedPlan"] = planForm(u"plan-1"_s);
    addStudent(tables, form);
    Json other = json(kStudent);
    other["id"] = "0b7c1f4e-2a3d-4c5b-9e8f-000000000002";
    other["name"] = "Mehmet";
    // With the plan already null in kStudent, emptying the blocks leaves this student nothing to
    // put into a programme, while the first student has both a plan and a block.
    other["manualBlocks"] = Json::array();
    addStudent(tables, other);
    Answers out = answersOf(tables);
    // An empty function would throw when called, so the case without changes is caught here. An
    // edit that changes the tables must also write `out` again, as `rows` does, or its change
    // never reaches the readers.
    if (edit) {
        edit(tables, out);
    }
    return out;
}

// Changes rows, then writes the answers again.
Edit rows(std::function<void(Tables &)> change)
{
    // Captures by value, because the edit is stored in the test's data table and runs long after
    // `rows` has returned. It replaces all six answers, so text changes made earlier are lost;
    // cases needing both write the answers first and replace afterwards.
    return [change](Tables &tables, Answers &out) {
        change(tables);
        out = answersOf(tables);
    };
}

// The rows of an `appointments` answer for two appointments as the store writes them, with the
// columns the store adds; `change` may change them.
using RowsEdit = std::function<void(std::vector<Json> &)>;

std::string appointmentAnswer(const RowsEdit &change)
{
    CoachAppointment first;
    first.id = u"0c000000-0000-4000-8000-000000000001"_s;
    first.studentId = u"0b7c1f4e-2a3d-4c5b-9e8f-112233445566"_s;
    first.title = u"Görüşme"_s;
    first.note = u"veli de gelecek"_s;
    first.startAt = at(2026, 3, 2, 17);
    first.endAt = at(2026, 3, 2, 18);
    first.status = CoachAppointmentStatus::completed;
    first.recurrence = CoachAppointmentRecurrence::weekly;
    first.recurrenceEndDate = at(2026, 6, 1, 0);
    first.recurrenceExceptions = {at(2026, 3, 9, 17), at(2026, 3, 16, 17)};
    first.createdAt = at(2026, 2, 1, 9);
    first.updatedAt = at(2026, 2, 3, 9);
    // The second appointment copies the first and then drops all that belongs to a recurrence, so
    // one answer covers filled and empty recurrence columns. Title, note and times stay equal in
    // both, so a text replacement of the title hits both rows.
    CoachAppointment second = first;
    second.id = u"0c000000-0000-4000-8000-000000000002"_s;
    second.recurrence = CoachAppointmentRecurrence::none;
    second.recurrenceEndDate.reset();
    second.recurrenceExceptions.clear();
    std::vector<Json> rows;
    for (const CoachAppointment &appointment : {first, second}) {
        Json row = backendrows::appointmentRow(appointment);
        row["coach_id"] = "coach";
        rows.push_back(std::move(row));
    }
    if (change)
        change(rows);
    return textOf(rows);
}

} // namespace

// Makes the two function types known to Qt's meta types, so that a data column can store them and
// QFETCH can return them. The macro specialises a Qt template and has to stand outside the unnamed
// namespace.
Q_DECLARE_METATYPE(Edit)
Q_DECLARE_METATYPE(RowsEdit)

class TableReadersTest : public QObject {
    Q_OBJECT

    // Where the first two students differ, for a readable failure.
    QString m_difference;
    // Compares in three steps, from cheap to strict: the number of students, their JSON texts in
    // order, then the values themselves. It writes m_difference only when it returns false, so the
    // text means something only then.
    bool sameForms(const QList<CoachStudent> &actual, const QList<CoachStudent> &expected)
    {
        const QStringList got = formsOf(actual);
        const QStringList wanted = formsOf(expected);
        if (got.size() != wanted.size()) {
            m_difference = u"%1 students, expected %2"_s.arg(got.size()).arg(wanted.size());
            return false;
        }
        for (qsizetype i = 0; i < got.size(); ++i) {
            if (got[i] == wanted[i])
                continue;
            // Finds the first character that differs and shows 160 characters from up to 60 before
            // it. A difference at 200 shows from 140 on, one at 20 from the start of the text.
            qsizetype at = 0;
            while (at < got[i].size() && at < wanted[i].size() && got[i][at] == wanted[i][at])
                ++at;
            const qsizetype from = std::max<qsizetype>(0, at - 60);
            // The two excerpts go into one arg call, which fills both places at once. In separate
            // calls a percent sign with a digit inside the first excerpt could be taken for a
            // place to fill.
            m_difference = u"student %1: …%2\nexpected …%3"_s.arg(i).arg(got[i].mid(from, 160), wanted[i].mid(from, 160));
            return false;
        }
        // A form hides what it cannot hold, such as a key a record's map has twice.
        for (qsizetype i = 0; i < actual.size(); ++i) {
            if (!(actual[i] == expected[i])) {
                m_difference = u"student %1: the same form from other values"_s.arg(i);
                return false;
            }
        }
        return true;
    }

private slots:
    // The cases give no expected values: each only changes the input, and the reference path
    // supplies the result. The edits run later, inside `answers`, once for each test that uses the
    // case. The test of the read columns takes this table too, so a case added here must hold
    // there as well.
    void studentsAreWhatTheRowFormsGive_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("rows as the store writes them") << Edit();
        QTest::newRow("numbers written as texts, with decimal commas") << rows([](Tables &t) {
            t.netRecords[0]["scores"]["Türkçe"] = "30,5";
            t.netRecords[0]["details"]["Türkçe"]["correct"] = "31";
            t.netRecords[0]["details"]["Türkçe"]["net"] = "29,75";
            t.students[0]["target_net"] = "80,5";
            // A real with a fraction in a column that otherwise holds a whole year.
            t.students[0]["exam_year"] = 2027.9;
        });
        QTest::newRow("a record without its id or date takes the clock's time") << rows([](Tables &t) {
            t.netRecords[0].erase("id");
            t.netRecords[1]["exam_date"] = "someday";
            t.coachNotes[0]["created_at"] = nullptr;
            t.coachNotes[1].erase("id");
            t.examAnalyses[0]["analysis_date"] = "yarın";
        });
        QTest::newRow("dates that differ in one digit, some of them no date") << rows([](Tables &t) {
            // Every second of five minutes, and days that do not exist (the clock's time), in turns.
            const Json record = t.netRecords[0];
            // The texts have equal length and mostly differ in a digit or two. At 125 the record
            // gets 2026-02-28T10:02:05; 126 is divisible by 7 and gives 2026-02-30T10:02:06, which
            // is no date. A reader that reuses work from a similar earlier text must not carry
            // over its result, good or bad.
            for (int i = 0; i < 300; ++i) {
                Json copy = record;
                copy["id"] = "9a000000-0000-4000-8000-" + std::to_string(100000000000 + i);
                const std::string day = i % 7 == 0 ? "2026-02-30" : "2026-02-28";
                copy["exam_date"] = day + "T10:0" + std::to_string(i / 60) + ":" + (i % 60 < 10 ? "0" : "") +
                                    std::to_string(i % 60);
                t.netRecords.push_back(std::move(copy));
            }
            t.coachNotes[0]["created_at"] = "2026-02-28T10:00:00";
            t.coachNotes[0]["updated_at"] = "2026-02-28T10:00:01";
            // 2026 is no leap year, so this day does not exist either, though it differs from the
            // valid texts above by one day.
            t.coachNotes[1]["reminder_at"] = "2026-02-29T10:00:00";
        });
        QTest::newRow("values of other types in lenient columns") << rows([](Tables &t) {
            t.netRecords[0]["note"] = 12;
            t.netRecords[0]["exam_type"] = nullptr;
            t.netRecords[0]["selected_field"] = true;
            t.netRecords[0]["details"] = "yok";
            t.netRecords[1]["scores"]["Türkçe"] = nullptr;
            t.coachNotes[0]["category"] = 3;
            t.coachNotes[0]["priority"] = nullptr;
            t.coachNotes[0]["reminder_at"] = 20260210;
            t.coachNotes[1]["title"] = Json::array({1, 2});
        });
        QTest::newRow("an analysis keeps only named lessons with marked topics") << rows([](Tables &t) {
            // The added lessons each lack one half of what is needed: this one has a marked topic
            // but no name, the next a name but no topics. The second student's analysis has null
            // in place of the list, which must load, unlike the number in the refusal cases below.
            t.examAnalyses[0]["lessons"].push_back(json(R"({"selectedTopics": [{"topicName": "X", "wrong": true}]})"));
            t.examAnalyses[0]["lessons"].push_back(json(R"({"lessonName": "Biyoloji"})"));
            t.examAnalyses[1]["lessons"] = nullptr;
            t.examAnalyses[1]["selected_field"] = nullptr;
        });
        // Works on the text because a Json object cannot hold a key twice. The three replacements
        // cover a plain column of a record, one of a student and a key inside the map of scores.
        QTest::newRow("a repeated key keeps its last value") << Edit([](Tables &, Answers &out) {
            replaceAll(out.netRecords, "\"note\":\"ilk\"", "\"note\":\"ilk\",\"note\":\"son\"");
            replaceAll(out.students, "\"name\":\"Ayşe\"", "\"name\":\"Ayşe\",\"name\":\"Ayşe Yılmaz\"");
            replaceAll(out.netRecords, "\"Türkçe\":30.5,", "\"Türkçe\":30.5,\"Türkçe\":12.0,");
        });
        // The keys have 2, 7, 17 and 20 characters, so the length rises throughout, while their
        // alphabetical order is a different one.
        QTest::newRow("topic statuses in the backend's key order, shortest first") << rows([](Tables &t) {
            t.students[0]["topic_statuses"] = json(R"({"Ek": "Tekrar", "Serbest": "Tamamlandı",
                "AYT Fizik::Kuvvet": "Çalışılıyor", "TYT Matematik::Türev": "Tekrar"})");
        });
        QTest::newRow("a repeated topic status keeps its first place and its last value") << Edit([](Tables &, Answers &out) {
            // Two kinds of repeat at once: the inserted "AYT Fizik::Kuvvet" also stands elsewhere
            // in the map, while "Ek" follows itself directly and has to end as "Tekrar" in the
            // place of "x".
            replaceAll(out.students, "\"Serbest\":\"Tamamlandı\"",
                       "\"Serbest\":\"Tamamlandı\",\"AYT Fizik::Kuvvet\":\"Başlanmadı\",\"Ek\":\"x\",\"Ek\":\"Tekrar\"");
        });
        QTest::newRow("a repeated topic status in otherwise ordered keys") << Edit([](Tables &, Answers &out) {
            // The inserted keys "Ek", "Ek", "Eks" never step down, so looking only for keys out of
            // order would miss the repeat.
            replaceAll(out.students, "\"topic_statuses\":{", "\"topic_statuses\":{\"Ek\":\"x\",\"Ek\":\"Tekrar\",\"Eks\":\"y\",");
        });
        QTest::newRow("a negative zero is read as the plain parser reads it") << Edit([](Tables &, Answers &out) {
            // Without a fraction, -0 can be taken as an integer, which has no negative zero, or as
            // a real, which keeps the sign. The readers have to settle it as the plain parser
            // does, in a map of scores and in a plain column alike.
            replaceAll(out.netRecords, "\"Matematik\":20.25", "\"Matematik\":-0");
            replaceAll(out.students, "\"target_net\":80.0", "\"target_net\":-0");
        });
        QTest::newRow("a negative zero in a later row reads every row again") << Edit([](Tables &t, Answers &out) {
            // Both students have the target 80.0. A number of its own lets the replacement below
            // hit only the second row, after the first has already been read.
            t.students[1]["target_net"] = 81.25;
            // The changed row must be in the text before the replacement looks for it.
            out = answersOf(t);
            replaceAll(out.students, "\"target_net\":81.25", "\"target_net\":-0");
        });
        QTest::newRow("rows of two students in turns, some read the plain way") << Edit([](Tables &t, Answers &out) {
            // Rows A1 A2 A3 B1 B2 B3 become A1 B3 A2 A3 B1 B2, so one student's rows are no longer
            // together. A table with a single row per student keeps its order. At least two rows
            // are needed, as one must remain after the last is taken out.
            for (std::vector<Json> *table : {&t.netRecords, &t.coachNotes, &t.topicProgress}) {
                // The second student's last row between the first student's first two.
                Json moved = table->back();
                table->pop_back();
                table->insert(table->begin() + 1, std::move(moved));
            }
            out = answersOf(t);
            // A real's negative zero sends its row alone the plain parser's way.
            replaceAll(out.netRecords, "\"Matematik\":20.25", "\"Matematik\":-0.0");
        });
        QTest::newRow("topic rows with empty names, numbers and nulls") << rows([](Tables &t) {
            t.topicProgress[0]["lesson_name"] = "";
            t.topicProgress[1]["topic_name"] = 7;
            t.topicProgress[2]["status"] = nullptr;
            // The same topic appears twice for one student with different statuses, so which of
            // the two rows counts shows in the result.
            t.topicProgress.push_back(t.topicProgress[3]);
            t.topicProgress.back()["status"] = "completed";
            t.students[0]["topic_statuses"]["Ek"] = 5;
        });
        QTest::newRow("texts at the same places that differ from student to student") << rows([](Tables &t) {
            // At the places of the first student's texts the second's rows hold others, or the same
            // topic key split otherwise between lesson and topic.
            const Json second = t.students[1]["id"];
            // Counts the rows seen so far for each student, so that the first row of each can be
            // treated apart from the others.
            int places[2] = {0, 0};
            for (Json &row : t.topicProgress) {
                const int student = row["student_id"] == second ? 1 : 0;
                if (places[student]++ == 0) {
                    // Joined with "::", both students' names give "A::B::C", from "A" and "B::C"
                    // for one and from "A::B" and "C" for the other. A reader that compares only
                    // the joined key would mix up the lesson and the topic.
                    row["lesson_name"] = student == 0 ? "A" : "A::B";
                    row["topic_name"] = student == 0 ? "B::C" : "C";
                } else if (student == 1) {
                    // As long as the first's, and different only at the end.
                    std::string topic = row["topic_name"].get<std::string>();
                    // Changes the last byte only: "Türev" becomes "Türex", equal in length and in
                    // all before the end. This works on bytes, so the names must end in a one-byte
                    // character, or the text would no longer be valid UTF-8.
                    topic.back() = topic.back() == 'x' ? 'y' : 'x';
                    row["topic_name"] = topic;
                    row["status"] = "studying";
                }
            }
            t.students[1]["topic_statuses"] =
                json(R"({"TYT Matematik::Türev": "Tamamlandı", "AYT Fizik::Kuvvet 2": "Tekrar", "Serbest": 4})");
            for (Json &row : t.examAnalyses)
                if (row["student_id"] == second)
                    row["lessons"][0]["selectedTopics"][0]["topicName"] = "Kuvvet 2";
            // This reference is valid only until the push_back at the end of the case, which may
            // move the rows to new memory.
            Json &plan = t.weeklyPrograms[0]["program_data"]["generatedPlan"];
            plan["days"] = json(R"([{"dayName": "Pazartesi", "blocks": [
                {"startTime": "19:00", "endTime": "19:45", "title": "Matematik", "studyType": "Soru çözümü",
                 "topicName": "Türev", "durationMinutes": 45},
                {"startTime": "20:00", "endTime": "20:30", "title": "Fizik", "studyType": "Konu anlatımı",
                 "topicName": "Kuvvet", "durationMinutes": 30}]}, {"dayName": "Salı", "blocks": []}])");
            // Copied after the days are set, so both plans have the same shape and differ only in
            // the values changed below: a time of equal length, a longer title, a null in place of
            // a topic, a shorter study type and another day name.
            Json other = t.weeklyPrograms[0];
            other["id"] = second;
            other["student_id"] = second;
            Json &days = other["program_data"]["generatedPlan"]["days"];
            days[0]["blocks"][0]["startTime"] = "19:15";
            days[0]["blocks"][0]["title"] = "Matematik 2";
            days[0]["blocks"][1]["topicName"] = nullptr;
            days[0]["blocks"][1]["studyType"] = "Konu";
            days[1]["dayName"] = "Çarşamba";
            t.weeklyPrograms.push_back(std::move(other));
        });
        QTest::newRow("topic statuses of the row that are no object") << rows([](Tables &t) {
            t.students[0]["topic_statuses"] = Json::array({"TYT Matematik::Türev"});
        });
        QTest::newRow("the programme's plan wins and the row's is never read") << rows([](Tables &t) {
            // Read, this plan would fail the load.
            t.students[0]["generated_plan"] = json(R"({"id": 5, "days": "none"})");
        });
        // The programme row itself stays, with its manual block. Only its plan is null, so the
        // plan with the id "row-plan" has to appear beside the programme's blocks.
        QTest::newRow("a programme without a plan leaves the row's plan") << rows([](Tables &t) {
            t.weeklyPrograms[0]["program_data"]["generatedPlan"] = nullptr;
            t.students[0]["generated_plan"] = planForm(u"row-plan"_s);
        });
        QTest::newRow("a programme's plan in older forms, without its id or time") << rows([](Tables &t) {
            Json &plan = t.weeklyPrograms[0]["program_data"]["generatedPlan"];
            // Whatever stands in for the erased id and time must come out equal on both paths, or
            // the forms differ.
            plan.erase("id");
            plan.erase("createdAt");
            plan.erase("whyText");
            plan["whyThisProgram"] = "eski açıklama";
            plan["qualityScore"] = "7,5";
            plan["coachEditedAt"] = "2026-03-02T10:00:00.000";
            plan["generalExamMayExceedDailyLimit"] = nullptr;
            // The blocks each leave out something else: the first has a question count but no
            // study type, the second no end time and two question fields of which one is null, the
            // third no times and a negative target. The last day has no name and null for its
            // blocks.
            plan["days"] = json(R"([{"dayName": "Pazartesi", "blocks": [
                {"startTime": "19:00", "endTime": "19:45", "title": "Matematik - Soru", "durationMinutes": 45,
                 "questionCount": 30},
                {"startTime": "20:00", "title": "Mola", "isBreak": true, "questionTarget": null, "targetQuestions": "12"},
                {"topicName": "Türev", "questionTarget": -3}]}, {"blocks": null}])");
        });
        QTest::newRow("topic rows in another order than the row's statuses") << rows([](Tables &t) {
            std::reverse(t.topicProgress.begin(), t.topicProgress.end());
            // After the reversal this row names a topic that the student's own status map does not
            // hold, so an order taken from that map cannot place it.
            t.topicProgress[1]["topic_name"] = "Yeni konu";
        });
        QTest::newRow("students whose topic rows share an order unlike their own maps'") << rows([](Tables &t) {
            // Each student's rows reversed: the second student's are where the first's were found;
            // a third student has other topics, fewer of them and one twice, at those places.
            Json third = t.students[1];
            third["id"] = "0b7c1f4e-2a3d-4c5b-9e8f-000000000003";
            third["topic_statuses"] = json(R"({"Serbest": "Tekrar", "Ek": "Tamamlandı"})");
            t.students.push_back(third);
            std::vector<Json> reversed;
            // Each student's rows are collected and reversed on their own, which keeps the
            // students in sequence. The third student has no topic rows yet and gets them in the
            // loop below.
            for (const Json &student : t.students) {
                std::vector<Json> own;
                for (const Json &row : t.topicProgress)
                    if (row["student_id"] == student["id"])
                        own.push_back(row);
                reversed.insert(reversed.end(), own.rbegin(), own.rend());
            }
            for (const char *topic : {"Ek", "Serbest", "Ek", "Yeni"}) {
                // The last existing row serves as a template, so the new rows have all columns.
                // The old list must therefore stay whole until the reversed one replaces it at the
                // end.
                Json row = t.topicProgress.back();
                row["student_id"] = third["id"];
                row["lesson_name"] = std::string_view(topic) == "Serbest" ? "Genel" : "Ders";
                row["topic_name"] = topic;
                row["status"] = "studying";
                reversed.push_back(row);
            }
            t.topicProgress = std::move(reversed);
        });
        QTest::newRow("a programme whose data is no object") << rows([](Tables &t) {
            t.weeklyPrograms[0]["program_data"] = "veri";
        });
        QTest::newRow("only a student's first programme row counts") << rows([](Tables &t) {
            Json second = t.weeklyPrograms[0];
            // Were this second row to count, the first student would lose the manual block.
            second["program_data"]["manualBlocks"] = Json::array();
            t.weeklyPrograms.push_back(second);
        });
        QTest::newRow("rows of students not loaded are never read, malformed or not") << rows([](Tables &t) {
            Json stray = t.examAnalyses[0];
            stray["student_id"] = "ffffffff-0000-4000-8000-000000000000";
            // A text in place of the lessons would fail the load if it were read, so the case
            // passes only if the row is dropped by its student id first.
            stray["lessons"] = "bozuk";
            t.examAnalyses.push_back(stray);
            t.netRecords[0].erase("student_id");
        });
        QTest::newRow("a student id written as a number") << rows([](Tables &t) {
            t.students[1]["id"] = 42;
            // Only the net records follow the student to the new id. Its analysis, note and topic
            // rows keep the old one and so belong to no loaded student.
            for (Json &row : t.netRecords)
                if (row["student_id"] != t.students[0]["id"])
                    row["student_id"] = 42;
        });
        QTest::newRow("a second row of the same student gets none of its records") << rows([](Tables &t) {
            t.students.push_back(t.students[0]);
            // The other name tells the two rows of one id apart: both students must appear, and
            // only the first with records.
            t.students.back()["name"] = "Kopya";
        });
        QTest::newRow("elements that are no objects are skipped") << Edit([](Tables &, Answers &out) {
            // Position 1 is just behind the opening bracket. The inserted text ends in a comma, so
            // the list must already hold a row for the answer to stay valid JSON.
            out.netRecords.insert(1, "null,3,\"x\",");
            out.students.insert(1, "[],");
        });
    }
    void studentsAreWhatTheRowFormsGive()
    {
        QFETCH(Edit, edit);
        // Both paths fill missing times from the clock, so it has to stand still; with the
        // system's clock the two reads could give different times.
        const FixedClock clock(at(2026, 3, 15, 12));
        const Answers given = answers(edit);
        QVERIFY2(sameForms(read(given, clock), readThroughRowForms(given, clock)), qPrintable(m_difference));
    }

    // A load asks only for the columns the readers take: the rows cut to those give the very same
    // students as the whole rows, in every case above and for any student's rows.
    void rowsOfTheReadColumnsGiveWhatWholeRowsGive_data()
    {
        // Takes over every case of the first test, so the cut is checked against the odd rows too
        // and not only against well-formed ones.
        studentsAreWhatTheRowFormsGive_data();
        QTest::newRow("the rows of random students") << Edit([](Tables &, Answers &out) {
            out = randomStudentAnswers(20261218, 30);
        });
    }
    void rowsOfTheReadColumnsGiveWhatWholeRowsGive()
    {
        QFETCH(Edit, edit);
        const FixedClock clock(at(2026, 3, 15, 12));
        const Answers given = answers(edit);
        const Answers cut = withReadColumnsOnly(given);
        // Makes sure that the cut really left something out of the student rows. If the two
        // answers were equal, the comparison below would prove nothing.
        QVERIFY(cut.students.size() < given.students.size());
        QVERIFY2(sameForms(read(cut, clock), read(given, clock)), qPrintable(m_difference));
    }

    // Each case is valid JSON of the wrong shape, in a place where the records are strict. The
    // lenient columns of the cases further up take null or other types without failing.
    void rowsTheRecordsRefuseFailTheLoad_data()
    {
        QTest::addColumn<Edit>("edit");
        QTest::newRow("an analysis whose lessons are no list") << rows([](Tables &t) { t.examAnalyses[0]["lessons"] = 3; });
        QTest::newRow("a topic flag that is a text") << rows([](Tables &t) {
            t.examAnalyses[0]["lessons"][0]["selectedTopics"][0]["wrong"] = "evet";
        });
        QTest::newRow("net record scores that are no object") << rows([](Tables &t) { t.netRecords[0]["scores"] = "30"; });
        QTest::newRow("a lesson result that is no object") << rows([](Tables &t) {
            t.netRecords[0]["details"]["Türkçe"] = 30;
        });
        QTest::newRow("a plan of the wrong form") << rows([](Tables &t) {
            t.weeklyPrograms[0]["program_data"]["generatedPlan"] = json(R"({"id": 5})");
        });
        QTest::newRow("a plan block whose minutes are a real") << rows([](Tables &t) {
            Json &plan = t.weeklyPrograms[0]["program_data"]["generatedPlan"];
            // A fraction is refused in a block's minutes, whereas the exam year 2027.9 in the
            // first table of cases still loads.
            plan["days"] = json(R"([{"dayName": "Pazartesi", "blocks": [{"title": "x", "durationMinutes": 45.5}]}])");
        });
        QTest::newRow("a plan day that is no object") << rows([](Tables &t) {
            t.weeklyPrograms[0]["program_data"]["generatedPlan"]["days"] = json(R"(["Pazartesi"])");
        });
    }
    void rowsTheRecordsRefuseFailTheLoad()
    {
        QFETCH(Edit, edit);
        const Answers given = answers(edit);
        // The reference path goes first and shows that the records themselves refuse the row; then
        // the readers must refuse it with the same type of error. No result is compared, so the
        // system's clock will do.
        QVERIFY_THROWS_EXCEPTION(DataFormatError, readThroughRowForms(given, Clock::system()));
        QVERIFY_THROWS_EXCEPTION(DataFormatError, read(given, Clock::system()));
    }

    // Whatever a student holds, the rows the store writes for it load as the row forms read them.
    void anyStudentsRowsLoadAsTheRowFormsReadThem()
    {
        const FixedClock clock(at(2026, 3, 15, 12));
        const Answers given = randomStudentAnswers(20261216, 60);
        const QList<CoachStudent> loaded = read(given, clock);
        // Fixes the number first, since two empty lists would also count as the same.
        QCOMPARE(loaded.size(), 60);
        QVERIFY2(sameForms(loaded, readThroughRowForms(given, clock)), qPrintable(m_difference));
    }

    // The answers read piece by piece as they arrive give what reading them whole gives, however
    // the pieces cut the rows: also the plans of students without a programme, read from the
    // students' answer again once the programmes are known.
    void answersReadInPiecesGiveTheSameStudents_data()
    {
        QTest::addColumn<int>("pieceBytes");
        QTest::addColumn<bool>("withRoom");
        // A piece the caller still holds a copy of: the stream reads a copy of its own, and the
        // caller's bytes stay as they were.
        QTest::addColumn<bool>("shared");
        // Cuts inside every key, number and escape, and between the bytes of letters such as "ş".
        QTest::newRow("pieces of one byte") << 1 << false << false;
        QTest::newRow("pieces of 777 bytes") << 777 << false << false;
        QTest::newRow("pieces of 50 kB") << 50000 << false << false;
        // As the backend client hands them over: read where they lie.
        QTest::newRow("pieces of 777 bytes with room") << 777 << true << false;
        QTest::newRow("pieces of 50 kB with room") << 50000 << true << false;
        QTest::newRow("pieces of 300 kB with room") << 300000 << true << false;
        QTest::newRow("pieces of 50 kB with room, still shared") << 50000 << true << true;
    }
    void answersReadInPiecesGiveTheSameStudents()
    {
        QFETCH(int, pieceBytes);
        QFETCH(bool, withRoom);
        QFETCH(bool, shared);
        const FixedClock clock(at(2026, 3, 15, 12));
        // Every third student without its programme row: its plan is its row's own.
        QSet<QString> withoutProgramme;
        const Answers given = randomStudentAnswers(20261217, 40, [&](Tables &tables) {
            std::erase_if(tables.weeklyPrograms, [&](const Json &row) {
                const QString id = backendrows::columnText(row, "student_id");
                // Students whose last digit is 0, 3, 6 or 9 lose their programme row, at most 16
                // of the 40. Their ids are noted on the way, so that the end of the test can look
                // for their plans.
                if (id.back().digitValue() % 3 != 0)
                    return false;
                withoutProgramme.insert(id);
                return true;
            });
        });
        // Generic in the stream, so the students' stream and the child tables' streams get their
        // pieces in the same way. The last piece is simply shorter.
        const auto feed = [&](auto &stream, const std::string &answer) {
            for (std::size_t at = 0; at < answer.size(); at += std::size_t(pieceBytes)) {
                const std::string piece = answer.substr(at, std::size_t(pieceBytes));
                QByteArray given;
                if (withRoom)
                    given.reserve(qsizetype(piece.size() + jsonio::kListPieceRoom));
                // Appending fills the reserved buffer and keeps its spare capacity behind the
                // bytes, which is the room the stream is promised.
                given.append(piece.data(), qsizetype(piece.size()));
                if (shared) {
                    // `kept` and `given` share one buffer, so the stream cannot be its only owner
                    // and must not write into it. The check after the call compares the bytes with
                    // the piece. A failed check leaves only this lambda; the failure is recorded
                    // and the test runs on.
                    const QByteArray kept = given;
                    stream.append(kept);
                    QCOMPARE(kept.toStdString(), piece);
                } else {
                    stream.append(std::move(given));
                }
            }
        };
        tablereaders::StudentRowsStream studentStream;
        feed(studentStream, given.students);
        tablereaders::StudentRows rows = studentStream.finish();
        // One constant set is shared by all the child streams. It has to be made after the
        // students are finished and before `rows` is moved away at the end.
        const auto ids = std::make_shared<const QSet<QString>>(rows.ids());
        tablereaders::StudentChildren children;
        const std::pair<tablereaders::ChildTable, const std::string *> answers[] = {
            {tablereaders::ChildTable::netRecords, &given.netRecords},
            {tablereaders::ChildTable::examAnalyses, &given.examAnalyses},
            {tablereaders::ChildTable::coachNotes, &given.coachNotes},
            {tablereaders::ChildTable::weeklyPrograms, &given.weeklyPrograms},
            {tablereaders::ChildTable::topicProgress, &given.topicProgress},
        };
        // Each table is read by a stream of its own and merged when complete, so only the merged
        // results have to live until the students are built.
        for (const auto &[table, answer] : answers) {
            tablereaders::ChildTableStream stream(table, ids, clock);
            feed(stream, *answer);
            children.merge(stream.finish());
        }
        const QList<CoachStudent> loaded = tablereaders::students(std::move(rows), std::move(children), clock);
        QCOMPARE(loaded.size(), 40);
        QVERIFY2(sameForms(loaded, readThroughRowForms(given, clock)), qPrintable(m_difference));
        const auto ownPlans = std::count_if(loaded.begin(), loaded.end(), [&](const CoachStudent &student) {
            return withoutProgramme.contains(student.id) && student.generatedPlan.has_value();
        });
        // Without at least one such plan, the run would never have taken a plan from the students'
        // answer, and the comparison above would say nothing about it.
        QVERIFY(ownPlans > 0);
    }

    void appointmentsAreWhatTheirRowFormsGive_data()
    {
        QTest::addColumn<RowsEdit>("edit");
        // Then in the answer's text, the first for the second.
        QTest::addColumn<QString>("replaced");
        QTest::addColumn<QString>("replacement");
        QTest::newRow("rows as the store writes them") << RowsEdit() << QString() << QString();
        QTest::newRow("without an id or times, which come from the clock") << RowsEdit([](std::vector<Json> &rows) {
            rows[0].erase("id");
            rows[1]["start_at"] = "yarın";
            // The third row copies the second after its start was spoilt, then gets a valid start
            // again and loses its creation time, so the two missing times are tested in separate
            // rows.
            rows.push_back(rows[1]);
            rows.back()["start_at"] = "2026-03-02T17:00:00";
            rows.back()["created_at"] = nullptr;
        }) << QString() << QString();
        QTest::newRow("an end before the start, texts and times of other types") << RowsEdit([](std::vector<Json> &rows) {
            // The start is at 17:00, so the end now lies an hour before it.
            rows[0]["end_at"] = "2026-03-02T16:00:00";
            rows[0]["title"] = nullptr;
            rows[0]["note"] = 12;
            rows[0]["student_id"] = Json::array({1});
            rows[1]["status"] = "ertelendi";
            rows[1]["recurrence"] = 1;
            rows[1]["recurrence_end_date"] = 20260601;
            rows[1]["end_at"] = true;
        }) << QString() << QString();
        QTest::newRow("exceptions that are no times, or not all") << RowsEdit([](std::vector<Json> &rows) {
            // One full time, one date without a time and three entries that are neither stand in a
            // single list. The second row has null in place of the list, which must load, while a
            // text there fails the load in the test further down.
            rows[0]["recurrence_exceptions"] = json(R"(["2026-03-09T17:00:00", null, 5, "sonra", "2026-03-23"])");
            rows[1]["recurrence_exceptions"] = nullptr;
        }) << QString() << QString();
        QTest::newRow("a repeated column keeps its last value")
            << RowsEdit() << u"\"title\":\"Görüşme\""_s << u"\"title\":\"Görüşme\",\"title\":\"İlk görüşme\""_s;
        QTest::newRow("a negative zero in a text column") << RowsEdit([](std::vector<Json> &rows) {
            // One row has a negative zero written as a real, the other a plain integer zero, both
            // in columns that hold texts.
            rows[0]["note"] = -0.0;
            rows[1]["title"] = 0;
        }) << QString() << QString();
    }
    void appointmentsAreWhatTheirRowFormsGive()
    {
        QFETCH(RowsEdit, edit);
        QFETCH(QString, replaced);
        QFETCH(QString, replacement);
        const FixedClock clock(at(2026, 3, 15, 12));
        std::string answer = appointmentAnswer(edit);
        // The guard is needed because replaceAll must not be given an empty text to look for.
        if (!replaced.isEmpty())
            replaceAll(answer, replaced.toStdString(), replacement.toStdString());
        QStringList expected;
        for (const Json &row : jsonio::parse(answer))
            expected.append(dump(CoachAppointment::fromJson(backendrows::appointmentJson(row), clock).toJson()));
        QStringList read;
        for (const CoachAppointment &appointment : tablereaders::appointments(bytes(answer), clock))
            read.append(dump(appointment.toJson()));
        // Compares whole lists, so a missing, additional or misplaced appointment fails as well as
        // a changed one.
        QCOMPARE(read, expected);
    }

    void appointmentExceptionsThatAreNoListFailTheLoad()
    {
        const std::string answer = appointmentAnswer([](std::vector<Json> &rows) { rows[1]["recurrence_exceptions"] = "hiç"; });
        QVERIFY_THROWS_EXCEPTION(DataFormatError, tablereaders::appointments(bytes(answer), Clock::system()));
    }

    // What parsing refuses, the readers refuse too, however far into an answer of many rows the
    // fault lies and whatever its numbers.
    void malformedAnswersAreRefused_data()
    {
        QTest::addColumn<QByteArray>("answer");
        const std::string many = randomStudentAnswers(20261219, 30).netRecords;
        // The answer without its closing bracket, so that each case can continue the list behind
        // many sound rows and end it in its own way.
        const std::string open = many.substr(0, many.size() - 1);
        QTest::newRow("a trailing comma after many rows") << bytes(open + ",]");
        QTest::newRow("two commas between rows far in") << bytes(open + ",,{\"id\":\"x\"}]");
        QTest::newRow("cut short far in") << bytes(open + ",{\"id\":\"x\"");
        QTest::newRow("more after the list") << bytes(many + " []");
        // Two things in one row: a negative zero, which may call for another way of reading, and a
        // comma before the closing brace, which must still be refused whichever way is taken.
        QTest::newRow("a negative zero in a row cut open") << bytes(open + ",{\"id\":-0,}]");
        // The largest double is about 1.8e308, so this number cannot be held.
        QTest::newRow("a number too large for a real far in") << bytes(open + ",{\"id\":1e400}]");
    }
    void malformedAnswersAreRefused()
    {
        QFETCH(QByteArray, answer);
        // Net record rows are given to the students' reader here. That does not matter, because
        // the text has to be refused before the meaning of its columns counts.
        QVERIFY_THROWS_EXCEPTION(BackendError, tablereaders::studentRows(answer));
        // With no ids, no row belongs to a loaded student. The faults must be found all the same,
        // even though the rows around them are skipped.
        const auto ids = std::make_shared<const QSet<QString>>();
        for (const tablereaders::ChildTable table : {tablereaders::ChildTable::netRecords, tablereaders::ChildTable::topicProgress}) {
            tablereaders::ChildTableStream stream(table, ids, Clock::system());
            // Only `finish` is expected to throw. An exception leaving `append` would fail the
            // test, so a stream has to hold back a fault it meets early until it is finished.
            for (qsizetype at = 0; at < answer.size(); at += 5000)
                stream.append(answer.mid(at, 5000));
            QVERIFY_THROWS_EXCEPTION(BackendError, stream.finish());
        }
    }

    void answersThatAreNoListAreRefused()
    {
        Answers given = answers({});
        // Valid JSON, but an object where a list belongs. That is refused as a BackendError, like
        // broken text, and not as the DataFormatError that a badly shaped record gives.
        given.coachNotes = R"({"id": 1})";
        QVERIFY_THROWS_EXCEPTION(BackendError, read(given, Clock::system()));
        QVERIFY(tablereaders::studentRows("[]").isEmpty());
        // Only objects count as rows, so a list of other values is as empty as "[]", while a
        // single object among them is enough to make it not empty.
        QVERIFY(tablereaders::studentRows("[1, null]").isEmpty());
        QVERIFY(!tablereaders::studentRows(R"([1, {"id": 2}])").isEmpty());
        QVERIFY_THROWS_EXCEPTION(BackendError, tablereaders::studentRows("{}"));
    }
};

// Runs the slots with a core application only, so no display is needed. The moc output is included
// at the end because the class with Q_OBJECT is defined in this source and not in a header.
QTEST_GUILESS_MAIN(TableReadersTest)
#include "table_readers_test.moc"
