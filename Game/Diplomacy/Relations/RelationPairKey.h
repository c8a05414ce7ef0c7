#pragma once

// The key of an unordered pair of nations. Main-nation indices are never reused and rebel nations are
// numbered apart from 0, so a key packs both whole indices with a rebel flag each (32 bits a side)
// rather than a decimal product that collides once an index reaches a bound.

#include <algorithm>
#include <cstdint>

namespace Game
{
using RelationPairKey = uint64_t;

// One side: the index (0 .. 2^31 - 1) above the rebel flag.
constexpr uint32_t RelationPairSide(int32_t index, bool rebel)
{
    return (static_cast<uint32_t>(index) << 1) | (rebel ? 1u : 0u);
}

// Symmetric: (a, b) and (b, a) give the same key.
constexpr RelationPairKey MakeRelationPairKey(uint32_t sideA, uint32_t sideB)
{
    return (static_cast<uint64_t>(std::min(sideA, sideB)) << 32) | std::max(sideA, sideB);
}

// Two main nations.
constexpr RelationPairKey MakeRelationPairKey(int32_t a, int32_t b)
{
    return MakeRelationPairKey(RelationPairSide(a, false), RelationPairSide(b, false));
}
} // namespace Game
