#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Navigation/HeightMeshQuery.h"
#include "Runtime/Navigation/Mesh/dtNavTypes.h"
#include "Runtime/Objects/NamedObject.h"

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

// One tile's block as the mesh inserts it; empty for a tile the bake left out. The mesh reads the block in
// place, so it is kept aligned for its header's words.
struct NavMeshTileEntry
{
    dynamic_array<uint8_t, 16> data{kMemAI};

    static const char* GetTypeString() { return "NavMeshTileData"; }
    template <class TransferFunction> void Transfer(TransferFunction& transfer);
};

// A scene's baked navigation data: the mesh settings it was baked with, its tile blocks, its height data and
// its off-mesh links. A loaded surface's tiles point into the blocks, so the data outlives its surface.
class NavMeshData final : public NamedObject
{
public:
    explicit NavMeshData(MemLabelIdentifier label) : NamedObject(label) {}

    static const char* GetClassStringStatic() { return "NavMeshData"; }
    const TypeRecord* GetType() const override;
    VANTO_DECLARE_TRANSFERS;

    dtMeshParams meshParams;
    // An empty block has no tile and is skipped everywhere, but still counts as an index.
    std::vector<NavMeshTileEntry> tiles;
    HeightMesh heightMesh;
    HeightMeshTerrains heightTerrains{kMemAI};
    dynamic_array<NavMeshLinkEntry> links{kMemAI};

private:
    void Clear();
};
