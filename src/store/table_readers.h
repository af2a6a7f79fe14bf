#pragma once

#include "base/clock.h"
#include "models/coach_appointment.h"
#include "models/coach_resource.h"
#include "models/coach_student.h"
#include "store/backend_rows.h"
#include "store/coach_data_store.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>

#include <memory>
#include <optional>
#include <vector>

// The backend's answers read into records row by row: no answer ever stands in memory as one JSON
// tree, the large tables' rows go straight from the parsed text into records (row_elements.h), and
// each record is exactly what its reader makes of the row forms of backend_rows.h. The students'
// child tables are read piece by piece as their answers arrive. Texts that repeat across a table
// share their storage. Made to run on worker threads: each function and each stream touches
// nothing but its arguments. Each fails with BackendError for an answer that is no JSON list, and
// with the record readers' DataFormatError for a record they refuse.
namespace tablereaders {

// The five child tables of the students.
enum class ChildTable { netRecords, examAnalyses, coachNotes, weeklyPrograms, topicProgress };

// What the child tables' rows give the students, by student id, each student's rows in the order
// read.
struct StudentChildren {
    QHash<QString, QList<NetRecord>> netRecords;
    QHash<QString, QList<ExamAnalysisRecord>> examAnalyses;
    QHash<QString, QList<CoachNote>> coachNotes;
    // Of each student's programme rows the first.
    QHash<QString, backendrows::StudentProgram> programs;
    QHash<QString, std::vector<backendrows::TopicProgressEntry>> topics;

    // Takes over the tables that `other` has read.
    void merge(StudentChildren &&other);
};

// The rows of a `students` answer, read ahead of the child tables: the students' ids, and what
// each row gives its student. The answer's pieces are kept as they came for the plans of rows
// whose student's programme has none of its own, which are read only then.
class StudentRows {
public:
    StudentRows();
    ~StudentRows();
    StudentRows(StudentRows &&) noexcept;
    StudentRows &operator=(StudentRows &&) noexcept;

    bool isEmpty() const;
    // The ids of the rows, as text.
    const QSet<QString> &ids() const;

private:
    friend class StudentRowsStream;
    friend QList<CoachStudent> students(StudentRows rows, StudentChildren children, const Clock &clock);
    struct Data;
    std::unique_ptr<Data> m_data;
};

// A `students` answer read piece by piece as it arrives.
class StudentRowsStream {
public:
    StudentRowsStream();
    ~StudentRowsStream();
    StudentRowsStream(StudentRowsStream &&) noexcept;
    StudentRowsStream &operator=(StudentRowsStream &&) noexcept;

    // The piece itself is kept unchanged; the stream reads from a copy of its own.
    void append(QByteArray piece);
    // The answer has ended: its rows.
    StudentRows finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The same from a whole answer.
StudentRows studentRows(const QByteArray &answer);

// One child table's answer read piece by piece as it arrives: the rows of the given students into
// what they give them; the rows of other students are never read.
class ChildTableStream {
public:
    ChildTableStream(ChildTable table, std::shared_ptr<const QSet<QString>> students, const Clock &clock);
    ~ChildTableStream();
    ChildTableStream(ChildTableStream &&) noexcept;
    ChildTableStream &operator=(ChildTableStream &&) noexcept;

    // Read where it lies when it comes with room for that (jsonio::kListPieceRoom past its end).
    void append(QByteArray piece);
    // The answer has ended: what its rows give, in the table's part of the result.
    StudentChildren finish();

private:
    struct State;
    std::unique_ptr<State> m_state;
};

// The students of the rows, in their order, each with what the child tables give it.
QList<CoachStudent> students(StudentRows rows, StudentChildren children, const Clock &clock);

// The answers of the five child tables, as they came.
struct ChildAnswers {
    QByteArray netRecords;
    QByteArray examAnalyses;
    QByteArray coachNotes;
    QByteArray weeklyPrograms;
    QByteArray topicProgress;
};

// The same from whole answers: each child answer is read in turn and dropped as soon as it is read.
QList<CoachStudent> students(const QByteArray &studentsAnswer, ChildAnswers answers, const Clock &clock);

QList<CoachAppointment> appointments(const QByteArray &answer, const Clock &clock);
// The built-in resources first, then those of the answer.
QList<CoachResource> resources(const QByteArray &answer, const Clock &clock);
QList<StudentResourceProgress> resourceProgress(const QByteArray &answer, const Clock &clock);
// By the rows' `student_id` as text; a later row replaces an earlier one of the same student.
PreferenceWorkspaceMap preferenceWorkspaces(const QByteArray &answer, const Clock &clock);

} // namespace tablereaders
