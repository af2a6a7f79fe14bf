#pragma once

#include "base/clock.h"
#include "base/date_time.h"
#include "models/coach_resource.h"

#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// The rules of the two resource dialogs: assigning a resource to a student, and updating an
// assignment's progress with its checks and automatic status.

// The days the resource dialogs' date picker offers: 1 January 2024 to 1 January 2035.
QDate firstResourceDay();
QDate lastResourceDay();

// The offered resources the assignment list shows: all of them for an empty query, else those
// whose lower-cased name, publisher or lesson holds the trimmed, lower-cased query (ordinary, not
// Turkish, lower-casing; the exam type is not searched). Those of the student's exam type come
// first, then by name in character-code order; equal ones keep the offered order.
QList<CoachResource> assignableResources(const QList<CoachResource> &offered, const QString &query,
                                         const QString &studentExamType);

// The record of a new assignment: id "progress-" and the clock's microseconds, nothing done, not
// started, no weekly range, the chosen dates, no note, created and updated at that same moment.
StudentResourceProgress newResourceAssignment(const QString &studentId, const QString &resourceId,
                                              const std::optional<DateTime> &targetDate,
                                              const std::optional<DateTime> &nextCheckDate,
                                              const Clock &clock = Clock::system());

// The progress dialog's fields as typed and chosen.
struct ResourceProgressForm {
    QString completed;
    QString weeklyStart;
    QString weeklyEnd;
    QString note;
    StudentResourceStatus status = StudentResourceStatus::notStarted;
    std::optional<DateTime> targetDate;
    std::optional<DateTime> nextCheckDate;

    // The record's values: numbers as decimal text, empty where the record has none.
    static ResourceProgressForm forRecord(const StudentResourceProgress &record);
};

struct ResourceProgressErrors {
    std::optional<QString> completed;
    std::optional<QString> weeklyStart;
    std::optional<QString> weeklyEnd;

    bool any() const { return completed || weeklyStart || weeklyEnd; }
};

// "Geçerli sayı yazın." unless a whole number of at least 0; "Toplam 72 test aşılmaz." above the
// resource's total (a total of 0 or less is none).
std::optional<QString> completedValidator(const QString &text, const CoachResource &resource);
// Empty is valid; "Pozitif sayı yazın." unless a whole number of at least 1; "En fazla 40
// olabilir." above the resource's total. The start is not compared with the end.
std::optional<QString> optionalTargetValidator(const QString &text, const CoachResource &resource);

ResourceProgressErrors validateResourceProgress(const ResourceProgressForm &form,
                                                const CoachResource &resource);

// The status saved with `done` units: completed once a total is reached, whatever was chosen;
// in progress for work begun on a not-started record; otherwise the chosen status. No rule sets
// not-started or stopped, and none takes completed away.
StudentResourceStatus automaticResourceStatus(StudentResourceStatus chosen, int done,
                                              const CoachResource &resource);

// The updated record, or none while a field is invalid: the form's numbers, the automatic
// status, the dates as the form holds them, the trimmed note; id, student, resource, creation
// time and archived flag kept, the update time now.
std::optional<StudentResourceProgress> applyResourceProgress(const StudentResourceProgress &record,
                                                             const ResourceProgressForm &form,
                                                             const CoachResource &resource,
                                                             const Clock &clock = Clock::system());
