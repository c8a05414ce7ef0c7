#include "Tools/Serialize/TerrainDataWriter.h"

#include <algorithm>

#include "Tools/Serialize/SerializeStream.h"

TerrainDataRecord TerrainDataRecord::FromFormula(const char* name, const std::function<int32_t(int x, int z)>& height,
                                                 float sampleSpacing, float fullHeight)
{
    TerrainDataRecord record;
    record.name = name;
    record.levels = 1;
    record.scale[0] = sampleSpacing;
    record.scale[1] = fullHeight;
    record.scale[2] = sampleSpacing;
    const int side = record.Side();
    record.heights.resize(static_cast<size_t>(side) * side);
    for (int x = 0; x < side; ++x)
        for (int z = 0; z < side; ++z)
            record.heights[static_cast<size_t>(x) * side + z] =
                static_cast<int16_t>(std::clamp(height(x, z), 0, 32766));
    return record;
}

void WriteTerrainData(const TerrainDataRecord& data, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Bytes(reinterpret_cast<const uint8_t*>(data.name.data()), data.name.size());
    // Texture layers (no normal map, no offset, no specular, metallic or smoothness), alphamaps, the alphamap and
    // base-map resolutions, colour space not generated, both material flags.
    stream.Int(static_cast<int32_t>(data.layers.size()));
    for (const TerrainLayerRecord& layer : data.layers)
    {
        stream.Reference(layer.texture);
        stream.Reference({});
        stream.Float(layer.tileSize[0]);
        stream.Float(layer.tileSize[1]);
        for (int i = 0; i < 7; ++i)
            stream.Float(0.0f);
    }
    stream.Int(static_cast<int32_t>(data.alphamaps.size()));
    for (const SerializedReference& alphamap : data.alphamaps)
        stream.Reference(alphamap);
    stream.Int(data.alphamapResolution);
    stream.Int(512);
    stream.Int(-1);
    stream.Byte(1);
    stream.Byte(1);
    stream.Align();
    // Details: the grass layer's patches and prototype when there is one, 8 samples a patch, no rotations, the
    // default waving grass.
    constexpr int32_t kGrassSamples = 8;
    const int32_t patches = data.grass.patches > 0 ? data.grass.patches : 0;
    stream.Int(patches * patches);
    for (int32_t patch = 0; patch < patches * patches; ++patch)
    {
        for (int i = 0; i < 6; ++i)
            stream.Float(0.0f); // bounds: not read for drawing
        stream.Int(1);
        stream.Byte(0);
        stream.Align();
        stream.Int(kGrassSamples * kGrassSamples);
        for (int i = 0; i < kGrassSamples * kGrassSamples; ++i)
            stream.Byte(data.grass.perCell);
        stream.Align();
    }
    stream.Int(patches > 0 ? 1 : 0);
    if (patches > 0)
    {
        stream.Reference({});
        stream.Reference(data.grass.texture);
        for (const float size : {1.0f, 2.0f, 1.0f, 2.0f, 10.0f, 1.0f})
            stream.Float(size); // widths, heights, noise spread, bend factor
        stream.Color(67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f);
        stream.Color(205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f);
        stream.Float(1.0f); // lightmap factor
        stream.Int(2);      // waving grass
        stream.Int(0);      // the texture, not a prototype mesh
    }
    stream.Int(patches);
    stream.Int(kGrassSamples);
    stream.Int(0);
    stream.Color(0.7f, 0.6f, 0.5f, 0.0f);
    stream.Float(0.5f);
    stream.Float(0.5f);
    stream.Float(0.5f);
    // Trees, tree prototypes and preloaded atlas textures: none.
    stream.Int(0);
    stream.Int(0);
    stream.Int(0);
    // Heightmap: the samples, empty patch tables, the size, thickness, levels and scale.
    stream.Int(static_cast<int32_t>(data.heights.size()));
    for (const int16_t sample : data.heights)
        stream.Short(static_cast<uint16_t>(sample));
    stream.Align();
    stream.Int(0);
    stream.Int(0);
    stream.Int(data.Side());
    stream.Int(data.Side());
    stream.Float(data.thickness);
    stream.Int(data.levels);
    for (const float component : data.scale)
        stream.Float(component);
}

void WriteTerrain(const TerrainRecord& terrain, bool bigEndian, dynamic_array<uint8_t>& out)
{
    SerializeStream stream(bigEndian, out);
    stream.Reference(terrain.gameObject);
    stream.Byte(terrain.enabled ? 1 : 0);
    stream.Align();
    stream.Reference(terrain.terrainData);
    stream.Float(5000.0f); // tree distance
    stream.Float(50.0f);   // billboard distance
    stream.Float(5.0f);    // cross-fade length
    stream.Int(50);        // full-LOD tree count
    stream.Float(80.0f);   // detail distance
    stream.Float(1.0f);    // detail density
    stream.Float(5.0f);    // pixel error
    stream.Float(1000.0f); // base-map distance
    stream.Int(0);         // maximum LOD
    stream.Byte(1);        // cast shadows
    stream.Byte(1);        // draw heightmap
    stream.Byte(1);        // draw trees and foliage
    stream.Align();
    stream.Int(1); // reflection probes
    stream.Int(terrain.materialType);
    for (const uint8_t byte : {127, 127, 127, 255})
        stream.Byte(byte);
    stream.Float(0.078125f);
    stream.Reference({});
    stream.Short(terrain.lightmapIndex);
    stream.Short(terrain.lightmapIndexDynamic);
    for (int i = 0; i < 2; ++i)
    {
        stream.Float(1.0f);
        stream.Float(1.0f);
        stream.Float(0.0f);
        stream.Float(0.0f);
    }
    stream.Byte(1); // trees take light probes
    stream.Align();
    for (int i = 0; i < 2; ++i)
    {
        stream.Float(1.0f);
        stream.Float(1.0f);
        stream.Float(0.0f);
        stream.Float(0.0f);
    }
}
