#pragma once

#include "models/clock.h"
#include "models/date_time.h"
#include "models/json_support.h"

#include <QList>
#include <QString>

#include <optional>

enum class CoachNoteCategory { meeting, homework, exam, parent, general };
enum class CoachNotePriority { normal, important };
enum class CoachNoteRepeat { none, weekly, monthly };

// Stored names, labels and values in value order; `text` is the diagnostic form
// ("CoachNoteCategory.meeting"); `fromJson` takes the value named exactly by the text form, else
// the fallback of the note's reader.
struct CoachNoteCategoryInfo {
    static QString name(CoachNoteCategory value);
    // "Görüşme", "Ödev", "Deneme", "Veli", "Genel".
    static QString label(CoachNoteCategory value);
    static QString text(CoachNoteCategory value);
    static QList<CoachNoteCategory> values();
    // Anything that names no value, missing included, is `general`.
    static CoachNoteCategory fromJson(const Json *value);
};

struct CoachNotePriorityInfo {
    static QString name(CoachNotePriority value);
    // "Normal", "Önemli".
    static QString label(CoachNotePriority value);
    static QString text(CoachNotePriority value);
    static QList<CoachNotePriority> values();
    // Anything that names no value is `normal`.
    static CoachNotePriority fromJson(const Json *value);
};

struct CoachNoteRepeatInfo {
    static QString name(CoachNoteRepeat value);
    // "Tekrarlanmaz", "Her hafta", "Her ay".
    static QString label(CoachNoteRepeat value);
    static QString text(CoachNoteRepeat value);
    static QList<CoachNoteRepeat> values();
    // Anything that names no value is `none`.
    static CoachNoteRepeat fromJson(const Json *value);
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
