/*
 * Writes baked navigation data as one stream: the name and mesh settings, then the tile blocks,
 * height-mesh tiles, terrains and links, each list behind its count. Tile blocks are opaque bytes
 * here and are not swapped for `bigEndian`.
 */
#include "Tools/Serialize/NavMeshDataWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteNavMeshData(const NavMeshDataRecord& data, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Bytes(reinterpret_cast<const uint8_t*>(data.name.data()), data.name.size());
    for (const float setting : {data.tileSize, data.clearanceHeight, data.linkRadius, data.linkHeight, data.linkClimb})
        stream.Float(setting);
    stream.Int(static_cast<int32_t>(data.tiles.size()));
    // An empty block is still written as an entry, which keeps the count right and the later tiles
    // at their positions.
    for (const std::vector<uint8_t>& block : data.tiles)
        stream.Bytes(block.data(), block.size());
    // Three floats with no count in front, since the length is fixed.
    const auto floats = [&stream](const std::array<float, 3>& values)
    {
        for (const float value : values)
            stream.Float(value);
    };
    stream.Int(static_cast<int32_t>(data.heightMesh.size()));
    for (const HeightMeshTileRecord& tile : data.heightMesh)
    {
        stream.Int(static_cast<int32_t>(tile.vertices.size()));
        for (const std::array<float, 3>& vertex : tile.vertices)
            floats(vertex);
        stream.Int(static_cast<int32_t>(tile.indices.size()));
        for (const int32_t index : tile.indices)
            stream.Int(index);
        stream.Int(static_cast<int32_t>(tile.nodes.size()));
        // Nodes must keep their listed order, because a negative index is a span counted in that
        // same list.
        for (const HeightMeshTileRecord::Node& node : tile.nodes)
        {
            floats(node.min);
            floats(node.max);
            stream.Int(node.index);
            stream.Int(node.count);
        }
        floats(tile.centre);
        floats(tile.extents);
    }
    stream.Int(static_cast<int32_t>(data.heightmaps.size()));
    for (const HeightmapRecord& terrain : data.heightmaps)
    {
        floats(terrain.position);
        stream.Reference(terrain.terrainData);
    }
    stream.Int(static_cast<int32_t>(data.links.size()));
    for (const NavMeshLinkRecord& link : data.links)
    {
        for (const float value : link.start)
            stream.Float(value);
        for (const float value : link.end)
            stream.Float(value);
        stream.Float(link.radius);
        // The widths matter: seven floats, a 16-bit value and two bytes make 32 bytes of data for
        // a link.
        stream.Short(link.linkType);
        stream.Byte(link.area);
        stream.Byte(link.direction);
    }
}
