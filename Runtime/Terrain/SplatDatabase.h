#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/ColorRGBAf.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/PPtr.h"

// One texture layer of a terrain: the texture, its normal map and how it tiles over the terrain.
struct SplatPrototype
{
    PPtr<Texture2D> texture;
    PPtr<Texture2D> normalMap;
    Vector2f tileSize{15.0f, 15.0f};
    Vector2f tileOffset{0.0f, 0.0f};
    // The layer's specular colour in x, y, z and its metallic value in w.
    Vector4f specularMetallic{0.0f, 0.0f, 0.0f, 0.0f};
    float smoothness = 0.0f;

    static const char* GetTypeString() { return "SplatPrototype"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);
};

class TerrainData;

// A terrain's texture layers: the layers, the alphamaps that weigh them (alphamap i holds layers 4i .. 4i + 3
// in R, G, B, A) and the two textures generated from all of them for distant terrain: the base map (the
// layers blended into one colour) and the base specular map (their specular or metallic values, at most a
// quarter of the base map's resolution).
class SplatDatabase
{
public:
    explicit SplatDatabase(TerrainData* owner = nullptr) : m_Owner(owner) {}
    ~SplatDatabase();
    SplatDatabase(const SplatDatabase&) = delete;
    SplatDatabase& operator=(const SplatDatabase&) = delete;

    static const char* GetTypeString() { return "SplatDatabase"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    // Back to the stored fields of new data; the generated textures stay until the data's clean-up.
    void ResetStoredFields();
    void AwakeFromLoad();
    // Every alphamap a layer needs and that does not resolve is made: the first full weight on layer 0, the
    // others empty.
    void CreateMissingAlphamaps();
    Texture2D* CreateAlphamap(const ColorRGBAf& color);
    // `offMainThread`: the loading thread's post-read step, which resolves references thread-safely and
    // registers nothing.
    void RegenerateBaseMap(bool offMainThread);
    bool AllTexturesAvailable() const;
    bool AllAlphamapsAvailable(bool offMainThread) const;
    // Layer k's weight at alphamap texel t in weights[t * layers + k].
    void GetAlphamapWeights(dynamic_array<uint8_t>& weights, bool offMainThread);
    void RegisterBaseMaps();
    // The registered base map, regenerated first when the active colour space changed; null before.
    Texture2D* GetBaseMap();
    Texture2D* GetBaseSpecularMap() const { return m_BaseSpecularMap; }
    // The generated textures are destroyed (the data's clean-up).
    void DestroyBaseMaps();
    int GetAlphamapCount() const { return static_cast<int>((m_Splats.size() + 3) / 4); }

    dynamic_array<SplatPrototype> m_Splats{kMemTerrain};
    dynamic_array<PPtr<Texture2D>> m_AlphaTextures{kMemTerrain};
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
    // The colour space the base map was last generated in; -1 before the first generation.
    int32_t m_ColorSpace = -1;
    bool m_MaterialRequiresMetallic = true;
    bool m_MaterialRequiresSmoothness = true;
    // The base map must be generated again before the terrain is drawn.
    bool m_BaseMapDirty = false;

private:
    Texture2D* ResolveTexture(const PPtr<Texture2D>& texture, bool offMainThread) const;

    TerrainData* m_Owner;
    Texture2D* m_BaseMap = nullptr;
    Texture2D* m_BaseSpecularMap = nullptr;
};

// The mip level of a W x H layer texture whose texel density is nearest one texel per base-map pixel when it
// tiles tilesX x tilesZ times over a base map of baseSize pixels a side.
int SelectSplatMipLevel(int width, int height, int baseSize, double tilesX, double tilesZ, int mipCount);

// Every pixel of level 0 becomes `color` (each channel clamped to 0..1), then the mip chain is rebuilt and
// uploaded.
void FillTextureWithColor(Texture2D& texture, const ColorRGBAf& color);
