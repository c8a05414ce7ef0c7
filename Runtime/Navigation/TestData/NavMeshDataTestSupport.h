#pragma once

#include <initializer_list>
#include <memory>

#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/NavMeshData.h"

namespace navtest
{
inline std::unique_ptr<NavMeshData> DataOfTiles(std::initializer_list<NavMeshTileRecord> tiles)
{
    auto data = std::make_unique<NavMeshData>(kMemTest);
    data->meshParams = Params();
    for (const NavMeshTileRecord& tile : tiles)
    {
        const dynamic_array<uint8_t> bytes = TileBytes(tile);
        data->tiles.emplace_back();
        data->tiles.back().data.assign(bytes.begin(), bytes.end());
    }
    return data;
}

// Navigation data of one tile: the square with the hole in its middle.
inline std::unique_ptr<NavMeshData> SquareData()
{
    return DataOfTiles({HoleTile()});
}

// The square and, two tiles east, the island that only an off-mesh link reaches.
inline std::unique_ptr<NavMeshData> SquareAndIslandData()
{
    return DataOfTiles({HoleTile(), IslandTile()});
}
} // namespace navtest
