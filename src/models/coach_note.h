#pragma once

#include "models/clock.h"
#include "models/date_time.h"
#include "models/enum_support.h"

#include <QString>

#include <optional>

enum class CoachNoteCategory { meeting, homework, exam, parent, general };
enum class CoachNotePriority { normal, important };
enum class CoachNoteRepeat { none, weekly, monthly };

template <> struct EnumInfo<CoachNoteCategory> {
    static constexpr const char *typeName = "CoachNoteCategory";
    static constexpr std::array<EnumEntry<CoachNoteCategory>, 5> entries{{
        {CoachNoteCategory::meeting, "meeting", u"Görüşme"},
        {CoachNoteCategory::homework, "homework", u"Ödev"},
        {CoachNoteCategory::exam, "exam", u"Deneme"},
        {CoachNoteCategory::parent, "parent", u"Veli"},
        {CoachNoteCategory::general, "general", u"Genel"},
    }};
};

template <> struct EnumInfo<CoachNotePriority> {
    static constexpr const char *typeName = "CoachNotePriority";
    static constexpr std::array<EnumEntry<CoachNotePriority>, 2> entries{{
        {CoachNotePriority::normal, "normal", u"Normal"},
        {CoachNotePriority::important, "important", u"Önemli"},
    }};
};

template <> struct EnumInfo<CoachNoteRepeat> {
    static constexpr const char *typeName = "CoachNoteRepeat";
    static constexpr std::array<EnumEntry<CoachNoteRepeat>, 3> entries{{
        {CoachNoteRepeat::none, "none", u"Tekrarlanmaz"},
        {CoachNoteRepeat::weekly, "weekly", u"Her hafta"},
        {CoachNoteRepeat::monthly, "monthly", u"Her ay"},
    }};
};

struct CoachNoteChanges {
    std::optional<DateTime> reminderAt;
    std::optional<DateTime> completedAt;
    // Removes the completion time, whatever completedAt says.
    bool clearCompletedAt = false;
    // When none, the copy's update time is the clock's time.
    std::optional<DateTime> updatedAt;
};

// A note of the coach about a student, optionally due at a reminder time and repeating when
// completed.
struct CoachNote {
    using Changes = CoachNoteChanges;

    QString id;
    QString title;
    QString description;
    CoachNoteCategory category = CoachNoteCategory::general;
    CoachNotePriority priority = CoachNotePriority::normal;
    std::optional<DateTime> reminderAt;
    CoachNoteRepeat repeat = CoachNoteRepeat::none;
    std::optional<DateTime> completedAt;
    DateTime createdAt;
    DateTime updatedAt;

    // Lenient; the clock is read once, for a missing id (its microseconds) and missing times.
    static CoachNote fromJson(const Json &json, const Clock &clock = Clock::system());
    Json toJson() const;

    // A reminder cannot be removed here; id, texts, enumerations and creation time are kept.
    CoachNote copyWith(const Changes &changes, const Clock &clock = Clock::system()) const;

    bool operator==(const CoachNote &) const = default;
};
