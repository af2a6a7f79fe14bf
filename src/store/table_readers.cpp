#include "store/table_readers.h"

#include "backend/backend_errors.h"
#include "base/json_dom.h"
#include "base/short_bytes.h"
#include "store/row_elements.h"

#include <cstdint>
#include <optional>
#include <span>
#include <utility>

using namespace Qt::StringLiterals;

namespace tablereaders {

namespace {

using rowelements::Object;
using simdjson::dom::element;

Object objectOf(element row) { return row.get_object().value_unsafe(); }

[[noreturn]] void refuseAnswer() { throw BackendError(u"Sunucunun yanıtı okunamadı."_s); }

// Every row of a list that is an object goes to `fast` as simdjson parsed it, or, where it must be
// read by the plain parser, to `plain` as its JSON value (jsonio::ListStream). `fast` changes
// nothing before it may throw PlainParseNeeded. Records take numbers by their values, so an
// integer "-0" may come as either 0.
template <class Fast, class Plain> jsonio::ListStream rowStream(Fast fast, Plain plain)
{
    return jsonio::ListStream(
        [fast](element row) mutable {
            if (row.is_object())
                fast(objectOf(row));
        },
        [plain](Json &&row) mutable {
            if (row.is_object())
                plain(std::move(row));
        },
        jsonio::ListStream::IntegerZero::aZero);
}

std::string_view viewOf(const QByteArray &bytes) { return {bytes.constData(), std::size_t(bytes.size())}; }

// The rows of an answer that came in `pieces`, in their order.
template <class Fast, class Plain> void eachRow(std::span<const QByteArray> pieces, Fast fast, Plain plain)
{
    jsonio::ListStream stream = rowStream(fast, plain);
    for (const QByteArray &piece : pieces)
        stream.append(viewOf(piece));
    if (!stream.finish())
        refuseAnswer();
}

template <class Fast, class Plain> void eachRow(const QByteArray &answer, Fast fast, Plain plain)
{
    eachRow(std::span<const QByteArray>(&answer, 1), fast, plain);
}

// The rows of an answer read one way or the other into records: straight from simdjson's elements
// where `fast` can, else through the row's JSON form and `plain`.
template <class T, class Fast, class Plain> QList<T> recordsOf(const QByteArray &answer, Fast fast, Plain plain)
{
    const SharedTexts sharing;
    QList<T> out;
    eachRow(
        answer,
        [&](Object row) {
            if (auto record = fast(row))
                out.append(std::move(*record));
            else
                out.append(plain(jsonio::jsonOf(row)));
        },
        [&](Json &&row) { out.append(plain(std::move(row))); });
    return out;
}

QString idOf(Object row) { return rowelements::columnText(row, "id").value_or(QString()); }

// The student of each child row, when it is one of the given students. A table's rows come
// grouped by student, so a row mostly names the student of the row before, which then costs a
// comparison of bytes instead of a text made and looked up.
class RowStudent {
public:
    explicit RowStudent(std::shared_ptr<const QSet<QString>> students) : m_students(std::move(students)) {}

    // The text of a row's `student_id` (rowelements::studentId); nullptr for a row of no given
    // student. Valid until the next call.
    const QString *of(const rowelements::Element *value)
    {
        if (value != nullptr && value->type() == simdjson::dom::element_type::STRING) {
            const std::string_view raw = value->get_string().value_unsafe();
            if (!m_cached || raw.size() != m_raw.size() || !shortbytes::sameBytes(raw.data(), m_raw.data(), raw.size())) {
                m_raw.assign(raw);
                m_id = toQString(raw);
                m_given = m_students->contains(m_id);
                m_cached = true;
                ++m_turn;
            }
            return m_given ? &m_id : nullptr;
        }
        m_cached = false;
        ++m_turn;
        if (value == nullptr || value->type() == simdjson::dom::element_type::NULL_VALUE)
            return nullptr;
        const Json leaf = jsonio::jsonOf(*value);
        return given(jsonio::textForm(&leaf));
    }
    const QString *of(const Json &row)
    {
        m_cached = false;
        ++m_turn;
        return given(jsonio::textForm(jsonio::find(row, "student_id")));
    }

    // Changes whenever of() may give another student than the call before.
    std::uint64_t turn() const { return m_turn; }

private:
    const QString *given(std::optional<QString> id)
    {
        if (!id || !m_students->contains(*id))
            return nullptr;
        m_id = std::move(*id);
        return &m_id;
    }

