#include "store/supabase_coach_store.h"

#include "backend/backend_client.h"
#include "backend/backend_errors.h"
#include "backend/worker_task.h"
#include "store/backend_rows.h"
#include "store/table_readers.h"
#include "store/uuid_rules.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <coroutine>
#include <functional>
#include <optional>
#include <exception>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The result of the initial load; never changed once made.
struct CloudSnapshot {
    QList<CoachStudent> students;
    QList<CoachAppointment> appointments;
    QList<CoachResource> resources;
    QList<StudentResourceProgress> progress;
    PreferenceWorkspaceMap workspaces;
};

// Ids in the order they became known, with fast lookup.
class IdSet {
public:
    bool contains(const QString &id) const { return m_set.contains(id); }
    void add(const QString &id)
    {
        if (!m_set.contains(id)) {
            m_set.insert(id);
            m_order.append(id);
        }
    }
    void remove(const QString &id)
    {
        if (m_set.remove(id))
            m_order.removeOne(id);
    }
    // The known ids missing from `ids`, in the known order.
    QStringList missingFrom(const QSet<QString> &ids) const
    {
        QStringList out;
        for (const QString &id : m_order)
            if (!ids.contains(id))
                out.append(id);
        return out;
    }

private:
    QStringList m_order;
    QSet<QString> m_set;
};

// One run of the initial load, shared by every operation that waits for it.
struct InitialLoad {
    bool done = false;
    std::shared_ptr<const CloudSnapshot> snapshot;
    std::exception_ptr error;
    std::vector<std::coroutine_handle<>> waiters;

    void finish()
    {
        done = true;
        const auto resume = std::exchange(waiters, {});
        for (auto handle : resume)
            handle.resume();
    }
};

// The waiting coroutine keeps the load alive.
struct InitialLoadAwaiter {
    InitialLoad *load;
    bool await_ready() const noexcept { return load->done; }
    void await_suspend(std::coroutine_handle<> handle) { load->waiters.push_back(handle); }
    void await_resume() const noexcept {}
};

// Awaits a request that runs beside others and keeps its failure instead of throwing, so that the
// caller can wait for all of them before failing with the first.
template <class T> QCoro::Task<T> settled(QCoro::Task<T> &task, std::exception_ptr &firstFailure)
{
    try {
        co_return co_await std::move(task);
    } catch (...) {
        if (!firstFailure)
            firstFailure = std::current_exception();
    }
    co_return T{};
}

QCoro::Task<> settledVoid(QCoro::Task<> &task, std::exception_ptr &firstFailure)
{
    try {
        co_await std::move(task);
    } catch (...) {
        if (!firstFailure)
            firstFailure = std::current_exception();
    }
}

QString idOf(const Json &record) { return jsonio::text(jsonio::find(record, "id")); }

constexpr const char *kStudentLists[] = {"netRecords", "examAnalyses", "coachNotes"};

// Writes of many records go in rounds of these sizes: few requests, each with a filter list and a
// body of moderate size (a hundred ids keep a request's address under 5 kB).
constexpr qsizetype kIdsPerRequest = 100;
constexpr std::size_t kStudentsPerRound = 100;

} // namespace

struct SupabaseCoachStore::State {
    State(BackendClient &backend, QString coach, const Clock &time, RandomSource &random)
        : client(&backend), coachId(std::move(coach)), clock(&time), uuids(random)
    {
    }

    // The client, or none once it is gone: the loads read their answers on worker threads and may
    // resume after the client has been destroyed.
    QPointer<BackendClient> client;
    QString coachId;
    const Clock *clock;
    UuidMemo uuids;
    QHash<QString, QString> studentIdAliases;
    // By student UUID: the student as last loaded or written, and the JSON text the backend holds for
    // it (made only when a comparison needs it; a loaded student's ids are its UUIDs already).
    struct SavedStudent {
        CoachStudent value;
        std::optional<std::string> text;
    };
    QHash<QString, SavedStudent> savedStudents;
    IdSet knownStudentIds;
    IdSet knownAppointmentIds;
    IdSet knownResourceIds;
    IdSet knownProgressIds;
    IdSet knownWorkspaceStudentIds;
    // The text of each other collection as the backend last took it whole (none while unknown), so
    // that saving what is already there sends nothing.
    std::optional<std::string> syncedAppointments;
    std::optional<std::string> syncedResources;
    std::optional<std::string> syncedProgress;
    std::optional<std::string> syncedWorkspaces;
    std::shared_ptr<InitialLoad> initialLoad;

