#include "support/memory_coach_store.h"

#include "models/app_error.h"

#include <qcoro/qcorotimer.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

// QCoro moves from a non-const lvalue that is co_returned, so every answer is an explicit copy.

QCoro::Task<QList<CoachStudent>> MemoryCoachStore::loadStudents()
{
    co_await QCoro::sleepFor(1ms);
    if (failingLoads > 0) {
        --failingLoads;
        throw AppError(u"yüklenemedi"_s);
    }
    co_return QList<CoachStudent>(students);
}

QCoro::Task<> MemoryCoachStore::saveStudents(QList<CoachStudent> list)
{
    co_await QCoro::sleepFor(1ms);
    students = list;
    saves.append(u"students"_s);
}

QCoro::Task<QList<CoachAppointment>> MemoryCoachStore::loadAppointments()
{
    co_return QList<CoachAppointment>(appointments);
}

QCoro::Task<> MemoryCoachStore::saveAppointments(QList<CoachAppointment> list)
{
    co_await QCoro::sleepFor(1ms);
    appointments = list;
    saves.append(u"appointments"_s);
}

QCoro::Task<QList<CoachResource>> MemoryCoachStore::loadResources()
{
    co_return QList<CoachResource>(resources);
}

QCoro::Task<> MemoryCoachStore::saveResources(QList<CoachResource> list)
{
    co_await QCoro::sleepFor(1ms);
    resources = list;
    saves.append(u"resources"_s);
}

QCoro::Task<QList<StudentResourceProgress>> MemoryCoachStore::loadResourceProgress()
{
    co_return QList<StudentResourceProgress>(progress);
}

QCoro::Task<> MemoryCoachStore::saveResourceProgress(QList<StudentResourceProgress> list)
{
    co_await QCoro::sleepFor(1ms);
    progress = list;
    saves.append(u"resourceProgress"_s);
}

QCoro::Task<PreferenceWorkspaceMap> MemoryCoachStore::loadPreferenceWorkspaces()
{
    co_return PreferenceWorkspaceMap(workspaces);
}

QCoro::Task<> MemoryCoachStore::savePreferenceWorkspaces(PreferenceWorkspaceMap map)
{
    co_await QCoro::sleepFor(1ms);
    workspaces = map;
    saves.append(u"preferenceWorkspaces"_s);
}
