#pragma once

#include "base/date_time.h"

#include <QString>

#include <optional>

// Dates written the way the calendar and the coach notes show them, independent of the machine's
// locale.

// "Ocak" … "Aralık" for 1 … 12; empty for any other number.
QString turkishMonthName(int month);

// The day without a leading zero, the Turkish month name and the year: "5 Mart 2026". The value's
// own wall-clock parts are used (a UTC value is read in local time first).
QString shortDate(const DateTime &date);
QString shortDate(int year, int month, int day);

// shortDate, " · " and the two-digit hour and minute ("5 Mart 2026 · 09:05"); "Tarih yok" for none.
QString dateTimeText(const std::optional<DateTime> &when);
