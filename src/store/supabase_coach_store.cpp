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
#include <array>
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

constexpr const char *kStudentLists[] = {"netRecords", "examAnalyses", "coachNotes"};

// The tables a student's rewrite replaces, in the order their inserts go out.
constexpr const char *kChildTables[] = {backendrows::kNetRecords, backendrows::kExamAnalyses, backendrows::kCoachNotes,
                                        backendrows::kTopicProgress, backendrows::kWeeklyPrograms};

// Writes of many records go in rounds of these sizes: few requests, each with a filter list and a
// body of moderate size (a hundred ids keep a request's address under 5 kB).
constexpr qsizetype kIdsPerRequest = 100;
constexpr std::size_t kStudentsPerRound = 100;
// Students compared on one worker thread at a time.
constexpr std::size_t kStudentsPerComparison = 25;

// One collection other than the students in its normalised JSON forms, ready to be compared
// with what the backend last took and to be written.
struct Collection {
    std::vector<Json> records;
    QStringList ids;

    std::string text() const
    {
        std::string out = "[";
        for (const Json &record : records)
            out += jsonio::dump(record) + ',';
        return out + ']';
    }
};

// A collection other than the students with the ids its records are written under, given at once;
// their normalised forms, made from the records and those ids alone, are made when needed, on
// any thread.
struct IdentifiedCollection {
    QStringList ids;
    std::function<std::vector<Json>()> forms;

    Collection collection() const { return Collection{forms(), ids}; }
};

// The text of a collection as the backend last took it whole, so that saving what is already there
// sends nothing. What the initial load read counts as taken; its text is made only when a save
// first compares with it: most sessions save few of the collections, if any.
class HeldText {
public:
    void set(std::string text)
    {
        m_text = std::move(text);
        m_make = nullptr;
    }
    void setLater(std::function<std::string()> make)
    {
        m_text.reset();
        m_make = std::move(make);
    }
    void reset()
    {
        m_text.reset();
        m_make = nullptr;
    }
    // Whether the backend holds a collection of exactly this text.
    bool holds(const std::string &text)
    {
        if (m_make)
            set(m_make());
        return m_text && *m_text == text;
    }

private:
    std::optional<std::string> m_text;
    std::function<std::string()> m_make;
};

// The store's memo of UUIDs for device-made ids and the aliases of its students: what the
// normalised forms of the records need of the store.
struct StoreIdentifiers {
    explicit StoreIdentifiers(RandomSource &random) : uuids(random) {}

    UuidMemo uuids;
    QHash<QString, QString> studentIdAliases;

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

    // A student's UUID with the UUIDs of its net records, exam analyses and coach notes, in their
    // order: what its normalised form needs of the store's memo.
    struct StudentUuids {
        QString student;
        std::array<QStringList, 3> records;
    };

    StudentUuids studentUuids(const CoachStudent &student, const QString &uuid)
    {
        StudentUuids out{uuid, {}};
        const auto give = [&](std::size_t list, const auto &records) {
            const QString prefix = QString::fromLatin1(kStudentLists[list]) + u':' + uuid + u':';
            DistinctIdKeys keys;
            out.records[list].reserve(records.size());
            for (const auto &record : records)
                out.records[list].append(uuids::isUuid(record.id) ? record.id
                                                                   : uuidFor(keys, prefix + record.id, record.id));
        };
        give(0, student.netRecords);
        give(1, student.examAnalyses);
        give(2, student.coachNotes);
        return out;
    }

    // The text of the student's JSON form under its UUID, its records under theirs. Touches nothing
    // of the store, so that it runs on a worker thread. `expected` is about the text's length.
    static backendrows::StudentText normalizedStudent(const CoachStudent &student, const StudentUuids &ids,
                                                      std::size_t expected)
    {
        // Loaded students have their UUIDs already: a copy is made only where an id differs.
        std::optional<CoachStudent> renamed;
        const auto renamedStudent = [&]() -> CoachStudent & {
            if (!renamed)
                renamed = student;
            return *renamed;
        };
        if (student.id != ids.student)
            renamedStudent().id = ids.student;
        const auto give = [&](auto list, std::size_t index) {
            const QStringList &uuids = ids.records[index];
            const auto &records = student.*list;
            for (qsizetype i = 0; i < records.size() && i < uuids.size(); ++i)
                if (records[i].id != uuids[i])
                    (renamedStudent().*list)[i].id = uuids[i];
        };
        give(&CoachStudent::netRecords, 0);
        give(&CoachStudent::examAnalyses, 1);
        give(&CoachStudent::coachNotes, 2);
        return backendrows::studentText(renamed ? *renamed : student, expected);
    }