    std::shared_ptr<const QSet<QString>> m_students;
    std::string m_raw;
    bool m_cached = false;
    bool m_given = false;
    // Counts the rows whose student may differ from the row before.
    std::uint64_t m_turn = 0;
    QString m_id;
};

// The group in `groups` of the student that a RowStudent gave last: looked up again only when a row
// names another student than the row before. Nothing but this adds to `groups` meanwhile.
template <class Group> class StudentGroup {
public:
    explicit StudentGroup(QHash<QString, Group> &groups) : m_groups(&groups) {}

    Group &of(const RowStudent &student, const QString &id)
    {
        if (m_last == nullptr || m_turn != student.turn()) {
            // A student mostly has as many rows as the student before: its group is made with that
            // room, where growing it by doubling would move its records again and again.
            const auto before = m_last != nullptr ? m_last->size() : 0;
            m_last = &(*m_groups)[id];
            if (m_last->empty())
                m_last->reserve(before);
            m_turn = student.turn();
        }
        return *m_last;
    }

private:
    QHash<QString, Group> *m_groups;
    Group *m_last = nullptr;
    std::uint64_t m_turn = 0;
};

} // namespace

// --- Students --------------------------------------------------------------------------------------

struct StudentRows::Data {
    struct Row {
        QString id;
        // Read straight from the parsed text, or else as the row's JSON value.
        std::optional<rowelements::StudentRow> fast;
        Json plain;
    };
    std::vector<Row> rows;
    QSet<QString> ids;
    std::vector<QByteArray> answer;
};

StudentRows::StudentRows() : m_data(std::make_unique<Data>()) {}
StudentRows::~StudentRows() = default;
StudentRows::StudentRows(StudentRows &&) noexcept = default;
StudentRows &StudentRows::operator=(StudentRows &&) noexcept = default;
bool StudentRows::isEmpty() const { return m_data->rows.empty(); }
const QSet<QString> &StudentRows::ids() const { return m_data->ids; }

struct StudentRowsStream::State {
    State() : stream(makeStream()) {}

    jsonio::ListStream makeStream()
    {
        StudentRows::Data &data = *out.m_data;
        return rowStream(
            [&data](Object row) {
                QString id = idOf(row);
                rowelements::StudentRow read = rowelements::studentRow(row);
                data.ids.insert(id);
                data.rows.push_back({std::move(id), std::move(read), Json()});
            },
            [&data](Json &&row) {
                QString id = backendrows::columnText(row, "id");
                data.ids.insert(id);
                data.rows.push_back({std::move(id), std::nullopt, std::move(row)});
            });
    }

    SharedTexts::Store texts;
    StudentRows out;
    // Last: its readers reach the rows above.
    jsonio::ListStream stream;
};

StudentRowsStream::StudentRowsStream() : m_state(std::make_unique<State>()) {}
StudentRowsStream::~StudentRowsStream() = default;
StudentRowsStream::StudentRowsStream(StudentRowsStream &&) noexcept = default;
StudentRowsStream &StudentRowsStream::operator=(StudentRowsStream &&) noexcept = default;

void StudentRowsStream::append(QByteArray piece)
{
    const SharedTexts sharing(m_state->texts);
    m_state->stream.append(viewOf(piece));
    m_state->out.m_data->answer.push_back(std::move(piece));
}

StudentRows StudentRowsStream::finish()
{
    const SharedTexts sharing(m_state->texts);
    if (!m_state->stream.finish())
        refuseAnswer();
    return std::move(m_state->out);
}

StudentRows studentRows(const QByteArray &answer)
{
    StudentRowsStream stream;
    stream.append(answer);
    return stream.finish();
}

void StudentChildren::merge(StudentChildren &&other)
{
    const auto take = [](auto &mine, auto &theirs) {
        if (!theirs.isEmpty())
            mine = std::move(theirs);
    };
    take(netRecords, other.netRecords);
    take(examAnalyses, other.examAnalyses);
    take(coachNotes, other.coachNotes);
    take(programs, other.programs);
    take(topics, other.topics);
}

struct ChildTableStream::State {
    State(ChildTable read, std::shared_ptr<const QSet<QString>> ids, const Clock &time)
        : table(read), student(std::move(ids)), clock(&time), stream(makeStream())
    {
    }

    // The students' records of a record table, with their readers of the two row forms: `fast`
    // reads the row's columns (a `Row` of row_elements.h).
    template <class T, class Row, class Plain>
    jsonio::ListStream recordStream(QHash<QString, QList<T>> StudentChildren::*groups,
                                    std::optional<T> (*fast)(const Row &), Plain plain)
    {
        return rowStream(
            [this, fast, plain, group = StudentGroup<QList<T>>(out.*groups)](Object row) mutable {
                const Row columns(row);
                const QString *studentId = student.of(rowelements::studentId(columns));
                if (studentId == nullptr)
                    return;
                std::optional<T> record = fast(columns);
                if (!record)
                    record = plain(jsonio::jsonOf(row), *clock);
                group.of(student, *studentId).append(std::move(*record));
            },
            [this, groups, plain](Json &&row) {
                if (const QString *studentId = student.of(row))
                    (out.*groups)[*studentId].append(plain(std::move(row), *clock));
            });
    }

