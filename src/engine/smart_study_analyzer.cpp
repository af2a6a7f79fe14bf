#include "engine/smart_study_analyzer.h"

#include "catalog/exam_config_service.h"

#include <algorithm>
#include <memory>
#include <mutex>
#include <vector>

namespace {

int groupOf(const LessonPriority &row)
{
    if (row.isCore)
        return 0;
    return row.isLight ? 2 : 1;
}

// What the analysis reads from the catalogue for one exam and field: the same for every student of
// that pair.
struct AnalysisCatalogue {
    struct Lesson {
        ExamLessonConfig config;
        QStringList rawNames;
        double impactMultiplier = 1;
        bool isLight = false;
    };
    std::vector<Lesson> lessons;
    double totalMaxNet = 0;
    double largestMultiplier = 0;
};

AnalysisCatalogue readCatalogue(const QString &examType, const std::optional<QString> &field)
{
    AnalysisCatalogue out;
    out.totalMaxNet = ExamConfigService::getTotalMaxNetForExamAndField(examType, field);
    for (const ExamLessonConfig &lesson :
         ExamConfigService::getAnalysisLessonsForExamAndField(examType, field)) {
        out.largestMultiplier =
            std::max(out.largestMultiplier,
                     ExamConfigService::getLessonImpactMultiplier(examType, field, lesson.name));
        AnalysisCatalogue::Lesson &entry = out.lessons.emplace_back();
        entry.config = lesson;
        entry.rawNames = ExamConfigService::getRawLessonNamesForDisplay(examType, field, lesson.name);
        entry.isLight = lesson.isLight || ExamConfigService::isLightLessonName(lesson.name);
        const std::optional<ExamLessonConfig> config =
            ExamConfigService::getLessonConfig(examType, lesson.name, field);
        entry.impactMultiplier = config ? config->impactMultiplier : 1.0;
    }
    return out;
}

// The catalogue's answers for a pair, read once per pair and then shared.
std::shared_ptr<const AnalysisCatalogue> catalogueFor(const QString &examType,
                                                      const std::optional<QString> &field)
{
    struct Known {
        QString examType;
        std::optional<QString> field;
        std::shared_ptr<const AnalysisCatalogue> catalogue;
    };
    static std::mutex mutex;
    static std::vector<Known> known;
    {
        const std::lock_guard<std::mutex> lock(mutex);
        for (const Known &entry : known)
            if (entry.examType == examType && entry.field == field)
                return entry.catalogue;
    }
    auto catalogue = std::make_shared<const AnalysisCatalogue>(readCatalogue(examType, field));
    const std::lock_guard<std::mutex> lock(mutex);
    // The catalogue's pairs are a few dozen; stored exam types or fields it does not know are
    // answered without being kept beyond a bound.
    if (known.size() < 64)
        known.push_back({examType, field, catalogue});
    return catalogue;
}

} // namespace

SmartStudyAnalysis
SmartStudyAnalyzer::analyzeWithPreviousProfile(const UserStudyProfile &profile,
                                               const std::optional<UserStudyProfile> &previousProfile) const
{
    return analyzeProfile(profile, buildLessonNetChanges(profile, previousProfile));
}

