#pragma once

#include "store/coach_data_store.h"

#include "base/clock.h"

#include <QString>

#include <memory>

class BackendClient;

// The coach data store over the backend tables, made for one signed-in coach. It reads every table
// once, in one initial load that starts on construction and that every operation shares and waits
// for; later loads are answered from that load. Saves compare each collection with what the store
// knows the backend holds and send only the differences: deletes of vanished ids, the rows of
// changed students with all their child rows, one upsert for each other collection. Ids that are
// no UUIDs are given UUIDs the store keeps for its lifetime. Failures are never caught here: a
// failed request fails the operation, and a failed initial load is forgotten so the next
// operation loads again. Requests of a running operation keep the store's state alive.
class SupabaseCoachStore final : public CoachDataStore {
public:
    // `client` must outlive the store; it is signed in as the coach `coachId`.
    SupabaseCoachStore(BackendClient &client, QString coachId, const Clock &clock = Clock::system(),
                       RandomSource &random = RandomSource::secure());
    ~SupabaseCoachStore() override;

    SupabaseCoachStore(const SupabaseCoachStore &) = delete;
    SupabaseCoachStore &operator=(const SupabaseCoachStore &) = delete;

    const QString &coachId() const;

    QCoro::Task<QList<CoachStudent>> loadStudents() override;
    QCoro::Task<> saveStudents(QList<CoachStudent> students) override;
    QCoro::Task<QList<CoachAppointment>> loadAppointments() override;
    QCoro::Task<> saveAppointments(QList<CoachAppointment> appointments) override;
    QCoro::Task<QList<CoachResource>> loadResources() override;
    QCoro::Task<> saveResources(QList<CoachResource> resources) override;
    QCoro::Task<QList<StudentResourceProgress>> loadResourceProgress() override;
    QCoro::Task<> saveResourceProgress(QList<StudentResourceProgress> progress) override;
    QCoro::Task<PreferenceWorkspaceMap> loadPreferenceWorkspaces() override;
    QCoro::Task<> savePreferenceWorkspaces(PreferenceWorkspaceMap workspaces) override;

    struct State;

private:
    std::shared_ptr<State> m_state;
};
