#pragma once

#include <memory>

#include "Runtime/Navigation/Mesh/TestData/NavTestTiles.h"
#include "Runtime/Navigation/NavMeshData.h"

namespace navtest
{
// Navigation data of one tile: the square with the hole in its middle.
inline std::unique_ptr<NavMeshData> SquareData()
{
    auto data = std::make_unique<NavMeshData>(kMemTest);
    data->meshParams = Params();
    const dynamic_array<uint8_t> bytes = TileBytes(HoleTile());
    data->tiles.emplace_back();
    data->tiles.back().data.assign(bytes.begin(), bytes.end());
    return data;
}
} // namespace navtest
