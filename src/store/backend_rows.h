#pragma once

#include "models/coach_appointment.h"
#include "models/coach_resource.h"
#include "models/manual_program_block.h"
#include "models/weekly_study_plan.h"
#include "base/clock.h"
#include "base/date_time.h"
#include "base/json_support.h"
#include "base/json_writers.h"
#include "base/ordered_map.h"

#include <QString>

#include <optional>
#include <string>
#include <utility>
#include <vector>

struct CoachStudent;
struct PreparedRows;

// The row form of every backend table. Writers build one row from a record's JSON form (so a value
// is written exactly as the record encodes it); readers turn one row back into the record's JSON
// form, passing each column's value on as it came, for the record's own reader to judge. Ids are
// already UUIDs when a writer runs; choosing them is the store's concern.
namespace backendrows {

// Table names.
inline constexpr auto kStudents = "students";
inline constexpr auto kNetRecords = "net_records";
inline constexpr auto kExamAnalyses = "exam_analyses";
inline constexpr auto kCoachNotes = "coach_notes";
inline constexpr auto kWeeklyPrograms = "weekly_programs";
inline constexpr auto kTopicProgress = "topic_progress";
inline constexpr auto kAppointments = "appointments";
inline constexpr auto kCoachResources = "coach_resources";
inline constexpr auto kResourceProgress = "student_resource_progress";
inline constexpr auto kPreferenceWorkspaces = "preference_workspaces";

// --- Writers -------------------------------------------------------------------------------------

// The `students` row of a student's JSON form, carrying the coach that owns it. The row holds no
// study style and none of the record lists; those live in the child tables.
Json studentRow(const Json &student, const QString &coachId);
Json netRecordRow(const QString &studentId, const Json &record);
Json examAnalysisRow(const QString &studentId, const Json &analysis);
Json coachNoteRow(const QString &studentId, const Json &note);
// One `topic_progress` row for one entry of the student's topic statuses.
Json topicProgressRow(const QString &studentId, const QString &topicKey, const QString &status);
// The student's one `weekly_programs` row (under the student's id), or none when the student has
// neither a plan nor a manual block.
std::optional<Json> weeklyProgramRow(const Json &student);
// Every `topic_progress` row of the student, in the order of its topic statuses.
std::vector<Json> topicProgressRows(const Json &student);

Json appointmentRow(const Json &appointment);
Json appointmentRow(const CoachAppointment &appointment);
// A resource of the coach's own; `now` stamps `updated_at`, by which loads order.
Json resourceRow(const Json &resource, const QString &coachId, const DateTime &now);
Json resourceRow(const CoachResource &resource, const QString &coachId, const DateTime &now);
Json resourceProgressRow(const Json &progress);
Json resourceProgressRow(const StudentResourceProgress &progress);
// The `preference_workspaces` row of one student's workspace (its JSON form).
Json preferenceWorkspaceRow(const QString &rowId, const QString &studentId, const Json &workspace, const DateTime &now);

// --- Request bodies ------------------------------------------------------------------------------
// The rows of changed students are written as text straight from the text of each student's JSON
// form: a row's value taken from the form is the text of that value in the form. The bodies are
// byte for byte what PreparedRows::of gives the lists of the rows the writers above make from the
// students' forms.

// A student's JSON form as text, the same as jsonio::dump(student.toJson()), with where its members
// and those of the records in its lists stand. `expected` is about the text's length.
struct StudentText {
    std::string text;
    jsonio::TextOutline outline;
};
StudentText studentText(const CoachStudent &student, std::size_t expected = 64 * 1024);

// A student whose rows go out: its UUID, the text of its JSON form, which holds every id as it is
// written, and its values, which give what the form's text does not (the sums and counts of its
// records) and whose ids are not read.
struct WrittenStudent {
    QString id;
    const StudentText *form = nullptr;
    const CoachStudent *values = nullptr;
};

// The body of one table's rows of the students: the students table, or one of its five child
// tables with the rows of every student in order. An empty list when they have none.
PreparedRows rowsBody(const char *table, const std::vector<WrittenStudent> &students, const QString &coachId);

// Topic status vocabulary of `topic_progress`: "completed", "studying", "not_started". "Tekrar" has
// no value of its own and is written as "studying"; the `students` row keeps it as text, and
// reading restores it (topicStatusFromCloud).
QString topicStatusToCloud(const QString &status);
// The status a `topic_progress` value stands for. `rowStatus` is what the student's own row holds
// for the same key: it wins when it is a status that is written as exactly this cloud value, so a
// status shared with another under one cloud value ("Tekrar") survives a save and a load.
QString topicStatusFromCloud(const Json *cloudStatus, const std::optional<QString> &rowStatus = std::nullopt);
// The same for the text form of the `status` column (empty when missing).
QString topicStatusFromCloud(const QString &cloudStatus, const std::optional<QString> &rowStatus);

// --- Readers -------------------------------------------------------------------------------------

// The columns of a table that the readers of its rows take (here and in row_elements.h), for the
// students and their five child tables: in a child table the student of the row, then the columns
// of the record's form. Empty for the other tables, read whole. The
// columns left out (the owner, the counts and stamps the writers add, a row id no record keeps)
// no reader looks at, so a read of only these gives the same records.
std::vector<QString> readColumns(const char *table);

// One student's rows of the five child tables, each in the order the backend returned them.
struct StudentChildRows {
    std::vector<Json> netRecords;
    std::vector<Json> examAnalyses;
    std::vector<Json> coachNotes;
    std::vector<Json> weeklyPrograms;
    std::vector<Json> topicProgress;
};

// The JSON form of the student of a `students` row with its child rows.
// Readers take their rows by value and move the values out; pass rows that are no longer needed.
Json studentJson(Json row, StudentChildRows children);

// What the student's reader takes from a `topic_progress` row: the topic status key of its lesson
// and topic as text (empty when either is missing or empty, and the row is then left out), and its
// status as text (empty when missing).
struct TopicProgressEntry {
    QString key;
    QString status;
};
TopicProgressEntry topicProgressEntry(const Json &row);
// Where the topic rows of the students read before found their keys among their students' own
// entries, by the rows' places: students mostly have their topics in one order, so a student's
// rows are first looked for where the rows before found theirs. Only a hint; any value gives the
// same statuses.
struct TopicPlaces {
    std::vector<std::size_t> found;
};
// A student's topic statuses: the entries of its row's own map (one per distinct key, in order),
// overlaid by its topic rows. What studentJsonWithoutRecords puts under `topicStatuses`. `places`,
// when given, is kept from student to student of one load.
OrderedMap<QString> topicStatuses(std::vector<std::pair<QString, QString>> rowStatuses,
                                  const std::vector<TopicProgressEntry> &progressRows, TopicPlaces *places);
// What the student takes from its first active `weekly_programs` row, whose `program_data` holds
// its manual blocks and, when the data names one (present and not null), the plan in place of the
// `students` row's own; the plan is none when it is no object.
struct StudentProgram {
    bool givesPlan = false;
    std::optional<WeeklyStudyPlan> plan;
    QList<ManualProgramBlock> manualBlocks;
};
StudentProgram studentProgram(const Json &row, const Clock &clock);
// The student's JSON form from its `students` row, the `program_data` of its first active
// `weekly_programs` row (none without one) and its topic rows, with empty record lists: a reader
// that reads the record tables row by row puts the records in after (studentJson's lists are
// those rows read by netRecordJson, analysisJson and coachNoteJson, in order).
Json studentJsonWithoutRecords(Json row, std::optional<Json> programData, const std::vector<TopicProgressEntry> &topics);
Json netRecordJson(Json row);
Json analysisJson(Json row);
Json coachNoteJson(Json row);
Json appointmentJson(Json row);
// Always a resource of the coach's own, whatever its id says.
Json resourceJson(Json row);
Json resourceProgressJson(Json row);
// The workspace's JSON form; a profile or list that carries no student id takes the row's.
Json preferenceWorkspaceJson(Json row);
// The key a `preference_workspaces` row is filed under: its `student_id` as text.
QString preferenceWorkspaceKey(const Json &row);

CoachAppointment appointmentFromRow(const Json &row);
CoachResource resourceFromRow(const Json &row);
StudentResourceProgress resourceProgressFromRow(const Json &row);

// A copy of the value when it is an object, else an empty object.
Json mapOf(const Json *value);
// The value as a map of texts when it is an object (keys and values in text form), else empty.
OrderedMap<QString> stringMap(const Json *value);
// The text form of a column (the row's `student_id`, `id`), empty when missing or null.
QString columnText(const Json &row, const char *column);

} // namespace backendrows
