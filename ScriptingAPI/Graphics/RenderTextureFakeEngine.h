#pragma once

// Fake natives of a render texture's colour and depth buffers, shared by every fake test that asks a
// render texture for them: a binding slot keeps the first native it resolves, so the program must hold
// one fake per native. Each fixture registers them in SetUp and resets the state.

#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace rendertexturefakes
{
using VantoEngine::RenderBuffer;
using VantoEngine::RenderTexture;

// What the buffer natives write; nothing while `writeBuffers` is false (the record stays zero).
struct RenderTextureFakeBuffers
{
    RenderBuffer colorBuffer{};
    RenderBuffer depthBuffer{};
    bool writeBuffers = false;
};
inline RenderTextureFakeBuffers s_RenderTextureFakeBuffers;

inline void FakeRenderTextureGetColorBuffer(RenderTexture*, RenderBuffer* buffer)
{
    if (s_RenderTextureFakeBuffers.writeBuffers)
        *buffer = s_RenderTextureFakeBuffers.colorBuffer;
}
inline void FakeRenderTextureGetDepthBuffer(RenderTexture*, RenderBuffer* buffer)
{
    if (s_RenderTextureFakeBuffers.writeBuffers)
        *buffer = s_RenderTextureFakeBuffers.depthBuffer;
}

inline void InstallRenderTextureBufferFakes()
{
    scriptrt::AddInternalCall("VantoEngine.RenderTexture::GetColorBuffer",
                              reinterpret_cast<void*>(&FakeRenderTextureGetColorBuffer));
    scriptrt::AddInternalCall("VantoEngine.RenderTexture::GetDepthBuffer",
                              reinterpret_cast<void*>(&FakeRenderTextureGetDepthBuffer));
    s_RenderTextureFakeBuffers = RenderTextureFakeBuffers{};
}
} // namespace rendertexturefakes