    jsonio::ListStream makeStream()
    {
        switch (table) {
        case ChildTable::netRecords:
            return recordStream(&StudentChildren::netRecords, &rowelements::netRecord, [](Json row, const Clock &time) {
                return NetRecord::fromJson(backendrows::netRecordJson(std::move(row)), time);
            });
        case ChildTable::examAnalyses:
            return recordStream(&StudentChildren::examAnalyses, &rowelements::examAnalysis,
                                [](Json row, const Clock &time) {
                                    return ExamAnalysisRecord::fromJson(backendrows::analysisJson(std::move(row)), time);
                                });
        case ChildTable::coachNotes:
            return recordStream(&StudentChildren::coachNotes, &rowelements::coachNote, [](Json row, const Clock &time) {
                return CoachNote::fromJson(backendrows::coachNoteJson(std::move(row)), time);
            });
        case ChildTable::weeklyPrograms:
            // Of a student's active programme rows the first counts; the others are never read.
            return rowStream(
                [this](Object row) {
                    const rowelements::ProgramRow columns(row);
                    const QString *studentId = student.of(rowelements::studentId(columns));
                    if (studentId == nullptr || out.programs.contains(*studentId))
                        return;
                    backendrows::StudentProgram program = rowelements::studentProgram(columns, *clock);
                    out.programs.insert(*studentId, std::move(program));
                },
                [this](Json &&row) {
                    const QString *studentId = student.of(row);
                    if (studentId != nullptr && !out.programs.contains(*studentId))
                        out.programs.insert(*studentId, backendrows::studentProgram(row, *clock));
                });
        case ChildTable::topicProgress:
            break;
        }
        return rowStream(
            [this, group = StudentGroup<std::vector<backendrows::TopicProgressEntry>>(out.topics)](Object row) mutable {
                const rowelements::TopicProgressRow columns(row);
                const QString *studentId = student.of(rowelements::studentId(columns));
                if (studentId == nullptr)
                    return;
                std::vector<backendrows::TopicProgressEntry> &rows = group.of(student, *studentId);
                rows.push_back(rowelements::topicProgressEntry(columns, rows.size()));
            },
            [this](Json &&row) {
                if (const QString *studentId = student.of(row))
                    out.topics[*studentId].push_back(backendrows::topicProgressEntry(row));
            });
    }

