#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector3f.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Terrain/TreeDatabase.h"

// The detail objects of one square of the terrain: for each detail layer it holds, samples × samples counts.
struct DetailPatch
{
    AABB bounds;
    // Not stored: set while the patch's placement is out of date.
    bool dirty = false;
    dynamic_array<uint8_t> layerIndices{kMemTerrain};
    dynamic_array<uint8_t> numberOfObjects{kMemTerrain};

    static const char* GetTypeString() { return "DetailPatch"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

// One detail layer: grass drawn from a texture, or a small mesh from a prefab.
struct DetailPrototype
{
    enum RenderMode : int32_t
    {
        kBillboardGrass = 0,
        kVertexLit = 1,
        kGrass = 2,
    };

    PPtr<GameObject> prototype;
    PPtr<Texture2D> prototypeTexture;
    float minWidth = 1.0f;
    float maxWidth = 2.0f;
    float minHeight = 1.0f;
    float maxHeight = 2.0f;
    float noiseSpread = 10.0f;
    float bendFactor = 1.0f;
    ColorRGBAf healthyColor{67.0f / 255.0f, 249.0f / 255.0f, 42.0f / 255.0f, 1.0f};
    ColorRGBAf dryColor{205.0f / 255.0f, 188.0f / 255.0f, 26.0f / 255.0f, 1.0f};
    float lightmapFactor = 1.0f;
    int32_t renderMode = kGrass;
    // Stored as a 4-byte int.
    int32_t usePrototypeMesh = 0;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

// The stored detail layers and patches of a terrain, with the terrain's trees stored inside its record.
class DetailDatabase
{
public:
    explicit DetailDatabase(TreeDatabase& trees) : m_Trees(trees) {}

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // Back to the fields of a new database.
    void ResetStoredFields();
    // Every patch loses the layers that name no prototype, with their blocks of counts.
    void RemoveInvalidLayers();

    std::vector<DetailPatch> m_Patches;
    dynamic_array<DetailPrototype> m_DetailPrototypes{kMemTerrain};
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = 8;
    dynamic_array<Vector3f> m_RandomRotations{kMemTerrain};
    ColorRGBAf m_WavingGrassTint{0.7f, 0.6f, 0.5f, 0.0f};
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    dynamic_array<PPtr<Texture2D>> m_PreloadTextureAtlasData{kMemTerrain};

private:
    TreeDatabase& m_Trees;
};
