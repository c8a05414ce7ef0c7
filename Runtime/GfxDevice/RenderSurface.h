#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

// The device sets this creation flag when making the platform part of a surface failed.
constexpr uint32_t kRenderSurfaceCreationFailed = 0x40;
// Contents state after DiscardContents: the contents need not be kept.
constexpr uint8_t kRenderSurfaceContentsDiscarded = 2;

// Head of every render-surface record; each device appends its own part, of the size its
// GetRenderSurfaceStructSize answers. Records are copied and cloned as raw bytes, so the head is
// plain data.
struct RenderSurfaceBase
{
    TextureID textureID;   // 0 for a back buffer without texture
    int32_t width;         // pixels
    int32_t height;        // pixels
    int32_t depth;         // slices: depth surfaces 2 for a texture array, else 1
    int32_t samples;       // 1 when not multisampled
    uint32_t flags;        // creation flags of the render-texture code, plus kRenderSurfaceCreationFailed
    int32_t dimension;     // texture dimension of the owner: 2 two-dimensional, 5 array
    uint8_t contentsState; // kRenderSurfaceContentsDiscarded after DiscardContents
    uint8_t storeAction;   // 0 store, 1 discard: what leaving the target does with its contents
    uint8_t isColor;       // 1 colour, 0 depth
    uint8_t isBackBuffer;  // back-buffer records are never destroyed through DestroyRenderSurface
};
static_assert(sizeof(RenderSurfaceBase) == 32);
static_assert(offsetof(RenderSurfaceBase, contentsState) == 28 && offsetof(RenderSurfaceBase, isBackBuffer) == 31);

constexpr int kMaxSupportedRenderTargets = 8;

// What SetRenderTargets makes current; copied whole into the client's command stream. The constructor
// zeroes every byte, padding included, so that two equal setups compare equal as bytes.
struct RenderTargetSetup
{
    RenderTargetSetup() { std::memset(static_cast<void*>(this), 0, sizeof(*this)); }

    RenderSurfaceBase* color[kMaxSupportedRenderTargets];
    RenderSurfaceBase* depth;
    int32_t colorCount;
    int32_t mipLevel;
    int32_t cubeFace;
    int32_t depthSlice;
    // Flags and load/store actions that the back ends' framebuffer code reads.
    uint32_t flags;
    uint8_t colorLoadAction[kMaxSupportedRenderTargets];
    uint8_t colorStoreAction[kMaxSupportedRenderTargets];
    uint8_t depthLoadAction;
    uint8_t depthStoreAction;
    uint8_t reserved[2];
};
static_assert(sizeof(RenderTargetSetup) == 112);
static_assert(offsetof(RenderTargetSetup, depth) == 64 && offsetof(RenderTargetSetup, colorCount) == 72);
static_assert(offsetof(RenderTargetSetup, depthSlice) == 84);
