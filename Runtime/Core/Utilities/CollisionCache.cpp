#include "Runtime/Core/Utilities/CollisionCache.h"

#include <cmath>

#include "Runtime/Core/Utilities/MurmurHash.h"

namespace
{
constexpr uint64_t kCellHashSeed = 0xdeadbeef186726feull;
// Marks the table's unused buckets. A real key can equal it only by a 64-bit hash
// collision; such a position is simply never cached.
constexpr uint64_t kEmptyKey = 0xffffffffffffffffull;

// floor(value) as a cell index; out-of-range and not-a-number values clamp to an end cell
// instead of overflowing the conversion.
int32_t CellIndex(float value)
{
    const double cell = std::floor(static_cast<double>(value));
    if (!(cell >= -2147483648.0))
        return INT32_MIN;
    if (cell > 2147483647.0)
        return INT32_MAX;
    return static_cast<int32_t>(cell);
}

uint64_t Direction(const Vector3f& n)
{
    const float ax = std::fabs(n.x);
    const float ay = std::fabs(n.y);
    const float az = std::fabs(n.z);
    int axis;
    if (ax >= ay && ax >= az)
        axis = 0;
    else if (ay >= az)
        axis = 1;
    else
        axis = 2;
    return static_cast<uint64_t>(2 * axis + (n[axis] > 0.0f ? 0 : 1));
}
} // namespace

CollisionCache::CollisionCache() : m_Entries(kMemSTL, 32)
{
    // Entries are never erased, so the table needs no deleted key.
    m_Entries.SetEmptyKey(kEmptyKey);
}

uint64_t CollisionCache::ComputeKey(const Vector3f& position, const Vector3f& normal, float cellSize)
{
    const int32_t cell[3] = {CellIndex(position.x / cellSize), CellIndex(position.y / (4.0f * cellSize)),
                             CellIndex(position.z / cellSize)};
    return MurmurHash64A(cell, sizeof(cell), kCellHashSeed) ^ Direction(normal);
}

bool CollisionCache::Store(const Vector3f& position, const Vector3f& normal, const Vector3f& first,
                           const Vector3f& second, int32_t firstValue, int32_t secondValue, float cellSize)
{
    const uint64_t key = ComputeKey(position, normal, cellSize);
    if (key == kEmptyKey)
        return true;
    CollisionCacheEntry& entry = m_Entries[key];
    entry.key = key;
    entry.first = first;
    entry.second = second;
    entry.firstValue = firstValue;
    entry.secondValue = secondValue;
    return true;
}

bool CollisionCache::Find(const Vector3f& position, const Vector3f& normal, Vector3f& first, Vector3f& second,
                          int32_t& firstValue, int32_t& secondValue, float cellSize) const
{
    const uint64_t key = ComputeKey(position, normal, cellSize);
    if (key == kEmptyKey)
        return false;
    const auto found = m_Entries.Find(key);
    if (found == m_Entries.end())
        return false;
    first = found->second.first;
    second = found->second.second;
    firstValue = found->second.firstValue;
    secondValue = found->second.secondValue;
    return true;
}
