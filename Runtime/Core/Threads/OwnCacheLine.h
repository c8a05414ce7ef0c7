#pragma once

#include <cstddef>

// The size of the unit caches move between cores on the targets.
inline constexpr size_t kCacheLineSize = 64;

// A value one thread writes often while another polls the fields beside it: alone on its cache line, so
// that the polls do not take the line away from the writer at every store. As a member (not a base) it
// occupies the whole line; nothing else is placed in its padding.
template <typename T> struct alignas(kCacheLineSize) OwnCacheLine
{
    T value{};
};
