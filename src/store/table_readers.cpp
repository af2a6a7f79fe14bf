#include "store/table_readers.h"

#include "backend/backend_errors.h"
#include "base/json_dom.h"
#include "store/backend_rows.h"
#include "store/row_elements.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace tablereaders {

namespace {

using rowelements::Object;
using simdjson::dom::element;

Object objectOf(element row) { return row.get_object().value_unsafe(); }

// Every row of the answer that is an object goes to `fast` as simdjson parsed it, or, where it
// must be read by the plain parser, to `plain` as its JSON value (jsonio::ListStream). `fast`
// changes nothing before it may throw PlainParseNeeded.
template <class Fast, class Plain> void eachRow(const QByteArray &answer, Fast fast, Plain plain)
{
    const bool list = jsonio::forEachListElement(
        std::string_view(answer.constData(), std::size_t(answer.size())),
        [&fast](element row) {
            if (row.is_object())
                fast(row);
        },
        [&plain](Json &&row) {
            if (row.is_object())
                plain(std::move(row));
        });
    if (!list)
        throw BackendError(u"Sunucunun yanıtı okunamadı."_s);
}

// The rows of an answer read one way or the other into records: straight from simdjson's elements
// where `fast` can, else through the row's JSON form and `plain`.
template <class T, class Fast, class Plain> QList<T> recordsOf(const QByteArray &answer, Fast fast, Plain plain)
{
    const SharedTexts sharing;
    QList<T> out;
    eachRow(
        answer,
        [&](element row) {
            if (auto record = fast(objectOf(row)))
                out.append(std::move(*record));
            else
                out.append(plain(jsonio::jsonOf(row)));
        },
        [&](Json &&row) { out.append(plain(std::move(row))); });
    return out;
}

// A row's `student_id` as text, whichever way the row is read.
std::optional<QString> studentIdOf(Object row) { return rowelements::columnText(row, "student_id"); }
std::optional<QString> studentIdOf(const Json &row) { return jsonio::textForm(jsonio::find(row, "student_id")); }

// The records of one child table, grouped by the student id of their rows; rows of students not
// given are never read.
template <class T> class RecordGroups {
public:
    explicit RecordGroups(const QSet<QString> &students) : m_students(&students) {}

    template <class Fast, class Plain> void read(const QByteArray &answer, Fast fast, Plain plain)
    {
        eachRow(
            answer,
            [&](element row) {
                const auto studentId = studentIdOf(objectOf(row));
                if (!studentId || !m_students->contains(*studentId))
                    return;
                if (auto record = fast(objectOf(row)))
                    m_groups[*studentId].append(std::move(*record));
                else
                    m_groups[*studentId].append(plain(jsonio::jsonOf(row)));
            },
            [&](Json &&row) {
                const auto studentId = studentIdOf(row);
                if (studentId && m_students->contains(*studentId))
                    m_groups[*studentId].append(plain(std::move(row)));
            });
    }
    // The records of the student, handed out once.
    QList<T> take(const QString &studentId) { return m_groups.take(studentId); }

private:
    const QSet<QString> *m_students;
    QHash<QString, QList<T>> m_groups;
};

QString idOf(Object row) { return rowelements::columnText(row, "id").value_or(QString()); }

} // namespace

bool hasRows(const QByteArray &answer)
{
    bool any = false;
    eachRow(answer, [&any](element) { any = true; }, [&any](Json &&) { any = true; });
    return any;
}

