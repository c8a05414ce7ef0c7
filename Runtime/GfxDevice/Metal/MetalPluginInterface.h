#pragma once

#include "Runtime/Platform/InterfaceRegistry.h"

class GPUBundle;
class GPUCommandBuffer;
class GPUDevice;
class GPURenderCommandEncoder;
class GPUTexture;
struct RenderSurfaceBase;

// The table native plug-ins fetch for the phone GPU back-end, in this order. Object results are
// retained and autoreleased; the caller holds a pool.
struct MetalPluginInterface
{
    GPUBundle* (*MetalBundle)();
    GPUDevice* (*MetalDevice)();
    GPUCommandBuffer* (*CurrentCommandBuffer)();
    GPURenderCommandEncoder* (*CurrentRenderEncoder)();
    void (*EndCurrentCommandEncoder)();
    RenderSurfaceBase* (*RealRenderSurface)(RenderSurfaceBase* surface);
    GPUTexture* (*TextureFromRenderBuffer)(RenderSurfaceBase* surface);
    GPUTexture* (*AAResolvedTextureFromRenderBuffer)(RenderSurfaceBase* surface); // nil for depth
    GPUTexture* (*StencilTextureFromRenderBuffer)(RenderSurfaceBase* surface);    // nil for colour
};
static_assert(sizeof(MetalPluginInterface) == 9 * sizeof(void*));

inline constexpr InterfaceGUID kMetalInterfaceGUID = {0x992c8eaea95811e5ull, 0x9a62c4b5b9876117ull};

const MetalPluginInterface& GetMetalPluginInterface();
