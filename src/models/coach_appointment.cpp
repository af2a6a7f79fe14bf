#include "models/coach_appointment.h"

using namespace Qt::StringLiterals;

namespace {

constexpr std::string_view kId = "id";
constexpr std::string_view kStudentId = "studentId";
constexpr std::string_view kTitle = "title";
constexpr std::string_view kNote = "note";
constexpr std::string_view kStartAt = "startAt";
constexpr std::string_view kEndAt = "endAt";
constexpr std::string_view kStatus = "status";
constexpr std::string_view kRecurrence = "recurrence";
constexpr std::string_view kRecurrenceEndDate = "recurrenceEndDate";
constexpr std::string_view kRecurrenceExceptions = "recurrenceExceptions";
constexpr std::string_view kCreatedAt = "createdAt";
constexpr std::string_view kUpdatedAt = "updatedAt";

} // namespace

QString CoachAppointment::defaultTitle()
{
    return u"Koçluk Görüşmesi"_s;
}

DateTime CoachAppointment::endAfter(const DateTime &start, const std::optional<DateTime> &end)
{
    return end && *end > start ? *end : start.addSecs(3600);
}

CoachAppointment CoachAppointment::fromJson(const Json &json, const Clock &clock)
{
    using namespace jsonio;
    const DateTime now = clock.now();
    CoachAppointment out;
    out.startAt = date(find(json, kStartAt)).value_or(now);
    out.endAt = endAfter(out.startAt, date(find(json, kEndAt)));
    out.id = text(find(json, kId), QString::number(now.epochMicros()));
    out.studentId = text(find(json, kStudentId));
    out.title = text(find(json, kTitle), defaultTitle());
    out.note = text(find(json, kNote));
    out.status = CoachAppointmentStatusInfo::fromJson(find(json, kStatus));
    out.recurrence = CoachAppointmentRecurrenceInfo::fromJson(find(json, kRecurrence));
    out.recurrenceEndDate = date(find(json, kRecurrenceEndDate));
    if (const Json *exceptions = strictList(json, kRecurrenceExceptions)) {
        for (const Json &item : *exceptions)
            if (const auto when = date(&item))
                out.recurrenceExceptions.append(*when);
    }
    out.createdAt = date(find(json, kCreatedAt)).value_or(now);
    out.updatedAt = date(find(json, kUpdatedAt)).value_or(now);
    return out;
}

Json CoachAppointment::toJson() const
{
    using namespace jsonio;
    Json exceptions = Json::array();
    for (const DateTime &when : recurrenceExceptions)
        exceptions.push_back(date(when));
    Json out = Json::object();
    out[kId] = value(id);
    out[kStudentId] = value(studentId);
    out[kTitle] = value(title);
    out[kNote] = value(note);
    out[kStartAt] = date(startAt);
    out[kEndAt] = date(endAt);
    out[kStatus] = value(CoachAppointmentStatusInfo::name(status));
    out[kRecurrence] = value(CoachAppointmentRecurrenceInfo::name(recurrence));
    out[kRecurrenceEndDate] = date(recurrenceEndDate);
    out[kRecurrenceExceptions] = std::move(exceptions);
    out[kCreatedAt] = date(createdAt);
    out[kUpdatedAt] = date(updatedAt);
    return out;
}

CoachAppointment CoachAppointment::copyWith(const SeriesPatch &patch, const Clock &clock) const
{
    CoachAppointment out = *this;
    if (patch.recurrence)
        out.recurrence = *patch.recurrence;
    if (patch.clearRecurrenceEndDate)
        out.recurrenceEndDate.reset();
    else if (patch.recurrenceEndDate)
        out.recurrenceEndDate = patch.recurrenceEndDate;
    if (patch.recurrenceExceptions)
        out.recurrenceExceptions = *patch.recurrenceExceptions;
    if (patch.clearSourceSeriesId)
        out.sourceSeriesId.reset();
    out.updatedAt = clock.now();
    return out;
}
