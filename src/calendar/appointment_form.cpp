#include "calendar/appointment_form.h"

#include "calendar/calendar_rules.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace calendar_rules;

namespace {

void sortIn(QList<int> &values, int value)
{
    if (!values.contains(value)) {
        values.append(value);
        std::sort(values.begin(), values.end());
    }
}

} // namespace

QList<int> AppointmentForm::standardStarts()
{
    QList<int> out;
    for (int minute = kFirstStartMinute; minute <= kLastStartMinute; minute += kStep)
        out.append(minute);
    return out;
}

AppointmentForm::AppointmentForm(std::optional<CoachAppointment> appointment, std::optional<DateTime> initialStart,
                                 QString firstStudentId, const Clock &clock)
    : m_appointment(std::move(appointment)), m_clock(clock)
{
    if (m_appointment) {
        const CoachAppointment &given = *m_appointment;
        m_editingSeries = appointment_edits::isSeriesOccurrence(given);
        title = given.title;
        note = given.note;
        studentId = given.studentId;
        date = given.startAt.toLocal().startOfDay();
        startMinute = minuteOfDay(given.startAt);
        durationMinutes = int(given.duration().count() / 60'000'000);
        status = given.status;
        recurrence = given.recurrence;
        if (given.isWeekly())
            repeatEndMode = given.recurrenceEndDate ? RepeatEndMode::date : RepeatEndMode::indefinite;
    } else {
        const DateTime start = (initialStart ? *initialStart : m_clock.now()).toLocal();
        title = CoachAppointment::defaultTitle();
        studentId = std::move(firstStudentId);
        date = start.startOfDay();
        startMinute = snapMinute(std::clamp(minuteOfDay(start), kFirstStartMinute, kLastStartMinute));
    }
    repeatUntil = m_appointment && m_appointment->recurrenceEndDate
                      ? m_appointment->recurrenceEndDate->toLocal().startOfDay()
                      : date.addDays(49);
}

QList<int> AppointmentForm::startOptions() const
{
    QList<int> out = standardStarts();
    sortIn(out, startMinute);
    return out;
}

QList<int> AppointmentForm::availableDurations() const
{
    const int room = kDayEndMinute - startMinute;
    QList<int> out;
    for (int length : standardDurations())
        if (length <= room)
            out.append(length);
    if (durationMinutes > 0 && durationMinutes <= room)
        sortIn(out, durationMinutes);
    if (out.isEmpty())
        out.append(durationMinutes > 0 ? durationMinutes : standardDurations().first());
    return out;
}

void AppointmentForm::chooseStart(int minute)
{
    startMinute = minute;
    const int room = kDayEndMinute - minute;
    if (room >= durationMinutes)
        return;
    for (int length : standardDurations())
        if (length <= room)
            durationMinutes = length;
}

void AppointmentForm::keepDurationValid()
{
    const QList<int> offered = availableDurations();
    if (!offered.contains(durationMinutes))
        durationMinutes = offered.last();
}

std::pair<DateTime, DateTime> AppointmentForm::dateRange() const
{
    const DateTime today = m_clock.now().toLocal().startOfDay();
    return {today.addDays(-730), today.addDays(1825)};
}

std::pair<DateTime, DateTime> AppointmentForm::repeatUntilRange() const
{
    const DateTime today = m_clock.now().toLocal().startOfDay();
    return {date, today.addDays(3650)};
}

std::variant<AppointmentDialogResult, QString> AppointmentForm::save() const
{
    const QString cleanTitle = title.trimmed();
    if (cleanTitle.isEmpty())
        return u"Görüşme konusu boş bırakılamaz."_s;
    const DateTime start = atMinute(date, startMinute);
    const CoachAppointmentRecurrence kind = showsRepeat() ? recurrence : CoachAppointmentRecurrence::none;
    std::optional<DateTime> lastDay;
    if (kind == CoachAppointmentRecurrence::weekly) {
        switch (repeatEndMode) {
        case RepeatEndMode::weeks:
            lastDay = start.addDays((repeatWeeks - 1) * 7);
            break;
        case RepeatEndMode::date: {
            const DateTime day = repeatUntil.toLocal();
            lastDay = DateTime::fromParts(day.year(), day.month(), day.day(), 23, 59, 59);
            break;
        }
        case RepeatEndMode::indefinite:
            break;
        }
        if (lastDay && *lastDay < start)
            return u"Tekrar bitişi randevu tarihinden önce olamaz."_s;
    }

    const DateTime now = m_clock.now().toLocal();
    const bool newRecord = m_editingSeries || !m_appointment;
    CoachAppointment out;
    out.id = newRecord ? QString::number(now.epochMicros()) : m_appointment->id;
    out.studentId = studentId;
    out.title = cleanTitle;
    out.note = note.trimmed();
    out.startAt = start;
    out.endAt = start.addMins(durationMinutes);
    out.status = status;
    out.recurrence = kind;
    out.recurrenceEndDate = lastDay;
    out.createdAt = newRecord ? now : m_appointment->createdAt;
    out.updatedAt = now;
    return AppointmentDialogResult{out, false, editScope};
}

QString AppointmentForm::deleteQuestion() const
{
    if (!m_editingSeries)
        return u"Bu randevu silinsin mi?"_s;
    return SeriesEditScopeInfo::label(editScope) + u" silinecek. Emin misin?"_s;
}
