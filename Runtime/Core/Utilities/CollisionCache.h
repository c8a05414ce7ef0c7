#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Math/Vector3f.h"

struct CollisionCacheEntry
{
    uint64_t key = 0;
    Vector3f first;
    Vector3f second;
    int32_t firstValue = 0;
    int32_t secondValue = 0;
};

// Remembers collision results by quantised position and direction: positions fall into
// cells of the given size, four times as tall as wide, and normals into the six signed
// axis directions. One per particle collision module, used by its update only.
class CollisionCache
{
public:
    CollisionCache();

    // Inserts the values, or overwrites those already under the same cell and direction.
    bool Store(const Vector3f& position, const Vector3f& normal, const Vector3f& first, const Vector3f& second,
               int32_t firstValue, int32_t secondValue, float cellSize);
    // Copies out the values stored under the cell and direction; false when there are none.
    bool Find(const Vector3f& position, const Vector3f& normal, Vector3f& first, Vector3f& second, int32_t& firstValue,
              int32_t& secondValue, float cellSize) const;

    size_t GetEntryCount() const { return m_Entries.Size(); }

    // The key: a hash of the cell, xor the dominant axis of the normal times 2, plus 1 when
    // that component is not positive.
    static uint64_t ComputeKey(const Vector3f& position, const Vector3f& normal, float cellSize);

private:
    // The upper half of the key picks the bucket.
    struct KeyHash
    {
        size_t operator()(uint64_t key) const noexcept { return static_cast<size_t>(key >> 32); }
    };

    DenseHashTable<uint64_t, CollisionCacheEntry, KeyHash> m_Entries;
};