SmartStudyAnalysis SmartStudyAnalyzer::analyzeProfile(const UserStudyProfile &profile,
                                                      const OrderedMap<double> &netChanges) const
{
    const std::shared_ptr<const AnalysisCatalogue> catalogue =
        catalogueFor(profile.examType, profile.selectedField);
    const double totalMaxNet = catalogue->totalMaxNet;
    const double largestMultiplier = catalogue->largestMultiplier;

    QList<LessonPriority> rows;
    rows.reserve(qsizetype(catalogue->lessons.size()));
    for (const AnalysisCatalogue::Lesson &entry : catalogue->lessons) {
        const ExamLessonConfig &lesson = entry.config;
        const QStringList &raw = entry.rawNames;
        LessonPriority row;
        row.lessonName = lesson.name;
        // The lesson's own analysis row gives its planning values; for a merged lesson that is the
        // merged row, never one of the papers behind it.
        row.maxNet = lesson.maxNet;
        row.isLight = entry.isLight;
        row.isCore = lesson.isCore && !row.isLight;
        row.kind = lesson.kind;
        row.minWeeklyMinutes = lesson.minWeeklyMinutes;
        row.maxWeeklyPercent = lesson.maxWeeklyPercent;
        row.impactMultiplier = entry.impactMultiplier;
        row.currentNet = sumCurrentNet(profile, raw);
        row.netChange = sumNetChange(lesson.name, netChanges, raw);
        row.topicsCompleted = topicsCompleted(lesson.name, profile, raw);

        const double g = row.maxNet;
        const double d = std::max(totalMaxNet, 1.0);
        const double lessonMax = std::max(g, 1.0);
        const double target = std::min(g, profile.targetNet * g / d);
        const double toTarget = std::clamp((target - row.currentNet) / lessonMax, 0.0, 1.0);
        const double toMaximum = std::clamp((g - row.currentNet) / lessonMax, 0.0, 1.0);
        row.gap = std::max(toTarget, 0.45 * toMaximum);

        const double weightShare = g / d;
        const double multiplierShare =
            largestMultiplier == 0.0 ? 0.0 : row.impactMultiplier / largestMultiplier;
        double b = 0.68 * row.gap + 0.18 * weightShare + 0.14 * multiplierShare;
        if (row.isCore)
            b = b + 0.14 + 0.18 * row.gap;
        if (!row.topicsCompleted)
            b = row.isCore ? b + 0.08 : b + 0.04;
        if (row.isLight)
            b = 0.48 * b + 0.08 * row.gap;
        row.priority = row.isCore ? b : 0.2 * b;
        rows.append(std::move(row));
    }

    std::stable_sort(rows.begin(), rows.end(), [](const LessonPriority &a, const LessonPriority &b) {
        if (groupOf(a) != groupOf(b))
            return groupOf(a) < groupOf(b);
        if (a.priority != b.priority)
            return a.priority > b.priority;
        return a.gap > b.gap;
    });
    return SmartStudyAnalysis{profile, std::move(rows)};
}

OrderedMap<double>
SmartStudyAnalyzer::buildLessonNetChanges(const UserStudyProfile &profile,
                                          const std::optional<UserStudyProfile> &previousProfile)
{
    OrderedMap<double> changes;
    if (!previousProfile || previousProfile->examType != profile.examType ||
        previousProfile->selectedField != profile.selectedField)
        return changes;
    for (const auto &[lesson, net] : profile.currentNets)
        if (const double *previous = previousProfile->currentNets.find(lesson))
            changes.insert(lesson, net - *previous);
    return changes;
}

double SmartStudyAnalyzer::sumCurrentNet(const UserStudyProfile &profile, const QStringList &rawLessonNames)
{
    double sum = 0;
    for (const QString &name : rawLessonNames)
        sum += profile.currentNets.value(name, 0.0);
    return sum;
}

double SmartStudyAnalyzer::sumNetChange(const QString &lessonName, const OrderedMap<double> &netChanges,
                                        const QStringList &rawLessonNames)
{
    double sum = netChanges.value(lessonName, 0.0);
    for (const QString &name : rawLessonNames)
        if (name != lessonName)
            sum += netChanges.value(name, 0.0);
    return sum;
}

bool SmartStudyAnalyzer::topicsCompleted(const QString &lessonName, const UserStudyProfile &profile,
                                         const QStringList &rawLessonNames)
{
    const OrderedMap<bool> &completed = profile.lessonTopicsCompleted;
    if (const bool *own = completed.find(lessonName))
        return *own;
    bool anyKey = false;
    for (const QString &name : rawLessonNames) {
        if (const bool *value = completed.find(name)) {
            anyKey = true;
            if (!*value)
                return false;
        }
    }
    return anyKey;
}
