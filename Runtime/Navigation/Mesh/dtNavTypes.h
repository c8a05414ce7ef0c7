#pragma once

#include <cstdint>

// The status word every operation of the navigation core returns: one of the three high bits, with detail
// bits beside it. A result is failed when the word, read as signed, is negative.
using dtResult = uint32_t;

constexpr dtResult ResultFailure = 0x80000000u;
constexpr dtResult ResultSuccess = 0x40000000u;
constexpr dtResult ResultInProgress = 0x20000000u;
constexpr dtResult ResultWrongMagic = 0x1u;
constexpr dtResult ResultWrongVersion = 0x2u;
constexpr dtResult ResultOutOfMemory = 0x4u;
constexpr dtResult ResultInvalidParam = 0x8u;
constexpr dtResult ResultBufferTooSmall = 0x10u;
constexpr dtResult ResultOutOfNodes = 0x20u;
constexpr dtResult ResultPartial = 0x40u;
constexpr dtResult ResultDetailMask = 0xFFFFFFu;

inline bool dtFailed(dtResult result)
{
    return (result & ResultFailure) != 0;
}
inline bool dtSucceeded(dtResult result)
{
    return (result & ResultSuccess) != 0;
}
inline bool dtInProgress(dtResult result)
{
    return (result & ResultInProgress) != 0;
}
// A running status carried into success: its detail bits stay.
inline dtResult dtSuccessKeepingDetails(dtResult status)
{
    return (status & ResultDetailMask) | ResultSuccess;
}

// A polygon, tile or off-mesh link: bits 0-15 the polygon or link index, 16-19 the kind (1 an off-mesh
// link, anything else a ground polygon), 20-47 the tile slot (0 for links), 48-63 the slot's salt. 0 is none.
using dtNavRef = uint64_t;

constexpr uint32_t kNavRefKindOffMesh = 1;

inline uint32_t dtRefPolyIndex(dtNavRef ref)
{
    return static_cast<uint32_t>(ref & 0xFFFFu);
}
inline uint32_t dtRefKind(dtNavRef ref)
{
    return static_cast<uint32_t>((ref >> 16) & 0xFu);
}
inline uint32_t dtRefTileIndex(dtNavRef ref)
{
    return static_cast<uint32_t>((ref >> 20) & 0xFFFFFFFu);
}
inline uint32_t dtRefSalt(dtNavRef ref)
{
    return static_cast<uint32_t>(ref >> 48);
}
inline bool dtIsOffMeshRef(dtNavRef ref)
{
    return dtRefKind(ref) == kNavRefKindOffMesh;
}
inline dtNavRef dtTileBaseRef(uint32_t tileIndex, uint32_t salt)
{
    return (static_cast<dtNavRef>(tileIndex) << 20) | (static_cast<dtNavRef>(salt & 0xFFFFu) << 48);
}
inline dtNavRef dtOffMeshRef(uint32_t index, uint32_t salt)
{
    return static_cast<dtNavRef>(index & 0xFFFFu) | (static_cast<dtNavRef>(kNavRefKindOffMesh) << 16) |
           (static_cast<dtNavRef>(salt & 0xFFFFu) << 48);
}
// Slot salts live in 1..65535, the range a reference can carry.
inline uint32_t dtNextSalt(uint32_t salt)
{
    const uint32_t next = (salt + 1) & 0xFFFFu;
    return next == 0 ? 1 : next;
}

// Given when a mesh is initialised. Lengths are world units.
struct dtMeshParams
{
    // Side of a square tile; tile coordinates are floor(x / tileSize) and floor(z / tileSize).
    float tileSize = 0.0f;
    // Kept for the carving; the mesh never reads it.
    float clearanceHeight = 0.0f;
    // How far an off-mesh link's end may lie from the polygon it snaps to: horizontally and vertically.
    float linkRadius = 0.0f;
    float linkHeight = 0.0f;
    // Height difference tolerated where two tiles' border edges are joined.
    float linkClimb = 0.0f;
};

constexpr float kNavFloatMax = 3.4028235e38f;
