#pragma once

#include "base/clock.h"
#include "base/date_time.h"
#include "models/coach_appointment.h"

#include <QString>

#include <optional>

// The clock times, texts and proposals of the appointment calendar and its dialog. All times are
// read on the coach's wall clock; minutes are minutes after midnight.
namespace calendar_rules {

// The calendar's day runs from 08:00 to 22:00. A start lies between 08:00 and 21:30 and an
// appointment made by the dialog ends by 22:00.
inline constexpr int kFirstHour = 8;
inline constexpr int kLastHour = 22;
inline constexpr int kFirstStartMinute = kFirstHour * 60;
inline constexpr int kLastStartMinute = kLastHour * 60 - 30;
inline constexpr int kDayEndMinute = kLastHour * 60;
inline constexpr int kStep = 30;

// "09:05": the hour and the minute, two digits each.
QString clock(const DateTime &time);
// The same for minutes after midnight (a value of 1440 or more keeps counting hours).
QString minuteClock(int minutes);
// Hours and minutes of the wall clock.
int minuteOfDay(const DateTime &time);
bool sameDay(const DateTime &a, const DateTime &b);
// The day's local midnight plus `minutes`, built from the calendar parts so a change of the clock
// (summer time) cannot move it off the day.
DateTime atMinute(const DateTime &day, int minutes);

// The week's range: "3–9 Mart 2025" within one month, else "28 Nisan – 4 Mayıs 2025" with the
// last day's year ("29 Aralık – 4 Ocak 2026").
QString weekRange(const DateTime &first, const DateTime &last);

// The nearest multiple of 30, a half rounded away from zero (10:15 gives 10:30 as 645 → 660).
int snapMinute(int minutes);

// The start the toolbar's add button proposes for the shown week: in the current week half an
// hour from now on the nearest half-hour step, in any other week its Monday at 09:00; always
// between 08:00 and 21:30.
DateTime defaultSuggestedStart(const DateTime &shownWeekStart, const Clock &clock);

// The start a press at height `y` of a day's timeline proposes: the half hour the press falls in,
// between 08:00 and 21:30 (above the 08:00 line 08:00, below the 22:00 line 21:30). `y` counts from
// the top of the timeline, whose 08:00 line lies `inset` lower.
int pressedStartMinute(double y, double hourHeight, double inset = 9);

// "30 dk", "1 saat", "1 sa 30 dk", "2 saat".
QString durationLabel(int minutes);

// The text of the conflict dialog: "10:00–11:00 saatlerinde Ada için randevu bulunuyor."; without a
// student name "başka bir öğrenci".
QString conflictText(const CoachAppointment &conflict, const std::optional<QString> &studentName);

// The question before deleting a single appointment with the Delete key:
// "Ada için 5 Mart 2026 10:00 randevusu silinsin mi?"; without a student name "Öğrenci".
QString singleDeleteQuestion(const CoachAppointment &appointment, const std::optional<QString> &studentName);

} // namespace calendar_rules
