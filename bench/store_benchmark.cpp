// The cloud store against the local backend, for a coach with 200 full students, 500 appointments
// and 100 own resources (bench/support/seeded_coach.h): the first load, a one-student save and a
// save of all 200 students changed. Run by hand with the local backend up:
//   VESTREL_LOCAL_BACKEND_FACTS=<state>/facts.json build/bench/store_benchmark
// (the facts file of localbackend/scripts/fixture.sh start). Prints, per run, the wall time, the
// client's own processor time (all its threads: decoding, record building) and its share of the
// wall time, the table requests the backend counted, and for the first load the bytes of the
// answers and the peak of the heap while loading.

#include "store/supabase_coach_store.h"
#include "support/seeded_coach.h"

#include <QElapsedTimer>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <benchmark/benchmark.h>

#include <malloc.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>

using namespace Qt::StringLiterals;
using namespace bench;

namespace {

struct Figures {
    double wallMs;
    double cpuMs;
    int requests;
};

template <class Step> Figures measure(Coach &coach, Step step)
{
    const int requestsBefore = restRequests(coach.facts, coach.userId);
    const double cpuBefore = processCpuMs();
    const auto wallBefore = std::chrono::steady_clock::now();
    step();
    const auto wallAfter = std::chrono::steady_clock::now();
    const double cpuAfter = processCpuMs();
    return {std::chrono::duration<double, std::milli>(wallAfter - wallBefore).count(), cpuAfter - cpuBefore,
            restRequests(coach.facts, coach.userId) - requestsBefore};
}

void report(benchmark::State &state, const Figures &figures)
{
    state.SetIterationTime(figures.wallMs / 1e3);
    state.counters["wall_ms"] = figures.wallMs;
    state.counters["client_ms"] = figures.cpuMs;
    state.counters["client_share"] = figures.cpuMs / figures.wallMs;
    state.counters["requests"] = figures.requests;
}

std::size_t heapInUse()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// The highest heap use seen while it runs, sampled every two milliseconds from a thread of its own.
class HeapPeak {
public:
    HeapPeak() : m_base(heapInUse()), m_peak(m_base), m_sampler([this] {
        while (!m_stop.load()) {
            const std::size_t now = heapInUse();
            m_peak.store(std::max(m_peak.load(), now));
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    })
    {
    }
    ~HeapPeak() { stop(); }
    // Above the use at the start.
    double stopMb()
    {
        stop();
        return double(m_peak.load() - std::min(m_peak.load(), m_base)) / 1e6;
    }

private:
    void stop()
    {
        m_stop = true;
        if (m_sampler.joinable())
            m_sampler.join();
    }
    std::size_t m_base;
    std::atomic<std::size_t> m_peak;
    std::atomic<bool> m_stop{false};
    std::thread m_sampler;
};

void firstLoad(benchmark::State &state)
{
    Coach &coach = seededCoach();
    auto *network = coach.client->findChild<QNetworkAccessManager *>();
    qint64 answerBytes = 0;
    const QMetaObject::Connection counting = QObject::connect(
        network, &QNetworkAccessManager::finished, network,
        [&answerBytes](QNetworkReply *reply) {
            // The client takes an answer as it arrives; its length is in the header.
            const qint64 bytes = std::max(reply->header(QNetworkRequest::ContentLengthHeader).toLongLong(),
                                          reply->bytesAvailable());
            answerBytes += bytes;
            if (qEnvironmentVariableIntValue("VESTREL_BENCH_TRACE") == 1)
                std::fprintf(stderr, "answer %.6f %s %lld\n", std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(), qPrintable(reply->url().path()), bytes);
        });
    // The store and what it loaded outlive the measurement, as in the app: taking them down is no
    // part of the load.
    std::unique_ptr<SupabaseCoachStore> store;
    QList<CoachStudent> students;
    const auto load = [&] {
        store = std::make_unique<SupabaseCoachStore>(*coach.client, coach.userId);
        students = run(store->loadStudents());
        if (students.size() != kStudents)
            state.SkipWithError("the load did not give every student");
    };
    const auto drop = [&] {
        students.clear();
        store.reset();
    };
    // VESTREL_BENCH_TRACE=1 prints each measured load's start and end, and when each answer ended
    // (with its path and size), on the monotonic clock, for keeping a profile to the loads alone;
    // and each load's own figures, which the counters only give as a mean.
    const bool tracing = qEnvironmentVariableIntValue("VESTREL_BENCH_TRACE") == 1;
    const auto seconds = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    for (auto _ : state) {
        answerBytes = 0;
        drop();
        const double start = seconds();
        const Figures figures = measure(coach, load);
        if (tracing)
            std::fprintf(stderr, "load %.6f %.6f wall %.1f ms client %.1f ms share %.3f\n", start, seconds(),
                         figures.wallMs, figures.cpuMs, figures.cpuMs / figures.wallMs);
        report(state, figures);
        state.counters["answers_mb"] = double(answerBytes) / 1e6;
    }
    // The heap's peak in a load of its own: the sampling thread would count in the processor time.
    answerBytes = 0;
    drop();
    malloc_trim(0);
    HeapPeak heap;
    load();
    const double peakMb = heap.stopMb();
    drop();
    state.counters["peak_heap_mb"] = peakMb;
    state.counters["peak_per_answer"] = peakMb / (double(answerBytes) / 1e6);
    QObject::disconnect(counting);
}

void saveOneChangedStudent(benchmark::State &state)
{
    Coach &coach = seededCoach();
    SupabaseCoachStore store(*coach.client, coach.userId);
    QList<CoachStudent> students = run(store.loadStudents());
    int round = 0;
    for (auto _ : state) {
        CoachStudent::Changes changes;
        changes.note = u"değişiklik "_s + QString::number(++round);
        students[kStudents / 2] = students[kStudents / 2].copyWith(changes);
        const Figures figures = measure(coach, [&] { run(store.saveStudents(students)); });
        report(state, figures);
    }
}

// Every student changed at once (an import, a change made to all): a fixed number of requests.
void saveAllChangedStudents(benchmark::State &state)
{
    Coach &coach = seededCoach();
    // VESTREL_BENCH_TRACE=1 prints when each request of the save ended, for finding the slow ones.
    QElapsedTimer clock;
    clock.start();
    QMetaObject::Connection tracing;
    if (qEnvironmentVariableIntValue("VESTREL_BENCH_TRACE") == 1)
        tracing = QObject::connect(coach.client->findChild<QNetworkAccessManager *>(), &QNetworkAccessManager::finished,
                                   coach.client.get(), [&clock](QNetworkReply *reply) {
                                       std::fprintf(stderr, "  %6lld ms  %s %s\n", clock.restart(),
                                                    reply->operation() == QNetworkAccessManager::DeleteOperation ? "DELETE" : "POST/GET",
                                                    qPrintable(reply->url().path()));
                                   });
    SupabaseCoachStore store(*coach.client, coach.userId);
    QList<CoachStudent> students = run(store.loadStudents());
    int round = 0;
    for (auto _ : state) {
        ++round;
        for (CoachStudent &student : students) {
            CoachStudent::Changes changes;
            changes.note = u"toplu değişiklik "_s + QString::number(round);
            student = student.copyWith(changes);
        }
        clock.restart();
        const Figures figures = measure(coach, [&] { run(store.saveStudents(students)); });
        report(state, figures);
    }
    QObject::disconnect(tracing);
}

} // namespace

BENCHMARK(firstLoad)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(saveOneChangedStudent)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(saveAllChangedStudents)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char **argv) { return runBenchmarks(argc, argv); }
