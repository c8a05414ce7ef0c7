#pragma once

#include <cstdint>

#include "Runtime/Core/Utilities/Hash128.h"
#include "Shims/GIKit/Guid.h"

class AtlasedSystem;
class EnlightenRuntimeManager;
class Texture2D;
struct RadiosityData;

// The kinds of texture a system atlas holds: the solver's RGBM lighting and the baked directionality.
enum GITextureType : int32_t
{
    kGITextureOutput = 3,
    kGITextureDirectionality = 4,
};

inline constexpr const char* kGIOutputTextureName = "Vanto GI SystemTex RGBM";
inline constexpr const char* kGIDirectionalityTextureName = "Vanto GI SystemTex Directionality";

// A hidden, unsaved square-or-not RGBA32 texture without mipmaps, zeroed and uploaded: the lighting output
// (usage 2, colour-space flag 0) or the directionality (usage 0, colour-space flag 1).
Texture2D* CreateGITexture(int32_t width, int32_t height, int32_t type, const char* name);

// The bytes between two rows of the atlas the system is packed into (atlas size × 4), 0 when the active
// scene mapping has no atlas for it.
int32_t GetGITextureRowBytes(const gikit::GeoGuid& system);

// Binds the system to its atlas's texture set (made on the first binding) and answers where output `index`
// (0 or 1) of the system starts in that texture's CPU image; binding output 1 also copies the system's baked
// directionality into the third texture. Null, with the system left unbound, without a mapping entry or
// atlas, and null when the system's output block does not lie inside the atlas.
uint8_t* GetSystemOutputTarget(EnlightenRuntimeManager& manager, const gikit::GeoGuid& guid, AtlasedSystem& system,
                               const RadiosityData& data, int32_t index);

// Texture `index` (0..2) of the atlas of the added system with the radiosity hash, null when any of it is gone.
Texture2D* FindSystemOutputTexture(const EnlightenRuntimeManager& manager, const Hash128& radiosityHash, int32_t index);
