#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Tools/Serialize/Texture2DWriter.h"

// One texture layer of a terrain data: its texture and how it tiles (world units a tile).
struct TerrainLayerRecord
{
    SerializedReference texture;
    float tileSize[2] = {15.0f, 15.0f};
};

// One grass layer over the whole terrain: waving quads of the texture, `perCell` of them in every density cell of
// `patches` x `patches` patches of 8 x 8 cells.
struct TerrainGrassRecord
{
    SerializedReference texture;
    int32_t patches = 0; // none without
    uint8_t perCell = 1;
};

// A terrain data as tools describe it: a name, texture layers weighed by alphamaps of `alphamapResolution`
// texels a side (alphamap i holds layers 4i .. 4i + 3 in R, G, B, A), a heightmap and optionally grass, without
// trees.
// The heights are samples in 0..32766, (x, z) at x * side + z for side = 16 * 2^levels + 1; the patch tables
// are left to the reader's consistency check.
struct TerrainDataRecord
{
    std::string name;
    std::vector<TerrainLayerRecord> layers;
    std::vector<SerializedReference> alphamaps;
    int32_t alphamapResolution = 512;
    int32_t levels = 1;
    float thickness = 1.0f;
    // Distance between samples along x and z, and the height of the full sample range.
    float scale[3] = {1.0f, 1.0f, 1.0f};
    std::vector<int16_t> heights;
    TerrainGrassRecord grass;

    int32_t Side() const { return (16 << levels) + 1; }
    // A 33 x 33 heightmap (one level) from `height` (x, z in 0..32, result clamped into 0..32766).
    static TerrainDataRecord FromFormula(const char* name, const std::function<int32_t(int x, int z)>& height,
                                         float sampleSpacing, float fullHeight);
};

// Appends the terrain data's stored object data in the stream form TerrainData reads, big-endian when asked.
void WriteTerrainData(const TerrainDataRecord& data, bool bigEndian, dynamic_array<uint8_t>& out);

// A terrain component as tools describe it: its data and the defaults of a new terrain for everything else.
struct TerrainRecord
{
    SerializedReference gameObject;
    bool enabled = true;
    SerializedReference terrainData;
    // The splat shader set: 0 the built-in standard shaders (a new terrain's), 1 the built-in legacy diffuse ones.
    int32_t materialType = 0;
    // Baked and realtime lightmap indices; 0xFFFF for none.
    uint16_t lightmapIndex = 0xFFFF;
    uint16_t lightmapIndexDynamic = 0xFFFF;
};

// Appends the terrain's stored object data (class version 3) in the stream form Terrain reads.
void WriteTerrain(const TerrainRecord& terrain, bool bigEndian, dynamic_array<uint8_t>& out);
