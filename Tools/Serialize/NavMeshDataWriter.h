#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"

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

// A scene's baked navigation data as tools describe it: the five mesh settings, one block a tile (see
// WriteNavMeshTile; an empty block stands for a tile left out), the two height-triangle lists (9 floats a
// triangle) and the links.
struct NavMeshDataRecord
{
    std::string name;
    float tileSize = 10.0f;
    float clearanceHeight = 0.0f;
    float linkRadius = 1.0f;
    float linkHeight = 1.0f;
    float linkClimb = 0.5f;
    std::vector<std::vector<uint8_t>> tiles;
    std::vector<std::array<float, 9>> heightMesh;
    std::vector<std::array<float, 9>> placements;
    std::vector<NavMeshLinkRecord> links;
};

// Append the data's stored object data in the stream form NavMeshData reads, big-endian when asked.
void WriteNavMeshData(const NavMeshDataRecord& data, bool bigEndian, dynamic_array<uint8_t>& out);