    // Table requests. GCC 12 may destroy a temporary of a co_await expression twice, so the
    // coroutines below build every request, and every argument of an awaited call, as a named
    // value first and await only names.
    BackendClient &backend() const
    {
        if (!client)
            throw BackendConnectionError(u"the backend client is gone"_s);
        return *client;
    }

    QCoro::Task<QByteArray> read(const char *table, const TableQuery &query = TableQuery()) const
    {
        return backend().selectText(QString::fromLatin1(table), query);
    }

    // --- Loading ---------------------------------------------------------------------------------
    // The answers are read into records on worker threads, row by row, and only the finished
    // records come back: a coach's file is tens of megabytes of JSON.

    static QCoro::Task<QList<CoachStudent>> fetchStudents(std::shared_ptr<State> self)
    {
        auto studentsRead = self->read(backendrows::kStudents, TableQuery().orderBy(u"updated_at"_s));
        QByteArray studentsAnswer = co_await studentsRead;
        auto studentsReading = onWorkerThread([answer = std::move(studentsAnswer)] {
            return tablereaders::objectRows(answer);
        });
        std::vector<Json> studentRows = co_await studentsReading;
        if (studentRows.empty())
            co_return QList<CoachStudent>();

        // The five child tables are read together, each once for all students.
        auto netTask = self->read(backendrows::kNetRecords);
        auto analysisTask = self->read(backendrows::kExamAnalyses);
        auto noteTask = self->read(backendrows::kCoachNotes);
        auto programTask = self->read(backendrows::kWeeklyPrograms, TableQuery().eq(u"is_active"_s, u"true"_s));
        auto topicTask = self->read(backendrows::kTopicProgress);
        std::exception_ptr failure;
        tablereaders::ChildAnswers answers;
        auto netWait = settled(netTask, failure);
        answers.netRecords = co_await netWait;
        auto analysisWait = settled(analysisTask, failure);
        answers.examAnalyses = co_await analysisWait;
        auto noteWait = settled(noteTask, failure);
        answers.coachNotes = co_await noteWait;
        auto programWait = settled(programTask, failure);
        answers.weeklyPrograms = co_await programWait;
        auto topicWait = settled(topicTask, failure);
        answers.topicProgress = co_await topicWait;
        if (failure)
            std::rethrow_exception(failure);

        auto reading = onWorkerThread([clock = self->clock, rows = std::move(studentRows),
                                       answers = std::move(answers)]() mutable {
            return tablereaders::students(std::move(rows), std::move(answers), *clock);
        });
        QList<CoachStudent> students = co_await reading;
        co_return students;
    }

    // One table read into records on a worker thread.
    template <class Read>
    static auto fetchTable(std::shared_ptr<State> self, const char *table, TableQuery query, Read read)
        -> QCoro::Task<decltype(read(QByteArray(), *self->clock))>
    {
        auto request = self->read(table, query);
        QByteArray answer = co_await request;
        auto reading = onWorkerThread([clock = self->clock, answer = std::move(answer), read] {
            return read(answer, *clock);
        });
        auto records = co_await reading;
        co_return records;
    }

    static QCoro::Task<std::shared_ptr<const CloudSnapshot>> loadInitialData(std::shared_ptr<State> self)
    {
        auto snapshot = std::make_shared<CloudSnapshot>();
        auto studentsFetch = fetchStudents(self);
        snapshot->students = co_await studentsFetch;
        auto appointmentsFetch = fetchTable(self, backendrows::kAppointments, TableQuery().orderBy(u"start_at"_s),
                                            &tablereaders::appointments);
        snapshot->appointments = co_await appointmentsFetch;
        auto resourcesFetch = fetchTable(self, backendrows::kCoachResources, TableQuery().orderBy(u"updated_at"_s),
                                         &tablereaders::resources);
        snapshot->resources = co_await resourcesFetch;
        auto progressFetch =
            fetchTable(self, backendrows::kResourceProgress, TableQuery(), &tablereaders::resourceProgress);
        snapshot->progress = co_await progressFetch;
        auto workspacesFetch =
            fetchTable(self, backendrows::kPreferenceWorkspaces, TableQuery(), &tablereaders::preferenceWorkspaces);
        snapshot->workspaces = co_await workspacesFetch;

        // Only a load that read everything tells the store what the backend holds.
        self->rememberLoaded(*snapshot);
        co_return snapshot;
    }

