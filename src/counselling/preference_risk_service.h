#pragma once

#include "models/preference_records.h"

// The rule-based placement risk of one programme for one student. Pure; never fails.
class PreferenceRiskService {
public:
    // Compares the student's rank in the programme's score type with the weighted reference of the
    // programme's last three ranked years (0.6, 0.3, 0.1, newest first): a ratio up to 0.80 is safe,
    // up to 1.05 realistic, up to 1.25 risky, above that very risky. A current quota at least a tenth
    // below the quota of the newest ranked year raises the level one step.
    static PreferenceRiskResult assess(const PreferenceStudentProfile &profile, const PreferenceProgram &program);

    // The level one step riskier; very risky stays.
    static PreferenceRiskLevel raised(PreferenceRiskLevel level);
};
