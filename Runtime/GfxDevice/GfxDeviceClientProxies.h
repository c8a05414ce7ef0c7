#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "Runtime/GfxDevice/DeviceStateDescs.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDeviceForward.h"
#include "Runtime/GfxDevice/RenderSurface.h"

// The client's stand-ins for objects the worker makes later. The caller receives the proxy as the
// object; the real one is stored into it by the worker (threaded) or the client (direct), and read
// only on the worker's side or after a reply.

// Usage marks of a render surface, kept for the frame statistics.
enum RenderSurfaceUsage : int32_t
{
    kRenderSurfaceUnused = 0,
    kRenderSurfaceCleared = 1,
    kRenderSurfaceDrawn = 2,
    kRenderSurfaceResolved = 3, // left the binding after use
};

struct RenderSurfaceProxy : RenderSurfaceBase
{
    RenderSurfaceBase* real = nullptr;
    int32_t spare = 0;
    int32_t usage = kRenderSurfaceUnused;
};
static_assert(sizeof(RenderSurfaceProxy) == 48);

// A render-state proxy: the descriptor the caller passed (so it reads as the device's state record),
// then the real state.
template <typename DeviceState> struct RenderStateProxy : DeviceState
{
    const DeviceState* real = nullptr;
};
using BlendStateProxy = RenderStateProxy<DeviceBlendState>;
using DepthStateProxy = RenderStateProxy<DeviceDepthState>;
using StencilStateProxy = RenderStateProxy<DeviceStencilState>;
using RasterStateProxy = RenderStateProxy<DeviceRasterState>;

// Descriptors ordered by their bytes (every descriptor zeroes its padding).
struct RenderStateDescLess
{
    template <typename Desc> bool operator()(const Desc& a, const Desc& b) const
    {
        return std::memcmp(&a, &b, sizeof(Desc)) < 0;
    }
};

// The real surface behind a proxy, or null.
inline RenderSurfaceBase* GetRealSurface(const RenderSurfaceBase* surface)
{
    return surface != nullptr ? static_cast<const RenderSurfaceProxy*>(surface)->real : nullptr;
}

// The client's vertex or index buffer. The head mirrors the last UpdateBuffer; the staging block is
// what BeginBufferWrite handed out while recording.
class ThreadedBuffer : public GfxBuffer
{
public:
    explicit ThreadedBuffer(GfxBufferKind bufferKind) : GfxBuffer(bufferKind) {}

    void* stagingData = nullptr;
    uint64_t stagingOffset = 0;
    uint64_t stagingSize = 0;
    GfxBuffer* real = nullptr;
};

// The client's skin-pose buffer: the bone count of the last update.
struct ThreadedGPUSkinPoseBuffer : GPUSkinPoseBuffer
{
    int GetBoneCount() const override { return boneCount; }

    int boneCount = 0;
    GPUSkinPoseBuffer* real = nullptr;
};

struct ComputeProgramProxy
{
    ComputeProgramHandle real = nullptr;
};
static_assert(sizeof(ComputeProgramProxy) == 8);

struct ConstantBufferProxy
{
    uint64_t real = 0; // the real constant-buffer id
    int32_t size = 0;
};
static_assert(sizeof(ConstantBufferProxy) == 16);

inline GfxBuffer* GetRealBuffer(const GfxBuffer* buffer)
{
    return buffer != nullptr ? static_cast<const ThreadedBuffer*>(buffer)->real : nullptr;
}

inline GPUSkinPoseBuffer* GetRealSkinPoseBuffer(const GPUSkinPoseBuffer* buffer)
{
    return buffer != nullptr ? static_cast<const ThreadedGPUSkinPoseBuffer*>(buffer)->real : nullptr;
}

// The client hands out its compute-program proxies as the program handle.
inline ComputeProgramProxy* AsComputeProgramProxy(ComputeProgramHandle handle)
{
    return reinterpret_cast<ComputeProgramProxy*>(handle);
}

inline ComputeProgramHandle GetRealComputeProgram(ComputeProgramHandle handle)
{
    return handle != nullptr ? AsComputeProgramProxy(handle)->real : nullptr;
}
