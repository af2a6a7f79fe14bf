#include "store/supabase_coach_store.h"

#include "backend/backend_client.h"
#include "store/backend_rows.h"
#include "store/uuid_rules.h"

#include <QHash>
#include <QSet>
#include <QStringList>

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

// A read result's rows: elements that are no objects are skipped.
std::vector<Json> objectRows(std::vector<Json> rows)
{
    std::vector<Json> out;
    out.reserve(rows.size());
    for (Json &row : rows)
        if (row.is_object())
            out.push_back(std::move(row));
    return out;
}

// Rows grouped by their `student_id` as text; a row without one belongs to no student.
QHash<QString, std::vector<Json>> groupByStudent(std::vector<Json> rows)
{
    QHash<QString, std::vector<Json>> out;
    for (Json &row : rows) {
        const auto studentId = jsonio::textForm(jsonio::find(row, "student_id"));
        if (studentId)
            out[*studentId].push_back(std::move(row));
    }
    return out;
}

std::vector<Json> takeGroup(QHash<QString, std::vector<Json>> &groups, const QString &studentId)
{
    auto found = groups.find(studentId);
    if (found == groups.end())
        return {};
    return std::move(*found);
}

Json rowList(std::vector<Json> rows)
{
    Json out = Json::array();
    for (Json &row : rows)
        out.push_back(std::move(row));
    return out;
}

QString idOf(const Json &record) { return jsonio::text(jsonio::find(record, "id")); }

constexpr const char *kStudentLists[] = {"netRecords", "examAnalyses", "coachNotes"};

} // namespace

struct SupabaseCoachStore::State {
    State(BackendClient &backend, QString coach, const Clock &time, RandomSource &random)
        : client(&backend), coachId(std::move(coach)), clock(&time), uuids(random)
    {
    }

    BackendClient *client;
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
    QCoro::Task<std::vector<Json>> read(const char *table, const TableQuery &query = TableQuery()) const
    {
        return client->select(QString::fromLatin1(table), query);
    }

    // All rows of a read that are objects.
    static QCoro::Task<std::vector<Json>> readRows(std::shared_ptr<State> self, const char *table, TableQuery query)
    {
        auto request = self->read(table, query);
        std::vector<Json> rows = co_await request;
        co_return objectRows(std::move(rows));
    }

    // --- Loading ---------------------------------------------------------------------------------

    static QCoro::Task<QList<CoachStudent>> fetchStudents(std::shared_ptr<State> self)
    {
        auto studentsRead = readRows(self, backendrows::kStudents, TableQuery().orderBy(u"updated_at"_s));
        std::vector<Json> studentRows = co_await studentsRead;
        if (studentRows.empty())
            co_return QList<CoachStudent>();

        // The five child tables are read together, each once for all students.
        auto netTask = self->read(backendrows::kNetRecords);
        auto analysisTask = self->read(backendrows::kExamAnalyses);
        auto noteTask = self->read(backendrows::kCoachNotes);
        auto programTask = self->read(backendrows::kWeeklyPrograms, TableQuery().eq(u"is_active"_s, u"true"_s));
        auto topicTask = self->read(backendrows::kTopicProgress);
        std::exception_ptr failure;
        auto netWait = settled(netTask, failure);
        std::vector<Json> netRows = co_await netWait;
        auto analysisWait = settled(analysisTask, failure);
        std::vector<Json> analysisRows = co_await analysisWait;
        auto noteWait = settled(noteTask, failure);
        std::vector<Json> noteRows = co_await noteWait;
        auto programWait = settled(programTask, failure);
        std::vector<Json> programRows = co_await programWait;
        auto topicWait = settled(topicTask, failure);
        std::vector<Json> topicRows = co_await topicWait;
        if (failure)
            std::rethrow_exception(failure);
        auto net = groupByStudent(objectRows(std::move(netRows)));
        auto analyses = groupByStudent(objectRows(std::move(analysisRows)));
        auto notes = groupByStudent(objectRows(std::move(noteRows)));
        auto programs = groupByStudent(objectRows(std::move(programRows)));
        auto topics = groupByStudent(objectRows(std::move(topicRows)));

        QList<CoachStudent> students;
        students.reserve(qsizetype(studentRows.size()));
        for (Json &row : studentRows) {
            const QString id = backendrows::columnText(row, "id");
            backendrows::StudentChildRows children{takeGroup(net, id), takeGroup(analyses, id), takeGroup(notes, id),
                                                   takeGroup(programs, id), takeGroup(topics, id)};
            students.append(
                CoachStudent::fromJson(backendrows::studentJson(std::move(row), std::move(children)), *self->clock));
        }
        co_return students;
    }

