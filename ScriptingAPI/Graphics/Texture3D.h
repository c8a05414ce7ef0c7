#pragma once

// VantoEngine.Texture3D: a volume texture, written whole and uploaded with Apply.

#include <cstdint>

#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Color.h"

namespace VantoEngine
{
class Texture3D final : public Texture
{
    SCRIPTRT_MANAGED_CLASS(Texture3D)
public:
    static Texture3D* New(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap);
    void Construct(int32_t width, int32_t height, int32_t depth, TextureFormat format, bool mipmap);

    void SetPixels(scriptrt::TypedArray<Color>* colors);
    void SetPixels(scriptrt::TypedArray<Color>* colors, int32_t miplevel);
    // Update mipmaps, keep the CPU copy.
    void Apply();
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
};
} // namespace VantoEngine
