#pragma once

// Rows of the large tables read straight from simdjson's parsed answer into records, without
// building each row's JSON value first: a coach's file is tens of megabytes of rows. Only rows in
// the form the store writes are read this way. For any other row (a missing id or date, which the
// records' readers fill from the clock, or a value of a type a strict reader refuses) the readers
// return none, and the caller reads the row's JSON form with the records' own readers instead, so
// both ways give the very same records. Leaf values of unusual types (a number written as text)
// are read by the records' own value readers. Included only by vestrel_core's sources.

#include "base/json_dom.h"
#include "models/coach_note.h"
#include "models/exam_analysis.h"
#include "models/net_record.h"
#include "store/backend_rows.h"

#include <QString>

#include <optional>
#include <utility>
#include <vector>

namespace rowelements {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;

// The row's column (its last value when the key repeats); none when missing.
std::optional<Element> column(Object row, std::string_view name);
// The text form of the row's column (jsonio::textForm); none when missing or null.
std::optional<QString> columnText(Object row, std::string_view column);

// The record of a `net_records`, `exam_analyses` or `coach_notes` row, as the record's reader
// reads the row's JSON form (backendrows::netRecordJson ...); none when the row is left to it.
std::optional<NetRecord> netRecord(Object row);
std::optional<ExamAnalysisRecord> examAnalysis(Object row);
std::optional<CoachNote> coachNote(Object row);
// What the student's reader takes from a `topic_progress` row (backendrows::topicProgressEntry).
backendrows::TopicProgressEntry topicProgressEntry(Object row);
// What the student takes from a `weekly_programs` row (backendrows::studentProgram).
backendrows::StudentProgram studentProgram(Object row, const Clock &clock);

// A `students` row as backendrows::studentJsonWithoutRecords takes it, without its topic statuses
// and without its plan; with the entries of its own topic statuses, in their order, one per
// distinct key, and whether it has a plan (studentPlan), which is read only where the student's
// programme gives none.
struct StudentRow {
    Json row;
    std::vector<std::pair<QString, QString>> topicStatuses;
    bool hasPlan = false;
};
StudentRow studentRow(Object row);
// The row's `generated_plan` as its JSON value.
Json studentPlan(Object row);

} // namespace rowelements
