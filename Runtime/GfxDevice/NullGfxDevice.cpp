/*
 * Implements the parts of the null device that need more than an empty body: its back buffer
 * surfaces, its state objects, the active render targets and the hand-over of asynchronous
 * uploads. State objects are created once for each distinct description and live until the device
 * is destroyed. Render targets are only remembered and counted, starting with the back buffer pair
 * made in the constructor.
 */
#include "Runtime/GfxDevice/NullGfxDevice.h"

#include <algorithm>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/AsyncUploadHandler.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Keeps no records: every chunk fails, so nothing is written or drawn.
class NullDynamicVBO final : public DynamicVBO
{
};

// The arrays hold plain pointers, so clearing them alone would leak the states.
template <typename State> void DeleteNullDeviceStates(dynamic_array<State*>& states)
{
    for (State* state : states)
        VantoDelete(state, kMemGfxDevice);
    states.clear();
}
} // namespace

NullGfxDevice::NullGfxDevice()
{
    // The back buffer pair is active from the start, which matches the initial colour count of 1,
    // so queries have an answer before any target is set.
    m_BackBufferColor = AllocRenderSurface(true);
    m_BackBufferColor->isBackBuffer = 1;
    m_BackBufferDepth = AllocRenderSurface(false);
    m_BackBufferDepth->isBackBuffer = 1;
    m_ActiveColor[0] = m_BackBufferColor;
    m_ActiveDepth = m_BackBufferDepth;
}

NullGfxDevice::~NullGfxDevice()
{
    ReleaseDefaultVertexStreams();
    DeallocRenderSurface(m_BackBufferColor);
    DeallocRenderSurface(m_BackBufferDepth);
    // Pointers returned by the Create functions become invalid here.
    DeleteNullDeviceStates(m_BlendStates);
    DeleteNullDeviceStates(m_DepthStates);
    DeleteNullDeviceStates(m_StencilStates);
    DeleteNullDeviceStates(m_RasterStates);
}

void NullGfxDevice::FillCaps(GraphicsCaps& caps)
{
    // Starts from the defaults, so nothing claimed by an earlier device remains.
    caps = GraphicsCaps();
    caps.shaderCaps = 30;
    caps.maxTextureSize = 2048;
    caps.maxRenderTextureSize = 2048;
    caps.npotSupport = 2;
    caps.maxMRTs = 1;
}

template <typename State, typename Desc>
const State* NullGfxDevice::FindOrAdd(dynamic_array<State*>& states, const Desc& desc)
{
    // A linear search by description. Equal descriptions give the same pointer, so callers can
    // compare states by address.
    for (const State* state : states)
    {
        if (state->sourceState == desc)
            return state;
    }
    State* state = VANTO_NEW(State, kMemGfxDevice)();
    state->sourceState = desc;
    states.push_back(state);
    return state;
}

const DeviceBlendState* NullGfxDevice::CreateBlendState(const BlendStateDesc& desc)
{
    return FindOrAdd(m_BlendStates, desc);
}

const DeviceDepthState* NullGfxDevice::CreateDepthState(const DepthStateDesc& desc)
{
    return FindOrAdd(m_DepthStates, desc);
}

const DeviceStencilState* NullGfxDevice::CreateStencilState(const StencilStateDesc& desc)
{
    return FindOrAdd(m_StencilStates, desc);
}

const DeviceRasterState* NullGfxDevice::CreateRasterState(const RasterStateDesc& desc)
{
    return FindOrAdd(m_RasterStates, desc);
}

void NullGfxDevice::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface != nullptr)
        surface->contentsState = kRenderSurfaceContentsDiscarded;
}

RenderSurfaceBase* NullGfxDevice::GetActiveRenderColorSurface(int index) const
{
    // An index outside the array gives null, as does a slot beyond the active count.
    return index >= 0 && index < kMaxSupportedRenderTargets ? m_ActiveColor[index] : nullptr;
}

DynamicVBO* NullGfxDevice::CreateDynamicVBO()
{
    return VANTO_NEW(NullDynamicVBO, kMemGfxDevice)();
}

void NullGfxDevice::SetRenderTargetsImpl(const RenderTargetSetup& setup)
{
    // Keeps a bad count from running past the fixed array.
    const int count = std::clamp(setup.colorCount, 0, kMaxSupportedRenderTargets);
    // Has to be worked out before the members are overwritten. Setting the same targets again does
    // not count as a change.
    const bool changed = count != m_ActiveColorCount || setup.depth != m_ActiveDepth ||
                         !std::equal(setup.color, setup.color + count, m_ActiveColor);
    // Slots past the count are cleared: going from two colours to one leaves no stale pointer in
    // slot 1.
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
        m_ActiveColor[i] = i < count ? setup.color[i] : nullptr;
    m_ActiveDepth = setup.depth;
    m_ActiveColorCount = count;
    if (changed)
        ++m_Stats.frame.renderTargetChanges;
}

void NullGfxDevice::AsyncResourceUpload(int timeSliceMs, int bufferSizeMB, unsigned stopTextureID)
{
    // Kept even when no handler is installed, so the getters report the last request either way.
    m_AsyncUploadTimeSlice = timeSliceMs;
    m_AsyncUploadBufferSize = bufferSizeMB;
    if (IAsyncUploadHandler* handler = GetAsyncUploadHandler())
        handler->AsyncResourceUpload(*this, timeSliceMs, bufferSizeMB, stopTextureID);
}

void NullGfxDevice::SyncAsyncResourceUpload(unsigned textureID, AsyncUploadCommand* command, int fence,
                                            int bufferSizeMB)
{
    if (IAsyncUploadHandler* handler = GetAsyncUploadHandler())
        handler->SyncAsyncResourceUpload(*this, textureID, command, fence, bufferSizeMB);
}
