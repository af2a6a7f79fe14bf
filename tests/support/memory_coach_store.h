#pragma once

#include "services/coach_data_store.h"

#include <QStringList>

// A coach data store held in memory, for the panel's widget tests whose subject is not the cloud
// (layout, list, rail, page life). It logs every save and can be told to refuse loads.
class MemoryCoachStore final : public CoachDataStore {
public:
    QList<CoachStudent> students;
    QList<CoachAppointment> appointments;
    QList<CoachResource> resources = builtInResources();
    QList<StudentResourceProgress> progress;
    PreferenceWorkspaceMap workspaces;
    // The collections saved, in order.
    QStringList saves;
    int failingLoads = 0;

    QCoro::Task<QList<CoachStudent>> loadStudents() override;
    QCoro::Task<> saveStudents(QList<CoachStudent> list) override;
    QCoro::Task<QList<CoachAppointment>> loadAppointments() override;
    QCoro::Task<> saveAppointments(QList<CoachAppointment> list) override;
    QCoro::Task<QList<CoachResource>> loadResources() override;
    QCoro::Task<> saveResources(QList<CoachResource> list) override;
    QCoro::Task<QList<StudentResourceProgress>> loadResourceProgress() override;
    QCoro::Task<> saveResourceProgress(QList<StudentResourceProgress> list) override;
    QCoro::Task<PreferenceWorkspaceMap> loadPreferenceWorkspaces() override;
    QCoro::Task<> savePreferenceWorkspaces(PreferenceWorkspaceMap map) override;
};
