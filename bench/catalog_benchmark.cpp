// The programme catalogue's load on the sample catalogue the build writes (about 25,000
// programmes): reading the bytes, parsing, building the records and maps, and validating. Run by
// hand: build/bench/catalog_benchmark [asset folder]. Prints the median of each step over the runs,
// its share of the whole, and the process's peak memory. Target: the whole load and validation in
// at most 130 ms.

#include "counselling/preference_catalog_reader.h"
#include "counselling/preference_catalog_service.h"
#include "counselling/preference_catalog_validator.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#if defined(__unix__)
#include <sys/resource.h>
#endif

namespace {

using SteadyClock = std::chrono::steady_clock;

double millis(std::int64_t nanos)
{
    return double(nanos) / 1e6;
}

std::int64_t nanosSince(SteadyClock::time_point start)
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(SteadyClock::now() - start).count();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

long peakMemoryKb()
{
#if defined(__unix__)
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
#else
    return -1;
#endif
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QString folder = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromUtf8(VESTREL_PREFERENCE_ASSET_DIR);
    const QDir dir(folder);
    const QString programsPath = dir.filePath(QString::fromUtf16(PreferenceCatalogService::kProgramsFileName));
    const QString conditionsPath = dir.filePath(QString::fromUtf16(PreferenceCatalogService::kSpecialConditionsFileName));

    constexpr int kRuns = 15;
    std::vector<double> read, parse, records, maps, conditions, validate, total;
    qsizetype programCount = 0;
    qsizetype issueCount = 0;
    qsizetype bytes = 0;
    for (int run = 0; run < kRuns; ++run) {
        const auto start = SteadyClock::now();
        CatalogFileBytes programs = readCatalogFile(programsPath);
        CatalogFileBytes conditionBytes = readCatalogFile(conditionsPath);
        const std::int64_t readNanos = nanosSince(start);
        if (programs.failure) {
            std::fprintf(stderr, "%s\n", qPrintable(*programs.failure));
            return 1;
        }
        PreferenceCatalogDecodeTimings timings;
        const DecodedPreferenceCatalog decoded = decodePreferenceCatalog(
            programs.bytes, conditionBytes.failure ? std::nullopt : std::optional<QByteArray>(conditionBytes.bytes),
            &timings);
        if (decoded.failure) {
            std::fprintf(stderr, "%s\n", qPrintable(*decoded.failure));
            return 1;
        }
        const auto validateStart = SteadyClock::now();
        const PreferenceCatalogValidationResult result =
            PreferenceCatalogValidator::validate(decoded.programs, decoded.universities);
        const std::int64_t validateNanos = nanosSince(validateStart);
        const std::int64_t totalNanos = nanosSince(start);

        read.push_back(millis(readNanos));
        parse.push_back(millis(timings.parseNanos));
        records.push_back(millis(timings.recordsNanos));
        maps.push_back(millis(timings.mapsNanos));
        conditions.push_back(millis(timings.conditionsNanos));
        validate.push_back(millis(validateNanos));
        total.push_back(millis(totalNanos));
        programCount = decoded.programs.size();
        issueCount = result.issues.size();
        bytes = programs.bytes.size();
    }

    const double whole = median(total);
    std::printf("catalogue: %lld programmes, %.1f MB, %lld set aside by the validator; median of %d runs\n",
                static_cast<long long>(programCount), double(bytes) / 1e6, static_cast<long long>(issueCount), kRuns);
    auto line = [whole](const char *name, const std::vector<double> &values) {
        const double m = median(values);
        std::printf("  %-32s %8.2f ms  %5.1f %%\n", name, m, 100.0 * m / whole);
    };
    line("read the bytes", read);
    line("parse (simdjson)", parse);
    line("special conditions", conditions);
    line("build the records", records);
    line("build the code map", maps);
    line("validate", validate);
    std::printf("  %-32s %8.2f ms  (target 130 ms)\n", "whole load and validation", whole);
    std::printf("peak memory: %.1f MB\n", double(peakMemoryKb()) / 1024.0);
    return 0;
}
