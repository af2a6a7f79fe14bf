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

#include <array>
#include <cstdint>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace rowelements {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;

// The last value of each named member of an object (a repeated key keeps its last value, as in the
// object's JSON value), found in one pass over its members. A table's rows and values mostly name
// their members in one order, so each key is first compared with the name after the one found
// last: `names` in that order find each key at the first try.
template <std::size_t N> class Members {
    static_assert(N > 0 && N <= 32);

public:
    Members(Object object, const std::array<std::string_view, N> &names)
    {
        std::size_t next = 0;
        const auto end = object.end();
        for (auto member = object.begin(); member != end; ++member) {
            const std::string_view key = member.key();
            std::size_t at = next;
            for (std::size_t tried = 0; tried < N; ++tried) {
                if (sameName(names[at], key)) {
                    new (&m_values[at].element) Element(member.value());
                    m_found |= std::uint32_t(1) << at;
                    next = at + 1 == N ? 0 : at + 1;
                    break;
                }
                at = at + 1 == N ? 0 : at + 1;
            }
        }
    }
    // None when the member is missing.
    const Element *operator[](std::size_t at) const
    {
        return (m_found >> at & 1U) != 0 ? &m_values[at].element : nullptr;
    }

private:
    // Names and keys are a few bytes long: compared in place, as a call of memcmp costs more than
    // the comparison.
    static bool sameName(std::string_view name, std::string_view key)
    {
        if (name.size() != key.size())
            return false;
        for (std::size_t i = 0; i < name.size(); ++i)
            if (name[i] != key[i])
                return false;
        return true;
    }

    // Left unmade until found: most objects are read for every member, and making N empty
    // elements first would cost as much as finding them.
    union Slot {
        Slot() {}
        Element element;
    };
    std::array<Slot, N> m_values;
    std::uint32_t m_found = 0;
};

// The row's column (its last value when the key repeats); none when missing.
std::optional<Element> column(Object row, std::string_view name);
// The text form of the row's column (jsonio::textForm); none when missing or null.
std::optional<QString> columnText(Object row, std::string_view column);

// The rows of the child tables with their columns found in one pass: the row's `student_id`
// first (studentId), then the columns its reader takes.
template <std::size_t N> const Element *studentId(const Members<N> &row) { return row[0]; }

struct NetRecordRow : Members<8> {
    explicit NetRecordRow(Object row);
};
struct ExamAnalysisRow : Members<6> {
    explicit ExamAnalysisRow(Object row);
};
struct CoachNoteRow : Members<11> {
    explicit CoachNoteRow(Object row);
};
struct TopicProgressRow : Members<4> {
    explicit TopicProgressRow(Object row);
};
struct ProgramRow : Members<2> {
    explicit ProgramRow(Object row);
};

// The record of a `net_records`, `exam_analyses` or `coach_notes` row, as the record's reader
// reads the row's JSON form (backendrows::netRecordJson ...); none when the row is left to it.
std::optional<NetRecord> netRecord(const NetRecordRow &row);
std::optional<ExamAnalysisRecord> examAnalysis(const ExamAnalysisRow &row);
std::optional<CoachNote> coachNote(const CoachNoteRow &row);
// What the student's reader takes from a `topic_progress` row (backendrows::topicProgressEntry).
backendrows::TopicProgressEntry topicProgressEntry(const TopicProgressRow &row);
// What the student takes from a `weekly_programs` row (backendrows::studentProgram).
backendrows::StudentProgram studentProgram(const ProgramRow &row, const Clock &clock);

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
