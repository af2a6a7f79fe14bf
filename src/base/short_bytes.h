#pragma once

// Comparisons of short texts' bytes in place, for the lookups of the readers' hottest loops: for
// texts of a few dozen bytes a call of memcmp costs more than the comparison itself.

#include "base/inline_hint.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace shortbytes {

VESTREL_HOT_INLINE std::uint64_t load64(const char *at)
{
    std::uint64_t word = 0;
    std::memcpy(&word, at, 8);
    return word;
}

VESTREL_HOT_INLINE std::uint32_t load32(const char *at)
{
    std::uint32_t word = 0;
    std::memcpy(&word, at, 4);
    return word;
}

// The bytes of a text shorter than eight as one word, read without a loop: from four bytes on as
// its first and last four (overlapping), below that as its first, middle and last byte. Two texts
// of the same length give the same word exactly when their bytes are the same.
VESTREL_HOT_INLINE std::uint64_t shortWord(const char *at, std::size_t size)
{
    if (size >= 4)
        return std::uint64_t(load32(at)) | std::uint64_t(load32(at + size - 4)) << 32;
    if (size == 0)
        return 0;
    return std::uint64_t(static_cast<unsigned char>(at[0])) |
           std::uint64_t(static_cast<unsigned char>(at[size / 2])) << 8 |
           std::uint64_t(static_cast<unsigned char>(at[size - 1])) << 16;
}

// Whether two texts of the same length hold the same bytes, compared a word at a time.
VESTREL_HOT_INLINE bool sameBytes(const char *a, const char *b, std::size_t size)
{
    if (size < 8)
        return shortWord(a, size) == shortWord(b, size);
    for (std::size_t at = 0; at + 8 <= size; at += 8)
        if (load64(a + at) != load64(b + at))
            return false;
    // The last eight bytes, overlapping the words before where the size is no multiple of eight.
    return load64(a + size - 8) == load64(b + size - 8);
}

} // namespace shortbytes
