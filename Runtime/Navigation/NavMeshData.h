#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/Mesh/dtNavTypes.h"

// An off-mesh link baked with the navigation data.
struct NavMeshLinkEntry
{
    float start[3];
    float end[3];
    float radius;
    // Handed to the mesh as the link's spare value.
    uint16_t linkType;
    // 0-31.
    uint8_t area;
    // Bit 0: usable from both ends.
    uint8_t direction;
};

// A scene's baked navigation data: the mesh settings it was baked with, its tile blocks, its height data and
// its off-mesh links. A loaded surface's tiles point into the blocks, so the data outlives its surface.
class NavMeshData
{
public:
    dtMeshParams meshParams;
    // One block a tile; an empty block has no tile and is skipped everywhere, but still counts as an index.
    std::vector<dynamic_array<uint8_t>> tiles;
    NavMeshHeightData heightData;
    dynamic_array<NavMeshLinkEntry> links{kMemAI};
};