    // The other collections take the same two steps: the identifiers each record is written
    // under, given by the store's memo; then the record's normalised form, made from the record and
    // those alone.

    // A record's identifiers as its normalised form writes them: its own, its student's and its
    // resource's (where it has them).
    struct RecordIds {
        QString id;
        QString studentId;
        QString resourceId;
    };

    RecordIds appointmentIds(const CoachAppointment &appointment, DistinctIdKeys &keys)
    {
        QString id = uuidFor(keys, u"appointment:"_s + appointment.id, appointment.id);
        return {std::move(id), studentReference(appointment.studentId), QString()};
    }

    static Json appointmentForm(const CoachAppointment &appointment, const RecordIds &ids)
    {
        Json json = appointment.toJson();
        json["id"] = jsonio::value(ids.id);
        json["studentId"] = jsonio::value(ids.studentId);
        return json;
    }

    RecordIds resourceIds(const CoachResource &resource, DistinctIdKeys &keys)
    {
        return {uuidFor(keys, u"resource:"_s + resource.id, resource.id), QString(), QString()};
    }

    static Json resourceForm(const CoachResource &resource, const RecordIds &ids)
    {
        Json json = resource.toJson();
        json["id"] = jsonio::value(ids.id);
        return json;
    }

    QString normalizeResourceId(const QString &resourceId)
    {
        if (uuids::isUuid(resourceId) || isBuiltInResourceId(resourceId))
            return resourceId;
        return uuids.uuidFor(u"resource:"_s + resourceId, resourceId);
    }

    RecordIds progressIds(const StudentResourceProgress &record, DistinctIdKeys &keys)
    {
        QString id = uuidFor(keys, u"resourceProgress:"_s + record.id, record.id);
        QString studentId = studentReference(record.studentId);
        return {std::move(id), std::move(studentId), normalizeResourceId(record.resourceId)};
    }

    static Json progressForm(const StudentResourceProgress &record, const RecordIds &ids)
    {
        Json json = record.toJson();
        json["id"] = jsonio::value(ids.id);
        json["studentId"] = jsonio::value(ids.studentId);
        json["resourceId"] = jsonio::value(ids.resourceId);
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

    // The records that `keep` keeps with their identifiers, each record's device-made id made
    // distinct within the list; their forms are made when asked for.
    template <class Record, class Keep>
    IdentifiedCollection identifyAll(const QList<Record> &records,
                                     RecordIds (StoreIdentifiers::*identify)(const Record &, DistinctIdKeys &),
                                     Json (*form)(const Record &, const RecordIds &), Keep keep)
    {
        DistinctIdKeys keys;
        IdentifiedCollection out;
        std::vector<std::pair<qsizetype, RecordIds>> kept;
        for (qsizetype i = 0; i < records.size(); ++i) {
            if (!keep(records[i]))
                continue;
            RecordIds ids = (this->*identify)(records[i], keys);
            out.ids.append(ids.id);
            kept.emplace_back(i, std::move(ids));
        }
        out.forms = [records, kept = std::move(kept), form] {
            std::vector<Json> forms;
            forms.reserve(kept.size());
            for (const auto &[at, ids] : kept)
                forms.push_back(form(records[at], ids));
            return forms;
        };
        return out;
    }

    IdentifiedCollection identifyAppointments(const QList<CoachAppointment> &appointments)
    {
        return identifyAll(appointments, &StoreIdentifiers::appointmentIds, &StoreIdentifiers::appointmentForm,
                           [](const auto &) { return true; });
    }

    // The coach's own resources only: the built-in ones never reach the backend.
    IdentifiedCollection identifyResources(const QList<CoachResource> &resources)
    {
        return identifyAll(resources, &StoreIdentifiers::resourceIds, &StoreIdentifiers::resourceForm,
                           [](const CoachResource &resource) { return !resource.isSystem; });
    }

    IdentifiedCollection identifyProgress(const QList<StudentResourceProgress> &progress)
    {
        return identifyAll(progress, &StoreIdentifiers::progressIds, &StoreIdentifiers::progressForm,
                           [](const auto &) { return true; });
    }

    // Keyed by the student's UUID; when two keys name one student, the later workspace wins. A
    // workspace's form gives its list's identifier, so its forms are made at once.
    IdentifiedCollection identifyWorkspaces(const PreferenceWorkspaceMap &workspaces)
    {
        OrderedMap<Json> byStudent;
        for (const auto &[key, workspace] : workspaces) {
            const QString studentId = studentReference(key);
            byStudent.insert(studentId, normalizePreferenceWorkspace(studentId, workspace));
        }
        IdentifiedCollection out;
        std::vector<Json> forms;
        for (const auto &[studentId, workspace] : byStudent) {
            out.ids.append(studentId);
            forms.push_back(workspace);
        }
        out.forms = [forms = std::move(forms)] { return forms; };
        return out;
    }
};

} // namespace

