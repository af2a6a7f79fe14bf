#pragma once

#include "base/clock.h"
#include "base/enum_text.h"
#include "models/coach_appointment.h"

#include <QList>
#include <QString>

#include <optional>

// What a change or deletion of one occurrence of a weekly series applies to.
enum class SeriesEditScope { onlyThis, thisAndFuture };

inline constexpr std::array<EnumText<SeriesEditScope>, 2> kSeriesEditScopeTexts{{
    {SeriesEditScope::onlyThis, u"onlyThis", u"Yalnızca bu randevu"},
    {SeriesEditScope::thisAndFuture, u"thisAndFuture", u"Bu ve sonraki randevular"},
}};
struct SeriesEditScopeInfo : EnumTableInfo<kSeriesEditScopeTexts> {};

// The calendar's changes of the coach's appointment list. Each takes the whole stored list (single
// appointments and series as stored, never expanded occurrences) and gives a new whole list.
namespace appointment_edits {

// An expanded occurrence (or a series itself): `sourceSeriesId` set or a weekly recurrence.
bool isSeriesOccurrence(const CoachAppointment &appointment);
// The id of the series the occurrence belongs to: `sourceSeriesId`, or its own id.
QString seriesIdOf(const CoachAppointment &appointment);

struct EditOutcome {
    // The new list, sorted by start (equal starts keep their order); the old list on a conflict.
    QList<CoachAppointment> appointments;
    // The stored appointment the candidate clashes with; nothing changes then.
    std::optional<CoachAppointment> conflict;
};

// Puts the dialog's `candidate` in place of `initial` (none for a new appointment):
// - a single `initial` is replaced (every record with its id goes);
// - an occurrence with `onlyThis`: its series skips that start, and the candidate becomes a single
//   appointment without series ties;
// - an occurrence with `thisAndFuture`: its series ends on the day before the occurrence (or goes
//   when nothing of it would be left) and the candidate starts the rest. A candidate that is a
//   series again keeps the skipped starts of the old series from that day on, moved with the
//   series, so a week the coach skipped does not come back.
// A series that is no longer in the list leaves the list as it is. A candidate that clashes with
// any other active appointment changes nothing.
EditOutcome applyEdit(const QList<CoachAppointment> &appointments, const std::optional<CoachAppointment> &initial,
                      const CoachAppointment &candidate, SeriesEditScope scope, const Clock &clock = Clock::system());

// Removes a single appointment (every record with its id), or for an occurrence skips its start
// (`onlyThis`) or ends the series on the day before it (`thisAndFuture`, the whole series when it
// is its first day). A series that is no longer in the list leaves the list as it is.
QList<CoachAppointment> applyDeletion(const QList<CoachAppointment> &appointments, const CoachAppointment &appointment,
                                      SeriesEditScope scope, const Clock &clock = Clock::system());

} // namespace appointment_edits