    ChildTable table;
    RowStudent student;
    const Clock *clock;
    SharedTexts::Store texts;
    StudentChildren out;
    // Last: its readers reach the members above.
    jsonio::ListStream stream;
};

ChildTableStream::ChildTableStream(ChildTable table, std::shared_ptr<const QSet<QString>> students, const Clock &clock)
    : m_state(std::make_unique<State>(table, std::move(students), clock))
{
}

ChildTableStream::~ChildTableStream() = default;
ChildTableStream::ChildTableStream(ChildTableStream &&) noexcept = default;
ChildTableStream &ChildTableStream::operator=(ChildTableStream &&) noexcept = default;

void ChildTableStream::append(QByteArray piece)
{
    const SharedTexts sharing(m_state->texts);
    // Read where it lies when the piece is this stream's alone; a piece still shared with its
    // sender is read from the stream's own copy, as a detach would copy it anyway.
    const std::size_t length = std::size_t(piece.size());
    if (!piece.isDetached()) {
        m_state->stream.append(viewOf(piece));
        return;
    }
    const std::size_t room = length + std::size_t(piece.data_ptr().freeSpaceAtEnd());
    m_state->stream.appendInPlace(piece.data(), length, room);
}

StudentChildren ChildTableStream::finish()
{
    const SharedTexts sharing(m_state->texts);
    if (!m_state->stream.finish())
        refuseAnswer();
    return std::move(m_state->out);
}

QList<CoachStudent> students(StudentRows rows, StudentChildren children, const Clock &clock)
{
    const SharedTexts sharing;
    StudentRows::Data &data = *rows.m_data;
    // Each student row with its programme: a second row of the same student finds the programme
    // taken by the first, as grouping hands the rows out once.
    std::vector<backendrows::StudentProgram> programs(data.rows.size());
    std::vector<std::size_t> ownPlans;
    for (std::size_t i = 0; i < data.rows.size(); ++i) {
        StudentRows::Data::Row &row = data.rows[i];
        if (children.programs.contains(row.id))
            programs[i] = children.programs.take(row.id);
        // The programme's plan wins over the row's own, which is read only where it does not.
        if (programs[i].givesPlan) {
            if (!row.fast)
                row.plain.erase("generated_plan");
        } else if (row.fast && row.fast->hasPlan) {
            ownPlans.push_back(i);
        }
    }
    if (!ownPlans.empty()) {
        std::size_t index = 0;
        std::size_t next = 0;
        const auto keep = [&](const auto &readPlan) {
            if (next < ownPlans.size() && ownPlans[next] == index) {
                data.rows[index].fast->row["generated_plan"] = readPlan();
                ++next;
            }
            ++index;
        };
        eachRow(
            data.answer, [&](Object row) { keep([&] { return rowelements::studentPlan(row); }); },
            [&](Json &&row) { keep([&] { return row.contains("generated_plan") ? row["generated_plan"] : Json(nullptr); }); });
    }
    data.answer.clear();

    QList<CoachStudent> out;
    out.reserve(qsizetype(data.rows.size()));
    backendrows::TopicPlaces topicPlaces;
    for (std::size_t i = 0; i < data.rows.size(); ++i) {
        StudentRows::Data::Row &row = data.rows[i];
        std::vector<backendrows::TopicProgressEntry> studentTopics = children.topics.take(row.id);
        CoachStudent student;
        if (row.fast) {
            student = CoachStudent::fromJson(
                backendrows::studentJsonWithoutRecords(std::move(row.fast->row), std::nullopt, {}), clock);
            student.topicStatuses =
                backendrows::topicStatuses(std::move(row.fast->topicStatuses), studentTopics, &topicPlaces);
        } else {
            student = CoachStudent::fromJson(
                backendrows::studentJsonWithoutRecords(std::move(row.plain), std::nullopt, studentTopics), clock);
        }
        backendrows::StudentProgram &program = programs[i];
        student.manualBlocks = std::move(program.manualBlocks);
        if (program.givesPlan)
            student.generatedPlan = std::move(program.plan);
        student.netRecords = children.netRecords.take(row.id);
        student.examAnalyses = children.examAnalyses.take(row.id);
        student.coachNotes = children.coachNotes.take(row.id);
        out.append(std::move(student));
    }
    return out;
}

QList<CoachStudent> students(const QByteArray &studentsAnswer, ChildAnswers answers, const Clock &clock)
{
    StudentRows rows = studentRows(studentsAnswer);
    const auto ids = std::make_shared<const QSet<QString>>(rows.ids());
    StudentChildren children;
    const std::pair<ChildTable, QByteArray *> tables[] = {
        {ChildTable::netRecords, &answers.netRecords},         {ChildTable::examAnalyses, &answers.examAnalyses},
        {ChildTable::coachNotes, &answers.coachNotes},         {ChildTable::weeklyPrograms, &answers.weeklyPrograms},
        {ChildTable::topicProgress, &answers.topicProgress},
    };
    for (const auto &[table, answer] : tables) {
        ChildTableStream stream(table, ids, clock);
        stream.append(std::exchange(*answer, QByteArray()));
        children.merge(stream.finish());
    }
    return students(std::move(rows), std::move(children), clock);
}

// --- The other tables ------------------------------------------------------------------------------

QList<CoachAppointment> appointments(const QByteArray &answer, const Clock &clock)
{
    return recordsOf<CoachAppointment>(
        answer, [](Object row) { return rowelements::appointment(rowelements::AppointmentRow(row)); },
        [&clock](Json row) { return CoachAppointment::fromJson(backendrows::appointmentJson(std::move(row)), clock); });
}

QList<CoachResource> resources(const QByteArray &answer, const Clock &clock)
{
    QList<CoachResource> out = builtInResources();
    out += recordsOf<CoachResource>(
        answer, [](Object) { return std::optional<CoachResource>(); },
        [&clock](Json row) { return CoachResource::fromJson(backendrows::resourceJson(std::move(row)), clock); });
    return out;
}

QList<StudentResourceProgress> resourceProgress(const QByteArray &answer, const Clock &clock)
{
    return recordsOf<StudentResourceProgress>(answer, [](Object) { return std::optional<StudentResourceProgress>(); },
                                              [&clock](Json row) {
                                                  return StudentResourceProgress::fromJson(
                                                      backendrows::resourceProgressJson(std::move(row)), clock);
                                              });
}

PreferenceWorkspaceMap preferenceWorkspaces(const QByteArray &answer, const Clock &clock)
{
    const SharedTexts sharing;
    PreferenceWorkspaceMap out;
    const auto put = [&](Json row) {
        const QString key = backendrows::preferenceWorkspaceKey(row);
        out.insert(key, PreferenceWorkspace::fromJson(backendrows::preferenceWorkspaceJson(std::move(row)), clock));
    };
    eachRow(answer, [&](Object row) { put(jsonio::jsonOf(row)); }, [&](Json &&row) { put(std::move(row)); });
    return out;
}

} // namespace tablereaders
