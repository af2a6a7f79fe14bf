/*
 * Narrows what nullableInt reads to int, giving none instead of a wrapped number when it does not
 * fit.
 */
#include "models/enum_text.h"

#include <limits>

namespace jsonio {

std::optional<int> nullableInt32(const Json *value)
{
    const auto number = nullableInt(value);
    if (!number || *number < std::numeric_limits<int>::min() || *number > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(*number);
}

} // namespace jsonio
