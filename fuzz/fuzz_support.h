#pragma once

#include "base/clock.h"
#include "base/json_support.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

// Shared by the fuzz targets: the input as text, a clock that never moves (readers fill missing
// dates from it, and a second read must see the same "now"), and the way a target reports a broken
// promise: a message and an abort, which libFuzzer records as a finding with its input.
namespace fuzzing {

inline std::string_view text(const std::uint8_t *data, std::size_t size)
{
    return {reinterpret_cast<const char *>(data), size};
}

inline const Clock &fixedClock()
{
    static const FixedClock clock(DateTime::fromParts(2026, 3, 2, 9, 30));
    return clock;
}

[[noreturn]] inline void fail(const char *what, const std::string &detail = {})
{
    std::fprintf(stderr, "broken promise: %s\n%s\n", what, detail.c_str());
    std::abort();
}

// The input parsed the way the app parses outside JSON; none when it is no JSON, which is the
// reader's own, expected failure.
inline std::optional<Json> parsed(const std::uint8_t *data, std::size_t size)
{
    try {
        return jsonio::parse(text(data, size));
    } catch (const DataFormatError &) {
        return std::nullopt;
    }
}

} // namespace fuzzing