    static QCoro::Task<> runInitialLoad(std::shared_ptr<State> self, std::shared_ptr<InitialLoad> load)
    {
        try {
            auto loading = loadInitialData(self);
            load->snapshot = co_await loading;
        } catch (...) {
            load->error = std::current_exception();
            // Forgotten at once, so that the next operation starts a new load.
            if (self->initialLoad == load)
                self->initialLoad.reset();
        }
        load->finish();
    }

    void startInitialLoad(const std::shared_ptr<State> &self)
    {
        initialLoad = std::make_shared<InitialLoad>();
        // Runs on its own; the load record, not this task, carries the outcome to the waiters.
        runInitialLoad(self, initialLoad);
    }

    static QCoro::Task<std::shared_ptr<const CloudSnapshot>> obtainInitialLoad(std::shared_ptr<State> self)
    {
        if (!self->initialLoad)
            self->startInitialLoad(self);
        const std::shared_ptr<InitialLoad> load = self->initialLoad;
        InitialLoadAwaiter awaiter{load.get()};
        co_await awaiter;
        if (load->error)
            std::rethrow_exception(load->error);
        // A copy: QCoro moves from a non-const lvalue that is co_returned.
        co_return std::shared_ptr<const CloudSnapshot>(load->snapshot);
    }

    // --- Identifiers -----------------------------------------------------------------------------

    QString studentReference(const QString &reference)
    {
        const auto alias = studentIdAliases.constFind(reference);
        if (alias != studentIdAliases.constEnd())
            return *alias;
        return uuids.uuidFor(u"student:"_s + reference, reference);
    }

    QString uuidFor(DistinctIdKeys &keys, const QString &key, const QString &id)
    {
        return uuids.uuidFor(keys.keyFor(key, id), id);
    }

    // The student's UUID; both its ids lead to it from now on.
    QString studentUuid(const CoachStudent &student, DistinctIdKeys &studentKeys)
    {
        const QString uuid = uuidFor(studentKeys, u"student:"_s + student.id, student.id);
        // A repeated device id keeps pointing at the first student that carried it.
        if (!studentIdAliases.contains(student.id))
            studentIdAliases.insert(student.id, uuid);
        studentIdAliases.insert(uuid, uuid);
        return uuid;
    }

    // The student's JSON form under its UUID, its records under theirs.
    Json normalizeStudent(const CoachStudent &student, const QString &uuid)
    {
        Json json = student.toJson();
        json["id"] = jsonio::value(uuid);
        for (const char *listName : kStudentLists) {
            const QString prefix = QString::fromLatin1(listName) + u':' + uuid + u':';
            DistinctIdKeys keys;
            Json records = Json::array();
            if (const Json *list = jsonio::find(json, listName); list != nullptr && list->is_array()) {
                for (const Json &item : *list) {
                    if (!item.is_object())
                        continue;
                    Json record = item;
                    const QString id = idOf(record);
                    record["id"] = jsonio::value(uuidFor(keys, prefix + id, id));
                    records.push_back(std::move(record));
                }
            }
            json[listName] = std::move(records);
        }
        return json;
    }

    Json normalizeAppointment(const CoachAppointment &appointment, DistinctIdKeys &keys)
    {
        Json json = appointment.toJson();
        json["id"] = jsonio::value(uuidFor(keys, u"appointment:"_s + appointment.id, appointment.id));
        json["studentId"] = jsonio::value(studentReference(appointment.studentId));
        return json;
    }

    Json normalizeResource(const CoachResource &resource, DistinctIdKeys &keys)
    {
        Json json = resource.toJson();
        json["id"] = jsonio::value(uuidFor(keys, u"resource:"_s + resource.id, resource.id));
        return json;
    }

    QString normalizeResourceId(const QString &resourceId)
    {
        if (uuids::isUuid(resourceId) || isBuiltInResourceId(resourceId))
            return resourceId;
        return uuids.uuidFor(u"resource:"_s + resourceId, resourceId);
    }

    Json normalizeResourceProgress(const StudentResourceProgress &record, DistinctIdKeys &keys)
    {
        Json json = record.toJson();
        json["id"] = jsonio::value(uuidFor(keys, u"resourceProgress:"_s + record.id, record.id));
        json["studentId"] = jsonio::value(studentReference(record.studentId));
        json["resourceId"] = jsonio::value(normalizeResourceId(record.resourceId));
        return json;
    }