struct SupabaseCoachStore::State : StoreIdentifiers {
    State(BackendClient &backend, QString coach, const Clock &time, RandomSource &random)
        : StoreIdentifiers(random), client(&backend), coachId(std::move(coach)), clock(&time)
    {
    }

    // The client, or none once it is gone: the loads read their answers on worker threads and may
    // resume after the client has been destroyed.
    QPointer<BackendClient> client;
    QString coachId;
    const Clock *clock;
    // By student UUID: the student as last loaded (the load's own value) or written, and the JSON
    // text the backend holds for it (made only when a comparison needs it; a loaded student's ids
    // are its UUIDs already).
    struct SavedStudent {
        std::shared_ptr<const CoachStudent> value;
        std::optional<std::string> text;
    };
    QHash<QString, SavedStudent> savedStudents;
    IdSet knownStudentIds;
    IdSet knownAppointmentIds;
    IdSet knownResourceIds;
    IdSet knownProgressIds;
    IdSet knownWorkspaceStudentIds;
    // The text of each other collection as the backend last took it whole (none while unknown).
    HeldText syncedAppointments;
    HeldText syncedResources;
    HeldText syncedProgress;
    HeldText syncedWorkspaces;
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

    // The student rows are read first; the five child tables are then read together, each once for
    // all students, and their rows are read into records on worker threads while they arrive.
    static QCoro::Task<QList<CoachStudent>> fetchStudents(std::shared_ptr<State> self)
    {
        // Each read asks only for the columns its rows' readers take: a coach's file is tens of
        // megabytes of rows, a good part of it columns no reader looks at (the owner of every row).
        TableQuery studentsQuery;
        studentsQuery.select(backendrows::readColumns(backendrows::kStudents)).orderBy(u"updated_at"_s);
        WorkerFeed<tablereaders::StudentRowsStream> studentsFeed{tablereaders::StudentRowsStream()};
        auto studentsRead = self->backend().selectStream(
            QString::fromLatin1(backendrows::kStudents), std::move(studentsQuery),
            [feed = studentsFeed](QByteArray piece) mutable { feed.push(std::move(piece)); });
        co_await studentsRead;
        auto rowsRead = studentsFeed.finish();
        tablereaders::StudentRows rows = co_await rowsRead;
        if (rows.isEmpty())
            co_return QList<CoachStudent>();

        using tablereaders::ChildTable;
        const auto ids = std::make_shared<const QSet<QString>>(rows.ids());
        const std::pair<ChildTable, const char *> tables[] = {
            {ChildTable::netRecords, backendrows::kNetRecords},
            {ChildTable::examAnalyses, backendrows::kExamAnalyses},
            {ChildTable::coachNotes, backendrows::kCoachNotes},
            {ChildTable::weeklyPrograms, backendrows::kWeeklyPrograms},
            {ChildTable::topicProgress, backendrows::kTopicProgress},
        };
        std::vector<WorkerFeed<tablereaders::ChildTableStream>> feeds;
        std::vector<QCoro::Task<>> reads;
        for (const auto &[table, name] : tables) {
            feeds.emplace_back(tablereaders::ChildTableStream(table, ids, *self->clock));
            TableQuery query;
            query.select(backendrows::readColumns(name));
            if (table == ChildTable::weeklyPrograms)
                query.eq(u"is_active"_s, u"true"_s);
            reads.push_back(self->backend().selectStream(QString::fromLatin1(name), std::move(query),
                                                         [feed = feeds.back()](QByteArray piece) mutable {
                                                             feed.push(std::move(piece));
                                                         }));
        }
        std::exception_ptr failure;
        for (QCoro::Task<> &read : reads) {
            auto ended = settledVoid(read, failure);
            co_await ended;
        }
        if (failure)
            std::rethrow_exception(failure);
        // A table whose rows cannot be read fails the fetch, the first in the tables' order.
        tablereaders::StudentChildren children;
        for (auto &feed : feeds) {
            auto finishing = feed.finish();
            tablereaders::StudentChildren part = co_await finishing;
            children.merge(std::move(part));
        }

        auto reading = onWorkerThread([clock = self->clock, rows = std::move(rows), children = std::move(children)]() mutable {
            return tablereaders::students(std::move(rows), std::move(children), *clock);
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

        // Only a load that read everything tells the store what the backend holds: first its
        // students, whose ids the other collections' identifiers then know, then the other
        // collections, whose texts are made only when a save compares with them.
        self->rememberStudents(snapshot);
        self->rememberHeld(*snapshot);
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

    // A student to write: its UUID and the text of its normalised JSON form.
    struct PendingStudent {
        CoachStudent student;
        QString id;
        backendrows::StudentText form;
    };

    using Round = std::vector<PendingStudent>;

    // The body of one table's rows for every student of a round, ready to go out. Reads only the
    // round, which nothing changes while a round is written, so it runs on a worker thread.
    static PreparedRows roundRows(const Round &round, const char *table, const QString &coachId)
    {
        std::vector<backendrows::WrittenStudent> students;
        students.reserve(round.size());
        for (const PendingStudent &pending : round)
            students.push_back({pending.id, &pending.form, &pending.student});
        return backendrows::rowsBody(table, students, coachId);
    }

    // Writes one round of students. Their rows go in one upsert; then the deletes of all their rows
    // of the five child tables, together; once those have ended, each child table's new rows go in
    // one insert, the five inserts together. The bodies are made on worker threads while earlier
    // requests run. Ends only when every request it sent has ended, and fails with the first failure:
    // no request of a failed save may still change the backend when the save is tried again.
    static QCoro::Task<> writeRound(std::shared_ptr<State> self, std::shared_ptr<Round> round)
    {
        const std::shared_ptr<const Round> written = round;
        // From here the backend may hold anything between the old and the new students, so until
        // the whole round succeeds no value of them counts as saved, not even the old one.
        QStringList studentIds;
        for (const PendingStudent &pending : *round) {
            self->savedStudents.remove(pending.id);
            studentIds.append(pending.id);
        }
        auto studentRowsMade = onWorkerThread([written, coachId = self->coachId] {
            return roundRows(*written, backendrows::kStudents, coachId);
        });
        PreparedRows studentRows = co_await studentRowsMade;

        // The child rows are made while the students' rows and the deletes run.
        std::vector<QCoro::Task<PreparedRows>> bodies;
        for (const char *table : kChildTables)
            bodies.push_back(onWorkerThread([written, table, coachId = self->coachId] {
                return roundRows(*written, table, coachId);
            }));

        BackendClient &client = self->backend();
        std::exception_ptr failure;
        const QString studentTable = QString::fromLatin1(backendrows::kStudents);
        auto upsert = client.upsert(studentTable, std::move(studentRows));
        auto upserted = settledVoid(upsert, failure);
        co_await upserted;
        if (!failure) {
            for (const QString &id : studentIds)
                self->knownStudentIds.add(id);
            std::vector<QCoro::Task<>> deletes;
            for (const char *table : kChildTables) {
                TableQuery byStudents = TableQuery().in(u"student_id"_s, studentIds);
                deletes.push_back(client.remove(QString::fromLatin1(table), std::move(byStudents)));
            }
            for (QCoro::Task<> &removal : deletes) {
                auto removed = settledVoid(removal, failure);
                co_await removed;
            }
        }
        std::vector<PreparedRows> rows;
        for (QCoro::Task<PreparedRows> &body : bodies) {
            auto made = settled(body, failure);
            rows.push_back(co_await made);
        }
        if (failure)
            std::rethrow_exception(failure);

        std::vector<QCoro::Task<>> inserts;
        for (std::size_t i = 0; i < rows.size(); ++i)
            inserts.push_back(client.insert(QString::fromLatin1(kChildTables[i]), std::move(rows[i])));
        for (QCoro::Task<> &insert : inserts) {
            auto inserted = settledVoid(insert, failure);
            co_await inserted;
        }
        if (failure)
            std::rethrow_exception(failure);
        for (PendingStudent &pending : *round)
            self->savedStudents.insert(pending.id, SavedStudent{std::make_shared<const CoachStudent>(std::move(pending.student)),
                                                                std::move(pending.form.text)});
    }

    // A student that may have changed, with what comparing it needs.
    struct Candidate {
        CoachStudent student;
        StudentUuids ids;
        // What the backend holds for it, when the store knows.
        std::shared_ptr<const CoachStudent> saved;
        std::optional<std::string> savedText;
    };
    struct Compared {
        bool unchanged = false;
        backendrows::StudentText form;
        // The held value's text, when it had to be made.
        std::optional<std::string> savedText;
    };

    // The text of the student's normalised form, and whether that is the text the backend holds.
    static Compared compare(const Candidate &candidate)
    {
        Compared out;
        const std::string *savedText = candidate.savedText ? &*candidate.savedText : nullptr;
        if (candidate.saved && !savedText) {
            out.savedText = candidate.saved->toJsonText();
            savedText = &*out.savedText;
        }
        // A changed student's text is mostly as long as its last one.
        const std::size_t expected = savedText ? savedText->size() + savedText->size() / 8 + 1024 : 64 * 1024;
        out.form = normalizedStudent(candidate.student, candidate.ids, expected);
        out.unchanged = savedText && *savedText == out.form.text;
        return out;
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
        // Which students changed. The store's own state is read and given out here; making and
        // comparing the texts, most of the work, runs on worker threads, a share of the students each.
        std::vector<Candidate> candidates;
        for (qsizetype i = 0; i < students.size(); ++i) {
            const CoachStudent &student = students[i];
            const QString &id = uuidList[i];
            if (lastPlace.value(id) != i)
                continue;
            // A student the backend may not hold is written even when its text is unchanged.
            const bool known = self->knownStudentIds.contains(id);
            auto saved = self->savedStudents.constFind(id);
            const bool hasSaved = known && saved != self->savedStudents.constEnd();
            // The same value as last loaded or written encodes to the same text: no need to make it.
            if (hasSaved && *saved->value == student)
                continue;
            Candidate candidate{student, self->studentUuids(student, id), nullptr, std::nullopt};
            if (hasSaved) {
                candidate.saved = saved->value;
                candidate.savedText = saved->text;
            }
            candidates.push_back(std::move(candidate));
        }
        const auto sharedCandidates = std::make_shared<const std::vector<Candidate>>(std::move(candidates));
        std::vector<QCoro::Task<std::vector<Compared>>> comparing;
        for (std::size_t start = 0; start < sharedCandidates->size(); start += kStudentsPerComparison) {
            const std::size_t end = std::min(sharedCandidates->size(), start + kStudentsPerComparison);
            comparing.push_back(onWorkerThread([sharedCandidates, start, end] {
                std::vector<Compared> out;
                for (std::size_t i = start; i < end; ++i)
                    out.push_back(compare((*sharedCandidates)[i]));
                return out;
            }));
        }
        std::vector<PendingStudent> pending;
        for (std::size_t part = 0; part < comparing.size(); ++part) {
            std::vector<Compared> compared = co_await comparing[part];
            for (std::size_t i = 0; i < compared.size(); ++i) {
                const Candidate &candidate = (*sharedCandidates)[part * kStudentsPerComparison + i];
                Compared &result = compared[i];
                const QString &id = candidate.ids.student;
                if (candidate.saved) {
                    auto saved = self->savedStudents.find(id);
                    if (saved != self->savedStudents.end() && result.savedText && !saved->text)
                        saved->text = std::move(result.savedText);
                    if (result.unchanged) {
                        if (saved != self->savedStudents.end())
                            saved->value = std::make_shared<const CoachStudent>(candidate.student);
                        continue;
                    }
                }
                pending.push_back(PendingStudent{candidate.student, id, std::move(result.form)});
            }
        }

        // Many students in one round of requests: their rows in one upsert, their child rows
        // rewritten together. Rounds keep each request's filter and body to a moderate size; they
        // run side by side, each with its own students.
        std::vector<QCoro::Task<>> rounds;
        for (std::size_t start = 0; start < pending.size(); start += kStudentsPerRound) {
            const auto first = pending.begin() + std::ptrdiff_t(start);
            const auto last = pending.begin() + std::ptrdiff_t(std::min(pending.size(), start + kStudentsPerRound));
            auto round = std::make_shared<Round>(std::make_move_iterator(first), std::make_move_iterator(last));
            rounds.push_back(writeRound(self, std::move(round)));
        }
        std::exception_ptr failure;
        for (QCoro::Task<> &round : rounds) {
            auto ended = settledVoid(round, failure);
            co_await ended;
        }
        if (failure)
            std::rethrow_exception(failure);
    }

    using RowWriter = std::function<Json(const QString &id, const Json &record)>;

    // Brings one table in line with a collection: deletes of the vanished ids, then one upsert of
    // every record, unless the backend already holds exactly this collection. Ids enter the known
    // set once the upsert succeeded; only a complete write marks the collection as held.
    static QCoro::Task<> writeCollection(std::shared_ptr<State> self, IdSet State::*known, HeldText State::*synced,
                                         const char *table, QString deleteColumn, Collection collection,
                                         RowWriter writeRow)
    {
        std::string text = collection.text();
        HeldText &held = self.get()->*synced;
        const bool unchanged = held.holds(text);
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
        (self.get()->*synced).set(std::move(text));
    }

    // What the initial load read counts as held by the backend. A loaded student is kept as the
    // load's own value, its ids being its UUIDs already.
    void rememberStudents(const std::shared_ptr<const CloudSnapshot> &snapshot)
    {
        savedStudents.reserve(snapshot->students.size());
        for (const CoachStudent &student : snapshot->students) {
            knownStudentIds.add(student.id);
            studentIdAliases.insert(student.id, student.id);
            savedStudents.insert(student.id, SavedStudent{std::shared_ptr<const CoachStudent>(snapshot, &student),
                                                          std::nullopt});
        }
    }

    void rememberHeld(const CloudSnapshot &snapshot)
    {
        const auto remember = [](IdentifiedCollection collection, IdSet &known, HeldText &synced) {
            for (const QString &id : collection.ids)
                known.add(id);
            synced.setLater([collection = std::move(collection)] { return collection.collection().text(); });
        };
        remember(identifyAppointments(snapshot.appointments), knownAppointmentIds, syncedAppointments);
        remember(identifyResources(snapshot.resources), knownResourceIds, syncedResources);
        remember(identifyProgress(snapshot.progress), knownProgressIds, syncedProgress);
        remember(identifyWorkspaces(snapshot.workspaces), knownWorkspaceStudentIds, syncedWorkspaces);
    }

    static QCoro::Task<> saveAppointments(std::shared_ptr<State> self, QList<CoachAppointment> appointments)
    {
        auto loading = obtainInitialLoad(self);
        co_await loading;
        RowWriter writeRow = [](const QString &, const Json &record) { return backendrows::appointmentRow(record); };
        auto write = writeCollection(self, &State::knownAppointmentIds, &State::syncedAppointments,
                                     backendrows::kAppointments, u"id"_s, self->identifyAppointments(appointments).collection(),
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
                                     backendrows::kCoachResources, u"id"_s, self->identifyResources(resources).collection(),
                                     std::move(writeRow));
        co_await write;
    }

    static QCoro::Task<> saveResourceProgress(std::shared_ptr<State> self, QList<StudentResourceProgress> progress)
    {
        auto loading = obtainInitialLoad(self);
        co_await loading;
        RowWriter writeRow = [](const QString &, const Json &record) { return backendrows::resourceProgressRow(record); };
        auto write = writeCollection(self, &State::knownProgressIds, &State::syncedProgress,
                                     backendrows::kResourceProgress, u"id"_s, self->identifyProgress(progress).collection(),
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
                                     self->identifyWorkspaces(workspaces).collection(), std::move(writeRow));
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
