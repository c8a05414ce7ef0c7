/*
 * Merges duplicate vertices in one pass, using a temporary hash table whose buckets are linked
 * lists of kept vertices. Survivors are compacted towards the front of the same arrays while later
 * vertices are still being read. Indices are rewritten last, once remap is complete.
 */
#include "Runtime/Core/Math/WeldVertices.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/Assert.h"

namespace
{
uint32_t FloatBits(float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof(bits));
    return bits;
}

uint32_t BucketOf(const Vector3f& position, uint32_t mask)
{
    // Both multipliers are odd, so a flipped sign changes just bit 31 of the sum, which the mask
    // clears.
    const uint32_t e =
        (FloatBits(position.x) + 11u * FloatBits(position.y) - 17u * FloatBits(position.z)) & 0x7FFFFFFFu;
    // Round floats such as 1.0 have all-zero low bits, so higher bits are folded down before
    // masking.
    return (e ^ (e >> 12) ^ (e >> 22)) & mask;
}

bool ExtraMatches(const WeldVertexExtra& a, const WeldVertexExtra& b)
{
    for (int i = 0; i < 4; ++i)
    {
        // Written as a negated <= so that a NaN difference counts as a mismatch.
        if (!(std::fabs(a.nearValues[i] - b.nearValues[i]) <= 1e-6f))
            return false;
        if (a.exactWords[i] != b.exactWords[i])
            return false;
    }
    return true;
}

size_t NextPowerOfTwo(size_t count)
{
    // A count of 5 gives 8; a power of two lets size - 1 serve as the bucket mask.
    size_t size = 1;
    while (size < count)
        size <<= 1;
    return size;
}
} // namespace

bool WeldVertices(dynamic_array<Vector3f>& vertices, dynamic_array<WeldVertexExtra>* extra,
                  dynamic_array<uint16_t>& indices, dynamic_array<int>& remap)
{
    const size_t count = vertices.size();
    VANTO_ASSERT(extra == nullptr || extra->size() == count);
    remap.resize_uninitialized(count);
    if (count == 0)
        return false;

    const size_t tableSize = NextPowerOfTwo(count);
    const uint32_t mask = static_cast<uint32_t>(tableSize - 1);
    dynamic_array<int> bucketHeads(kMemTempAlloc);
    bucketHeads.resize_initialized(tableSize, -1, true);
    // Next kept vertex in the same bucket, by kept position.
    dynamic_array<int> chain(kMemTempAlloc);
    // Needs no initial values: an entry is written before its vertex becomes a bucket head.
    chain.resize_uninitialized(count, true);

    int kept = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const Vector3f position = vertices[i];
        const uint32_t bucket = BucketOf(position, mask);
        int match = -1;
        for (int f = bucketHeads[bucket]; f != -1; f = chain[f])
        {
            const Vector3f& candidate = vertices[f];
            if (candidate.x != position.x || candidate.y != position.y || candidate.z != position.z)
                continue;
            // Compares with the survivor, not with vertices already merged into it, so small
            // differences can't accumulate.
            if (extra != nullptr && !ExtraMatches((*extra)[f], (*extra)[i]))
                continue;
            match = f;
            break;
        }
        if (match != -1)
        {
            remap[i] = match;
            continue;
        }
        // Kept positions never pass the vertex being read, so moving down is safe.
        remap[i] = kept;
        vertices[kept] = position;
        if (extra != nullptr)
            (*extra)[kept] = (*extra)[i];
        chain[kept] = bucketHeads[bucket];
        bucketHeads[bucket] = kept;
        ++kept;
    }

    if (static_cast<size_t>(kept) == count)
        return false;

    vertices.resize_uninitialized(kept);
    if (extra != nullptr)
        extra->resize_uninitialized(kept);
    for (uint16_t& index : indices)
    {
        // count is still the old size. A remapped position never exceeds the old index, so the
        // cast loses nothing.
        if (index < count)
            index = static_cast<uint16_t>(remap[index]);
    }
    return true;
}
