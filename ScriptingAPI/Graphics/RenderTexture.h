#pragma once

// VantoEngine.RenderTexture: a texture that cameras and blits render into. Unlike other textures its
// size can change, so it overrides Texture's size accessors. Temporary ones are borrowed from the
// engine's pool and must be given back with ReleaseTemporary.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Graphics/Texture.h"

namespace VantoEngine
{
// The engine numbers these; they pass through as integers.
enum class RenderTextureFormat : int32_t
{
};
enum class RenderTextureReadWrite : int32_t
{
};

// A colour or depth surface of a render texture, for the graphics calls: (0, null) for a null or
// destroyed render texture.
struct RenderBuffer
{
    SCRIPTRT_MANAGED_CLASS(RenderBuffer)
    int32_t m_RenderTextureInstanceID = 0;
    void* m_BufferPtr = nullptr;
};
static_assert(sizeof(RenderBuffer) == 16);
static_assert(offsetof(RenderBuffer, m_RenderTextureInstanceID) == 0);
static_assert(offsetof(RenderBuffer, m_BufferPtr) == 8);

class RenderTexture final : public Texture
{
    SCRIPTRT_MANAGED_CLASS(RenderTexture)
public:
    // What the forms without a format ask for.
    static constexpr RenderTextureFormat kDefaultFormat{7};

    static RenderTexture* New(int32_t width, int32_t height, int32_t depth);
    static RenderTexture* New(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format);
    void Construct(int32_t width, int32_t height, int32_t depth);
    // Creates the native texture, then sets width, height, depth, format and the sRGB flag (on exactly
    // when the active colour space is linear), in that order.
    void Construct(int32_t width, int32_t height, int32_t depth, RenderTextureFormat format);

    // Read-write mode 0 and one anti-aliasing sample; depth 0 and format 7 where not given.
    static RenderTexture* GetTemporary(int32_t width, int32_t height);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, RenderTextureFormat format);
    static RenderTexture* GetTemporary(int32_t width, int32_t height, int32_t depthBuffer, RenderTextureFormat format,
                                       RenderTextureReadWrite readWrite, int32_t antiAliasing);
    static void ReleaseTemporary(RenderTexture* temporary);

    int32_t get_width() override;
    void set_width(int32_t value) override;
    int32_t get_height() override;
    void set_height(int32_t value) override;

    void set_depth(int32_t value);
    RenderTextureFormat get_format();
    void set_format(RenderTextureFormat value);
    void set_isPowerOfTwo(bool value);
    // Null selects the screen.
    static void set_active(RenderTexture* value);

    void DiscardContents();
    void MarkRestoreExpected();
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
};
} // namespace VantoEngine

SCRIPTRT_ENUM_CLASS_OF(VantoEngine::RenderTextureFormat)
SCRIPTRT_ENUM_CLASS_OF(VantoEngine::RenderTextureReadWrite)
