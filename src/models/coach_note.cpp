#include "models/coach_note.h"

#include "models/enum_text.h"
#include "models/record_json.h"

namespace {

constexpr std::array<EnumText<CoachNoteCategory>, 5> kCategories{{
    {CoachNoteCategory::meeting, u"meeting", u"Görüşme"},
    {CoachNoteCategory::homework, u"homework", u"Ödev"},
    {CoachNoteCategory::exam, u"exam", u"Deneme"},
    {CoachNoteCategory::parent, u"parent", u"Veli"},
    {CoachNoteCategory::general, u"general", u"Genel"},
}};

constexpr std::array<EnumText<CoachNotePriority>, 2> kPriorities{{
    {CoachNotePriority::normal, u"normal", u"Normal"},
    {CoachNotePriority::important, u"important", u"Önemli"},
}};

constexpr std::array<EnumText<CoachNoteRepeat>, 3> kRepeats{{
    {CoachNoteRepeat::none, u"none", u"Tekrarlanmaz"},
    {CoachNoteRepeat::weekly, u"weekly", u"Her hafta"},
    {CoachNoteRepeat::monthly, u"monthly", u"Her ay"},
}};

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

QString CoachNoteCategoryInfo::name(CoachNoteCategory value)
{
    return enumEntry(kCategories, value).name.toString();
}
QString CoachNoteCategoryInfo::label(CoachNoteCategory value)
{
    return enumEntry(kCategories, value).label.toString();
}
QString CoachNoteCategoryInfo::text(CoachNoteCategory value)
{
    return QStringLiteral("CoachNoteCategory.") + name(value);
}
QList<CoachNoteCategory> CoachNoteCategoryInfo::values()
{
    return enumValues(kCategories);
}
CoachNoteCategory CoachNoteCategoryInfo::fromJson(const Json *value)
{
    return enumFromJson(kCategories, value, CoachNoteCategory::general);
}

QString CoachNotePriorityInfo::name(CoachNotePriority value)
{
    return enumEntry(kPriorities, value).name.toString();
}
QString CoachNotePriorityInfo::label(CoachNotePriority value)
{
    return enumEntry(kPriorities, value).label.toString();
}
QString CoachNotePriorityInfo::text(CoachNotePriority value)
{
    return QStringLiteral("CoachNotePriority.") + name(value);
}
QList<CoachNotePriority> CoachNotePriorityInfo::values()
{
    return enumValues(kPriorities);
}
CoachNotePriority CoachNotePriorityInfo::fromJson(const Json *value)
{
    return enumFromJson(kPriorities, value, CoachNotePriority::normal);
}

QString CoachNoteRepeatInfo::name(CoachNoteRepeat value)
{
    return enumEntry(kRepeats, value).name.toString();
}
QString CoachNoteRepeatInfo::label(CoachNoteRepeat value)
{
    return enumEntry(kRepeats, value).label.toString();
}
QString CoachNoteRepeatInfo::text(CoachNoteRepeat value)
{
    return QStringLiteral("CoachNoteRepeat.") + name(value);
}
QList<CoachNoteRepeat> CoachNoteRepeatInfo::values()
{
    return enumValues(kRepeats);
}
CoachNoteRepeat CoachNoteRepeatInfo::fromJson(const Json *value)
{
    return enumFromJson(kRepeats, value, CoachNoteRepeat::none);
}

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
