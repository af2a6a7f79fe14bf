#pragma once

#include "base/clock.h"
#include "base/enum_text.h"
#include "calendar/appointment_edits.h"
#include "models/coach_appointment.h"

#include <QList>
#include <QString>

#include <optional>
#include <variant>

// How a weekly series ends.
// (`indefinite` has no last day; Qt reserves the word "forever" as a macro.)
enum class RepeatEndMode { weeks, date, indefinite };

inline constexpr std::array<EnumText<RepeatEndMode>, 3> kRepeatEndModeTexts{{
    {RepeatEndMode::weeks, u"weeks", u"Hafta sayısı"},
    {RepeatEndMode::date, u"date", u"Bitiş tarihi"},
    {RepeatEndMode::indefinite, u"indefinite", u"Süresiz"},
}};
struct RepeatEndModeInfo : EnumTableInfo<kRepeatEndModeTexts> {};

// The answer of the appointment dialog.
struct AppointmentDialogResult {
    // The new or changed appointment; none for a deletion.
    std::optional<CoachAppointment> appointment;
    bool deleteRequested = false;
    SeriesEditScope scope = SeriesEditScope::onlyThis;

    bool operator==(const AppointmentDialogResult &) const = default;
};

// What the appointment dialog holds while it is open, with its rules: the start and length
// choices, the series end and the appointment the form builds. It checks only the title and the
// series end; conflicts are the calendar's business.
class AppointmentForm {
public:
    // The starts offered: 08:00 to 21:30 every half hour. The series lengths offered, in weeks.
    static QList<int> standardStarts();
    static QList<int> standardDurations() { return {30, 60, 90, 120}; }
    static QList<int> repeatWeekChoices() { return {4, 8, 12, 24, 52}; }

    // `appointment` is the one to change (a single one or an occurrence as the calendar shows it),
    // none for a new one, which starts at `initialStart` (or now) for `firstStudentId`.
    AppointmentForm(std::optional<CoachAppointment> appointment, std::optional<DateTime> initialStart,
                    QString firstStudentId, const Clock &clock = Clock::system());

    const std::optional<CoachAppointment> &appointment() const { return m_appointment; }
    bool isNew() const { return !m_appointment.has_value(); }
    // An occurrence of a weekly series is being changed: the scope is asked, and the result is a
    // new record.
    bool editingSeries() const { return m_editingSeries; }
    // The repeat fields are shown unless only this occurrence of a series changes.
    bool showsRepeat() const { return !(m_editingSeries && editScope == SeriesEditScope::onlyThis); }

    // The standard starts, with the own start sorted in when it is not one of them.
    QList<int> startOptions() const;
    // Those of 30, 60, 90 and 120 that end by 22:00, with the own length sorted in when it is above
    // 0, ends by 22:00 and is not one of them. Never empty: a start so late that no length ends by
    // 22:00 (data not made here) offers its own length.
    QList<int> availableDurations() const;
    // A new start; a length that would then end after 22:00 becomes the longest standard one that
    // still fits.
    void chooseStart(int minute);
    void chooseDuration(int minutes) { durationMinutes = minutes; }
    // Before every redraw: a length that is not offered becomes the longest one offered.
    void keepDurationValid();

    // The days the date picker offers for the day (730 days back to 1825 ahead of now) and for the
    // series' last day (the appointment's day to 3650 days ahead of now), and where the latter opens.
    std::pair<DateTime, DateTime> dateRange() const;
    std::pair<DateTime, DateTime> repeatUntilRange() const;
    DateTime repeatUntilPickerStart() const { return repeatUntil < date ? date : repeatUntil; }

    // Closes the form with an appointment, or gives the message the dialog shows while it stays
    // open ("Görüşme konusu boş bırakılamaz.", "Tekrar bitişi randevu tarihinden önce olamaz.").
    std::variant<AppointmentDialogResult, QString> save() const;
    // The question before a deletion, by the scope chosen.
    QString deleteQuestion() const;
    AppointmentDialogResult deletion() const { return {std::nullopt, true, editScope}; }

    QString title;
    QString note;
    QString studentId;
    DateTime date; // the day, local midnight
    int startMinute = 0;
    int durationMinutes = 60;
    CoachAppointmentStatus status = CoachAppointmentStatus::scheduled;
    CoachAppointmentRecurrence recurrence = CoachAppointmentRecurrence::none;
    RepeatEndMode repeatEndMode = RepeatEndMode::weeks;
    int repeatWeeks = 8;
    DateTime repeatUntil; // the series' last day, local midnight
    SeriesEditScope editScope = SeriesEditScope::onlyThis;

private:
    std::optional<CoachAppointment> m_appointment;
    bool m_editingSeries = false;
    const Clock &m_clock;
};
