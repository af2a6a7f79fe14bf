#pragma once

#include "base/clock.h"
#include "models/coach_appointment.h"
#include "models/coach_resource.h"
#include "models/coach_student.h"
#include "store/coach_data_store.h"

#include <QByteArray>
#include <QList>

#include <vector>

// The backend's answers read into records row by row: no answer ever stands in memory as one JSON
// tree, the large tables' rows go straight from the parsed text into records (row_elements.h), and
// each record is exactly what its reader makes of the row forms of backend_rows.h. Texts that
// repeat across a coach's file share their storage. Pure functions of their arguments, made to run
// on a worker thread. Each fails with BackendError for an answer that is no JSON list, and with the
// record readers' DataFormatError for a record they refuse.
namespace tablereaders {

// Whether the answer holds a row (a JSON object).
bool hasRows(const QByteArray &answer);

// The answers of the five child tables of the students, as they came.
struct ChildAnswers {
    QByteArray netRecords;
    QByteArray examAnalyses;
    QByteArray coachNotes;
    QByteArray weeklyPrograms;
    QByteArray topicProgress;
};

// The students of the `students` answer's rows, in their order, each with its rows of the child
// tables (a row of no student given is never read). Each child answer is dropped as soon as it is
// read.
QList<CoachStudent> students(const QByteArray &studentsAnswer, ChildAnswers answers, const Clock &clock);

QList<CoachAppointment> appointments(const QByteArray &answer, const Clock &clock);
// The built-in resources first, then those of the answer.
QList<CoachResource> resources(const QByteArray &answer, const Clock &clock);
QList<StudentResourceProgress> resourceProgress(const QByteArray &answer, const Clock &clock);
// By the rows' `student_id` as text; a later row replaces an earlier one of the same student.
PreferenceWorkspaceMap preferenceWorkspaces(const QByteArray &answer, const Clock &clock);

} // namespace tablereaders