    static QCoro::Task<std::shared_ptr<const CloudSnapshot>> loadInitialData(std::shared_ptr<State> self)
    {
        auto snapshot = std::make_shared<CloudSnapshot>();
        auto studentsFetch = fetchStudents(self);
        snapshot->students = co_await studentsFetch;

        auto appointmentsRead = readRows(self, backendrows::kAppointments, TableQuery().orderBy(u"start_at"_s));
        std::vector<Json> appointmentRows = co_await appointmentsRead;
        for (Json &row : appointmentRows)
            snapshot->appointments.append(
                CoachAppointment::fromJson(backendrows::appointmentJson(std::move(row)), *self->clock));

        auto resourcesRead = readRows(self, backendrows::kCoachResources, TableQuery().orderBy(u"updated_at"_s));
        std::vector<Json> resourceRows = co_await resourcesRead;
        snapshot->resources = builtInResources();
        for (Json &row : resourceRows)
            snapshot->resources.append(CoachResource::fromJson(backendrows::resourceJson(std::move(row)), *self->clock));

        auto progressRead = readRows(self, backendrows::kResourceProgress, TableQuery());
        std::vector<Json> progressRows = co_await progressRead;
        for (Json &row : progressRows)
            snapshot->progress.append(
                StudentResourceProgress::fromJson(backendrows::resourceProgressJson(std::move(row)), *self->clock));

        auto workspacesRead = readRows(self, backendrows::kPreferenceWorkspaces, TableQuery());
        std::vector<Json> workspaceRows = co_await workspacesRead;
        for (Json &row : workspaceRows) {
            const QString key = backendrows::preferenceWorkspaceKey(row);
            snapshot->workspaces.insert(
                key, PreferenceWorkspace::fromJson(backendrows::preferenceWorkspaceJson(std::move(row)), *self->clock));
        }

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

    // Deletes the rows of the ids that vanished, one at a time. An id leaves the known set as soon
    // as its delete succeeded, so a save that fails later does not send it again.
    static QCoro::Task<> deleteVanished(std::shared_ptr<State> self, IdSet State::*known, const char *table,
                                        QString column, QSet<QString> remaining)
    {
        for (const QString &id : (self.get()->*known).missingFrom(remaining)) {
            auto request = self->client->remove(QString::fromLatin1(table), TableQuery().eq(column, id));
            co_await request;
            (self.get()->*known).remove(id);
        }
    }

    static QCoro::Task<> replaceStudentChildren(std::shared_ptr<State> self, const Json &student)
    {
        BackendClient &client = *self->client;
        const QString studentId = idOf(student);
        const auto byStudent = [&studentId] { return TableQuery().eq(u"student_id"_s, studentId); };
        auto deleteNet = client.remove(QString::fromLatin1(backendrows::kNetRecords), byStudent());
        auto deleteAnalyses = client.remove(QString::fromLatin1(backendrows::kExamAnalyses), byStudent());
        auto deleteNotes = client.remove(QString::fromLatin1(backendrows::kCoachNotes), byStudent());
        auto deletePrograms = client.remove(QString::fromLatin1(backendrows::kWeeklyPrograms), byStudent());
        auto deleteTopics = client.remove(QString::fromLatin1(backendrows::kTopicProgress), byStudent());
        std::exception_ptr failure;
        co_await settledVoid(deleteNet, failure);
        co_await settledVoid(deleteAnalyses, failure);
        co_await settledVoid(deleteNotes, failure);
        co_await settledVoid(deletePrograms, failure);
        co_await settledVoid(deleteTopics, failure);
        if (failure)
            std::rethrow_exception(failure);

        const auto rowsOf = [&](const char *listName, Json (*write)(const QString &, const Json &)) {
            std::vector<Json> rows;
            if (const Json *list = jsonio::find(student, listName); list != nullptr && list->is_array())
                for (const Json &record : *list)
                    rows.push_back(write(studentId, record));
            return rows;
        };
        // One table after another, each only when it has rows; the programme last.
        std::vector<std::pair<const char *, std::vector<Json>>> inserts;
        inserts.emplace_back(backendrows::kNetRecords, rowsOf("netRecords", backendrows::netRecordRow));
        inserts.emplace_back(backendrows::kExamAnalyses, rowsOf("examAnalyses", backendrows::examAnalysisRow));
        inserts.emplace_back(backendrows::kCoachNotes, rowsOf("coachNotes", backendrows::coachNoteRow));
        inserts.emplace_back(backendrows::kTopicProgress, backendrows::topicProgressRows(student));
        if (auto program = backendrows::weeklyProgramRow(student))
            inserts.emplace_back(backendrows::kWeeklyPrograms, std::vector<Json>{std::move(*program)});
        for (auto &[table, rows] : inserts) {
            if (rows.empty())
                continue;
            auto request = client.insert(QString::fromLatin1(table), rowList(std::move(rows)));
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
        for (qsizetype i = 0; i < students.size(); ++i) {
            const CoachStudent &student = students[i];
            const QString &id = uuidList[i];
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
            // From here the backend may hold anything between the old and the new student, so
            // until the whole write succeeds no value counts as saved, not even the old one.
            self->savedStudents.remove(id);
            auto upsert = self->client->upsert(QString::fromLatin1(backendrows::kStudents),
                                               backendrows::studentRow(form, self->coachId));
            co_await upsert;
            self->knownStudentIds.add(id);
            auto children = replaceStudentChildren(self, form);
            co_await children;
            self->savedStudents.insert(id, SavedStudent{student, std::move(text)});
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
            auto upsert = self->client->upsert(QString::fromLatin1(table), std::move(rows));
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
