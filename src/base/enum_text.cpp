#include "base/enum_text.h"

#include <limits>

namespace jsonio {

std::optional<int> nullableInt32(const Json *value)
{
    // An unsigned integer beyond the signed 64-bit range would wrap in nullableInt.
    if (value != nullptr && value->is_number_unsigned() &&
        value->get<std::uint64_t>() > std::uint64_t(std::numeric_limits<int>::max()))
        return std::nullopt;
    const auto number = nullableInt(value);
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

} // namespace jsonio
