#include "calendar/calendar_rules.h"

#include "base/short_date.h"
#include "calendar/appointment_service.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace calendar_rules {

namespace {

QString twoDigits(int value)
{
    return QString::number(value).rightJustified(2, u'0');
}

} // namespace

QString minuteClock(int minutes)
{
    return twoDigits(minutes / 60) + u':' + twoDigits(minutes % 60);
}

int minuteOfDay(const DateTime &time)
{
    const DateTime local = time.toLocal();
    return local.hour() * 60 + local.minute();
}

QString clock(const DateTime &time)
{
    return minuteClock(minuteOfDay(time));
}

bool sameDay(const DateTime &a, const DateTime &b)
{
    const DateTime x = a.toLocal();
    const DateTime y = b.toLocal();
    return x.year() == y.year() && x.month() == y.month() && x.day() == y.day();
}

DateTime atMinute(const DateTime &day, int minutes)
{
    const DateTime d = day.toLocal();
    const std::int64_t dayNumber = daysFromCivil(d.year(), d.month(), d.day()) + minutes / 1440;
    int year = 0;
    int month = 0;
    int date = 0;
    civilFromDays(dayNumber, year, month, date);
    const int rest = minutes % 1440;
    return DateTime::fromParts(year, month, date, rest / 60, rest % 60);
}

QString weekRange(const DateTime &first, const DateTime &last)
{
    const DateTime a = first.toLocal();
    const DateTime b = last.toLocal();
    if (a.year() == b.year() && a.month() == b.month())
        return QString::number(a.day()) + u'–' + QString::number(b.day()) + u' ' + turkishMonthName(a.month()) + u' ' +
               QString::number(a.year());
    return QString::number(a.day()) + u' ' + turkishMonthName(a.month()) + u" – "_s + QString::number(b.day()) + u' ' +
           turkishMonthName(b.month()) + u' ' + QString::number(b.year());
}

int snapMinute(int minutes)
{
    const int magnitude = (std::abs(minutes) + kStep / 2) / kStep * kStep;
    return minutes < 0 ? -magnitude : magnitude;
}

DateTime defaultSuggestedStart(const DateTime &shownWeekStart, const Clock &clock)
{
    const DateTime now = clock.now().toLocal();
    const bool currentWeek = AppointmentService::weekStart(now) == AppointmentService::weekStart(shownWeekStart);
    const DateTime base = currentWeek ? now.startOfDay() : shownWeekStart.toLocal().startOfDay();
    const int minutes = currentWeek ? snapMinute(minuteOfDay(now) + 30) : 9 * 60;
    return atMinute(base, std::clamp(minutes, kFirstStartMinute, kLastStartMinute));
}

int pressedStartMinute(double y, double hourHeight, double inset)
{
    const double hours = 14;
    const double offset = std::clamp(y - inset, 0.0, hours * hourHeight - 0.001);
    const int minutes = int(std::floor(offset / hourHeight * 60));
    const int stepped = minutes / kStep * kStep;
    return kFirstStartMinute + std::clamp(stepped, 0, kLastStartMinute - kFirstStartMinute);
}

QString durationLabel(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + u" dk"_s;
    if (minutes % 60 == 0)
        return QString::number(minutes / 60) + u" saat"_s;
    return QString::number(minutes / 60) + u" sa "_s + QString::number(minutes % 60) + u" dk"_s;
}

QString conflictText(const CoachAppointment &conflict, const std::optional<QString> &studentName)
{
    return clock(conflict.startAt) + u'–' + clock(conflict.endAt) + u" saatlerinde "_s +
           studentName.value_or(u"başka bir öğrenci"_s) + u" için randevu bulunuyor."_s;
}

QString singleDeleteQuestion(const CoachAppointment &appointment, const std::optional<QString> &studentName)
{
    return studentName.value_or(u"Öğrenci"_s) + u" için "_s + shortDate(appointment.startAt) + u' ' +
           clock(appointment.startAt) + u" randevusu silinsin mi?"_s;
}

} // namespace calendar_rules
