#pragma once

#include <cstdint>

class AwakeFromLoadQueue;

// The terrain module, as other modules reach it through GetITerrainManager (null while no terrain module runs).
// Terrains keep their own lightmap indices, outside the renderers: the lightmap settings have them moved as
// scenes' lightmaps join and leave the active list. Indices 0xFFFE and 0xFFFF mark no lightmap and never move.
class ITerrainManager
{
public:
    virtual ~ITerrainManager() = default;
    // An additive load's lightmaps and atlases were appended behind the current ones: each loaded terrain's baked
    // index moves by `lightmapOffset` and its realtime index by `atlasOffset` (16 bits, wrapping).
    virtual void OffsetLoadedTerrainLightmapIndices(const AwakeFromLoadQueue& objects, int32_t lightmapOffset,
                                                    int32_t atlasOffset) = 0;
    // A scene's lightmaps and atlases were cut out: every terrain's baked index at or above `bakedFrom` moves by
    // `bakedDelta`, its realtime index at or above `realtimeFrom` by `realtimeDelta` (0 or negative).
    virtual void ShiftTerrainLightmapIndices(int32_t bakedFrom, int32_t bakedDelta, int32_t realtimeFrom,
                                             int32_t realtimeDelta) = 0;
};
