#include "store/table_readers.h"

#include "backend/backend_errors.h"
#include "base/json_stream.h"
#include "store/backend_rows.h"

#include <QHash>
#include <QSet>

#include <optional>
#include <utility>

using namespace Qt::StringLiterals;

namespace tablereaders {

namespace {

// Every row of the answer that is an object goes to `take`; `restart` when they all come again.
template <class Take, class Restart> void eachRow(const QByteArray &answer, Take take, Restart restart)
{
    const bool list = jsonio::forEachListItem(
        std::string_view(answer.constData(), std::size_t(answer.size())),
        [&take](Json &&row) {
            if (row.is_object())
                take(std::move(row));
        },
        restart);
    if (!list)
        throw BackendError(u"Sunucunun yanıtı okunamadı."_s);
}

template <class T, class Read> QList<T> recordsOf(const QByteArray &answer, Read read)
{
    QList<T> out;
    eachRow(answer, [&](Json &&row) { out.append(read(std::move(row))); }, [&out] { out.clear(); });
    return out;
}

// The records of one child table, grouped by the student id of their rows.
template <class T> class RecordGroups {
public:
    explicit RecordGroups(const QSet<QString> &students) : m_students(&students) {}

    template <class Read> void read(const QByteArray &answer, Read read)
    {
        eachRow(answer,
                [&](Json &&row) {
                    const auto studentId = jsonio::textForm(jsonio::find(row, "student_id"));
                    if (studentId && m_students->contains(*studentId))
                        m_groups[*studentId].append(read(std::move(row)));
                },
                [this] { m_groups.clear(); });
    }
    // The records of the student, handed out once.
    QList<T> take(const QString &studentId) { return m_groups.take(studentId); }

private:
    const QSet<QString> *m_students;
    QHash<QString, QList<T>> m_groups;
};

} // namespace

std::vector<Json> objectRows(const QByteArray &answer)
{
    std::vector<Json> rows;
    eachRow(answer, [&rows](Json &&row) { rows.push_back(std::move(row)); }, [&rows] { rows.clear(); });
    return rows;
}

QList<CoachStudent> students(std::vector<Json> studentRows, ChildAnswers answers, const Clock &clock)
{
    QSet<QString> ids;
    for (const Json &row : studentRows)
        ids.insert(backendrows::columnText(row, "id"));
    const auto consume = [](QByteArray &answer) { return std::exchange(answer, QByteArray()); };

    RecordGroups<NetRecord> netRecords(ids);
    netRecords.read(consume(answers.netRecords), [&clock](Json row) {
        return NetRecord::fromJson(backendrows::netRecordJson(std::move(row)), clock);
    });
    RecordGroups<ExamAnalysisRecord> examAnalyses(ids);
    examAnalyses.read(consume(answers.examAnalyses), [&clock](Json row) {
        return ExamAnalysisRecord::fromJson(backendrows::analysisJson(std::move(row)), clock);
    });
    RecordGroups<CoachNote> coachNotes(ids);
    coachNotes.read(consume(answers.coachNotes), [&clock](Json row) {
        return CoachNote::fromJson(backendrows::coachNoteJson(std::move(row)), clock);
    });
    // Of a student's active programme rows the first counts.
    QHash<QString, std::optional<Json>> programs;
    eachRow(consume(answers.weeklyPrograms),
            [&](Json &&row) {
                const auto studentId = jsonio::textForm(jsonio::find(row, "student_id"));
                if (!studentId || !ids.contains(*studentId) || programs.contains(*studentId))
                    return;
                std::optional<Json> data;
                if (auto found = row.find("program_data"); found != row.end())
                    data = std::move(*found);
                programs.insert(*studentId, std::move(data));
            },
            [&programs] { programs.clear(); });
    QHash<QString, std::vector<backendrows::TopicProgressEntry>> topics;
    eachRow(consume(answers.topicProgress),
            [&](Json &&row) {
                const auto studentId = jsonio::textForm(jsonio::find(row, "student_id"));
                if (studentId && ids.contains(*studentId))
                    topics[*studentId].push_back(backendrows::topicProgressEntry(row));
            },
            [&topics] { topics.clear(); });

    QList<CoachStudent> out;
    out.reserve(qsizetype(studentRows.size()));
    for (Json &row : studentRows) {
        const QString id = backendrows::columnText(row, "id");
        // A second row of the same id finds its student's rows taken, as grouping hands them out once.
        std::optional<Json> program = programs.contains(id) ? programs.take(id) : std::nullopt;
        const std::vector<backendrows::TopicProgressEntry> studentTopics = topics.take(id);
        CoachStudent student = CoachStudent::fromJson(
            backendrows::studentJsonWithoutRecords(std::move(row), std::move(program), studentTopics), clock);
        student.netRecords = netRecords.take(id);
        student.examAnalyses = examAnalyses.take(id);
        student.coachNotes = coachNotes.take(id);
        out.append(std::move(student));
    }
    return out;
}

QList<CoachAppointment> appointments(const QByteArray &answer, const Clock &clock)
{
    return recordsOf<CoachAppointment>(answer, [&clock](Json row) {
        return CoachAppointment::fromJson(backendrows::appointmentJson(std::move(row)), clock);
    });
}

QList<CoachResource> resources(const QByteArray &answer, const Clock &clock)
{
    QList<CoachResource> out = builtInResources();
    out += recordsOf<CoachResource>(answer, [&clock](Json row) {
        return CoachResource::fromJson(backendrows::resourceJson(std::move(row)), clock);
    });
    return out;
}

QList<StudentResourceProgress> resourceProgress(const QByteArray &answer, const Clock &clock)
{
    return recordsOf<StudentResourceProgress>(answer, [&clock](Json row) {
        return StudentResourceProgress::fromJson(backendrows::resourceProgressJson(std::move(row)), clock);
    });
}

PreferenceWorkspaceMap preferenceWorkspaces(const QByteArray &answer, const Clock &clock)
{
    PreferenceWorkspaceMap out;
    eachRow(answer,
            [&](Json &&row) {
                const QString key = backendrows::preferenceWorkspaceKey(row);
                out.insert(key, PreferenceWorkspace::fromJson(backendrows::preferenceWorkspaceJson(std::move(row)), clock));
            },
            [&out] { out = PreferenceWorkspaceMap(); });
    return out;
}

} // namespace tablereaders
