// The counselling page's catalogue work on the sample catalogue the build writes (about 25,000
// programmes): deriving the page's view once per load, then one keystroke of search (filter,
// exclude the listed codes, keep the rank order) and a change of one filter. Run by hand:
// build/bench/counselling_benchmark [asset folder]. Target: each keystroke and filter change under
// 16 ms.

#include "counselling/counseling_catalog.h"
#include "counselling/preference_catalog_reader.h"
#include "counselling/preference_catalog_service.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using SteadyClock = std::chrono::steady_clock;

double millisSince(SteadyClock::time_point start)
{
    return std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
}

struct Figures {
    double median = 0;
    double worst = 0;
};

Figures figuresOf(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return {values[values.size() / 2], values.back()};
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QDir dir(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString::fromUtf8(VESTREL_PREFERENCE_ASSET_DIR));
    CatalogFileBytes programs = readCatalogFile(dir.filePath(QString::fromUtf16(PreferenceCatalogService::kProgramsFileName)));
    CatalogFileBytes conditions =
        readCatalogFile(dir.filePath(QString::fromUtf16(PreferenceCatalogService::kSpecialConditionsFileName)));
    if (programs.failure) {
        std::fprintf(stderr, "%s\n", qPrintable(*programs.failure));
        return 1;
    }
    const DecodedPreferenceCatalog decoded = decodePreferenceCatalog(
        programs.bytes, conditions.failure ? std::nullopt : std::optional<QByteArray>(conditions.bytes));
    PreferenceCatalogSnapshot snapshot{decoded.universities, decoded.programs};

    std::vector<double> derive;
    CounselingCatalog catalog;
    for (int run = 0; run < 5; ++run) {
        const auto start = SteadyClock::now();
        catalog = CounselingCatalog(snapshot, QString(), 2025, QString(), 0);
        derive.push_back(millisSince(start));
    }

    // A list of fifteen programmes, as a student's list holds them.
    QSet<QString> listed;
    for (qsizetype i = 0; i < 15; ++i)
        listed.insert(catalog.programs().at(i * 1000).code);

    const QStringList typed{QString::fromUtf8("m"), QString::fromUtf8("mü"), QString::fromUtf8("müh"), QString::fromUtf8("mühe"),
                            QString::fromUtf8("mühen"), QString::fromUtf8("mühendis"), QString::fromUtf8("i"),
                            QString::fromUtf8("is"), QString::fromUtf8("ist"), QString::fromUtf8("istanbul"), QString::fromUtf8("1049")};
    std::vector<double> keystrokes;
    qsizetype shown = 0;
    for (int round = 0; round < 10; ++round) {
        for (const QString &query : typed) {
            CatalogFilter filter;
            filter.query = query;
            const auto start = SteadyClock::now();
            shown = catalog.visible(filter, listed).size();
            keystrokes.push_back(millisSince(start));
        }
    }

    std::vector<double> filterChanges;
    for (int round = 0; round < 20; ++round) {
        CatalogFilter filter;
        filter.cities = {catalog.cities().at(round % catalog.cities().size())};
        auto start = SteadyClock::now();
        catalog.visible(filter, listed);
        filterChanges.push_back(millisSince(start));
        filter.scholarships = {catalog.scholarships().constFirst()};
        filter.accreditedOnly = round % 2 == 0;
        start = SteadyClock::now();
        catalog.visible(filter, listed);
        filterChanges.push_back(millisSince(start));
        CatalogFilter none;
        start = SteadyClock::now();
        catalog.visible(none, listed);
        filterChanges.push_back(millisSince(start));
    }

    const Figures d = figuresOf(derive);
    const Figures k = figuresOf(keystrokes);
    const Figures f = figuresOf(filterChanges);
    std::printf("catalogue: %lld accepted programmes, %lld cities, %lld departments; 15 listed codes excluded\n",
                static_cast<long long>(catalog.programs().size()), static_cast<long long>(catalog.cities().size()),
                static_cast<long long>(catalog.departments().size()));
    std::printf("  derive once per load (validate, option lists, search texts, rank order): median %.2f ms, worst %.2f ms\n",
                d.median, d.worst);
    std::printf("  one keystroke of search (%zu runs): median %.2f ms, worst %.2f ms (target 16 ms); last shows %lld\n",
                keystrokes.size(), k.median, k.worst, static_cast<long long>(shown));
    std::printf("  change of one filter (%zu runs): median %.2f ms, worst %.2f ms (target 16 ms)\n", filterChanges.size(),
                f.median, f.worst);
    return 0;
}
