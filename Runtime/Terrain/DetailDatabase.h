#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/ColorRGBA32.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Random.h"
#include "Runtime/Core/Math/Rectf.h"
#include "Runtime/Core/Math/Vector2f.h"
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

    // Built by DetailDatabase::RefreshPrototypes: the geometry one object of this layer adds to a patch mesh.
    std::vector<Vector3f> vertices;
    std::vector<Vector3f> normals;
    std::vector<Vector2f> uvs;
    std::vector<ColorRGBA32> colors;
    std::vector<uint16_t> triangles;

    static const char* GetTypeString() { return "DetailPrototype"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

class Mesh;
class TerrainData;

// Each channel of the prototype's colour scaled by the instance's: ((instance + 1) * prototype) >> 8.
void ModulateColors(const ColorRGBA32* prototypeColors, ColorRGBA32* out, ColorRGBA32 instance, size_t first,
                    size_t count);

// The stored detail layers and patches of a terrain, with the terrain's trees stored inside its record; the
// prototypes' small meshes, their shared texture atlas and the generated mesh of one patch and render mode.
class DetailDatabase
{
public:
    // One patch mesh and render mode holds at most this many vertices, so that 16-bit indices reach them all.
    static constexpr int kMaxPatchVertices = 65000;

    DetailDatabase(TerrainData& owner, TreeDatabase& trees) : m_Owner(owner), m_Trees(trees) {}
    ~DetailDatabase() = default;
    DetailDatabase(const DetailDatabase&) = delete;
    DetailDatabase& operator=(const DetailDatabase&) = delete;

    static const char* GetTypeString() { return "DetailDatabase"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // Back to the fields of a new database.
    void ResetStoredFields();
    // Every patch loses the layers that name no prototype, with their blocks of counts; each removed index is
    // reported once.
    void RemoveInvalidLayers();

    // Rebuilds every prototype's mesh and packs their textures into the atlas (made on the first call).
    void RefreshPrototypes();
    bool ArePrototypesDirty() const { return m_PrototypesDirty; }
    void SetPrototypesDirty() { m_PrototypesDirty = true; }
    // After reading, possibly on the loading thread: packs the preload textures into an unregistered atlas that
    // the next refresh registers and uploads.
    void CreateAtlasFromPreloadData();
    Texture2D* GetAtlas() const { return m_Atlas; }
    // Destroyed by the terrain data's clean-up.
    void DestroyAtlas();

    // Vertices and indices of the mode's objects in patch `patchIndex` at `density` (0 … 1), cut to the cap.
    void CountPatchGeometry(int patchIndex, int mode, float density, int& vertexCount, int& indexCount) const;
    // A new hidden mesh of the patch's objects of `mode`, owned by the caller; null when the patch has none.
    Mesh* BuildPatchMesh(int x, int z, const Vector3f& terrainSize, int mode, float density);

    std::vector<DetailPatch> m_Patches;
    std::vector<DetailPrototype> m_DetailPrototypes;
    int32_t m_PatchCount = 0;
    int32_t m_PatchSamples = 8;
    dynamic_array<Vector3f> m_RandomRotations{kMemTerrain};
    ColorRGBAf m_WavingGrassTint{0.7f, 0.6f, 0.5f, 0.0f};
    float m_WavingGrassStrength = 0.5f;
    float m_WavingGrassAmount = 0.5f;
    float m_WavingGrassSpeed = 0.5f;
    dynamic_array<PPtr<Texture2D>> m_PreloadTextureAtlasData{kMemTerrain};

private:
    void SetupPrototypeMeshes(Texture2D** textures);
    void PackAtlas(Texture2D* const* textures, Rectf* rectangles, int count, bool upload);
    void RemapAtlasCoordinates(const Rectf* rectangles);
    void GeneratePatchMesh(Mesh& mesh, int x, int z, const Vector3f& terrainSize, int mode, int vertexCount,
                           int indexCount, float density);

    TerrainData& m_Owner;
    TreeDatabase& m_Trees;
    bool m_PrototypesDirty = true;
    Texture2D* m_Atlas = nullptr;
    // From the post-read packing until the refresh that registers the atlas.
    dynamic_array<Rectf> m_AtlasRectangles{kMemTerrain};
    Rand m_Random{0, 0, 0, 0};
};
