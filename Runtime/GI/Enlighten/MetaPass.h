#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Math/Vector2f.h"
#include "Runtime/Core/Math/Vector4f.h"

class Material;

// One object of a system drawn into the system's albedo or emission image.
struct MetaPassItem
{
    int32_t instanceID = 0;          // a MeshRenderer or a Terrain
    Vector4f lightmapST{1, 1, 0, 0}; // places the object's realtime lightmap coordinates in the image
    Vector2f textureScale{1, 1};     // of a terrain's base-map "_MainTex" while it is drawn
    Vector2f textureOffset{0, 0};
};
static_assert(sizeof(MetaPassItem) == 36, "the draw list's entries are 36 bytes");

// What one call of RenderMetaPass draws and how.
enum MetaPassFlags : uint32_t
{
    kMetaPassAlbedo = 1,
    kMetaPassRealtimeEmission = 2, // materials whose lightmap flags & 5 is 1
    kMetaPassBakedEmission = 4,    // materials whose lightmap flags & 6 is 2
    kMetaPassUV1 = 8,              // the pass places the lightmap coordinates of channel 1, not 2
};

// The pass of the material's shader's active subshader whose light mode is "Meta", the last such; -1 when
// there is none or no shader.
int32_t GetMetaPassIndex(const Material* material);
// The material a material without a Meta pass is drawn with: made once from "Standard" (the error shader when
// that is not found), hidden and unsaved; made again when something destroyed it.
Material* GetDefaultMetaMaterial();

// Sets the meta pass's global controls, then draws every item's materials (pass 0: albedo, 1: emission) with
// their Meta pass into the target, viewport and matrices the caller bound. Main thread.
void RenderMetaPass(uint32_t flags, const dynamic_array<MetaPassItem>& items, int32_t pass);
