#include "base/formatters.h"

#include <charconv>
#include <cmath>
#include <string>

namespace {

// Enough fractional digits to write any double exactly: the smallest subnormal has 1074.
constexpr int kExactDigits = 1100;

// Adds one unit in the last place of a string of decimal digits (and a point), carrying leftwards.
void incrementDigits(std::string &digits)
{
    for (auto i = digits.size(); i-- > 0;) {
        if (digits[i] == '.')
            continue;
        if (digits[i] == '9') {
            digits[i] = '0';
            continue;
        }
        ++digits[i];
        return;
    }
    digits.insert(digits.begin(), '1');
}

} // namespace

QString formatFixed(double value, int decimals)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    decimals = std::max(0, decimals);
    // The exact decimal expansion of the stored binary value, so the tie rule sees real ties only.
    std::string exact(kExactDigits + 400, '\0');
    const auto result = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(value),
                                      std::chars_format::fixed, kExactDigits);
    exact.resize(static_cast<std::size_t>(result.ptr - exact.data()));

    const auto point = exact.find('.');
    std::string kept =
        exact.substr(0, decimals == 0 ? point : point + 1 + static_cast<std::size_t>(decimals));
    const char next = exact[point + 1 + static_cast<std::size_t>(decimals)];
    if (next >= '5') // a tie (5 followed by zeros) also goes up: away from zero
        incrementDigits(kept);

    const bool negative = std::signbit(value) && kept.find_first_not_of("0.") != std::string::npos;
    return QString::fromLatin1((negative ? "-" : "") + kept);
}

QString formatNet(double value)
{
    if (!std::isfinite(value))
        return QStringLiteral("0");
    if (value == std::round(value))
        return formatFixed(value, 0);
    const double quarter = 4.0 * value - std::round(4.0 * value);
    if (std::fabs(quarter) >= 0.001)
        return formatFixed(value, 2);
    const double half = 2.0 * value - std::round(2.0 * value);
    if (std::fabs(half) >= 0.001)
        return formatFixed(value, 2);
    return formatFixed(value, 1);
}

QString formatDate(const DateTime &date)
{
    return QStringLiteral("%1.%2.%3")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(date.year());
}

QString formatMinutes(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" dk");
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    if (rest == 0)
        return QString::number(hours) + QStringLiteral(" sa");
    return QString::number(hours) + QStringLiteral(" sa ") + QString::number(rest) + QStringLiteral(" dk");
}
