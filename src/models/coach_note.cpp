#include "models/coach_note.h"

#include "base/enum_text.h"
#include "models/record_json.h"

#include "base/json_writers.h"

namespace {

constexpr auto kId = "id";
constexpr auto kTitle = "title";
constexpr auto kDescription = "description";
constexpr auto kCategory = "category";
constexpr auto kPriority = "priority";
constexpr auto kReminderAt = "reminderAt";
constexpr auto kRepeat = "repeat";
constexpr auto kCompletedAt = "completedAt";
constexpr auto kCreatedAt = "createdAt";
constexpr auto kUpdatedAt = "updatedAt";

// The JSON form, written into either writer of json_writers.h.
template <class Writer> void writeNote(const CoachNote &note, Writer &out)
{
    out.beginObject();
    out.key(kId);
    out.text(note.id);
    out.key(kTitle);
    out.text(note.title);
    out.key(kDescription);
    out.text(note.description);
    out.key(kCategory);
    out.text(CoachNoteCategoryInfo::name(note.category));
    out.key(kPriority);
    out.text(CoachNotePriorityInfo::name(note.priority));
    out.key(kReminderAt);
    out.date(note.reminderAt);
    out.key(kRepeat);
    out.text(CoachNoteRepeatInfo::name(note.repeat));
    out.key(kCompletedAt);
    out.date(note.completedAt);
    out.key(kCreatedAt);
    out.date(note.createdAt);
    out.key(kUpdatedAt);
    out.date(note.updatedAt);
    out.endObject();
}

} // namespace

CoachNote CoachNote::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    const DateTime now = clock.now();
    CoachNote out;
    out.id = text(find(json, kId), microsId(now));
    out.title = text(find(json, kTitle));
    out.description = text(find(json, kDescription));
    out.category = CoachNoteCategoryInfo::fromJson(find(json, kCategory));
    out.priority = CoachNotePriorityInfo::fromJson(find(json, kPriority));
    out.reminderAt = date(find(json, kReminderAt));
    out.repeat = CoachNoteRepeatInfo::fromJson(find(json, kRepeat));
    out.completedAt = date(find(json, kCompletedAt));
    out.createdAt = date(find(json, kCreatedAt)).value_or(now);
    out.updatedAt = date(find(json, kUpdatedAt)).value_or(now);
    return out;
}

Json CoachNote::toJson() const
{
    jsonio::TreeWriter out;
    writeNote(*this, out);
    return out.take();
}

void CoachNote::writeJson(jsonio::TextWriter &out) const { writeNote(*this, out); }

CoachNote CoachNote::copyWith(const Changes &changes, const Clock &clock) const
{
    CoachNote out = *this;
    if (changes.reminderAt)
        out.reminderAt = changes.reminderAt;
    if (changes.clearCompletedAt)
        out.completedAt.reset();
    else if (changes.completedAt)
        out.completedAt = changes.completedAt;
    out.updatedAt = changes.updatedAt ? *changes.updatedAt : clock.now();
    return out;
}
