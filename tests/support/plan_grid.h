#pragma once

#include "models/user_study_profile.h"

#include <optional>
#include <vector>

// The planning engine's whole grid of students, shared by the golden test and the engine
// benchmark: every exam and field, daily hours from 1 to 10 in half hours, every set of time
// windows, for nets at none, some and all of each maximum (4,560 profiles), followed by 1,032
// seeded random profiles with odd hours, unknown or repeated windows, nets outside their range and
// a previous profile to compare with. The same list on every run and every platform.
namespace plan_testing {

struct GridStudent {
    UserStudyProfile profile;
    std::optional<UserStudyProfile> previous;
};

inline constexpr int kRegularGridSize = 3 * 10 * 19 * 8;
inline constexpr int kRandomGridSize = 1032;

std::vector<GridStudent> planGrid();

} // namespace plan_testing
