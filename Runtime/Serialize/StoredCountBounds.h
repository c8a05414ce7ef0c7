#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Serialize/CachedReader.h"

// Element counts come from outside data: before anything is sized by one, the elements must fit in
// the bytes left at their smallest stored size. Elements that store nothing (a class without
// serialized fields) fit any number of times, so their count is held to a cap no real array passes.
inline constexpr uint32_t kMaxStoredCountOfEmptyElements = 1u << 16;

// Whether `count` elements of at least `minimumElementBytes` stored bytes each can be read from
// the cache's position on; a count that does not fit counts as a read past the end.
[[nodiscard]] inline bool StoredCountFits(CachedReader& cache, uint32_t count, size_t minimumElementBytes)
{
    if (count == 0)
        return true;
    if (minimumElementBytes == 0)
        return count <= kMaxStoredCountOfEmptyElements;
    if (minimumElementBytes > SIZE_MAX / count)
        return cache.EnsureAvailable(SIZE_MAX);
    return cache.EnsureAvailable(size_t(count) * minimumElementBytes);
}
