#pragma once

// src/store: where a coach's data is kept: the store interface, the cloud store over the
// backend tables with their row forms and id rules, and the save queue.

#include "models/coach_appointment.h"
#include "models/coach_resource.h"
#include "models/coach_student.h"
#include "base/ordered_map.h"
#include "models/preference_records.h"

#include <QList>
#include <QString>

#include <qcoro/qcorotask.h>

// A coach's preference workspaces by student id, in the order they were read or made.
using PreferenceWorkspaceMap = OrderedMap<PreferenceWorkspace>;

// The coach panel's one way to the cloud: each operation loads or saves one whole collection.
// Loads hand out copies, which the caller may change freely without touching what the store
// holds. A save completes when the backend holds the given collection and fails with the first
// failed request; the caller runs saves one at a time.
class CoachDataStore {
public:
    virtual ~CoachDataStore() = default;

    // Most recently updated first.
    virtual QCoro::Task<QList<CoachStudent>> loadStudents() = 0;
    virtual QCoro::Task<> saveStudents(QList<CoachStudent> students) = 0;
    // Latest start first.
    virtual QCoro::Task<QList<CoachAppointment>> loadAppointments() = 0;
    virtual QCoro::Task<> saveAppointments(QList<CoachAppointment> appointments) = 0;
    // The built-in resources first, then the coach's own, most recently updated first.
    virtual QCoro::Task<QList<CoachResource>> loadResources() = 0;
    // The built-in resources in the list are ignored.
    virtual QCoro::Task<> saveResources(QList<CoachResource> resources) = 0;
    virtual QCoro::Task<QList<StudentResourceProgress>> loadResourceProgress() = 0;
    virtual QCoro::Task<> saveResourceProgress(QList<StudentResourceProgress> progress) = 0;
    virtual QCoro::Task<PreferenceWorkspaceMap> loadPreferenceWorkspaces() = 0;
    virtual QCoro::Task<> savePreferenceWorkspaces(PreferenceWorkspaceMap workspaces) = 0;
};