    Json normalizePreferenceWorkspace(const QString &studentUuid, const PreferenceWorkspace &workspace)
    {
        const Json original = workspace.toJson();
        Json profile = backendrows::mapOf(jsonio::find(original, "profile"));
        Json list = backendrows::mapOf(jsonio::find(original, "preferenceList"));
        profile["studentId"] = jsonio::value(studentUuid);
        list["studentId"] = jsonio::value(studentUuid);
        const auto listId = jsonio::textForm(jsonio::find(list, "id"));
        list["id"] = jsonio::value(uuids.uuidFor(u"preferenceList:"_s + studentUuid + u':' + listId.value_or(QString()),
                                                 listId.value_or(studentUuid)));
        Json out = Json::object();
        out["profile"] = std::move(profile);
        out["preferenceList"] = std::move(list);
        return out;
    }

    // --- Saving ----------------------------------------------------------------------------------

    // Deletes the rows of the ids that vanished, many in one request. An id leaves the known set as
    // soon as its delete succeeded, so a save that fails later does not send it again.
    static QCoro::Task<> deleteVanished(std::shared_ptr<State> self, IdSet State::*known, const char *table,
                                        QString column, QSet<QString> remaining)
    {
        const QStringList vanished = (self.get()->*known).missingFrom(remaining);
        for (qsizetype start = 0; start < vanished.size(); start += kIdsPerRequest) {
            const QStringList ids = vanished.mid(start, kIdsPerRequest);
            auto request = self->backend().remove(QString::fromLatin1(table), TableQuery().in(column, ids));
            co_await request;
            for (const QString &id : ids)
                (self.get()->*known).remove(id);
        }
    }

    // A student to write: its UUID, its normalised JSON form and that form's text.
    struct PendingStudent {
        CoachStudent student;
        QString id;
        Json form;
        std::string text;
    };

    // Rewrites the child rows of several students: the five tables' rows of all of them deleted
    // together, then each table's new rows in one request, one table after another, the programmes
    // last.
    static QCoro::Task<> replaceStudentChildren(std::shared_ptr<State> self, const std::vector<PendingStudent> *round)
    {
        BackendClient &client = self->backend();
        QStringList studentIds;
        for (const PendingStudent &pending : *round)
            studentIds.append(pending.id);
        const auto byStudents = [&studentIds] { return TableQuery().in(u"student_id"_s, studentIds); };
        auto deleteNet = client.remove(QString::fromLatin1(backendrows::kNetRecords), byStudents());
        auto deleteAnalyses = client.remove(QString::fromLatin1(backendrows::kExamAnalyses), byStudents());
        auto deleteNotes = client.remove(QString::fromLatin1(backendrows::kCoachNotes), byStudents());
        auto deletePrograms = client.remove(QString::fromLatin1(backendrows::kWeeklyPrograms), byStudents());
        auto deleteTopics = client.remove(QString::fromLatin1(backendrows::kTopicProgress), byStudents());
        std::exception_ptr failure;
        co_await settledVoid(deleteNet, failure);
        co_await settledVoid(deleteAnalyses, failure);
        co_await settledVoid(deleteNotes, failure);
        co_await settledVoid(deletePrograms, failure);
        co_await settledVoid(deleteTopics, failure);
        if (failure)
            std::rethrow_exception(failure);

        const auto rowsOf = [round](const char *listName, Json (*write)(const QString &, const Json &)) {
            Json rows = Json::array();
            for (const PendingStudent &pending : *round)
                if (const Json *list = jsonio::find(pending.form, listName); list != nullptr && list->is_array())
                    for (const Json &record : *list)
                        rows.push_back(write(pending.id, record));
            return rows;
        };
        Json topicRows = Json::array();
        Json programRows = Json::array();
        for (const PendingStudent &pending : *round) {
            for (Json &row : backendrows::topicProgressRows(pending.form))
                topicRows.push_back(std::move(row));
            if (auto program = backendrows::weeklyProgramRow(pending.form))
                programRows.push_back(std::move(*program));
        }
        std::vector<std::pair<const char *, Json>> inserts;
        inserts.emplace_back(backendrows::kNetRecords, rowsOf("netRecords", backendrows::netRecordRow));
        inserts.emplace_back(backendrows::kExamAnalyses, rowsOf("examAnalyses", backendrows::examAnalysisRow));
        inserts.emplace_back(backendrows::kCoachNotes, rowsOf("coachNotes", backendrows::coachNoteRow));
        inserts.emplace_back(backendrows::kTopicProgress, std::move(topicRows));
        inserts.emplace_back(backendrows::kWeeklyPrograms, std::move(programRows));
        for (auto &[table, rows] : inserts) {
            if (rows.empty())
                continue;
            auto request = client.insert(QString::fromLatin1(table), std::move(rows));
            co_await request;
        }
    }

