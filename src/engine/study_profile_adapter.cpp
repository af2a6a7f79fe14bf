#include "engine/study_profile_adapter.h"

using namespace Qt::StringLiterals;

namespace {

// The second newest of the student's records of one exam (for "AYT" of the student's field too).
std::optional<NetRecord> secondNewestOf(const CoachStudent &student, const QString &exam)
{
    const QList<NetRecord> records = student.netRecordsFor(exam);
    if (records.size() < 2)
        return std::nullopt;
    return newestFirst(records).at(1);
}

} // namespace

UserStudyProfile studyProfileForStudent(const CoachStudent &student, const QStringList &availableTimes,
                                        const OrderedMap<double> &currentNets, double dailyStudyHours,
                                        double targetNet)
{
    UserStudyProfile::Changes changes;
    changes.targetNet = targetNet;
    changes.dailyStudyHours = dailyStudyHours;
    changes.availableTimes = availableTimes;
    changes.studyStyle = u"Orta bloklar"_s;
    return student.toStudyProfile(currentNets).copyWith(changes);
}

std::optional<UserStudyProfile> previousProfileForStudent(const CoachStudent &student)
{
    if (student.examType == u"TYT + AYT"_s) {
        const auto previousTyt = secondNewestOf(student, u"TYT"_s);
        const auto previousAyt = secondNewestOf(student, u"AYT"_s);
        if (!previousTyt && !previousAyt)
            return std::nullopt;
        OrderedMap<double> nets;
        for (const auto &[part, record] :
             {std::pair{u"TYT "_s, previousTyt}, std::pair{u"AYT "_s, previousAyt}})
            if (record)
                for (const auto &[lesson, net] : record->scores)
                    nets.insert(part + lesson, net);
        return student.toStudyProfile(nets);
    }
    const auto previous = student.previousNet();
    if (!previous || previous->examType != student.examType)
        return std::nullopt;
    if (student.examType == u"AYT"_s && previous->field != student.selectedField)
        return std::nullopt;
    return student.toStudyProfile(previous->scores);
}
