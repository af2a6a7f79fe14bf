#pragma once

// What the benchmarks against the local backend share beyond the tests' own helpers (a running
// local backend's facts, fresh signed-in coaches, the request counters): running a task to its
// end without a time limit, and coaches with full files seeded through the real store.

#include "models/coach_student.h"
#include "support/async_support.h"
#include "support/store_test_support.h"

#include <QList>

namespace bench {

// Runs one task to its end in a local event loop; seeding a large file may take minutes.
template <class T> T run(QCoro::Task<T> task)
{
    return testing_support::await(std::move(task), 3'600'000);
}
inline void run(QCoro::Task<> task) { testing_support::await(std::move(task), 3'600'000); }

// The size of one coach's file: how many students and how much of each record per student.
struct FileShape {
    int students = 200;
    int netRecords = 40;
    int analyses = 20;
    int notes = 30;
    int topicStatuses = 200;
    int planBlocksPerDay = 8;
    int appointments = 500;
    int resources = 100;
    // Resource progress records and preference workspaces per student.
    int progressPerStudent = 0;
    bool workspaces = false;
};

// Student `index` of a full file: every record of the shape under fresh UUIDs, with `plan` (a
// weekly plan's JSON form) as its generated plan.
CoachStudent fullStudent(int index, const FileShape &shape, const Json &plan);
// The coach's students, with every record of the shape, under fresh UUIDs.
QList<CoachStudent> fullStudents(const FileShape &shape);
// Writes a whole file of the shape through the real store; returns its students.
QList<CoachStudent> seedFile(testing_support::SignedInCoach &coach, const FileShape &shape);

// The processor time this process, and this thread, has used, in milliseconds.
double processCpuMs();
double threadCpuMs();

// The main of a Google Benchmark program against the local backend: the process set up as the
// app's is, then the benchmarks the command line names.
int runBenchmarks(int argc, char **argv);

} // namespace bench
