#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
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

// The stored part of a terrain's texture layers: the layers, the alpha maps that blend them and the
// resolutions of the alpha maps and the base map.
class SplatDatabase
{
public:
    SplatDatabase() = default;

    static const char* GetTypeString() { return "SplatDatabase"; }
    template <typename TransferFunction> void Transfer(TransferFunction& transfer);

    dynamic_array<SplatPrototype> m_Splats{kMemTerrain};
    dynamic_array<PPtr<Texture2D>> m_AlphaTextures{kMemTerrain};
    int32_t m_AlphamapResolution = 512;
    int32_t m_BaseMapResolution = 512;
    // The colour space the base map was last generated in; -1 before the first generation.
    int32_t m_ColorSpace = -1;
    bool m_MaterialRequiresMetallic = true;
    bool m_MaterialRequiresSmoothness = true;
    // Set when the layers changed since the base map was generated; nothing generates one yet.
    bool m_BaseMapDirty = false;
};
