/*
 * Carries a progress record through its dialog: the record becomes field text, the validators
 * judge that text, and applyResourceProgress turns it back into an updated record. The checks must
 * run before the parsing, because the saved count is read without a second test. Limits come from
 * positiveTotal in the validators and in the automatic status alike, so a resource without a
 * usable total has no upper limit and never completes by count. No state is kept between calls;
 * the functions return new values and leave their arguments alone.
 */
#include "resources/resource_progress_form.h"

#include "resources/resource_library.h"
#include "resources/resource_progress_texts.h"

#include <algorithm>

using namespace Qt::StringLiterals;

QDate firstResourceDay()
{
    return QDate(2024, 1, 1);
}
QDate lastResourceDay()
{
    return QDate(2035, 1, 1);
}

QList<CoachResource> assignableResources(const QList<CoachResource> &offered, const QString &query,
                                         const QString &studentExamType)
{
    QList<CoachResource> out;
    for (const CoachResource &resource : offered)
        if (ResourceLibrary::matchesSearch(resource, query))
            out.append(resource);
    // For a TYT student, the offered list "B" (TYT), "A" (AYT), "A" (TYT) becomes "A" (TYT), "B"
    // (TYT), "A" (AYT).
    std::stable_sort(out.begin(), out.end(),
                     [&studentExamType](const CoachResource &a, const CoachResource &b) {
                         const bool aOwn = a.examType == studentExamType;
                         const bool bOwn = b.examType == studentExamType;
                         // Exam types decide only when exactly one of the two is the student's
                         // own. Two resources of other exams go on to the name, so AYT and LGS
                         // ones are mixed rather than grouped.
                         if (aOwn != bOwn)
                             return aOwn;
                         // Names are compared as written, not lower-cased as in the library's
                         // list, so "Z" comes before "a".
                         return a.name < b.name;
                     });
    return out;
}

StudentResourceProgress newResourceAssignment(const QString &studentId, const QString &resourceId,
                                              const std::optional<DateTime> &targetDate,
                                              const std::optional<DateTime> &nextCheckDate,
                                              const Clock &clock)
{
    // A single reading feeds the id and both timestamps, so they cannot drift apart by the time
    // between two calls.
    const DateTime now = clock.now().toLocal();
    StudentResourceProgress out;
    out.id = u"progress-"_s + QString::number(now.epochMicros());
    out.studentId = studentId;
    out.resourceId = resourceId;
    out.targetDate = targetDate;
    out.nextCheckDate = nextCheckDate;
    out.createdAt = now;
    out.updatedAt = now;
    return out;
}

ResourceProgressForm ResourceProgressForm::forRecord(const StudentResourceProgress &record)
{
    ResourceProgressForm out;
    // The count is a plain number, so this field starts as "0" rather than empty. That matters
    // because completedValidator refuses empty text, while the weekly fields may stay blank.
    out.completed = QString::number(record.completedUnits);
    out.weeklyStart = wholeNumberText(record.weeklyTargetStart);
    out.weeklyEnd = wholeNumberText(record.weeklyTargetEnd);
    out.note = record.note;
    out.status = record.status;
    out.targetDate = record.targetDate;
    out.nextCheckDate = record.nextCheckDate;
    return out;
}

std::optional<QString> completedValidator(const QString &text, const CoachResource &resource)
{
    // Empty text, words and numbers too large for an int all read as none here, so they share one
    // message with negative numbers.
    const std::optional<int> value = readTypedWholeNumber(text);
    if (!value || *value < 0)
        return u"Geçerli sayı yazın."_s;
    const std::optional<int> total = positiveTotal(resource);
    // Reaching the total is allowed: with 72 tests, "72" passes and "73" is refused.
    if (total && *value > *total)
        return u"Toplam "_s + QString::number(*total) + u' ' +
               CoachResourceUnitInfo::labelLower(resource.unit) + u" aşılmaz."_s;
    return std::nullopt;
}

std::optional<QString> optionalTargetValidator(const QString &text, const CoachResource &resource)
{
    // Blank text has to be accepted before parsing, since readTypedWholeNumber also gives none for
    // it and the next check would report an error.
    if (text.trimmed().isEmpty())
        return std::nullopt;
    const std::optional<int> value = readTypedWholeNumber(text);
    if (!value || *value < 1)
        return u"Pozitif sayı yazın."_s;
    const std::optional<int> total = positiveTotal(resource);
    if (total && *value > *total)
        return u"En fazla "_s + QString::number(*total) + u" olabilir."_s;
    return std::nullopt;
}

ResourceProgressErrors validateResourceProgress(const ResourceProgressForm &form,
                                                const CoachResource &resource)
{
    ResourceProgressErrors out;
    out.completed = completedValidator(form.completed, resource);
    out.weeklyStart = optionalTargetValidator(form.weeklyStart, resource);
    out.weeklyEnd = optionalTargetValidator(form.weeklyEnd, resource);
    return out;
}

StudentResourceStatus automaticResourceStatus(StudentResourceStatus chosen, int done,
                                              const CoachResource &resource)
{
    // The total is tested first so that it wins over the choice: 72 of 72 with stopped chosen is
    // saved as completed.
    const std::optional<int> total = positiveTotal(resource);
    if (total && done >= *total)
        return StudentResourceStatus::completed;
    // Only a not-started choice is moved on. With 10 of 72 done, notStarted becomes inProgress but
    // stopped stays stopped; with 0 done, notStarted stays.
    if (done > 0 && chosen == StudentResourceStatus::notStarted)
        return StudentResourceStatus::inProgress;
    return chosen;
}

std::optional<StudentResourceProgress> applyResourceProgress(const StudentResourceProgress &record,
                                                             const ResourceProgressForm &form,
                                                             const CoachResource &resource,
                                                             const Clock &clock)
{
    // The dereference below relies on this check: completedValidator refuses any text that
    // readTypedWholeNumber cannot read, so a value exists from here on.
    if (validateResourceProgress(form, resource).any())
        return std::nullopt;
    const int done = *readTypedWholeNumber(form.completed);
    StudentResourceProgress::Patch patch;
    patch.completedUnits = done;
    // The status follows the count just typed, not the one still held in the record.
    patch.status = automaticResourceStatus(form.status, done, resource);
    patch.weeklyTargetStart = readOptionalWholeNumber(form.weeklyStart);
    // Each clear flag is the opposite of its value being present. Emptying a field that held "8"
    // gives no value and a set flag, which removes the old target instead of keeping it; the end
    // and both dates work the same way.
    patch.clearWeeklyTargetStart = !patch.weeklyTargetStart;
    patch.weeklyTargetEnd = readOptionalWholeNumber(form.weeklyEnd);
    patch.clearWeeklyTargetEnd = !patch.weeklyTargetEnd;
    patch.targetDate = form.targetDate;
    patch.clearTargetDate = !form.targetDate;
    patch.nextCheckDate = form.nextCheckDate;
    patch.clearNextCheckDate = !form.nextCheckDate;
    patch.note = form.note.trimmed();
    return record.copyWith(patch, clock);
}
