#include "models/record_json.h"

#include <cmath>
#include <limits>

namespace jsonio {

namespace {

bool fitsInt(std::int64_t number)
{
    return number >= std::numeric_limits<int>::min() && number <= std::numeric_limits<int>::max();
}

} // namespace

const Json *firstPresent(const Json &object, std::initializer_list<std::string_view> keys)
{
    for (std::string_view key : keys) {
        const Json *value = find(object, key);
        if (!isMissing(value))
            return value;
    }
    return nullptr;
}

std::optional<int> positiveInt(const Json *value)
{
    const auto number = nullableInt32(value);
    if (!number || *number <= 0)
        return std::nullopt;
    return number;
}

std::optional<int> strictInt32(const Json &object, std::string_view key)
{
    const Json *value = find(object, key);
    if (isMissing(value))
        return std::nullopt;
    if (!value->is_number_integer())
        failType(key, u"tam sayı");
    if (value->is_number_unsigned() &&
        value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
        failType(key, u"makul bir tam sayı");
    const std::int64_t number = value->get<std::int64_t>();
    if (!fitsInt(number))
        failType(key, u"makul bir tam sayı");
    return int(number);
}

Json finiteReal(double number)
{
    return Json(finiteOr(number, 0));
}
Json finiteReal(const std::optional<double> &number)
{
    return number ? finiteReal(*number) : Json(nullptr);
}

QString microsId(const DateTime &when)
{
    return QString::number(when.epochMicros());
}
QString millisId(const DateTime &when)
{
    return QString::number(when.epochMillis());
}

} // namespace jsonio
