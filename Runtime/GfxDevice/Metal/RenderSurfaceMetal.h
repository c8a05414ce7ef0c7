#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/RenderSurface.h"

class GPUTexture;

// Bit of `metalFlags`: render straight into the single-sample textures.
constexpr uint32_t kMetalSurfaceRendersToResolve = 1u << 2;

// A render surface of the phone GPU back-end: the head, then the textures behind it (not owned by
// aliases: the back-buffer records copy the drawable's surfaces every frame). Colour and depth surfaces
// share the one record, so both are of its size.
struct RenderSurfaceMetal : RenderSurfaceBase
{
    GPUTexture* texture;        // colour or depth
    GPUTexture* resolveTexture; // colour: what a multisample texture resolves into
    GPUTexture* stencilTexture; // depth
    GPUTexture* resolveDepthTexture;
    GPUTexture* resolveStencilTexture;
    uint32_t metalFlags;
    int32_t depthFormat; // depth: 0 none, 1 depth only, 2 depth and stencil
};

inline RenderSurfaceMetal* AsMetalSurface(RenderSurfaceBase* surface)
{
    return static_cast<RenderSurfaceMetal*>(surface);
}
