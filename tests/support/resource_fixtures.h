#pragma once

#include "models/coach_resource.h"
#include "models/coach_student.h"

#include <QList>
#include <QString>

// A realistic resource library and a student's assignments in every state, for the resource
// pages' tests and pictures.
namespace resource_fixtures {

// Thursday 5 March 2026, 14:20: the "now" the assignments are made for.
DateTime now();

// A personal resource of the coach.
CoachResource personal(const QString &id, const QString &name, const QString &publisher,
                       const QString &examType, const QString &lessonName, CoachResourceType type,
                       CoachResourceUnit unit, std::optional<int> totalUnits,
                       std::optional<int> editionYear = std::nullopt);

// The built-in catalogue, then seven personal resources of every type (one without a total and
// one archived in the library).
QList<CoachResource> library();

StudentResourceProgress record(const QString &id, const QString &studentId, const QString &resourceId,
                               int completedUnits, StudentResourceStatus status, const DateTime &updatedAt);

// Assignments of `studentId` over the library: not started, in progress with a weekly range,
// overdue, completed, stopped, without a total, two archived (one of them overdue), and one whose
// resource is gone from the library; then a record of another student. Dates count from `at`.
QList<StudentResourceProgress> assignments(const QString &studentId, const DateTime &at = now());

// The ids of the records, in their order.
QStringList ids(const QList<CoachResource> &resources);
QStringList ids(const QList<StudentResourceProgress> &records);

// A TYT student.
CoachStudent student(const QString &id = QStringLiteral("student-1"));

} // namespace resource_fixtures
