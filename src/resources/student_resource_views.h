#pragma once

#include "base/clock.h"
#include "base/enum_text.h"
#include "models/coach_resource.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The views of the student resources page, in menu order.
enum class ResourceViewFilter { all, notStarted, inProgress, completed, stopped, overdue, archived };

inline constexpr std::array<EnumText<ResourceViewFilter>, 7> kResourceViewFilterTexts{{
    {ResourceViewFilter::all, u"all", u"Tümü"},
    {ResourceViewFilter::notStarted, u"notStarted", u"Başlanmadı"},
    {ResourceViewFilter::inProgress, u"inProgress", u"Devam Ediyor"},
    {ResourceViewFilter::completed, u"completed", u"Tamamlandı"},
    {ResourceViewFilter::stopped, u"stopped", u"Bırakıldı"},
    {ResourceViewFilter::overdue, u"overdue", u"Gecikenler"},
    {ResourceViewFilter::archived, u"archived", u"Arşiv"},
}};

struct ResourceViewFilterInfo : EnumTableInfo<kResourceViewFilterTexts> {};

using ResourcesById = QHash<QString, CoachResource>;

// The figures of one student's assignments. All but `archived` count the active records.
struct StudentResourceCounts {
    int total = 0;
    int inProgress = 0;
    int completed = 0;
    int overdue = 0;
    int archived = 0;

    bool operator==(const StudentResourceCounts &) const = default;
};

// What the empty list says, and whether it offers the first assignment.
struct StudentResourceEmptyView {
    QString text;
    bool offersAssignment = false;
};

// Which of a student's assignments the page shows and how the progress list changes. A record
// belongs to the student when its student id is the student's; a record whose resource is not
// in the resource list is never shown, counted or changed, but every list built here carries it
// along untouched and in its place.
class StudentResourceViews {
public:
    StudentResourceViews() = delete;

    static ResourcesById resourcesById(const QList<CoachResource> &resources);

    // Whether the view admits the record: archived records only in `archived`, active ones by
    // their status, `overdue` by StudentResourceProgress::isOverdue at the clock's time.
    static bool admits(ResourceViewFilter filter, const StudentResourceProgress &record, const Clock &clock);

    // The student's records with a known resource that the view admits: overdue ones first, each
    // group most recently updated first; equal ones keep the list's order.
    static QList<StudentResourceProgress> studentRecords(const QList<StudentResourceProgress> &progress,
                                                         const QString &studentId,
                                                         const ResourcesById &resources,
                                                         ResourceViewFilter filter,
                                                         const Clock &clock = Clock::system());

    // The student's records with a known resource that are not archived, in list order.
    static QList<StudentResourceProgress> activeRecords(const QList<StudentResourceProgress> &progress,
                                                        const QString &studentId,
                                                        const ResourcesById &resources);

    static StudentResourceCounts counts(const QList<StudentResourceProgress> &progress,
                                        const QString &studentId, const ResourcesById &resources,
                                        const Clock &clock = Clock::system());

    // The summed completed units (each held within 0 and its resource's total) over the summed
    // totals of the records whose resource has a total above 0; 0 when no record has one.
    static double overallProgress(const QList<StudentResourceProgress> &activeRecords,
                                  const ResourcesById &resources);

    // The resources that may be assigned: not archived in the library and not yet assigned to the
    // student (an archived assignment counts as assigned), in list order.
    static QList<CoachResource> offeredResources(const QList<CoachResource> &resources,
                                                 const QList<StudentResourceProgress> &progress,
                                                 const QString &studentId);

    // The menu text of a view: "Arşiv (n)" for the archive while it holds records, else the label.
    static QString menuLabel(ResourceViewFilter filter, int archivedCount);
    // "3/5 kaynak gösteriliyor".
    static QString subtitle(int shown, int all);
    // `anyRecord`: the student has an active or archived record with a known resource.
    static StudentResourceEmptyView emptyView(ResourceViewFilter filter, bool anyRecord);

    static QList<StudentResourceProgress> appended(const QList<StudentResourceProgress> &progress,
                                                   const StudentResourceProgress &record);
    // The list with the record of the same id replaced, every other record unchanged in its place;
    // none when the list no longer holds that id.
    static std::optional<QList<StudentResourceProgress>>
    replaced(const QList<StudentResourceProgress> &progress, const StudentResourceProgress &record);
    // The list with the record of that id archived or restored through copyWith (its update time
    // becomes now); none when the list no longer holds it.
    static std::optional<QList<StudentResourceProgress>>
    withArchiveFlag(const QList<StudentResourceProgress> &progress, const QString &id, bool archived,
                    const Clock &clock = Clock::system());
};
