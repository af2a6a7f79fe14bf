#pragma once

// For the small helpers of the hottest loops (the readers of a coach's tens of megabytes of rows):
// made part of each caller, where a call would cost more than the helper itself.
#if defined(__GNUC__)
#define VESTREL_HOT_INLINE [[gnu::always_inline]] inline
#elif defined(_MSC_VER)
#define VESTREL_HOT_INLINE __forceinline
#else
#define VESTREL_HOT_INLINE inline
#endif

// For a hot loop over parsed values whose helpers (simdjson's accessors among them) are too many to
// mark one by one: every call in the function that can be made part of it is.
#if defined(__GNUC__)
#define VESTREL_FLATTEN [[gnu::flatten]]
#else
#define VESTREL_FLATTEN
#endif
