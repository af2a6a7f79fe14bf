#include "base/short_date.h"

#include <array>

using namespace Qt::StringLiterals;

QString turkishMonthName(int month)
{
    static const std::array<QString, 12> names{u"Ocak"_s,   u"Şubat"_s,   u"Mart"_s,   u"Nisan"_s,
                                               u"Mayıs"_s,  u"Haziran"_s, u"Temmuz"_s, u"Ağustos"_s,
                                               u"Eylül"_s,  u"Ekim"_s,    u"Kasım"_s,  u"Aralık"_s};
    if (month < 1 || month > 12)
        return QString();
    return names[std::size_t(month - 1)];
}

QString shortDate(int year, int month, int day)
{
    return QString::number(day) + u' ' + turkishMonthName(month) + u' ' + QString::number(year);
}

QString shortDate(const DateTime &date)
{
    const DateTime local = date.toLocal();
    return shortDate(local.year(), local.month(), local.day());
}

QString dateTimeText(const std::optional<DateTime> &when)
{
    if (!when)
        return u"Tarih yok"_s;
    const DateTime local = when->toLocal();
    return shortDate(local) + u" · "_s + QString::number(local.hour()).rightJustified(2, u'0') + u':' +
           QString::number(local.minute()).rightJustified(2, u'0');
}
