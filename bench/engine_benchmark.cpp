// The planning engine over the whole grid of its golden test (tests/support/plan_grid.h: 5,592
// students of every exam and field, every daily budget and set of windows, and random ones):
// analysis, plan and the plan's JSON text for each. Prints the time per plan (the median of
// several passes over the grid), the processor instructions per plan where the system lets a
// program count them, and the digest the golden test holds. Target: 60 µs a plan or less.
//   build/bench/engine_benchmark [passes [stride]]
// A stride above 1 runs every stride-th student only (for a profiler such as callgrind).

#include "engine/smart_study_analyzer.h"
#include "engine/study_plan_generator.h"
#include "support/plan_grid.h"

#include <QCryptographicHash>

#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace plan_testing;

namespace {

const FixedClock kClock(DateTime::fromParts(2026, 1, 5, 9, 30, 0, 0, 0, true));

// Counts the instructions this thread retires, where the kernel allows it (perf_event_paranoid).
class InstructionCounter {
public:
    InstructionCounter()
    {
        perf_event_attr attr{};
        attr.type = PERF_TYPE_HARDWARE;
        attr.size = sizeof attr;
        attr.config = PERF_COUNT_HW_INSTRUCTIONS;
        attr.disabled = 1;
        attr.exclude_kernel = 1;
        attr.exclude_hv = 1;
        m_fd = int(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
    }
    ~InstructionCounter()
    {
        if (m_fd >= 0)
            close(m_fd);
    }
    bool available() const { return m_fd >= 0; }
    void start()
    {
        ioctl(m_fd, PERF_EVENT_IOC_RESET, 0);
        ioctl(m_fd, PERF_EVENT_IOC_ENABLE, 0);
    }
    long long stop()
    {
        ioctl(m_fd, PERF_EVENT_IOC_DISABLE, 0);
        long long count = 0;
        if (read(m_fd, &count, sizeof count) != sizeof count)
            return -1;
        return count;
    }

private:
    int m_fd = -1;
};

// One pass over the grid; the plans' JSON texts go into the digest when one is given.
std::size_t pass(const std::vector<GridStudent> &grid, QCryptographicHash *digest)
{
    std::size_t bytes = 0;
    for (const GridStudent &student : grid) {
        const SmartStudyAnalysis analysis =
            SmartStudyAnalyzer().analyzeWithPreviousProfile(student.profile, student.previous);
        const WeeklyStudyPlan plan = StudyPlanGenerator::generate(analysis, kClock);
        const std::string text = plan.toJsonText();
        bytes += text.size();
        if (digest) {
            digest->addData(QByteArrayView(text.data(), qsizetype(text.size())));
            digest->addData("\n");
        }
    }
    return bytes;
}

} // namespace

int main(int argc, char **argv)
{
    const int passes = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int stride = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    std::vector<GridStudent> grid;
    {
        std::vector<GridStudent> all = planGrid();
        for (std::size_t i = 0; i < all.size(); i += std::size_t(stride))
            grid.push_back(std::move(all[i]));
    }
    const double plans = double(grid.size());

    QCryptographicHash digest(QCryptographicHash::Sha256);
    pass(grid, &digest);

    std::vector<double> perPlan;
    for (int i = 0; i < passes; ++i) {
        const auto begin = std::chrono::steady_clock::now();
        const std::size_t bytes = pass(grid, nullptr);
        const auto end = std::chrono::steady_clock::now();
        if (bytes == 0)
            return 1;
        perPlan.push_back(std::chrono::duration<double, std::micro>(end - begin).count() / plans);
    }
    std::sort(perPlan.begin(), perPlan.end());

    std::printf("Planning engine over the grid of %zu students (analysis, plan, JSON text)\n", grid.size());
    std::printf("  time per plan: median %.1f µs, best %.1f µs over %d passes (target 60 µs, 20x faster than 1.2 ms)\n",
                perPlan[perPlan.size() / 2], perPlan.front(), passes);
    InstructionCounter counter;
    if (counter.available()) {
        counter.start();
        pass(grid, nullptr);
        const long long instructions = counter.stop();
        std::printf("  instructions per plan: %.0f\n", double(instructions) / plans);
    } else {
        std::printf("  instructions per plan: not countable here (perf_event_paranoid); valgrind --tool=callgrind "
                    "gives them\n");
    }
    std::printf("  grid digest: %s\n", digest.result().toHex().constData());
    return 0;
}
