#pragma once

#include "base/clock.h"
#include "base/date_time.h"
#include "base/enum_text.h"
#include "base/json_support.h"

#include <QList>
#include <QString>

#include <chrono>
#include <optional>

enum class CoachAppointmentStatus { scheduled, completed, cancelled };
enum class CoachAppointmentRecurrence { none, weekly };

inline constexpr std::array<EnumText<CoachAppointmentStatus>, 3> kCoachAppointmentStatusTexts{{
    {CoachAppointmentStatus::scheduled, u"scheduled", u"Planlandı"},
    {CoachAppointmentStatus::completed, u"completed", u"Tamamlandı"},
    {CoachAppointmentStatus::cancelled, u"cancelled", u"İptal edildi"},
}};

inline constexpr std::array<EnumText<CoachAppointmentRecurrence>, 2> kCoachAppointmentRecurrenceTexts{{
    {CoachAppointmentRecurrence::none, u"none", u"Tek sefer"},
    {CoachAppointmentRecurrence::weekly, u"weekly", u"Her hafta"},
}};

// Labels are the calendar's texts.
struct CoachAppointmentStatusInfo : EnumTableInfo<kCoachAppointmentStatusTexts> {
    // The value named exactly by the text form; anything else, missing included, is `scheduled`.
    static CoachAppointmentStatus fromJson(const Json *value)
    {
        return EnumTableInfo::fromJson(value, CoachAppointmentStatus::scheduled);
    }
};

struct CoachAppointmentRecurrenceInfo : EnumTableInfo<kCoachAppointmentRecurrenceTexts> {
    // The value named exactly by the text form; anything else, missing included, is `none`.
    static CoachAppointmentRecurrence fromJson(const Json *value)
    {
        return EnumTableInfo::fromJson(value, CoachAppointmentRecurrence::none);
    }
};

// A meeting with a student: one appointment, or a weekly series that stands for one meeting every
// week on the weekday of its start, up to an optional last day, minus the skipped occurrences.
struct CoachAppointment {
    QString id;
    QString studentId;
    QString title = defaultTitle();
    QString note;
    DateTime startAt;
    DateTime endAt;
    CoachAppointmentStatus status = CoachAppointmentStatus::scheduled;
    CoachAppointmentRecurrence recurrence = CoachAppointmentRecurrence::none;
    // Only the day counts; the series still occurs on that day.
    std::optional<DateTime> recurrenceEndDate;
    // Starts of skipped occurrences, compared to the minute.
    QList<DateTime> recurrenceExceptions;
    // Held in memory only: the series an expanded occurrence belongs to.
    std::optional<QString> sourceSeriesId;
    DateTime createdAt;
    DateTime updatedAt;

    static QString defaultTitle();
    // The end a read appointment takes: the given one when it is after the start, else an hour on.
    static DateTime endAfter(const DateTime &start, const std::optional<DateTime> &end);

    std::chrono::microseconds duration() const { return std::chrono::microseconds(startAt.microsTo(endAt)); }
    bool isWeekly() const { return recurrence == CoachAppointmentRecurrence::weekly; }

    // Never fails except for a present "recurrenceExceptions" that is not a list (DataFormatError);
    // every other missing or unreadable value takes its default, times from the clock.
    static CoachAppointment fromJson(const Json &json, const Clock &clock = Clock::system());
    Json toJson() const;

    // Changes of the series fields; a clear flag wins over a given value.
    struct SeriesPatch {
        std::optional<CoachAppointmentRecurrence> recurrence;
        std::optional<DateTime> recurrenceEndDate;
        std::optional<QList<DateTime>> recurrenceExceptions;
        bool clearRecurrenceEndDate = false;
        bool clearSourceSeriesId = false;
    };
    // A copy with the series fields changed and the update time set to now.
    CoachAppointment copyWith(const SeriesPatch &patch, const Clock &clock = Clock::system()) const;

    bool operator==(const CoachAppointment &other) const = default;
};
