#pragma once

#include "base/date_time.h"

#include <QString>

// The three text formatters every page writes its figures with. Pure and locale-free: the texts
// are the same on every machine and in every locale.

// A net score: a whole number without decimals ("12"); a value whose four times and twice both lie
// within 0.001 of a whole number with one decimal ("12.5", "12.0" for 12.0001); any other value with
// two decimals ("12.25", "9.67"). "." is the decimal point, no grouping; rounding is to the nearest
// text of the exact stored value, an exact tie going away from zero (0.125 gives "0.13").
// A value that is not finite gives "0".
QString formatNet(double value);

// "dd.MM.yyyy" from the value's own parts, without any zone conversion ("05.03.2026").
QString formatDate(const DateTime &date);

// Below 60 (negative included) "<n> dk"; whole hours "<h> sa"; otherwise "<h> sa <m> dk".
QString formatMinutes(int minutes);

// `value` written with exactly `decimals` decimals, rounded from its exact binary value with ties
// away from zero ("." as the point, no grouping, "-" only for values that are negative after
// rounding). Shared with the PDF and report texts that need the same rounding.
QString formatFixed(double value, int decimals);