    static QCoro::Task<> saveStudents(std::shared_ptr<State> self, QList<CoachStudent> students)
    {
        auto loading = obtainInitialLoad(self);
        co_await loading;
        DistinctIdKeys keys;
        QStringList uuidList;
        uuidList.reserve(students.size());
        for (const CoachStudent &student : students)
            uuidList.append(self->studentUuid(student, keys));
        const QSet<QString> ids(uuidList.begin(), uuidList.end());

        auto deletes = deleteVanished(self, &State::knownStudentIds, backendrows::kStudents, u"id"_s, ids);
        co_await deletes;

        // A repeated id ends as its last value, as writing one after another would leave it.
        QHash<QString, qsizetype> lastPlace;
        for (qsizetype i = 0; i < students.size(); ++i)
            lastPlace.insert(uuidList[i], i);
        std::vector<PendingStudent> pending;
        for (qsizetype i = 0; i < students.size(); ++i) {
            const CoachStudent &student = students[i];
            const QString &id = uuidList[i];
            if (lastPlace.value(id) != i)
                continue;
            // A student the backend may not hold is written even when its text is unchanged.
            const bool known = self->knownStudentIds.contains(id);
            auto saved = self->savedStudents.find(id);
            const bool hasSaved = known && saved != self->savedStudents.end();
            // The same value as last loaded or written encodes to the same text: no need to make it.
            if (hasSaved && saved->value == student)
                continue;
            Json form = self->normalizeStudent(student, id);
            std::string text = jsonio::dump(form);
            if (hasSaved) {
                if (!saved->text)
                    saved->text = jsonio::dump(saved->value.toJson());
                if (*saved->text == text) {
                    saved->value = student;
                    continue;
                }
            }
            pending.push_back(PendingStudent{student, id, std::move(form), std::move(text)});
        }

        // Many students in one round of requests: their rows in one upsert, their child rows
        // rewritten together. Rounds keep each request's filter and body to a moderate size.
        for (std::size_t start = 0; start < pending.size(); start += kStudentsPerRound) {
            std::vector<PendingStudent> round(pending.begin() + std::ptrdiff_t(start),
                                              pending.begin() + std::ptrdiff_t(std::min(pending.size(), start + kStudentsPerRound)));
            // From here the backend may hold anything between the old and the new students, so
            // until the whole round succeeds no value of them counts as saved, not even the old one.
            Json rows = Json::array();
            for (const PendingStudent &student : round) {
                self->savedStudents.remove(student.id);
                rows.push_back(backendrows::studentRow(student.form, self->coachId));
            }
            auto upsert = self->backend().upsert(QString::fromLatin1(backendrows::kStudents), std::move(rows));
            co_await upsert;
            for (const PendingStudent &student : round)
                self->knownStudentIds.add(student.id);
            auto children = replaceStudentChildren(self, &round);
            co_await children;
            for (PendingStudent &student : round)
                self->savedStudents.insert(student.id, SavedStudent{student.student, std::move(student.text)});
        }
    }

    // One collection other than the students in its normalised JSON forms, ready to be compared
    // with what the backend last took and to be written.
    struct Collection {
        std::vector<Json> records;
        QStringList ids;

        void add(Json record)
        {
            ids.append(idOf(record));
            records.push_back(std::move(record));
        }
        std::string text() const
        {
            std::string out = "[";
            for (const Json &record : records)
                out += jsonio::dump(record) + ',';
            return out + ']';
        }
    };

    Collection normalizeAppointments(const QList<CoachAppointment> &appointments)
    {
        DistinctIdKeys keys;
        Collection out;
        for (const CoachAppointment &appointment : appointments) {
            Json record = normalizeAppointment(appointment, keys);
            out.add(std::move(record));
        }
        return out;
    }

