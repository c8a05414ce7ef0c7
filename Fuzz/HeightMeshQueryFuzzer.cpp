// Reads the input as one height-mesh tile as navigation data would store it (counts, then vertices,
// triangle indices and bounding-volume nodes, any of them out of range) and asks the ground height at
// probes inside, on the edges of and outside its bounds.
//
// Encoding: three 16-bit little-endian counts (vertices, indices, nodes), the tile bounds (six floats),
// then that many vertices (three floats), indices (int32) and nodes (eight 32-bit slots), each array cut
// to what the input holds.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/Navigation/HeightMeshQuery.h"

namespace
{
template <typename T> void ReadArray(const uint8_t*& data, size_t& size, size_t count, dynamic_array<T>& values)
{
    count = std::min(count, size / sizeof(T));
    values.resize_uninitialized(count);
    if (count > 0)
        std::memcpy(values.data(), data, count * sizeof(T));
    data += count * sizeof(T);
    size -= count * sizeof(T);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 6 + 6 * sizeof(float))
        return 0;
    const size_t vertexCount = data[0] | (data[1] << 8);
    const size_t indexCount = data[2] | (data[3] << 8);
    const size_t nodeCount = data[4] | (data[5] << 8);
    data += 6;
    size -= 6;
    float bounds[6];
    std::memcpy(bounds, data, sizeof(bounds));
    data += sizeof(bounds);
    size -= sizeof(bounds);
    HeightMesh mesh(1);
    HeightMeshTile& tile = mesh[0];
    ReadArray(data, size, vertexCount, tile.vertices);
    ReadArray(data, size, indexCount, tile.indices);
    ReadArray(data, size, nodeCount, tile.nodes);
    tile.boundsCentre = Vector3f(bounds[0], bounds[1], bounds[2]);
    tile.boundsExtents = Vector3f(bounds[3], bounds[4], bounds[5]);

    HeightMeshQuery query;
    query.Init(0.5f, 0.25f);
    const HeightMeshTerrains noTerrains(kMemAI);
    query.AddData(1, mesh, noTerrains);
    const Vector3f& c = tile.boundsCentre;
    const Vector3f& e = tile.boundsExtents;
    for (const Vector3f& probe : {c, c + e, c - e, Vector3f(c.x + e.x, c.y, c.z - e.z), Vector3f(0.0f, 1e6f, 0.0f)})
    {
        Vector3f position = probe;
        query.GetGroundHeight(position);
    }
    return 0;
}
