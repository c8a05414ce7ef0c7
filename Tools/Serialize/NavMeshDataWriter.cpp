#include "Tools/Serialize/NavMeshDataWriter.h"

#include "Tools/Serialize/SerializeStream.h"

void WriteNavMeshData(const NavMeshDataRecord& data, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Bytes(reinterpret_cast<const uint8_t*>(data.name.data()), data.name.size());
    for (const float setting : {data.tileSize, data.clearanceHeight, data.linkRadius, data.linkHeight, data.linkClimb})
        stream.Float(setting);
    stream.Int(static_cast<int32_t>(data.tiles.size()));
    for (const std::vector<uint8_t>& block : data.tiles)
        stream.Bytes(block.data(), block.size());
    for (const auto* triangles : {&data.heightMesh, &data.placements})
    {
        stream.Int(static_cast<int32_t>(triangles->size()));
        for (const std::array<float, 9>& triangle : *triangles)
        {
            for (const float value : triangle)
                stream.Float(value);
        }
    }
    stream.Int(static_cast<int32_t>(data.links.size()));
    for (const NavMeshLinkRecord& link : data.links)
    {
        for (const float value : link.start)
            stream.Float(value);
        for (const float value : link.end)
            stream.Float(value);
        stream.Float(link.radius);
        stream.Short(link.linkType);
        stream.Byte(link.area);
        stream.Byte(link.direction);
    }
}
