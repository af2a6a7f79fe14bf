/*
 * Selects, orders and counts one student's assignments, and builds changed copies of the progress
 * list. Callers first index the resources by id; the record lists and figures then use that index
 * to leave out records whose resource is unknown, and overallProgress reads totals from it. Lists
 * and figures that depend on lateness fix the time once per call. The list-changing functions work
 * on a copy, and those that look for an id return none when it is absent, so a caller can tell a
 * missing record from a finished change.
 */
#include "resources/student_resource_views.h"

#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

ResourcesById StudentResourceViews::resourcesById(const QList<CoachResource> &resources)
{
    // When two resources share an id, the later one replaces the earlier in the index.
    ResourcesById out;
    out.reserve(resources.size());
    for (const CoachResource &resource : resources)
        out.insert(resource.id, resource);
    return out;
}

bool StudentResourceViews::admits(ResourceViewFilter filter, const StudentResourceProgress &record,
                                  const Clock &clock)
{
    // Archiving is settled before the switch, so the other views, including `all` and `overdue`,
    // cannot let an archived record through.
    if (filter == ResourceViewFilter::archived)
        return record.archived;
    if (record.archived)
        return false;
    switch (filter) {
    case ResourceViewFilter::all:
        return true;
    case ResourceViewFilter::notStarted:
        return record.status == StudentResourceStatus::notStarted;
    case ResourceViewFilter::inProgress:
        return record.status == StudentResourceStatus::inProgress;
    case ResourceViewFilter::completed:
        return record.status == StudentResourceStatus::completed;
    case ResourceViewFilter::stopped:
        return record.status == StudentResourceStatus::stopped;
    case ResourceViewFilter::overdue:
        return record.isOverdue(clock);
    // Already answered above; the case is listed so that the switch names every view.
    case ResourceViewFilter::archived:
        break;
    }
    return false;
}

QList<StudentResourceProgress>
StudentResourceViews::studentRecords(const QList<StudentResourceProgress> &progress, const QString &studentId,
                                     const ResourcesById &resources, ResourceViewFilter filter,
                                     const Clock &clock)
{
    // One reading of the time for the whole list, so no record is overdue for one step only.
    const FixedClock moment(clock.now());
    // Lateness is stored beside each record, so the sort compares a ready flag instead of working
    // it out again at each comparison.
    QList<std::pair<bool, StudentResourceProgress>> shown;
    for (const StudentResourceProgress &record : progress)
        if (record.studentId == studentId && resources.contains(record.resourceId) &&
            admits(filter, record, moment))
            shown.append({record.isOverdue(moment), record});
    // An overdue record updated at 10:00, a current one at 12:00 and an overdue one at 11:00 come
    // out as 11:00, 10:00, 12:00.
    std::stable_sort(shown.begin(), shown.end(), [](const auto &a, const auto &b) {
        if (a.first != b.first)
            return a.first;
        return a.second.updatedAt > b.second.updatedAt;
    });
    QList<StudentResourceProgress> out;
    out.reserve(shown.size());
    for (const auto &entry : shown)
        out.append(entry.second);
    return out;
}

QList<StudentResourceProgress>
StudentResourceViews::activeRecords(const QList<StudentResourceProgress> &progress, const QString &studentId,
                                    const ResourcesById &resources)
{
    // No clock is needed, since lateness neither filters nor orders here. The result suits
    // overallProgress, which does not check the student or the archived flag itself.
    QList<StudentResourceProgress> out;
    for (const StudentResourceProgress &record : progress)
        if (record.studentId == studentId && !record.archived && resources.contains(record.resourceId))
            out.append(record);
    return out;
}

StudentResourceCounts StudentResourceViews::counts(const QList<StudentResourceProgress> &progress,
                                                   const QString &studentId, const ResourcesById &resources,
                                                   const Clock &clock)
{
    const FixedClock moment(clock.now());
    StudentResourceCounts out;
    for (const StudentResourceProgress &record : progress) {
        if (record.studentId != studentId || !resources.contains(record.resourceId))
            continue;
        // An archived record stops here, so its status and lateness do not reach the other
        // figures.
        if (record.archived) {
            ++out.archived;
            continue;
        }
        ++out.total;
        // These tests are independent, so a record in progress that is also overdue adds to both
        // figures. Not-started and stopped records show up in the total, and the parts need not
        // add up to it.
        if (record.status == StudentResourceStatus::inProgress)
            ++out.inProgress;
        if (record.status == StudentResourceStatus::completed)
            ++out.completed;
        if (record.isOverdue(moment))
            ++out.overdue;
    }
    return out;
}

