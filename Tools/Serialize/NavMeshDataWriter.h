#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// An off-mesh link as the bake records it.
struct NavMeshLinkRecord
{
    std::array<float, 3> start{};
    std::array<float, 3> end{};
    float radius = 0.5f;
    uint16_t linkType = 0;
    uint8_t area = 0;
    // Bit 0: usable from both ends.
    uint8_t direction = 1;
};

// One tile of the detailed ground: vertices, three indices a triangle, the bounding-volume nodes (a leaf's
// first triangle or minus the nodes its subtree spans, then a leaf's triangle count) and the tile's bounds.
struct HeightMeshTileRecord
{
    struct Node
    {
        std::array<float, 3> min{};
        std::array<float, 3> max{};
        int32_t index = 0;
        int32_t count = 0;
    };
    std::vector<std::array<float, 3>> vertices;
    std::vector<int32_t> indices;
    std::vector<Node> nodes;
    std::array<float, 3> centre{};
    std::array<float, 3> extents{};
};

// A terrain the data stands on: its position and its terrain data.
struct HeightmapRecord
{
    std::array<float, 3> position{};
    SerializedReference terrainData;
};

// A scene's baked navigation data as tools describe it: the five mesh settings, one block a tile (see
// WriteNavMeshTile; an empty block stands for a tile left out), the height-mesh tiles, the terrains and the
// links.
struct NavMeshDataRecord
{
    std::string name;
    float tileSize = 10.0f;
    float clearanceHeight = 0.0f;
    float linkRadius = 1.0f;
    float linkHeight = 1.0f;
    float linkClimb = 0.5f;
    std::vector<std::vector<uint8_t>> tiles;
    std::vector<HeightMeshTileRecord> heightMesh;
    std::vector<HeightmapRecord> heightmaps;
    std::vector<NavMeshLinkRecord> links;
};

// Append the data's stored object data in the stream form NavMeshData reads, big-endian when asked.
void WriteNavMeshData(const NavMeshDataRecord& data, bool bigEndian, dynamic_array<uint8_t>& out);
