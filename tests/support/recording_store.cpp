#include "support/recording_store.h"

using namespace Qt::StringLiterals;

QCoro::Task<> RecordingStore::note(QString collection, QCoro::Task<> save)
{
    ++attempts;
    bool failed = false;
    try {
        co_await std::move(save);
    } catch (...) {
        failed = true;
        saves.append(collection + u" failed"_s);
    }
    if (failed)
        throw std::runtime_error("save failed");
    saves.append(collection);
}

QCoro::Task<> RecordingStore::saveStudents(QList<CoachStudent> list)
{
    return note(u"students"_s, m_inner->saveStudents(std::move(list)));
}

QCoro::Task<> RecordingStore::saveAppointments(QList<CoachAppointment> list)
{
    return note(u"appointments"_s, m_inner->saveAppointments(std::move(list)));
}

QCoro::Task<> RecordingStore::saveResources(QList<CoachResource> list)
{
    return note(u"resources"_s, m_inner->saveResources(std::move(list)));
}

QCoro::Task<> RecordingStore::saveResourceProgress(QList<StudentResourceProgress> list)
{
    return note(u"resourceProgress"_s, m_inner->saveResourceProgress(std::move(list)));
}

QCoro::Task<> RecordingStore::savePreferenceWorkspaces(PreferenceWorkspaceMap map)
{
    return note(u"preferenceWorkspaces"_s, m_inner->savePreferenceWorkspaces(std::move(map)));
}
