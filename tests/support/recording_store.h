#pragma once

#include "store/coach_data_store.h"

#include <QStringList>

#include <memory>

// Passes every call to a real store and notes the saves as they end: "<collection>" when the
// store took it, "<collection> failed" otherwise. Lets the panel's live tests see the order of the
// writes the cloud received.
class RecordingStore final : public CoachDataStore {
public:
    explicit RecordingStore(std::shared_ptr<CoachDataStore> inner) : m_inner(std::move(inner)) {}

    QStringList saves;
    // Saves of any collection that were started, failed attempts included.
    int attempts = 0;

    QCoro::Task<QList<CoachStudent>> loadStudents() override { return m_inner->loadStudents(); }
    QCoro::Task<QList<CoachAppointment>> loadAppointments() override { return m_inner->loadAppointments(); }
    QCoro::Task<QList<CoachResource>> loadResources() override { return m_inner->loadResources(); }
    QCoro::Task<QList<StudentResourceProgress>> loadResourceProgress() override { return m_inner->loadResourceProgress(); }
    QCoro::Task<PreferenceWorkspaceMap> loadPreferenceWorkspaces() override { return m_inner->loadPreferenceWorkspaces(); }

    QCoro::Task<> saveStudents(QList<CoachStudent> list) override;
    QCoro::Task<> saveAppointments(QList<CoachAppointment> list) override;
    QCoro::Task<> saveResources(QList<CoachResource> list) override;
    QCoro::Task<> saveResourceProgress(QList<StudentResourceProgress> list) override;
    QCoro::Task<> savePreferenceWorkspaces(PreferenceWorkspaceMap map) override;

private:
    QCoro::Task<> note(QString collection, QCoro::Task<> save);

    std::shared_ptr<CoachDataStore> m_inner;
};