    // The coach's own resources only: the built-in ones never reach the backend.
    Collection normalizeResources(const QList<CoachResource> &resources)
    {
        DistinctIdKeys keys;
        Collection out;
        for (const CoachResource &resource : resources) {
            if (resource.isSystem)
                continue;
            Json record = normalizeResource(resource, keys);
            out.add(std::move(record));
        }
        return out;
    }

    Collection normalizeProgress(const QList<StudentResourceProgress> &progress)
    {
        DistinctIdKeys keys;
        Collection out;
        for (const StudentResourceProgress &record : progress) {
            Json json = normalizeResourceProgress(record, keys);
            out.add(std::move(json));
        }
        return out;
    }

    // Keyed by the student's UUID; when two keys name one student, the later workspace wins.
    Collection normalizeWorkspaces(const PreferenceWorkspaceMap &workspaces)
    {
        OrderedMap<Json> byStudent;
        for (const auto &[key, workspace] : workspaces) {
            const QString studentId = studentReference(key);
            byStudent.insert(studentId, normalizePreferenceWorkspace(studentId, workspace));
        }
        Collection out;
        for (const auto &[studentId, workspace] : byStudent) {
            out.ids.append(studentId);
            out.records.push_back(workspace);
        }
        return out;
    }

    using RowWriter = std::function<Json(const QString &id, const Json &record)>;

    // Brings one table in line with a collection: deletes of the vanished ids, then one upsert of
    // every record, unless the backend already holds exactly this collection. Ids enter the known
    // set once the upsert succeeded; only a complete write marks the collection as held.
    static QCoro::Task<> writeCollection(std::shared_ptr<State> self, IdSet State::*known,
                                         std::optional<std::string> State::*synced, const char *table,
                                         QString deleteColumn, Collection collection, RowWriter writeRow)
    {
        std::string text = collection.text();
        std::optional<std::string> &held = self.get()->*synced;
        const bool unchanged = held && *held == text;
        held.reset();
        const QSet<QString> remaining(collection.ids.begin(), collection.ids.end());
        auto deletes = deleteVanished(self, known, table, std::move(deleteColumn), remaining);
        co_await deletes;
        if (!unchanged && !collection.records.empty()) {
            Json rows = Json::array();
            for (std::size_t i = 0; i < collection.records.size(); ++i)
                rows.push_back(writeRow(collection.ids[qsizetype(i)], collection.records[i]));
            auto upsert = self->backend().upsert(QString::fromLatin1(table), std::move(rows));
            co_await upsert;
            for (const QString &id : collection.ids)
                (self.get()->*known).add(id);
        }
        self.get()->*synced = std::move(text);
    }

    // What the initial load read counts as held by the backend.
    void rememberLoaded(const CloudSnapshot &snapshot)
    {
        for (const CoachStudent &student : snapshot.students) {
            knownStudentIds.add(student.id);
            studentIdAliases.insert(student.id, student.id);
            savedStudents.insert(student.id, SavedStudent{student, std::nullopt});
        }
        const auto remember = [](const Collection &collection, IdSet &known, std::optional<std::string> &synced) {
            for (const QString &id : collection.ids)
                known.add(id);
            synced = collection.text();
        };
        remember(normalizeAppointments(snapshot.appointments), knownAppointmentIds, syncedAppointments);
        remember(normalizeResources(snapshot.resources), knownResourceIds, syncedResources);
        remember(normalizeProgress(snapshot.progress), knownProgressIds, syncedProgress);
        remember(normalizeWorkspaces(snapshot.workspaces), knownWorkspaceStudentIds, syncedWorkspaces);
    }

    static QCoro::Task<> saveAppointments(std::shared_ptr<State> self, QList<CoachAppointment> appointments)
    {
        auto loading = obtainInitialLoad(self);
        co_await loading;
        RowWriter writeRow = [](const QString &, const Json &record) { return backendrows::appointmentRow(record); };
        auto write = writeCollection(self, &State::knownAppointmentIds, &State::syncedAppointments,
                                     backendrows::kAppointments, u"id"_s, self->normalizeAppointments(appointments),
                                     std::move(writeRow));
        co_await write;
    }

