#pragma once

#include <cstdint>
#include <cstring>

namespace gikit
{
// A 128-bit identifier of a system, probe set, light or environment, ordered by its first 64-bit half, then
// its second.
struct GeoGuid
{
    uint64_t a = 0;
    uint64_t b = 0;

    static GeoGuid FromBytes(const void* bytes)
    {
        GeoGuid guid;
        std::memcpy(&guid.a, bytes, 8);
        std::memcpy(&guid.b, static_cast<const uint8_t*>(bytes) + 8, 8);
        return guid;
    }
    friend bool operator==(const GeoGuid& x, const GeoGuid& y) { return x.a == y.a && x.b == y.b; }
    friend bool operator!=(const GeoGuid& x, const GeoGuid& y) { return !(x == y); }
    friend bool operator<(const GeoGuid& x, const GeoGuid& y) { return x.a != y.a ? x.a < y.a : x.b < y.b; }
};
} // namespace gikit
