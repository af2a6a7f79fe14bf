#include "models/coach_note.h"

#include "base/enum_text.h"
#include "models/record_json.h"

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
    using namespace jsonio;
    Json out = Json::object();
    out[kId] = value(id);
    out[kTitle] = value(title);
    out[kDescription] = value(description);
    out[kCategory] = value(CoachNoteCategoryInfo::name(category));
    out[kPriority] = value(CoachNotePriorityInfo::name(priority));
    out[kReminderAt] = date(reminderAt);
    out[kRepeat] = value(CoachNoteRepeatInfo::name(repeat));
    out[kCompletedAt] = date(completedAt);
    out[kCreatedAt] = date(createdAt);
    out[kUpdatedAt] = date(updatedAt);
    return out;
}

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