    static QCoro::Task<> saveResources(std::shared_ptr<State> self, QList<CoachResource> resources)
    {
        auto loading = obtainInitialLoad(self);
        co_await loading;
        RowWriter writeRow = [now = self->clock->now(), coachId = self->coachId](const QString &, const Json &record) {
            return backendrows::resourceRow(record, coachId, now);
        };
        auto write = writeCollection(self, &State::knownResourceIds, &State::syncedResources,
                                     backendrows::kCoachResources, u"id"_s, self->normalizeResources(resources),
                                     std::move(writeRow));
        co_await write;
    }

    static QCoro::Task<> saveResourceProgress(std::shared_ptr<State> self, QList<StudentResourceProgress> progress)
    {
        auto loading = obtainInitialLoad(self);
        co_await loading;
        RowWriter writeRow = [](const QString &, const Json &record) { return backendrows::resourceProgressRow(record); };
        auto write = writeCollection(self, &State::knownProgressIds, &State::syncedProgress,
                                     backendrows::kResourceProgress, u"id"_s, self->normalizeProgress(progress),
                                     std::move(writeRow));
        co_await write;
    }

    static QCoro::Task<> savePreferenceWorkspaces(std::shared_ptr<State> self, PreferenceWorkspaceMap workspaces)
    {
        auto loading = obtainInitialLoad(self);
        co_await loading;
        State *state = self.get();
        RowWriter writeRow = [state, now = self->clock->now()](const QString &studentId, const Json &workspace) {
            const QString rowId = state->uuids.uuidFor(u"preference:"_s + studentId, studentId);
            return backendrows::preferenceWorkspaceRow(rowId, studentId, workspace, now);
        };
        auto write = writeCollection(self, &State::knownWorkspaceStudentIds, &State::syncedWorkspaces,
                                     backendrows::kPreferenceWorkspaces, u"student_id"_s,
                                     self->normalizeWorkspaces(workspaces), std::move(writeRow));
        co_await write;
    }
};

SupabaseCoachStore::SupabaseCoachStore(BackendClient &client, QString coachId, const Clock &clock, RandomSource &random)
    : m_state(std::make_shared<State>(client, std::move(coachId), clock, random))
{
    m_state->startInitialLoad(m_state);
}

SupabaseCoachStore::~SupabaseCoachStore() = default;

const QString &SupabaseCoachStore::coachId() const { return m_state->coachId; }

QCoro::Task<QList<CoachStudent>> SupabaseCoachStore::loadStudents()
{
    auto loading = State::obtainInitialLoad(m_state);
    auto snapshot = co_await loading;
    co_return snapshot->students;
}

QCoro::Task<QList<CoachAppointment>> SupabaseCoachStore::loadAppointments()
{
    auto loading = State::obtainInitialLoad(m_state);
    auto snapshot = co_await loading;
    co_return snapshot->appointments;
}

QCoro::Task<QList<CoachResource>> SupabaseCoachStore::loadResources()
{
    auto loading = State::obtainInitialLoad(m_state);
    auto snapshot = co_await loading;
    co_return snapshot->resources;
}

QCoro::Task<QList<StudentResourceProgress>> SupabaseCoachStore::loadResourceProgress()
{
    auto loading = State::obtainInitialLoad(m_state);
    auto snapshot = co_await loading;
    co_return snapshot->progress;
}

QCoro::Task<PreferenceWorkspaceMap> SupabaseCoachStore::loadPreferenceWorkspaces()
{
    auto loading = State::obtainInitialLoad(m_state);
    auto snapshot = co_await loading;
    co_return snapshot->workspaces;
}

QCoro::Task<> SupabaseCoachStore::saveStudents(QList<CoachStudent> students)
{
    return State::saveStudents(m_state, std::move(students));
}

QCoro::Task<> SupabaseCoachStore::saveAppointments(QList<CoachAppointment> appointments)
{
    return State::saveAppointments(m_state, std::move(appointments));
}

QCoro::Task<> SupabaseCoachStore::saveResources(QList<CoachResource> resources)
{
    return State::saveResources(m_state, std::move(resources));
}

QCoro::Task<> SupabaseCoachStore::saveResourceProgress(QList<StudentResourceProgress> progress)
{
    return State::saveResourceProgress(m_state, std::move(progress));
}

QCoro::Task<> SupabaseCoachStore::savePreferenceWorkspaces(PreferenceWorkspaceMap workspaces)
{
    return State::savePreferenceWorkspaces(m_state, std::move(workspaces));
}
