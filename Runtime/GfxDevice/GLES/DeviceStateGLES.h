#pragma once

#include <cstdint>
#include <cstring>
#include <map>

#include "Runtime/GfxDevice/DeviceStateDescs.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class ApiGLES;
class DataBufferGLES;
class GlslGpuProgramGLES;
struct GpuProgramParameters;
struct GLTranslationGLES;

// GL forms of the render-state objects. Each starts with the engine descriptor it was made from, so
// the address the device hands out is also a Device*State; the device compares them by address.

// Bits of a blend target's equation class.
enum BlendEquationClassGLES : uint16_t
{
    kBlendEquationMinMax = 1,
    kBlendEquationAdvanced = 2,
};

struct BlendTargetGLES
{
    uint16_t srcColor = 0, dstColor = 0, srcAlpha = 0, dstAlpha = 0;
    uint16_t colorEquation = 0, alphaEquation = 0;
    uint16_t equationClass = 0;
};

struct BlendStateGLES : DeviceBlendState
{
    BlendTargetGLES targets[kMaxSupportedRenderTargets];
    uint8_t blendEnabled = 0;
};

struct DepthStateGLES : DeviceDepthState
{
    uint16_t glFunc = 0;
};

struct StencilStateGLES : DeviceStencilState
{
    uint16_t frontFunc = 0, frontPass = 0, frontFail = 0, frontDepthFail = 0;
    uint16_t backFunc = 0, backPass = 0, backFail = 0, backDepthFail = 0;
};

// The raster form is the descriptor itself.
struct RasterStateGLES : DeviceRasterState
{
};

// Descriptors order by their bytes (they are zeroed whole, padding included).
struct DescriptorBytesLess
{
    template <typename Desc> bool operator()(const Desc& a, const Desc& b) const
    {
        return std::memcmp(&a, &b, sizeof(Desc)) < 0;
    }
};

BlendStateGLES TranslateBlendState(const BlendStateDesc& desc);
DepthStateGLES TranslateDepthState(const DepthStateDesc& desc);
StencilStateGLES TranslateStencilState(const StencilStateDesc& desc);

// Interned state objects: one per distinct descriptor, at a fixed address until the maps go (node-based
// maps never move their values).
class RenderStateMapsGLES
{
public:
    const BlendStateGLES* Blend(const BlendStateDesc& desc);
    const DepthStateGLES* Depth(const DepthStateDesc& desc);
    const StencilStateGLES* Stencil(const StencilStateDesc& desc);
    const RasterStateGLES* Raster(const RasterStateDesc& desc);
    size_t BlendCount() const { return m_Blend.size(); }

private:
    std::map<BlendStateDesc, BlendStateGLES, DescriptorBytesLess> m_Blend;
    std::map<DepthStateDesc, DepthStateGLES, DescriptorBytesLess> m_Depth;
    std::map<StencilStateDesc, StencilStateGLES, DescriptorBytesLess> m_Stencil;
    std::map<RasterStateDesc, RasterStateGLES, DescriptorBytesLess> m_Raster;
};

// The memory-barrier kinds, in the order of kGLESMemoryBarrier.
enum BarrierKindGLES : int
{
    kBarrierVertexAttribArray = 0,
    kBarrierElementArray = 1,
    kBarrierUniform = 2,
    kBarrierTextureFetch = 3,
    kBarrierShaderImageAccess = 4,
    kBarrierCommand = 5,
    kBarrierPixelBuffer = 6,
    kBarrierTextureUpdate = 7,
    kBarrierBufferUpdate = 8,
    kBarrierFramebuffer = 9,
    kBarrierTransformFeedback = 10,
    kBarrierAtomicCounter = 11,
    kBarrierShaderStorage = 12,
};

// The glMemoryBarrier bits a draw needs issued when pending; a dispatch and an indirect draw ask for their own.
constexpr uint32_t kDrawRequiredBarriersGLES = 0x3C2F;
constexpr uint32_t kDispatchRequiredBarriersGLES = 0x382C;
constexpr uint32_t kIndirectDrawRequiredBarriersGLES = 0x3C6F;

// The device's cached render state.
struct DeviceStateGLES
{
    static constexpr int kRandomWriteSlots = 8;
    static constexpr int kCounterStagingSlots = 256;
    static constexpr int kTextureUnits = 32;
    static constexpr int kNoSampler = 4;
    static constexpr int kBarrierCount = 13;

    struct TextureUnitGLES
    {
        uint32_t texture = 0xFFFFFFFFu;
        int32_t sampler = kNoSampler;
        int32_t dimension = 0;
    };

    ApiGLES* api = nullptr;
    uint32_t dirtyMatrices = 0;
    TextureUnitGLES units[kTextureUnits];
    int32_t unitsInUse = 0;
    int32_t activeUnit = -1;
    uint32_t samplers[4] = {};
    const DepthStateGLES* depth = nullptr;
    const StencilStateGLES* stencil = nullptr;
    int32_t stencilRef = -1;
    const BlendStateGLES* blend = nullptr;
    const RasterStateGLES* raster = nullptr;
    RenderStateMapsGLES maps;
    const DepthStateGLES* noDepth = nullptr;
    const BlendStateGLES* noColorWrite = nullptr;
    const BlendStateGLES* defaultBlend = nullptr;
    const StencilStateGLES* defaultStencil = nullptr;
    const RasterStateGLES* defaultRaster = nullptr;
    RectInt viewport;
    RectInt scissor;
    bool scissorEnabled = false;
    bool oddNegativeScale = false;
    bool requestedSRGBWrite = false;
    int8_t appliedSRGBWrite = -1; // -1 unknown
    bool targetWithoutSRGB = false;
    uint64_t barrierStamps[kBarrierCount] = {};
    uint64_t barrierCounter = 1;
    uint32_t pendingBarriers = 0;
    uint32_t requiredBarriers = 0;
    TextureID randomWriteTextures[kRandomWriteSlots] = {};
    ComputeBufferID randomWriteBuffers[kRandomWriteSlots] = {};
    int32_t randomWriteHighest = -1;
    // The atomic counters programs see: 4 bytes a slot, made on first need; each slot's owning compute buffer
    // (0 for none) keeps its value there while it owns it.
    DataBufferGLES* counterStaging = nullptr;
    ComputeBufferID counterSlotOwners[kCounterStagingSlots] = {};
    // The program of the last SetShadersThreadable and the parameters it was given; null when none.
    GlslGpuProgramGLES* program = nullptr;
    const GpuProgramParameters* programParams = nullptr;
};

// Makes the program current (again, when the capabilities ask for it) and sets the patch size for
// tessellation; a program that becomes current has every per-draw matrix marked dirty.
void UseProgramGLES(DeviceStateGLES& state, uint32_t program, bool usesPatches, int patchVertices);

// A use through `kind` of a resource last written by a shader at `writeStamp` needs that barrier: marks it pending.
void MarkBarrierPendingGLES(DeviceStateGLES& state, uint64_t writeStamp, int kind);
// Issues that barrier at once when the use needs it (a copy, readback or counter transfer about to happen).
void EnsureBarrierGLES(DeviceStateGLES& state, uint64_t writeStamp, int kind);
// Issues, in one call, the pending barriers the required mask covers, moves the barrier counter on past them (the
// draw or dispatch about to run writes after them) and resets the required mask to a draw's.
void IssuePendingBarriersGLES(DeviceStateGLES& state);

// The current device state; written by the device's InitBackend only.
extern DeviceStateGLES* gGLESDeviceState;
