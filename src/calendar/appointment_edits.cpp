#include "calendar/appointment_edits.h"

#include "calendar/appointment_service.h"
#include "calendar/calendar_rules.h"

#include <algorithm>

namespace appointment_edits {

namespace {

std::int64_t dayNumber(const DateTime &when)
{
    const DateTime local = when.toLocal();
    return daysFromCivil(local.year(), local.month(), local.day());
}

qsizetype indexOf(const QList<CoachAppointment> &appointments, const QString &id)
{
    for (qsizetype i = 0; i < appointments.size(); ++i)
        if (appointments[i].id == id)
            return i;
    return -1;
}

// The old series' skipped starts from the split day on, moved by as many days as the new series
// starts after the occurrence and set to the new series' clock time, so each still names the
// occurrence of the same week.
QList<DateTime> carriedExceptions(const CoachAppointment &oldSeries, const DateTime &occurrenceStart,
                                  const DateTime &newStart)
{
    const std::int64_t splitDay = dayNumber(occurrenceStart);
    const int dayShift = int(dayNumber(newStart) - splitDay);
    const int newMinute = calendar_rules::minuteOfDay(newStart);
    QList<DateTime> out;
    for (const DateTime &skipped : oldSeries.recurrenceExceptions)
        if (dayNumber(skipped) >= splitDay)
            out.append(calendar_rules::atMinute(skipped.toLocal().startOfDay().addDays(dayShift), newMinute));
    return out;
}

} // namespace

bool isSeriesOccurrence(const CoachAppointment &appointment)
{
    return appointment.sourceSeriesId.has_value() || appointment.isWeekly();
}

QString seriesIdOf(const CoachAppointment &appointment)
{
    return appointment.sourceSeriesId.value_or(appointment.id);
}

EditOutcome applyEdit(const QList<CoachAppointment> &appointments, const std::optional<CoachAppointment> &initial,
                      const CoachAppointment &candidate, SeriesEditScope scope, const Clock &clock)
{
    QList<CoachAppointment> changed = appointments;
    CoachAppointment placed = candidate;
    if (initial && isSeriesOccurrence(*initial)) {
        const qsizetype at = indexOf(changed, seriesIdOf(*initial));
        if (at >= 0 && scope == SeriesEditScope::onlyThis) {
            changed[at] = AppointmentService::addException(changed[at], initial->startAt, clock);
            CoachAppointment::SeriesPatch single;
            single.recurrence = CoachAppointmentRecurrence::none;
            single.clearRecurrenceEndDate = true;
            single.recurrenceExceptions = QList<DateTime>();
            single.clearSourceSeriesId = true;
            placed = placed.copyWith(single, clock);
        } else if (at >= 0) {
            const CoachAppointment oldSeries = changed[at];
            if (const auto kept = AppointmentService::truncateBefore(oldSeries, initial->startAt, clock))
                changed[at] = *kept;
            else
                changed.removeAt(at);
            CoachAppointment::SeriesPatch rest;
            rest.clearSourceSeriesId = true;
            if (placed.isWeekly())
                rest.recurrenceExceptions = carriedExceptions(oldSeries, initial->startAt, placed.startAt);
            placed = placed.copyWith(rest, clock);
        }
    } else if (initial) {
        changed.removeIf([&](const CoachAppointment &a) { return a.id == initial->id; });
    }

    if (auto conflict = AppointmentService::conflictingAppointment(changed, placed))
        return {appointments, std::move(conflict)};
    changed.append(placed);
    std::stable_sort(changed.begin(), changed.end(),
                     [](const CoachAppointment &a, const CoachAppointment &b) { return a.startAt < b.startAt; });
    return {changed, std::nullopt};
}

QList<CoachAppointment> applyDeletion(const QList<CoachAppointment> &appointments, const CoachAppointment &appointment,
                                      SeriesEditScope scope, const Clock &clock)
{
    QList<CoachAppointment> changed = appointments;
    if (!isSeriesOccurrence(appointment)) {
        changed.removeIf([&](const CoachAppointment &a) { return a.id == appointment.id; });
        return changed;
    }
    const qsizetype at = indexOf(changed, seriesIdOf(appointment));
    if (at < 0)
        return changed;
    if (scope == SeriesEditScope::onlyThis) {
        changed[at] = AppointmentService::addException(changed[at], appointment.startAt, clock);
    } else if (const auto kept = AppointmentService::truncateBefore(changed[at], appointment.startAt, clock)) {
        changed[at] = *kept;
    } else {
        changed.removeAt(at);
    }
    return changed;
}

} // namespace appointment_edits
