#pragma once

#include "base/clock.h"
#include "base/date_time.h"
#include "base/enum_text.h"
#include "base/json_support.h"

#include <QList>
#include <QString>

#include <optional>

enum class CoachNoteCategory { meeting, homework, exam, parent, general };
enum class CoachNotePriority { normal, important };
enum class CoachNoteRepeat { none, weekly, monthly };

inline constexpr std::array<EnumText<CoachNoteCategory>, 5> kCoachNoteCategoryTexts{{
    {CoachNoteCategory::meeting, u"meeting", u"Görüşme"},
    {CoachNoteCategory::homework, u"homework", u"Ödev"},
    {CoachNoteCategory::exam, u"exam", u"Deneme"},
    {CoachNoteCategory::parent, u"parent", u"Veli"},
    {CoachNoteCategory::general, u"general", u"Genel"},
}};

inline constexpr std::array<EnumText<CoachNotePriority>, 2> kCoachNotePriorityTexts{{
    {CoachNotePriority::normal, u"normal", u"Normal"},
    {CoachNotePriority::important, u"important", u"Önemli"},
}};

inline constexpr std::array<EnumText<CoachNoteRepeat>, 3> kCoachNoteRepeatTexts{{
    {CoachNoteRepeat::none, u"none", u"Tekrarlanmaz"},
    {CoachNoteRepeat::weekly, u"weekly", u"Her hafta"},
    {CoachNoteRepeat::monthly, u"monthly", u"Her ay"},
}};

// Stored names, labels and values in value order; `text` is the diagnostic form
// ("CoachNoteCategory.meeting"); `fromJson` takes the value named exactly by the text form, else
// the fallback of the note's reader: `general`, `normal` and `none`.
struct CoachNoteCategoryInfo : EnumTableInfo<kCoachNoteCategoryTexts> {
    using EnumTableInfo::fromJson;
    static QString text(CoachNoteCategory value) { return QStringLiteral("CoachNoteCategory.") + name(value); }
    static CoachNoteCategory fromJson(const Json *value) { return fromJson(value, CoachNoteCategory::general); }
};

struct CoachNotePriorityInfo : EnumTableInfo<kCoachNotePriorityTexts> {
    using EnumTableInfo::fromJson;
    static QString text(CoachNotePriority value) { return QStringLiteral("CoachNotePriority.") + name(value); }
    static CoachNotePriority fromJson(const Json *value) { return fromJson(value, CoachNotePriority::normal); }
};

struct CoachNoteRepeatInfo : EnumTableInfo<kCoachNoteRepeatTexts> {
    using EnumTableInfo::fromJson;
    static QString text(CoachNoteRepeat value) { return QStringLiteral("CoachNoteRepeat.") + name(value); }
    static CoachNoteRepeat fromJson(const Json *value) { return fromJson(value, CoachNoteRepeat::none); }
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
    // The text of toJson() as jsonio::dump() writes it, written straight.
    void writeJson(jsonio::TextWriter &out) const;

    // A reminder cannot be removed here; id, texts, enumerations and creation time are kept.
    CoachNote copyWith(const Changes &changes, const Clock &clock = Clock::system()) const;

    bool operator==(const CoachNote &) const = default;
};
