#pragma once

#include "base/clock.h"
#include "models/coach_student.h"

#include <vector>

// Students with arbitrary, often awkward content (blank texts, non-finite numbers, unmarked topics,
// zero targets, local and UTC times with microseconds) for property tests of the JSON forms.
namespace record_testing {

CoachStudent randomStudent(RandomSource &random);

// Students whose values sit at the edges of what their JSON forms write, each under a name that says
// what is odd about it: reals at and beyond their limits, integers at theirs, texts with quotes,
// backslashes, controls, Turkish letters and surrogates (lone ones, in map keys that meet as UTF-8,
// too), empty and missing parts, analyses with topics no reader keeps.
struct NamedStudent {
    const char *name;
    CoachStudent student;
};
std::vector<NamedStudent> awkwardStudents();

} // namespace record_testing
