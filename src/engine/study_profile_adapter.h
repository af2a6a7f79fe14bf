#pragma once

#include "models/coach_student.h"
#include "base/ordered_map.h"
#include "models/user_study_profile.h"

#include <QStringList>

#include <optional>

// The two profiles the smart analysis compares: the one to plan for, made from the student and the
// values of the planning form, and the previous one, made from older net records.

// The student's profile with the form's nets, daily hours, target and time windows, and the study
// style "Orta bloklar"; exam, field, part targets and completed lessons stay the student's.
UserStudyProfile studyProfileForStudent(const CoachStudent &student, const QStringList &availableTimes,
                                        const OrderedMap<double> &currentNets, double dailyStudyHours,
                                        double targetNet);

// The student's profile with the nets of the second newest fitting record, or none when there is no
// such record. For "TYT + AYT" the second newest "TYT" record and the second newest "AYT" record of
// the student's field give the prefixed nets; for any other exam the second newest of all records
// counts, and only when its exam (for "AYT" also its field) is the student's.
std::optional<UserStudyProfile> previousProfileForStudent(const CoachStudent &student);
