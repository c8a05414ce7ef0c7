#pragma once

// VantoEngine.Texture2D: a 2D texture with a CPU copy that scripts read and write pixel by pixel or in
// blocks, then upload with Apply. The constructors make the native texture before they return.

#include <cstdint>

#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Math/Color.h"
#include "ScriptingAPI/Math/Color32.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VantoEngine
{
class Texture2D final : public Texture
{
    SCRIPTRT_MANAGED_CLASS(Texture2D)
public:
    // The format the two-argument constructor asks for.
    static constexpr TextureFormat kDefaultFormat{4};

    static Texture2D* New(int32_t width, int32_t height);
    static Texture2D* New(int32_t width, int32_t height, TextureFormat format, bool mipmap);
    static Texture2D* New(int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear);
    // Mipmaps on, not linear.
    void Construct(int32_t width, int32_t height);
    void Construct(int32_t width, int32_t height, TextureFormat format, bool mipmap);
    void Construct(int32_t width, int32_t height, TextureFormat format, bool mipmap, bool linear);

    static Texture2D* get_whiteTexture();

    void SetPixel(int32_t x, int32_t y, Color color);
    Color GetPixel(int32_t x, int32_t y);
    Color GetPixelBilinear(float u, float v);

    // The whole of a mip level (each side shifted right by the level's low five bits, at least 1),
    // then the block forms.
    void SetPixels(scriptrt::TypedArray<Color>* colors);
    void SetPixels(scriptrt::TypedArray<Color>* colors, int32_t miplevel);
    void SetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight, scriptrt::TypedArray<Color>* colors,
                   int32_t miplevel);
    void SetPixels32(scriptrt::TypedArray<Color32>* colors);
    void SetPixels32(scriptrt::TypedArray<Color32>* colors, int32_t miplevel);
    void SetPixels32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                     scriptrt::TypedArray<Color32>* colors);
    void SetPixels32(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                     scriptrt::TypedArray<Color32>* colors, int32_t miplevel);
    scriptrt::TypedArray<Color>* GetPixels();
    scriptrt::TypedArray<Color>* GetPixels(int32_t miplevel);
    scriptrt::TypedArray<Color>* GetPixels(int32_t x, int32_t y, int32_t blockWidth, int32_t blockHeight,
                                           int32_t miplevel);

    // Decodes encoded image bytes into the texture; false when they are no image the engine reads.
    bool LoadImage(scriptrt::TypedArray<uint8_t>* data);
    bool LoadImage(scriptrt::TypedArray<uint8_t>* data, bool markNonReadable);
    scriptrt::TypedArray<uint8_t>* EncodeToPNG();

    // Update mipmaps, keep the CPU copy.
    void Apply();
    void Apply(bool updateMipmaps, bool makeNoLongerReadable);
    void Compress(bool highQuality);
    // From the active render target; the mipmap flag is always true.
    void ReadPixels(Rect source, int32_t destX, int32_t destY);
};
} // namespace VantoEngine
