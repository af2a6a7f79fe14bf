#pragma once

// Rows of the large tables read straight from simdjson's parsed answer into records, without
// building each row's JSON value first: a coach's file is tens of megabytes of rows. Only rows in
// the form the store writes are read this way. For any other row (a missing id or date, which the
// records' readers fill from the clock, or a value of a type a strict reader refuses) the readers
// return none, and the caller reads the row's JSON form with the records' own readers instead, so
// both ways give the very same records. Leaf values of unusual types (a number written as text)
// are read by the records' own value readers. Included only by vestrel_core's sources.

#include "base/json_dom.h"
#include "models/coach_appointment.h"
#include "models/coach_note.h"
#include "models/exam_analysis.h"
#include "models/net_record.h"
#include "store/backend_rows.h"

#include <QString>

#include <array>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace rowelements {

using Element = simdjson::dom::element;
using Object = simdjson::dom::object;

// The name of a member that a reader takes, known when the reader is compiled: comparing a key
// with it costs a comparison of the length and of a word or two of the bytes.
template <std::size_t L> struct MemberName {
    static_assert(L > 1, "a member has a name");
    constexpr MemberName(const char (&text)[L])
    {
        for (std::size_t i = 0; i + 1 < L; ++i)
            chars[i] = text[i];
    }
    bool matches(std::string_view key) const
    {
        return key.size() == L - 1 && std::memcmp(key.data(), chars, L - 1) == 0;
    }
    char chars[L - 1] = {};
};

// The last value of each named member of an object (a repeated key keeps its last value, as in
// the object's JSON value), found in one pass over its members; (*this)[i] is the member of the
// i-th name.
template <MemberName... names> class Members {
    static constexpr std::size_t N = sizeof...(names);
    static_assert(N > 0 && N <= 32);

public:
    explicit Members(Object object)
    {
        const auto end = object.end();
        for (auto member = object.begin(); member != end; ++member) {
            const std::string_view key = member.key();
            std::size_t at = 0;
            // The first name the key matches takes the value.
            (void)((names.matches(key) ? (take(at, member.value()), true) : (++at, false)) || ...);
        }
    }
    // None when the member is missing.
    const Element *operator[](std::size_t at) const
    {
        return (m_found >> at & 1U) != 0 ? &m_values[at].element : nullptr;
    }

private:
    void take(std::size_t at, Element value)
    {
        new (&m_values[at].element) Element(value);
        m_found |= std::uint32_t(1) << at;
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

// The text form of the row's column (jsonio::textForm); none when missing or null.
std::optional<QString> columnText(Object row, std::string_view column);

// The rows of the child tables with their columns found in one pass: the row's `student_id`
// first (studentId), then the columns its reader takes.
template <MemberName... names> const Element *studentId(const Members<names...> &row) { return row[0]; }

struct NetRecordRow : Members<"student_id", "id", "exam_type", "selected_field", "exam_date", "scores", "details", "note"> {
    using Members::Members;
};
struct ExamAnalysisRow : Members<"student_id", "id", "exam_type", "selected_field", "analysis_date", "lessons"> {
    using Members::Members;
};
struct CoachNoteRow : Members<"student_id", "id", "title", "description", "category", "priority", "reminder_at",
                              "repeat_type", "completed_at", "created_at", "updated_at"> {
    using Members::Members;
};
struct TopicProgressRow : Members<"student_id", "lesson_name", "topic_name", "status"> {
    using Members::Members;
};
struct ProgramRow : Members<"student_id", "program_data"> {
    using Members::Members;
};

struct AppointmentRow : Members<"id", "student_id", "title", "note", "start_at", "end_at", "status", "recurrence",
                                "recurrence_end_date", "recurrence_exceptions", "created_at", "updated_at"> {
    using Members::Members;
};

// The appointment of an `appointments` row, as its reader reads the row's JSON form
// (backendrows::appointmentJson); none when the row is left to it.
std::optional<CoachAppointment> appointment(const AppointmentRow &row);

// The record of a `net_records`, `exam_analyses` or `coach_notes` row, as the record's reader
// reads the row's JSON form (backendrows::netRecordJson ...); none when the row is left to it.
std::optional<NetRecord> netRecord(const NetRecordRow &row);
std::optional<ExamAnalysisRecord> examAnalysis(const ExamAnalysisRow &row);
std::optional<CoachNote> coachNote(const CoachNoteRow &row);
// What the student's reader takes from a `topic_progress` row (backendrows::topicProgressEntry);
// `place` is the row's among its student's rows, where the texts of the row before met there are
// looked for first.
backendrows::TopicProgressEntry topicProgressEntry(const TopicProgressRow &row, std::size_t place);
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
