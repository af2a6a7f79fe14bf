// The cloud store against the local backend: the first load and a one-student save for a coach with
// 200 full students, 500 appointments and 100 own resources. Run by hand with the local backend up:
//   VESTREL_LOCAL_BACKEND_FACTS=<state>/facts.json build/bench/store_benchmark
// (the facts file of localbackend/scripts/fixture.sh start). Prints, per run, the wall time, the
// client's own processor time (JSON and record building, in this process) and the table requests
// the backend counted.

#include "store/supabase_coach_store.h"
#include "support/live_bench.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Qt::StringLiterals;

namespace {

struct Coach {
    testing_support::SignedInCoach signedIn;
    QList<CoachStudent> students;
};

constexpr int kStudents = bench::FileShape().students;

Coach &seededCoach()
{
    static Coach coach = [] {
        Coach out;
        out.signedIn = testing_support::signInNewCoach();
        out.students = bench::seedFile(out.signedIn, bench::FileShape());
        return out;
    }();
    return coach;
}

struct Figures {
    double wallMs;
    double cpuMs;
    int requests;
};

template <class Step> Figures measure(Coach &coach, Step step)
{
    const int requestsBefore = testing_support::restRequestCount(coach.signedIn.account.userId);
    const double cpuBefore = bench::processCpuMs();
    const auto wallBefore = std::chrono::steady_clock::now();
    step();
    const auto wallAfter = std::chrono::steady_clock::now();
    const double cpuAfter = bench::processCpuMs();
    return {std::chrono::duration<double, std::milli>(wallAfter - wallBefore).count(), cpuAfter - cpuBefore,
            testing_support::restRequestCount(coach.signedIn.account.userId) - requestsBefore};
}

void report(benchmark::State &state, const Figures &figures)
{
    state.SetIterationTime(figures.wallMs / 1e3);
    state.counters["wall_ms"] = figures.wallMs;
    state.counters["client_ms"] = figures.cpuMs;
    state.counters["client_share"] = figures.cpuMs / figures.wallMs;
    state.counters["requests"] = figures.requests;
}

void firstLoad(benchmark::State &state)
{
    Coach &coach = seededCoach();
    for (auto _ : state) {
        const Figures figures = measure(coach, [&] {
            SupabaseCoachStore store(*coach.signedIn.client, coach.signedIn.account.userId);
            const QList<CoachStudent> students = bench::run(store.loadStudents());
            if (students.size() != kStudents)
                state.SkipWithError("the load did not give every student");
        });
        report(state, figures);
    }
}

void saveOneChangedStudent(benchmark::State &state)
{
    Coach &coach = seededCoach();
    SupabaseCoachStore store(*coach.signedIn.client, coach.signedIn.account.userId);
    QList<CoachStudent> students = bench::run(store.loadStudents());
    int round = 0;
    for (auto _ : state) {
        CoachStudent::Changes changes;
        changes.note = u"değişiklik "_s + QString::number(++round);
        students[kStudents / 2] = students[kStudents / 2].copyWith(changes);
        const Figures figures = measure(coach, [&] { bench::run(store.saveStudents(students)); });
        report(state, figures);
    }
}

} // namespace

BENCHMARK(firstLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(saveOneChangedStudent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
