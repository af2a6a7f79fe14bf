#pragma once

#include "base/clock.h"
#include "models/coach_student.h"

// Students with arbitrary, often awkward content (blank texts, non-finite numbers, unmarked topics,
// zero targets, local and UTC times with microseconds) for property tests of the JSON forms.
namespace record_testing {

CoachStudent randomStudent(RandomSource &random);

} // namespace record_testing