QList<CoachStudent> students(const QByteArray &studentsAnswer, ChildAnswers answers, const Clock &clock)
{
    const SharedTexts sharing;
    QSet<QString> ids;
    eachRow(
        studentsAnswer, [&ids](element row) { ids.insert(idOf(objectOf(row))); },
        [&ids](Json &&row) { ids.insert(backendrows::columnText(row, "id")); });
    const auto consume = [](QByteArray &answer) { return std::exchange(answer, QByteArray()); };

    RecordGroups<NetRecord> netRecords(ids);
    netRecords.read(consume(answers.netRecords), &rowelements::netRecord, [&clock](Json row) {
        return NetRecord::fromJson(backendrows::netRecordJson(std::move(row)), clock);
    });
    RecordGroups<ExamAnalysisRecord> examAnalyses(ids);
    examAnalyses.read(consume(answers.examAnalyses), &rowelements::examAnalysis, [&clock](Json row) {
        return ExamAnalysisRecord::fromJson(backendrows::analysisJson(std::move(row)), clock);
    });
    RecordGroups<CoachNote> coachNotes(ids);
    coachNotes.read(consume(answers.coachNotes), &rowelements::coachNote, [&clock](Json row) {
        return CoachNote::fromJson(backendrows::coachNoteJson(std::move(row)), clock);
    });
    // Of a student's active programme rows the first counts: the part of its data the student's
    // reader takes (none when the data is no object).
    QHash<QString, std::optional<Json>> programs;
    eachRow(
        consume(answers.weeklyPrograms),
        [&](element row) {
            const auto studentId = studentIdOf(objectOf(row));
            if (studentId && ids.contains(*studentId) && !programs.contains(*studentId))
                programs.insert(*studentId, rowelements::programData(objectOf(row)));
        },
        [&](Json &&row) {
            const auto studentId = studentIdOf(row);
            if (!studentId || !ids.contains(*studentId) || programs.contains(*studentId))
                return;
            std::optional<Json> data;
            if (auto found = row.find("program_data"); found != row.end())
                data = std::move(*found);
            programs.insert(*studentId, std::move(data));
        });
    QHash<QString, std::vector<backendrows::TopicProgressEntry>> topics;
    eachRow(
        consume(answers.topicProgress),
        [&](element row) {
            const auto studentId = studentIdOf(objectOf(row));
            if (!studentId || !ids.contains(*studentId))
                return;
            backendrows::TopicProgressEntry entry = rowelements::topicProgressEntry(objectOf(row));
            topics[*studentId].push_back(std::move(entry));
        },
        [&](Json &&row) {
            const auto studentId = studentIdOf(row);
            if (studentId && ids.contains(*studentId))
                topics[*studentId].push_back(backendrows::topicProgressEntry(row));
        });

    // The rows are read first and the students made after.
    struct StudentRowRead {
        QString id;
        std::optional<rowelements::StudentRow> fast;
        Json plain;
    };
    std::vector<StudentRowRead> rows;
    QSet<QString> seen;
    eachRow(
        studentsAnswer,
        [&](element row) {
            const QString id = idOf(objectOf(row));
            // The programme's plan wins over the row's own, which is then not read at all; a second
            // row of the student finds the programme taken by the first.
            const auto program = programs.constFind(id);
            const bool programPlan = !seen.contains(id) && program != programs.constEnd() && *program &&
                !jsonio::isMissing(jsonio::find(**program, "generatedPlan"));
            rowelements::StudentRow read = rowelements::studentRow(objectOf(row), !programPlan);
            seen.insert(id);
            rows.push_back({id, std::move(read), Json()});
        },
        [&](Json &&row) {
            QString id = backendrows::columnText(row, "id");
            seen.insert(id);
            rows.push_back({std::move(id), std::nullopt, std::move(row)});
        });

    QList<CoachStudent> out;
    out.reserve(qsizetype(rows.size()));
    for (StudentRowRead &row : rows) {
        // A second row of the same id finds its student's rows taken, as grouping hands them out once.
        std::optional<Json> program = programs.contains(row.id) ? programs.take(row.id) : std::optional<Json>();
        std::vector<backendrows::TopicProgressEntry> studentTopics = topics.take(row.id);
        CoachStudent student;
        if (row.fast) {
            student = CoachStudent::fromJson(
                backendrows::studentJsonWithoutRecords(std::move(row.fast->row), std::move(program), {}), clock);
            student.topicStatuses = backendrows::topicStatuses(row.fast->topicStatuses, studentTopics);
        } else {
            student = CoachStudent::fromJson(
                backendrows::studentJsonWithoutRecords(std::move(row.plain), std::move(program), studentTopics), clock);
        }
        student.netRecords = netRecords.take(row.id);
        student.examAnalyses = examAnalyses.take(row.id);
        student.coachNotes = coachNotes.take(row.id);
        out.append(std::move(student));
    }
    return out;
}

QList<CoachAppointment> appointments(const QByteArray &answer, const Clock &clock)
{
    return recordsOf<CoachAppointment>(
        answer, [](Object) { return std::optional<CoachAppointment>(); },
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
    eachRow(
        answer, [&](element row) { put(jsonio::jsonOf(row)); }, [&](Json &&row) { put(std::move(row)); });
    return out;
}

} // namespace tablereaders
