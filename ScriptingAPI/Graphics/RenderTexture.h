#pragma once

// VantoEngine.RenderTexture: a texture that cameras and blits render into, and VantoEngine.RenderBuffer,
// one of its colour or depth surfaces as the graphics calls take it. Only what the drawing calls use is
// declared here; the rest comes with the render-texture API.

#include <cstddef>
#include <cstdint>

#include "ScriptingAPI/Graphics/Texture.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
// The render texture's instance identifier and the native surface; (0, null) for a null or destroyed one.
struct RenderBuffer
{
    SCRIPTRT_MANAGED_CLASS(RenderBuffer)
    int32_t m_RenderTextureInstanceID = 0;
    void* m_BufferPtr = nullptr;
};
static_assert(sizeof(RenderBuffer) == 16);
static_assert(offsetof(RenderBuffer, m_RenderTextureInstanceID) == 0 && offsetof(RenderBuffer, m_BufferPtr) == 8);

class RenderTexture final : public Texture
{
    SCRIPTRT_MANAGED_CLASS(RenderTexture)
public:
    RenderBuffer get_colorBuffer();
    RenderBuffer get_depthBuffer();
};
} // namespace VantoEngine
