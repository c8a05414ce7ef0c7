#pragma once

#include <cstdint>

// What changed in a terrain's data; carried by TerrainData::NotifyUsers and the "OnTerrainChanged" message.
// Bits combine.
using TerrainChangedFlags = uint32_t;

enum : TerrainChangedFlags
{
    kTerrainHeightmapChanged = 1,   // levels may differ: renderers rebuild their patch trees on the next cull
    kTerrainTreesChanged = 2,       // tree renderers refresh on the next cull
    kTerrainHeightsUpdated = 4,     // patch errors are re-read and vertices rebuilt on the next cull
    kTerrainFlushRenderers = 8,     // every per-camera renderer is destroyed at once
    kTerrainDetailsRefreshNow = 16, // detail renderers drop their changed patches at once
    kTerrainDataDestroyed = 256,    // the data is going away
};
