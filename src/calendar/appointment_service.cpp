#include "calendar/appointment_service.h"

#include <algorithm>

namespace {

// Calendar rules work on the coach's wall clock, also for a time that was read with a zone.
DateTime local(const DateTime &when)
{
    return when.toLocal();
}

DateTime dateOf(const DateTime &when)
{
    return local(when).startOfDay();
}

std::int64_t dayNumber(const DateTime &when)
{
    const DateTime l = local(when);
    return daysFromCivil(l.year(), l.month(), l.day());
}

// The day's local time at the hour and minute of the clock time, seconds dropped.
DateTime atClockOf(const DateTime &day, const DateTime &clockTime)
{
    const DateTime d = local(day);
    const DateTime c = local(clockTime);
    return DateTime::fromParts(d.year(), d.month(), d.day(), c.hour(), c.minute());
}

bool sameCalendarMinute(const DateTime &a, const DateTime &b)
{
    const DateTime x = local(a);
    const DateTime y = local(b);
    return x.year() == y.year() && x.month() == y.month() && x.day() == y.day() && x.hour() == y.hour() &&
           x.minute() == y.minute();
}

bool isException(const CoachAppointment &series, const DateTime &when)
{
    return std::any_of(series.recurrenceExceptions.begin(), series.recurrenceExceptions.end(),
                       [&](const DateTime &skipped) { return sameCalendarMinute(skipped, when); });
}

bool occursOnDate(const CoachAppointment &series, const DateTime &when)
{
    const std::int64_t day = dayNumber(when);
    const std::int64_t first = dayNumber(series.startAt);
    if (day < first)
        return false;
    if (series.recurrenceEndDate && day > dayNumber(*series.recurrenceEndDate))
        return false;
    return (day - first) % 7 == 0;
}

bool overlaps(const DateTime &a0, const DateTime &a1, const DateTime &b0, const DateTime &b1)
{
    return a0 < b1 && a1 > b0;
}

DateTime endOfDay(const DateTime &when)
{
    return dateOf(when).addDays(1).addMicros(-1000);
}

bool activeDateRangesOverlap(const CoachAppointment &a, const CoachAppointment &b)
{
    const DateTime later = std::max(a.startAt, b.startAt);
    if (a.recurrenceEndDate && later > endOfDay(*a.recurrenceEndDate))
        return false;
    if (b.recurrenceEndDate && later > endOfDay(*b.recurrenceEndDate))
        return false;
    return true;
}

bool clockRangesOverlap(const CoachAppointment &a, const CoachAppointment &b)
{
    auto startMinute = [](const CoachAppointment &x) {
        const DateTime l = local(x.startAt);
        return std::int64_t(l.hour()) * 60 + l.minute();
    };
    auto lengthMinutes = [](const CoachAppointment &x) {
        return x.duration().count() / 60'000'000;
    };
    const std::int64_t aStart = startMinute(a);
    const std::int64_t bStart = startMinute(b);
    return aStart < bStart + lengthMinutes(b) && bStart < aStart + lengthMinutes(a);
}

// Only the series' occurrence on the day the single appointment starts is compared.
bool seriesConflictsWithSingle(const CoachAppointment &series, const CoachAppointment &single)
{
    if (!occursOnDate(series, single.startAt))
        return false;
    const DateTime occurrence = atClockOf(single.startAt, series.startAt);
    if (isException(series, occurrence))
        return false;
    return overlaps(occurrence, occurrence.addMicros(series.duration().count()), single.startAt,
                    single.endAt);
}

bool appointmentsConflict(const CoachAppointment &a, const CoachAppointment &b)
{
    if (!a.isWeekly() && !b.isWeekly())
        return overlaps(a.startAt, a.endAt, b.startAt, b.endAt);
    if (a.isWeekly() != b.isWeekly())
        return a.isWeekly() ? seriesConflictsWithSingle(a, b) : seriesConflictsWithSingle(b, a);
    // Exceptions are not consulted between two series.
    return local(a.startAt).weekday() == local(b.startAt).weekday() && activeDateRangesOverlap(a, b) &&
           clockRangesOverlap(a, b);
}

} // namespace

DateTime AppointmentService::weekStart(const DateTime &when)
{
    const DateTime day = dateOf(when);
    return day.addDays(-(day.weekday() - 1));
}

QList<CoachAppointment> AppointmentService::forWeek(const QList<CoachAppointment> &appointments,
                                                    const DateTime &when,
                                                    const std::optional<QString> &studentId)
{
    const DateTime weekBegin = weekStart(when);
    const DateTime weekEnd = weekBegin.addDays(7);
    QList<CoachAppointment> out;
    for (const CoachAppointment &appointment : appointments) {
        if (studentId && appointment.studentId != *studentId)
            continue;
        if (appointment.isWeekly()) {
            for (int i = 0; i < 7; ++i) {
                const DateTime day = weekBegin.addDays(i);
                if (!occursOnDate(appointment, day))
                    continue;
                const DateTime start = atClockOf(day, appointment.startAt);
                if (isException(appointment, start))
                    continue;
                CoachAppointment occurrence = appointment;
                occurrence.id = appointment.id + u'@' + QString::number(start.epochMillis());
                occurrence.startAt = start;
                occurrence.endAt = start.addMicros(appointment.duration().count());
                occurrence.sourceSeriesId = appointment.id;
                out.append(occurrence);
            }
        } else if (appointment.startAt < weekEnd && appointment.endAt > weekBegin) {
            out.append(appointment);
        }
    }
    std::stable_sort(out.begin(), out.end(), [](const CoachAppointment &a, const CoachAppointment &b) {
        return a.startAt < b.startAt;
    });
    return out;
}

std::optional<CoachAppointment>
AppointmentService::conflictingAppointment(const QList<CoachAppointment> &appointments,
                                           const CoachAppointment &candidate)
{
    if (candidate.status == CoachAppointmentStatus::cancelled)
        return std::nullopt;
    for (const CoachAppointment &entry : appointments) {
        if (entry.id == candidate.id || (candidate.sourceSeriesId && entry.id == *candidate.sourceSeriesId))
            continue;
        if (entry.status == CoachAppointmentStatus::cancelled)
            continue;
        if (appointmentsConflict(entry, candidate))
            return entry;
    }
    return std::nullopt;
}

std::optional<CoachAppointment> AppointmentService::truncateBefore(const CoachAppointment &series,
                                                                   const DateTime &occurrenceStart,
                                                                   const Clock &clock)
{
    const DateTime lastDay = dateOf(occurrenceStart).addDays(-1);
    if (lastDay < dateOf(series.startAt))
        return std::nullopt;
    CoachAppointment::SeriesPatch patch;
    patch.recurrenceEndDate = lastDay;
    return series.copyWith(patch, clock);
}

CoachAppointment AppointmentService::addException(const CoachAppointment &series,
                                                  const DateTime &occurrenceStart, const Clock &clock)
{
    if (isException(series, occurrenceStart))
        return series;
    CoachAppointment::SeriesPatch patch;
    patch.recurrenceExceptions = series.recurrenceExceptions;
    patch.recurrenceExceptions->append(occurrenceStart);
    return series.copyWith(patch, clock);
}
