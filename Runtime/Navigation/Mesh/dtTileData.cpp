/*
 * Decides whether a stored tile block can be read in place. dtValidateTileData copies out the
 * header, compares the block's size with what dtTileDataSize derives from the counts, and only
 * then lays typed pointers over the sections and passes them to the helpers. The helpers rely on
 * that order: they take counts as non-negative and arrays as lying inside the block, and check
 * just the values stored in them.
 */
#include "Runtime/Navigation/Mesh/dtTileData.h"

#include <cmath>
#include <cstring>

namespace
{
bool Finite3(const float* v)
{
    return std::isfinite(v[0]) && std::isfinite(v[1]) && std::isfinite(v[2]);
}

bool VerticesFinite(const float* verts, int32_t count)
{
    for (int32_t i = 0; i < count; ++i)
    {
        if (!Finite3(&verts[i * 3]))
            return false;
    }
    return true;
}

bool PolygonsValid(const dtTileHeader& header, const dtNavPoly* polys)
{
    for (int32_t p = 0; p < header.polyCount; ++p)
    {
        const dtNavPoly& poly = polys[p];
        if (poly.vertCount > kNavMaxPolyVerts || poly.area > 31)
            return false;
        // Only the first vertCount slots are checked; what the remaining ones hold does not matter
        // here.
        for (int j = 0; j < poly.vertCount; ++j)
        {
            if (poly.verts[j] >= header.vertCount)
                return false;
            // Codes are an index plus one, so with 8 polygons 8 is the last valid code and 9
            // fails. A border code must carry a side below 8: 0x8004 passes, 0x8008 does not.
            const uint16_t code = poly.neis[j];
            if ((code & kNavEdgeOnTileBorder) != 0)
            {
                if ((code & ~kNavEdgeOnTileBorder) >= kNavMaxSides)
                    return false;
            }
            else if (code > header.polyCount)
                return false;
        }
    }
    return true;
}

bool DetailValid(const dtTileHeader& header, const dtNavPoly* polys, const dtDetailSubMesh* subMeshes,
                 const dtDetailTri* tris)
{
    if (header.detailSubMeshCount == 0)
        return header.detailTriCount == 0;
    if (header.detailSubMeshCount != header.polyCount)
        return false;
    for (int32_t p = 0; p < header.polyCount; ++p)
    {
        const dtDetailSubMesh& sub = subMeshes[p];
        // The sums are formed in 64 bits because a 32-bit base near its maximum would wrap to a
        // small number and pass.
        if (uint64_t{sub.vertBase} + sub.vertCount > static_cast<uint64_t>(header.detailVertCount) ||
            uint64_t{sub.triBase} + sub.triCount > static_cast<uint64_t>(header.detailTriCount))
            return false;
        // A polygon with 4 vertices and 3 detail vertices allows triangle indices 0 to 6.
        const uint32_t limit = uint32_t{polys[p].vertCount} + sub.vertCount;
        for (uint32_t t = 0; t < sub.triCount; ++t)
        {
            const dtDetailTri& tri = tris[sub.triBase + t];
            if (tri.verts[0] >= limit || tri.verts[1] >= limit || tri.verts[2] >= limit)
                return false;
        }
    }
    return true;
}

bool NodesValid(const dtTileHeader& header, const dtBoundsNode* nodes)
{
    for (int32_t n = 0; n < header.bvNodeCount; ++n)
    {
        const int32_t i = nodes[n].i;
        // An inner node's skip may reach the end of the array but not pass it: at node 7 of 10, -3
        // is accepted and -4 refused. INT32_MIN is excluded first because negating it overflows.
        if (i >= 0 ? i >= header.polyCount : (i == INT32_MIN || -i > header.bvNodeCount - n))
            return false;
    }
    return true;
}
} // namespace

uint64_t dtTileDataSize(const dtTileHeader& header)
{
    const int32_t counts[] = {header.vertCount,       header.polyCount,      header.detailSubMeshCount,
                              header.detailVertCount, header.detailTriCount, header.bvNodeCount};
    for (const int32_t count : counts)
    {
        // Converted to unsigned, a negative count would become a huge size.
        if (count < 0)
            return 0;
    }
    return sizeof(dtTileHeader) + uint64_t(header.vertCount) * 12 + uint64_t(header.polyCount) * sizeof(dtNavPoly) +
           uint64_t(header.detailSubMeshCount) * sizeof(dtDetailSubMesh) + uint64_t(header.detailVertCount) * 12 +
           uint64_t(header.detailTriCount) * sizeof(dtDetailTri) + uint64_t(header.bvNodeCount) * sizeof(dtBoundsNode);
}

dtResult dtValidateTileData(const uint8_t* data, size_t size)
{
    // The sections are read through pointers to 4-byte types, which is why the address must be
    // aligned.
    if (data == nullptr || size < sizeof(dtTileHeader) || (reinterpret_cast<uintptr_t>(data) & 3) != 0)
        return ResultFailure | ResultInvalidParam;
    dtTileHeader header;
    std::memcpy(&header, data, sizeof(header));
    if (header.magic != kNavTileMagic)
        return ResultFailure | ResultWrongMagic;
    if (header.version != kNavTileVersion)
        return ResultFailure | ResultWrongVersion;
    // An exact match also rules out negative counts, since those give 0 and the size is at least
    // that of the header.
    if (dtTileDataSize(header) != size)
        return ResultFailure;
    // Polygon indices travel in 16 bits of a reference.
    if (header.polyCount > 0xFFFF || header.vertCount > 0xFFFF || !Finite3(header.bmin) || !Finite3(header.bmax) ||
        !std::isfinite(header.quantFactor))
        return ResultFailure | ResultInvalidParam;

    // The sections follow in the stored order, and each size is a multiple of 4, so the cursor
    // stays aligned throughout.
    const uint8_t* cursor = data + sizeof(dtTileHeader);
    const float* verts = reinterpret_cast<const float*>(cursor);
    cursor += size_t(header.vertCount) * 12;
    const dtNavPoly* polys = reinterpret_cast<const dtNavPoly*>(cursor);
    cursor += size_t(header.polyCount) * sizeof(dtNavPoly);
    const dtDetailSubMesh* subMeshes = reinterpret_cast<const dtDetailSubMesh*>(cursor);
    cursor += size_t(header.detailSubMeshCount) * sizeof(dtDetailSubMesh);
    const float* detailVerts = reinterpret_cast<const float*>(cursor);
    cursor += size_t(header.detailVertCount) * 12;
    const dtDetailTri* tris = reinterpret_cast<const dtDetailTri*>(cursor);
    cursor += size_t(header.detailTriCount) * sizeof(dtDetailTri);
    const dtBoundsNode* nodes = reinterpret_cast<const dtBoundsNode*>(cursor);

    if (!VerticesFinite(verts, header.vertCount) || !VerticesFinite(detailVerts, header.detailVertCount) ||
        !PolygonsValid(header, polys) || !DetailValid(header, polys, subMeshes, tris) || !NodesValid(header, nodes))
        return ResultFailure | ResultInvalidParam;
    return ResultSuccess;
}
