#pragma once

// Tiles for the carving tests: the 10 x 10 square of the navigation tests with its hole filled, and single
// polygons whose detail meshes are strips of triangles.
#include <vector>

#include "Runtime/Navigation/Carving/DetailMeshClipping.h"
#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"

namespace carvetest
{
// Cells (i, j) of the 3 x 3 square in row order.
inline NavMeshTileRecord FullTile(float y = 0.0f)
{
    NavMeshTileRecord tile;
    tile.tileSize = navtest::kTileSize;
    for (int j = 0; j < 3; ++j)
    {
        for (int i = 0; i < 3; ++i)
        {
            tile.polygons.push_back(navtest::Square(navtest::kHoleLines[i], navtest::kHoleLines[j],
                                                    navtest::kHoleLines[i + 1], navtest::kHoleLines[j + 1], y));
        }
    }
    return tile;
}

// The square (0, 0)-(columns, 1) as one polygon whose detail mesh is a strip of 2 x columns triangles; the
// ground rises by slope per unit of x.
struct StripTile
{
    explicit StripTile(int columns, float slope = 0.0f)
    {
        header.magic = kNavTileMagic;
        header.version = kNavTileVersion;
        header.polyCount = 1;
        header.vertCount = 4;
        header.detailSubMeshCount = 1;
        header.bmin[0] = 0.0f;
        header.bmax[0] = static_cast<float>(columns);
        header.bmax[1] = slope * columns;
        header.bmax[2] = 1.0f;
        const float w = static_cast<float>(columns);
        verts = {0, 0, 0, 0, 0, 1, w, slope * w, 1, w, slope * w, 0};
        poly.vertCount = 4;
        for (int i = 0; i < 4; ++i)
            poly.verts[i] = static_cast<uint16_t>(i);
        // Local indices: own 0 (0, 0), 1 (0, 1), 2 (w, 1), 3 (w, 0); bottom row k at 4 + k - 1, top at
        // 4 + columns - 1 + k - 1 for the inner columns.
        const auto bottom = [columns](int k) -> uint16_t {
            return k == 0 ? 0 : k == columns ? 3 : static_cast<uint16_t>(4 + k - 1);
        };
        const auto top = [columns](int k) -> uint16_t {
            return k == 0 ? 1 : k == columns ? 2 : static_cast<uint16_t>(4 + columns - 1 + k - 1);
        };
        for (int k = 1; k < columns; ++k)
            detailVerts.insert(detailVerts.end(), {float(k), slope * k, 0.0f});
        for (int k = 1; k < columns; ++k)
            detailVerts.insert(detailVerts.end(), {float(k), slope * k, 1.0f});
        for (int k = 0; k < columns; ++k)
        {
            tris.push_back(dtDetailTri{{bottom(k), top(k), top(k + 1)}, 0});
            tris.push_back(dtDetailTri{{bottom(k), top(k + 1), bottom(k + 1)}, 0});
        }
        sub.vertBase = 0;
        sub.triBase = 0;
        sub.vertCount = static_cast<uint16_t>(2 * (columns - 1));
        sub.triCount = static_cast<uint16_t>(tris.size());
        header.detailVertCount = sub.vertCount;
        header.detailTriCount = sub.triCount;
    }

    CarveSourceTile View() const
    {
        return CarveSourceTile{&header, verts.data(), &poly, &sub, detailVerts.data(), tris.data()};
    }

    dtTileHeader header{};
    std::vector<float> verts;
    dtNavPoly poly{};
    dtDetailSubMesh sub{};
    std::vector<float> detailVerts;
    std::vector<dtDetailTri> tris;
};
} // namespace carvetest
