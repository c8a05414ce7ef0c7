/*
 * Turns engine render-state descriptors into GL enums and tracks which memory barriers shader
 * writes still need. RenderStateMapsGLES translates a descriptor the first time it is asked for
 * and afterwards returns the same object, so states can be compared by address. The barrier
 * functions compare the stamp of a resource's last shader write with the stamp of the last barrier
 * of each kind: MarkBarrierPendingGLES collects bits for the next draw or dispatch,
 * IssuePendingBarriersGLES issues them together, and EnsureBarrierGLES issues one at once. All
 * three rely on barrierCounter only ever growing.
 */
#include "Runtime/GfxDevice/GLES/DeviceStateGLES.h"

#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/GLESTranslation.h"

DeviceStateGLES* gGLESDeviceState = nullptr;

namespace
{
// Factors 0 to 10 come from the table; a larger value falls back to GL_ONE instead of reading past
// it. The three helpers below follow the same pattern, and the GL enums used here fit in 16 bits.
uint16_t BlendFactorGLES(uint8_t factor)
{
    return static_cast<uint16_t>(factor < 11 ? kGLESBlendFactor[factor] : GL_ONE);
}

uint16_t BlendOperationGLES(uint8_t op)
{
    return static_cast<uint16_t>(op < 36 ? kGLESBlendOperation[op] : GL_FUNC_ADD);
}

uint16_t CompareFunctionGLES(uint8_t function)
{
    return static_cast<uint16_t>(function < 9 ? kGLESCompareFunction[function] : GL_ALWAYS);
}

uint16_t StencilOperationGLES(uint8_t op)
{
    return static_cast<uint16_t>(op < 8 ? kGLESStencilOperation[op] : GL_KEEP);
}

bool IsMinMaxBlendOp(uint8_t op)
{
    return op == kBlendOpMin || op == kBlendOpMax;
}
} // namespace

BlendStateGLES TranslateBlendState(const BlendStateDesc& desc)
{
    BlendStateGLES state;
    state.sourceState = desc;
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
    {
        const BlendTargetDesc& rt = desc.rt[i];
        BlendTargetGLES& target = state.targets[i];
        target.srcColor = BlendFactorGLES(rt.srcBlend);
        target.dstColor = BlendFactorGLES(rt.destBlend);
        target.srcAlpha = BlendFactorGLES(rt.srcBlendAlpha);
        target.dstAlpha = BlendFactorGLES(rt.destBlendAlpha);
        target.colorEquation = BlendOperationGLES(rt.blendOp);
        target.alphaEquation = BlendOperationGLES(rt.blendOpAlpha);
        // One class covers both channels, so a min, max or advanced operation in either colour or
        // alpha sets the bit for the whole target.
        if (IsMinMaxBlendOp(rt.blendOp) || IsMinMaxBlendOp(rt.blendOpAlpha))
            target.equationClass |= kBlendEquationMinMax;
        if (IsAdvancedBlendOp(rt.blendOp) || IsAdvancedBlendOp(rt.blendOpAlpha))
            target.equationClass |= kBlendEquationAdvanced;
    }
    state.blendEnabled = BlendStateEnablesBlending(desc) ? 1 : 0;
    return state;
}

DepthStateGLES TranslateDepthState(const DepthStateDesc& desc)
{
    DepthStateGLES state;
    state.sourceState = desc;
    state.glFunc = CompareFunctionGLES(desc.depthFunc);
    return state;
}

StencilStateGLES TranslateStencilState(const StencilStateDesc& desc)
{
    StencilStateGLES state;
    state.sourceState = desc;
    state.frontFunc = CompareFunctionGLES(desc.stencilFuncFront);
    state.frontPass = StencilOperationGLES(desc.stencilPassOpFront);
    state.frontFail = StencilOperationGLES(desc.stencilFailOpFront);
    state.frontDepthFail = StencilOperationGLES(desc.stencilZFailOpFront);
    state.backFunc = CompareFunctionGLES(desc.stencilFuncBack);
    state.backPass = StencilOperationGLES(desc.stencilPassOpBack);
    state.backFail = StencilOperationGLES(desc.stencilFailOpBack);
    state.backDepthFail = StencilOperationGLES(desc.stencilZFailOpBack);
    return state;
}

// The descriptor is translated on a miss only. The returned address is the state's identity, so
// entries must not be erased while a caller may still hold one; the three lookups below work the
// same way.
const BlendStateGLES* RenderStateMapsGLES::Blend(const BlendStateDesc& desc)
{
    auto found = m_Blend.find(desc);
    if (found == m_Blend.end())
        found = m_Blend.emplace(desc, TranslateBlendState(desc)).first;
    return &found->second;
}

const DepthStateGLES* RenderStateMapsGLES::Depth(const DepthStateDesc& desc)
{
    auto found = m_Depth.find(desc);
    if (found == m_Depth.end())
        found = m_Depth.emplace(desc, TranslateDepthState(desc)).first;
    return &found->second;
}

const StencilStateGLES* RenderStateMapsGLES::Stencil(const StencilStateDesc& desc)
{
    auto found = m_Stencil.find(desc);
    if (found == m_Stencil.end())
        found = m_Stencil.emplace(desc, TranslateStencilState(desc)).first;
    return &found->second;
}

const RasterStateGLES* RenderStateMapsGLES::Raster(const RasterStateDesc& desc)
{
    auto found = m_Raster.find(desc);
    if (found == m_Raster.end())
    {
        RasterStateGLES state;
        state.sourceState = desc;
        found = m_Raster.emplace(desc, state).first;
    }
    return &found->second;
}

// A stamp of 0 never asks for a barrier, since no barrier stamp is below 0.
void MarkBarrierPendingGLES(DeviceStateGLES& state, uint64_t writeStamp, int kind)
{
    if (state.barrierStamps[kind] < writeStamp)
        state.pendingBarriers |= kGLESMemoryBarrier[kind];
}

void EnsureBarrierGLES(DeviceStateGLES& state, uint64_t writeStamp, int kind)
{
    if (state.barrierStamps[kind] >= writeStamp)
        return;
    state.api->gl.glMemoryBarrier(kGLESMemoryBarrier[kind]);
    // With the counter at 6 and a write stamped 6, the barrier is stamped 6 and the counter moves
    // to 7. That write is now covered, while one bound later is stamped 8 and needs a new barrier.
    state.barrierStamps[kind] = state.barrierCounter++;
    state.pendingBarriers &= ~kGLESMemoryBarrier[kind];
}

void IssuePendingBarriersGLES(DeviceStateGLES& state)
{
    // Pending kinds this draw does not require stay pending for a later one.
    const uint32_t issued = state.pendingBarriers & state.requiredBarriers;
    if (issued != 0)
        state.api->gl.glMemoryBarrier(issued);
    for (int kind = 0; kind < DeviceStateGLES::kBarrierCount; ++kind)
        if ((issued & kGLESMemoryBarrier[kind]) != 0)
            state.barrierStamps[kind] = state.barrierCounter;
    // Every draw or dispatch moves the counter on, pending or not: the writes it makes (stamped counter + 1 when
    // bound) come after the barriers just issued, and only a later barrier covers them.
    ++state.barrierCounter;
    state.pendingBarriers &= ~issued;
    state.requiredBarriers = kDrawRequiredBarriersGLES;
}