double StudentResourceViews::overallProgress(const QList<StudentResourceProgress> &activeRecords,
                                             const ResourcesById &resources)
{
    // In 64 bits: many large totals must not overflow the sums.
    std::int64_t total = 0;
    // Summing units weights each resource by its size: 36 of 72 and 8 of 8 give 44 / 80 = 0.55,
    // not the 0.75 that averaging the two shares would give.
    std::int64_t done = 0;
    for (const StudentResourceProgress &record : activeRecords) {
        const auto resource = resources.constFind(record.resourceId);
        // The lookup must be tested before the resource is read. A record without a usable total
        // is left out of both sums, so its completed units cannot raise the share.
        if (resource == resources.cend() || !resource->totalUnits || *resource->totalUnits <= 0)
            continue;
        const int units = *resource->totalUnits;
        total += units;
        // Holding the count within its total stops surplus work on one resource from covering for
        // another: 80 of 72 adds 72, and -3 adds 0. The check above keeps units positive, so the
        // clamp bounds are in order.
        done += std::clamp(record.completedUnits, 0, units);
    }
    // The zero test avoids 0 / 0, and converting before dividing keeps the fraction that integer
    // division would drop.
    return total == 0 ? 0.0 : double(done) / double(total);
}

QList<CoachResource> StudentResourceViews::offeredResources(const QList<CoachResource> &resources,
                                                            const QList<StudentResourceProgress> &progress,
                                                            const QString &studentId)
{
    // Assigned ids are gathered in one pass, so each resource needs a single set lookup instead of
    // another walk through the progress list.
    QSet<QString> assigned;
    for (const StudentResourceProgress &record : progress)
        if (record.studentId == studentId)
            assigned.insert(record.resourceId);
    QList<CoachResource> out;
    for (const CoachResource &resource : resources)
        if (!resource.archived && !assigned.contains(resource.id))
            out.append(resource);
    return out;
}

QString StudentResourceViews::menuLabel(ResourceViewFilter filter, int archivedCount)
{
    const QString label = ResourceViewFilterInfo::label(filter);
    // An empty archive shows its plain label, never "(0)"; the count is ignored for the other
    // views.
    if (filter == ResourceViewFilter::archived && archivedCount > 0)
        return label + u" ("_s + QString::number(archivedCount) + u')';
    return label;
}

QString StudentResourceViews::subtitle(int shown, int all)
{
    return QString::number(shown) + u'/' + QString::number(all) + u" kaynak gösteriliyor"_s;
}

StudentResourceEmptyView StudentResourceViews::emptyView(ResourceViewFilter filter, bool anyRecord)
{
    // The archive is handled first, so it does not offer an assignment even when the student has
    // no record at all.
    if (filter == ResourceViewFilter::archived)
        return {u"Arşivlenmiş kaynak bulunmuyor."_s, false};
    if (anyRecord)
        return {u"Bu filtrede kaynak yok."_s, false};
    return {u"Henüz kaynak atanmadı."_s, true};
}

QList<StudentResourceProgress> StudentResourceViews::appended(const QList<StudentResourceProgress> &progress,
                                                              const StudentResourceProgress &record)
{
    // The record goes in as given, with no search for its id; replacing an existing record is the
    // job of replaced.
    QList<StudentResourceProgress> out = progress;
    out.append(record);
    return out;
}

std::optional<QList<StudentResourceProgress>>
StudentResourceViews::replaced(const QList<StudentResourceProgress> &progress,
                               const StudentResourceProgress &record)
{
    // The loop writes into this copy, so the caller's list stays as it was. The search ends at the
    // first matching id.
    QList<StudentResourceProgress> out = progress;
    for (StudentResourceProgress &existing : out) {
        if (existing.id == record.id) {
            existing = record;
            return out;
        }
    }
    return std::nullopt;
}

std::optional<QList<StudentResourceProgress>>
StudentResourceViews::withArchiveFlag(const QList<StudentResourceProgress> &progress, const QString &id,
                                      bool archived, const Clock &clock)
{
    QList<StudentResourceProgress> out = progress;
    for (StudentResourceProgress &record : out) {
        if (record.id != id)
            continue;
        // Only the archived flag is set, so copyWith gets no other field to change and the status,
        // targets and note carry over.
        StudentResourceProgress::Patch patch;
        patch.archived = archived;
        record = record.copyWith(patch, clock);
        return out;
    }
    return std::nullopt;
}
