/*
 * Derives the tone and the Turkish texts of a student's resource record from the record, its
 * resource and the clock. Lateness is worked out by isOverdue at the given time and is asked
 * before the stored status, so it hides that status in both tone and tag. The unit texts first ask
 * positiveTotal whether there is a total to show, and resourceUnitsText extends the detail text
 * rather than building its own.
 */
#include "resources/resource_progress_texts.h"

#include <cmath>

using namespace Qt::StringLiterals;

std::optional<int> positiveTotal(const CoachResource &resource)
{
    // Treating 0 as no total matters beyond display: otherwise automaticResourceStatus would find
    // 0 done >= 0 and complete an untouched record.
    if (resource.totalUnits && *resource.totalUnits > 0)
        return resource.totalUnits;
    return std::nullopt;
}

ResourceTone resourceTone(const StudentResourceProgress &record, const Clock &clock)
{
    if (record.isOverdue(clock))
        return ResourceTone::overdue;
    switch (record.status) {
    case StudentResourceStatus::notStarted:
        return ResourceTone::notStarted;
    case StudentResourceStatus::inProgress:
        return ResourceTone::inProgress;
    case StudentResourceStatus::completed:
        return ResourceTone::completed;
    // Stopped leaves the switch for the final return, which also covers a value outside the enum.
    // Without a default case, compilers can warn when a new status is not handled.
    case StudentResourceStatus::stopped:
        break;
    }
    return ResourceTone::stopped;
}

QString resourceStatusTagText(const StudentResourceProgress &record, const Clock &clock)
{
    if (record.archived)
        return u"Arşivlendi"_s;
    if (record.isOverdue(clock))
        return u"Gecikti"_s;
    return StudentResourceStatusInfo::label(record.status);
}

std::optional<QString> weeklyTargetText(const StudentResourceProgress &record, CoachResourceUnit unit)
{
    const QString word = CoachResourceUnitInfo::labelLower(unit);
    const auto &start = record.weeklyTargetStart;
    const auto &end = record.weeklyTargetEnd;
    // Both ends must be tested first, or a full range would lose one of its numbers to a
    // single-ended text. Equal ends still print as a range, "4-4 test aralığı".
    if (start && end)
        return QString::number(*start) + u'-' + QString::number(*end) + u' ' + word + u" aralığı"_s;
    if (end)
        return u"Hedef: "_s + QString::number(*end) + u' ' + word;
    if (start)
        return u"Başlangıç: "_s + QString::number(*start) + u' ' + word;
    return std::nullopt;
}

QString resourceProgressDetailText(const StudentResourceProgress &record, const CoachResource &resource)
{
    const QString word = CoachResourceUnitInfo::labelLower(resource.unit);
    // The count is shown as stored, not held to the total: 80 done of 72 reads "80 / 72 test",
    // although overallProgress counts only 72 of them.
    if (const std::optional<int> total = positiveTotal(resource))
        return QString::number(record.completedUnits) + u" / "_s + QString::number(*total) + u' ' + word;
    return QString::number(record.completedUnits) + u' ' + word;
}

QString resourceUnitsText(const StudentResourceProgress &record, const CoachResource &resource)
{
    if (positiveTotal(resource))
        return resourceProgressDetailText(record, resource);
    return resourceProgressDetailText(record, resource) + u" tamamlandı"_s;
}

QString resourcePercentText(double value)
{
    // NaN and infinity become 0 because llround has no meaningful result for them. Finite values
    // are not limited, so 0.456 gives "%46" and 1.2 gives "%120".
    const double percent = std::isfinite(value) ? value * 100.0 : 0.0;
    return u"%"_s + QString::number(std::llround(percent));
}
