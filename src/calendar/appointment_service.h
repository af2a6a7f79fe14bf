#pragma once

// src/calendar: the rules of the appointment calendar: weeks, series, conflicts, the edits of the
// list, the dialog's form, clock times and texts.

#include "base/clock.h"
#include "models/coach_appointment.h"

#include <QList>
#include <QString>

#include <optional>

// Calendar rules over appointments and weekly series. Dates are local: the date of a time is the
// midnight of its local calendar day, and moving by days moves by calendar days. Every operation
// returns new values and leaves its arguments as they were.
class AppointmentService {
public:
    AppointmentService() = delete;

    // Monday 00:00 of the week that holds the given time.
    static DateTime weekStart(const DateTime &when);

    // The appointments of the week that holds `when`, sorted by start (equal starts keep list
    // order): single appointments that overlap the week, and one occurrence of each weekly series
    // for every day of the week on which it occurs and is not skipped. An occurrence is a copy of
    // its series with the id "<series id>@<start in ms>", the day's start at the series' clock time
    // and `sourceSeriesId` set. With a student id, only that student's appointments take part.
    // Status does not filter.
    static QList<CoachAppointment> forWeek(const QList<CoachAppointment> &appointments, const DateTime &when,
                                           const std::optional<QString> &studentId = std::nullopt);

    // The first appointment of the list that would clash in time with the candidate, or none.
    // Cancelled candidates and cancelled entries never clash; the candidate's own record and, for
    // an occurrence, its own series are skipped. Touching ranges do not clash.
    static std::optional<CoachAppointment> conflictingAppointment(const QList<CoachAppointment> &appointments,
                                                                  const CoachAppointment &candidate);

    // The series ended on the day before `occurrenceStart`'s day, or none when no occurrence would
    // be left.
    static std::optional<CoachAppointment> truncateBefore(const CoachAppointment &series,
                                                          const DateTime &occurrenceStart,
                                                          const Clock &clock = Clock::system());

    // The series with the occurrence at `occurrenceStart` skipped; the series itself, unchanged,
    // when that minute is skipped already.
    static CoachAppointment addException(const CoachAppointment &series, const DateTime &occurrenceStart,
                                         const Clock &clock = Clock::system());
};
