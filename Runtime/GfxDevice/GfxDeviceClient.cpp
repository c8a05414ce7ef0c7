#include "Runtime/GfxDevice/GfxDeviceClient.h"

#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxCPUFence.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr int kGfxClientMaxDisplayListDepth = 4;

template <typename State> const State* RealStateOf(const State* proxy)
{
    return proxy != nullptr ? static_cast<const RenderStateProxy<State>*>(proxy)->real : nullptr;
}

void InitBackBufferProxy(RenderSurfaceProxy& proxy, bool color)
{
    proxy = RenderSurfaceProxy();
    proxy.samples = 1;
    proxy.dimension = 2;
    proxy.isColor = color ? 1 : 0;
    proxy.isBackBuffer = 1;
}
} // namespace

GfxDeviceClient::GfxDeviceClient(bool threaded, unsigned creationFlags, uint32_t streamSize)
    : m_Threaded(threaded), m_Serializing(threaded)
{
    if (threaded)
    {
        m_Stream.Create(ThreadedStreamBuffer::kModeThreaded, streamSize);
        m_CurrentStream = &m_Stream;
    }
    m_TransformDirty = kWorldChanged | kViewChanged | kProjectionChanged;
    if ((creationFlags & (kGfxCreateNoRealDevice | kGfxCreateSecondary)) == 0)
        m_Worker = VANTO_NEW(GfxDeviceWorker, kMemGfxDevice)(kGfxClientMaxDisplayListDepth, m_CurrentStream);
    InitBackBufferProxy(m_BackBufferColorProxy, true);
    InitBackBufferProxy(m_BackBufferDepthProxy, false);
    m_BackBufferColor = &m_BackBufferColorProxy;
    m_BackBufferDepth = &m_BackBufferDepthProxy;
}

GfxDeviceClient::~GfxDeviceClient()
{
    if (m_Threaded && m_RealDevice != nullptr)
    {
        Begin(kGfxCmd_Quit);
        SubmitAndWait();
    }
    if (m_Worker != nullptr)
        VantoDelete(m_Worker, kMemGfxDevice);
    else if (m_OwnsRealDevice)
        DestroyRealGfxDevice();
    if (m_RealDevice != nullptr && !m_OwnsRealDevice)
        SetRealGfxDevice(nullptr);
    m_Stream.Destroy();
    m_CurrentStream = nullptr;
    m_BackBufferColor = nullptr;
    m_BackBufferDepth = nullptr;
}

void GfxDeviceClient::AttachRealDevice(GfxThreadableDevice* device, bool owned)
{
    m_RealDevice = device;
    m_OwnsRealDevice = owned;
    SetRealGfxDevice(device);
    m_Renderer = device->GetRenderer();
    m_PerFrameValue = device->QueryFeature207();
    m_BackBufferColorProxy.real = device->GetBackBufferColorSurface();
    m_BackBufferDepthProxy.real = device->GetBackBufferDepthSurface();
    if (m_Worker == nullptr)
        return;
    m_Worker->SetRealDevice(device, owned);
    if (m_Threaded)
        m_Worker->StartThread();
}

bool GfxDeviceClient::Records(GfxRecordTest test) const
{
    switch (test)
    {
    case GfxRecordTest::S:
        return m_Serializing;
    case GfxRecordTest::T:
        return m_Threaded;
    case GfxRecordTest::TS:
        return m_Threaded || m_Serializing;
    }
    return false;
}

GfxStream::Writer GfxDeviceClient::Begin(GfxCommand command)
{
    GfxStream::Writer writer(*m_CurrentStream);
    writer.Command(command);
    return writer;
}

void GfxDeviceClient::SubmitAndWait()
{
    m_CurrentStream->SubmitWrite();
    if (m_Worker != nullptr && m_Worker->HasThread())
        m_Worker->WaitForReply();
}

template <GfxCommand Command, typename... Args> void GfxDeviceClient::RecordOrCall(Args... arguments)
{
    using Entry = GfxPlainCommand<Command>;
    if (!Records(Entry::kTest))
    {
        if (m_RealDevice != nullptr)
            (m_RealDevice->*Entry::kSlot)(arguments...);
        return;
    }
    GfxStream::Writer writer = Begin(Command);
    Entry::Codec::Encode(writer, arguments...);
    if (Entry::kReply)
        SubmitAndWait();
    else if (Entry::kPublish)
        writer.Submit();
}

// ---- State and mirrors ----

void GfxDeviceClient::InvalidateState()
{
    GfxDevice::InvalidateState();
    for (Matrix4x4f* matrix :
         {&m_WorldMatrix, &m_ProjectionMatrix, &m_WorldViewMatrix, &m_BuiltinMatrices[kBuiltinMatrixProjection],
          &m_BuiltinMatrices[kBuiltinMatrixView], &m_BuiltinMatrices[kBuiltinMatrixViewProjection]})
        matrix->SetIdentity();
    m_TransformDirty = kWorldChanged | kViewChanged | kProjectionChanged;
    if (m_Serializing)
        Begin(kGfxCmd_InvalidateState);
    else if (m_RealDevice != nullptr)
        m_RealDevice->InvalidateState();
}

void GfxDeviceClient::SetMaxBufferedFrames(int count)
{
    m_MaxBufferedFrames = count;
    RecordOrCall<kGfxCmd_SetMaxBufferedFrames>(count);
}

void GfxDeviceClient::Clear(unsigned clearFlags, const ColorRGBAf* color, float depth, int stencil)
{
    if (m_StatsEnabled)
        MarkBoundSurfaces(kRenderSurfaceCleared, (clearFlags & 1) != 0, (clearFlags & 6) != 0);
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->Clear(clearFlags, color, depth, stencil);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_Clear);
    writer.Item(static_cast<uint32_t>(clearFlags));
    writer.Item(color != nullptr ? *color : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    writer.Item(depth);
    writer.Item(stencil);
    writer.Submit();
}

void GfxDeviceClient::SetInvertProjectionMatrix(bool invert)
{
    if (invert == m_InvertProjectionMatrix)
        return;
    m_UpdatingOwnMatrices = true;
    GfxDevice::SetInvertProjectionMatrix(invert);
    m_UpdatingOwnMatrices = false;
    RecordOrCall<kGfxCmd_SetInvertProjectionMatrix>(invert);
}

void GfxDeviceClient::BlendBarrier()
{
    RecordOrCall<kGfxCmd_BlendBarrier>();
}

template <typename Proxy, typename Desc, typename Map, typename Create>
const Proxy* GfxDeviceClient::FindOrCreateStateProxy(Map& map, const Desc& desc, GfxCommand command, Create create)
{
    auto [it, inserted] = map.try_emplace(desc);
    Proxy& proxy = it->second;
    if (!inserted)
        return &proxy;
    proxy.sourceState = desc;
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(command);
        writer.Item(&proxy);
        writer.Submit();
    }
    else if (m_RealDevice != nullptr)
    {
        proxy.real = create(desc);
    }
    return &proxy;
}

const DeviceBlendState* GfxDeviceClient::CreateBlendState(const BlendStateDesc& desc)
{
    return FindOrCreateStateProxy<BlendStateProxy>(m_BlendStates, desc, kGfxCmd_CreateBlendState,
                                                   [&](const auto& d) { return m_RealDevice->CreateBlendState(d); });
}

const DeviceDepthState* GfxDeviceClient::CreateDepthState(const DepthStateDesc& desc)
{
    return FindOrCreateStateProxy<DepthStateProxy>(m_DepthStates, desc, kGfxCmd_CreateDepthState,
                                                   [&](const auto& d) { return m_RealDevice->CreateDepthState(d); });
}

const DeviceStencilState* GfxDeviceClient::CreateStencilState(const StencilStateDesc& desc)
{
    return FindOrCreateStateProxy<StencilStateProxy>(m_StencilStates, desc, kGfxCmd_CreateStencilState,
                                                     [&](const auto& d)
                                                     { return m_RealDevice->CreateStencilState(d); });
}

const DeviceRasterState* GfxDeviceClient::CreateRasterState(const RasterStateDesc& desc)
{
    return FindOrCreateStateProxy<RasterStateProxy>(m_RasterStates, desc, kGfxCmd_CreateRasterState,
                                                    [&](const auto& d) { return m_RealDevice->CreateRasterState(d); });
}

void GfxDeviceClient::SetBlendState(const DeviceBlendState* state)
{
    if (m_Serializing)
        Begin(kGfxCmd_SetBlendState).Item(state);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetBlendState(RealStateOf(state));
}

void GfxDeviceClient::SetRasterState(const DeviceRasterState* state)
{
    if (m_Serializing)
        Begin(kGfxCmd_SetRasterState).Item(state);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRasterState(RealStateOf(state));
}

void GfxDeviceClient::SetDepthState(const DeviceDepthState* state)
{
    if (m_Serializing)
        Begin(kGfxCmd_SetDepthState).Item(state);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetDepthState(RealStateOf(state));
}

void GfxDeviceClient::SetStencilState(const DeviceStencilState* state, int stencilRef)
{
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_SetStencilState);
        writer.Item(state);
        writer.Item(stencilRef);
    }
    else if (m_RealDevice != nullptr)
    {
        m_RealDevice->SetStencilState(RealStateOf(state), stencilRef);
    }
}

void GfxDeviceClient::SetGlobalStencilRefBits(int bits)
{
    m_GlobalStencilRefBits = bits;
}

void GfxDeviceClient::SetSRGBWrite(bool enable)
{
    m_SRGBWrite = enable;
    RecordOrCall<kGfxCmd_SetSRGBWrite>(enable);
}

void GfxDeviceClient::SetUserBackfaceMode(bool enable)
{
    m_UserBackfaceMode = enable;
    RecordOrCall<kGfxCmd_SetUserBackfaceMode>(enable);
}

void GfxDeviceClient::SetForceCullMode(int cullMode)
{
    m_ForcedCullMode = cullMode;
    RecordOrCall<kGfxCmd_SetForceCullMode>(cullMode);
}

void GfxDeviceClient::SetWireframe(bool wireframe)
{
    m_Wireframe = wireframe;
    RecordOrCall<kGfxCmd_SetWireframe>(wireframe);
}

void GfxDeviceClient::SetWorldMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetWorldMatrix(matrix);
    RecordOrCall<kGfxCmd_SetWorldMatrix>(matrix);
}

void GfxDeviceClient::SetViewMatrix(const Matrix4x4f& matrix)
{
    m_UpdatingOwnMatrices = true;
    GfxDevice::SetViewMatrix(matrix);
    m_UpdatingOwnMatrices = false;
    RecordOrCall<kGfxCmd_SetViewMatrix>(matrix);
}

void GfxDeviceClient::SetProjectionMatrix(const Matrix4x4f& matrix)
{
    GfxDevice::SetProjectionMatrix(matrix);
    RecordOrCall<kGfxCmd_SetProjectionMatrix>(matrix);
}

void GfxDeviceClient::UpdateViewProjectionMatrix()
{
    GfxDevice::UpdateViewProjectionMatrix();
    // The base's own setters update the product as part of their work; the worker's device does the same.
    if (!m_UpdatingOwnMatrices)
        RecordOrCall<kGfxCmd_UpdateViewProjectionMatrix>();
}

void GfxDeviceClient::SetOddNegativeScale(bool mirrored)
{
    RecordOrCall<kGfxCmd_SetOddNegativeScale>(mirrored);
}

void GfxDeviceClient::SetViewport(const RectInt& rect)
{
    m_Viewport = rect;
    RecordOrCall<kGfxCmd_SetViewport>(rect);
}

void GfxDeviceClient::SetScissorRect(const RectInt& rect)
{
    m_ScissorRect = rect;
    m_ScissorState = 1;
    RecordOrCall<kGfxCmd_SetScissorRect>(rect);
}

void GfxDeviceClient::DisableScissor()
{
    m_ScissorState = 0;
    RecordOrCall<kGfxCmd_DisableScissor>();
}

void GfxDeviceClient::SetTextures(int stage, int count, const GfxTextureBinding* bindings)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetTextures(stage, count, bindings);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_SetTextures);
    writer.Item(stage);
    writer.Item(count);
    writer.Bytes(bindings, static_cast<uint32_t>(count * sizeof(GfxTextureBinding)));
}

void GfxDeviceClient::SetTextureParams(TextureID texture, int dimension, int filterMode, int wrapMode, int anisoLevel,
                                       bool hasMipMaps, bool sRGB, float mipBias, int compareMode)
{
    RecordOrCall<kGfxCmd_SetTextureParams>(texture, dimension, filterMode, wrapMode, anisoLevel, hasMipMaps, sRGB,
                                           mipBias, compareMode);
}

void GfxDeviceClient::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
    RecordOrCall<kGfxCmd_SetGlobalDepthBias>(bias, slopeBias);
}

void GfxDeviceClient::SetStereoTarget(int eye)
{
    RecordOrCall<kGfxCmd_SetStereoTarget>(eye);
}

void GfxDeviceClient::SetStereoRenderingMode(int mode)
{
    if (mode == m_StereoRenderingMode)
        return;
    m_StereoRenderingMode = mode;
    RecordOrCall<kGfxCmd_SetStereoRenderingMode>(mode);
}

void GfxDeviceClient::ForwardVRDeviceEvent(int eventId, int data)
{
    RecordOrCall<kGfxCmd_ForwardVRDeviceEvent>(eventId, data);
}

void GfxDeviceClient::CopyMatrixState(const GfxDevice& other)
{
    if (&other == this)
        return;
    GfxDevice::CopyMatrixState(other);
    for (RenderSurfaceBase*& surface : m_ActiveColorSurfaces)
        surface = nullptr;
    m_ActiveDepthSurface = nullptr;
    m_ActiveColorCount = 0;
    m_SRGBWrite = other.GetSRGBWrite();
}

void GfxDeviceClient::DestroySubProgram(SubProgram* subProgram)
{
    RecordOrCall<kGfxCmd_DestroySubProgram>(subProgram);
}

void GfxDeviceClient::DestroyGpuProgram(GpuProgram* program)
{
    if (m_Threaded && !IsRealGfxDeviceOwnerThread())
        RecordOrCall<kGfxCmd_DestroyGpuProgram>(program);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroyGpuProgram(program);
}

GpuProgram* GfxDeviceClient::CreateGpuProgram(int programType, const GpuProgramSource* source,
                                              CreateGpuProgramOutput* output)
{
    if (!m_Threaded || IsRealGfxDeviceOwnerThread() || m_Worker == nullptr || !m_Worker->HasThread())
        return m_RealDevice != nullptr ? m_RealDevice->CreateGpuProgram(programType, source, output) : nullptr;
    GpuProgram* program = nullptr;
    GpuProgramRequest* request = NewGpuProgramRequest(programType, source, output, &program);
    m_Worker->EnqueueGpuProgramRequest(request);
    // Always the main stream: a display list being recorded would hold the request back.
    GfxStream::Writer writer(m_Stream);
    writer.Command(kGfxCmd_CreateGpuProgram);
    writer.Submit();
    request->done.WaitForSignal();
    VantoDelete(request, kMemGfxDevice);
    return program;
}

// ---- Render targets and surfaces ----

void GfxDeviceClient::MarkBoundSurfaces(int usage, bool color, bool depth)
{
    if (color)
    {
        for (RenderSurfaceBase* surface : m_ActiveColorSurfaces)
        {
            if (surface != nullptr)
                static_cast<RenderSurfaceProxy*>(surface)->usage = usage;
        }
    }
    if (depth && m_ActiveDepthSurface != nullptr)
        static_cast<RenderSurfaceProxy*>(m_ActiveDepthSurface)->usage = usage;
}

void GfxDeviceClient::ResetBackBufferUsage()
{
    m_BackBufferColorProxy.usage = kRenderSurfaceUnused;
    m_BackBufferDepthProxy.usage = kRenderSurfaceUnused;
}

void GfxDeviceClient::SetRenderTargetsImpl(const RenderTargetSetup& setup)
{
    if (m_StatsEnabled)
    {
        for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
        {
            auto* bound = static_cast<RenderSurfaceProxy*>(m_ActiveColorSurfaces[i]);
            const bool leaves = i >= setup.colorCount || setup.color[i] != bound;
            if (bound != nullptr && leaves && bound->usage != kRenderSurfaceUnused)
                bound->usage = kRenderSurfaceResolved;
        }
        auto* boundDepth = static_cast<RenderSurfaceProxy*>(m_ActiveDepthSurface);
        if (boundDepth != nullptr && boundDepth != setup.depth && boundDepth->usage != kRenderSurfaceUnused)
            boundDepth->usage = kRenderSurfaceResolved;
    }
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
        m_ActiveColorSurfaces[i] = i < setup.colorCount ? setup.color[i] : nullptr;
    m_ActiveDepthSurface = setup.depth;
    m_ActiveColorCount = setup.colorCount;

    const RenderSurfaceBase* color = setup.colorCount > 0 ? setup.color[0] : nullptr;
    if (color != nullptr && color->isBackBuffer == 0 && setup.depth != nullptr &&
        (color->width != setup.depth->width || color->height != setup.depth->height))
        ErrorString("Dimensions of color surface does not match dimensions of depth surface");

    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_SetRenderTargets);
        writer.Item(setup);
        writer.Submit();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    RenderTargetSetup real = setup;
    for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        RenderSurfaceBase* surface = GetRealSurface(setup.color[i]);
        real.color[i] = surface != nullptr ? surface : m_RealDevice->GetBackBufferColorSurface();
    }
    RenderSurfaceBase* depth = GetRealSurface(setup.depth);
    real.depth = depth != nullptr ? depth : m_RealDevice->GetBackBufferDepthSurface();
    m_RealDevice->SetRenderTargets(real);
}

void GfxDeviceClient::SetBackBufferSurfaces(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_SetBackBufferSurfaces);
        writer.Item(color);
        writer.Item(depth);
        writer.Submit();
    }
    else if (m_RealDevice != nullptr)
    {
        m_RealDevice->SetBackBufferSurfaces(GetRealSurface(color), GetRealSurface(depth));
    }
    if (color != nullptr)
        m_BackBufferColorProxy = *static_cast<RenderSurfaceProxy*>(color);
    if (depth != nullptr)
        m_BackBufferDepthProxy = *static_cast<RenderSurfaceProxy*>(depth);
    m_BackBufferColorProxy.isBackBuffer = 1;
    m_BackBufferDepthProxy.isBackBuffer = 1;
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderColorSurface(int index) const
{
    return index >= 0 && index < kMaxSupportedRenderTargets ? m_ActiveColorSurfaces[index] : nullptr;
}

int GfxDeviceClient::GetActiveRenderTargetWidth() const
{
    const RenderSurfaceBase* surface = m_ActiveColorSurfaces[0];
    if (surface == nullptr || surface->width != 0)
        return surface != nullptr ? surface->width : 0;
    const RenderSurfaceBase* real = GetRealSurface(surface);
    return real != nullptr ? real->width : 0;
}

int GfxDeviceClient::GetActiveRenderTargetHeight() const
{
    const RenderSurfaceBase* surface = m_ActiveColorSurfaces[0];
    if (surface == nullptr || surface->height != 0)
        return surface != nullptr ? surface->height : 0;
    const RenderSurfaceBase* real = GetRealSurface(surface);
    return real != nullptr ? real->height : 0;
}

RenderSurfaceBase* GfxDeviceClient::AllocRenderSurface(bool color)
{
    RenderSurfaceProxy* proxy = VANTO_NEW(RenderSurfaceProxy, kMemGfxDevice)();
    proxy->samples = 1;
    proxy->dimension = 2;
    proxy->isColor = color ? 1 : 0;
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_AllocRenderSurface);
        writer.Item(proxy);
        writer.Item(color);
        writer.Submit();
    }
    else if (m_RealDevice != nullptr)
    {
        proxy->real = m_RealDevice->AllocRenderSurface(color);
    }
    return proxy;
}

void GfxDeviceClient::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    auto* proxy = static_cast<RenderSurfaceProxy*>(surface);
    if (proxy == nullptr || proxy == &m_BackBufferColorProxy || proxy == &m_BackBufferDepthProxy)
        return;
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_DeallocRenderSurface);
        writer.Item(proxy);
        writer.Submit();
        return;
    }
    if (m_RealDevice != nullptr && proxy->real != nullptr)
        m_RealDevice->DeallocRenderSurface(proxy->real);
    VantoDelete(proxy, kMemGfxDevice);
}

bool GfxDeviceClient::CreateRenderSurfacePlatform(RenderSurfaceBase* surface, int format, GfxCommand command,
                                                  bool (GfxDevice::*create)(RenderSurfaceBase*, int))
{
    auto* proxy = static_cast<RenderSurfaceProxy*>(surface);
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(command);
        writer.Item(proxy);
        writer.Item(format);
        writer.Submit();
        return true;
    }
    if (m_RealDevice == nullptr || proxy->real == nullptr)
        return false;
    std::memcpy(static_cast<void*>(proxy->real), static_cast<const RenderSurfaceBase*>(proxy),
                sizeof(RenderSurfaceBase));
    const bool made = (m_RealDevice->*create)(proxy->real, format);
    if (!made)
        proxy->real->flags |= kRenderSurfaceCreationFailed;
    return made;
}

bool GfxDeviceClient::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int colorFormat)
{
    return CreateRenderSurfacePlatform(surface, colorFormat, kGfxCmd_CreateColorRenderSurfacePlatform,
                                       &GfxDevice::CreateColorRenderSurfacePlatform);
}

bool GfxDeviceClient::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int depthFormat)
{
    return CreateRenderSurfacePlatform(surface, depthFormat, kGfxCmd_CreateDepthRenderSurfacePlatform,
                                       &GfxDevice::CreateDepthRenderSurfacePlatform);
}

void GfxDeviceClient::DestroyRenderSurfacePlatform(RenderSurfaceBase* surface)
{
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_DestroyRenderSurfacePlatform);
        writer.Item(surface);
        writer.Submit();
    }
    else if (m_RealDevice != nullptr)
    {
        m_RealDevice->DestroyRenderSurfacePlatform(GetRealSurface(surface));
    }
}

void GfxDeviceClient::AliasRenderSurface(RenderSurfaceBase* destination, const RenderSurfaceBase* source)
{
    auto* to = static_cast<RenderSurfaceProxy*>(destination);
    const auto* from = static_cast<const RenderSurfaceProxy*>(source);
    std::memcpy(static_cast<void*>(to), static_cast<const RenderSurfaceBase*>(from), sizeof(RenderSurfaceBase));
    to->spare = from->spare;
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_AliasRenderSurface);
        writer.Item(destination);
        writer.Item(source);
        writer.Submit();
    }
    else if (m_RealDevice != nullptr)
    {
        m_RealDevice->AliasRenderSurface(to->real, from->real);
    }
}

void GfxDeviceClient::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_ResolveColorSurface);
        writer.Item(source);
        writer.Item(destination);
    }
    else if (m_RealDevice != nullptr)
    {
        m_RealDevice->ResolveColorSurface(GetRealSurface(source), GetRealSurface(destination));
    }
}

void GfxDeviceClient::ResolveDepthIntoTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_ResolveDepthIntoTexture);
        writer.Item(color);
        writer.Item(depth);
    }
    else if (m_RealDevice != nullptr)
    {
        m_RealDevice->ResolveDepthIntoTexture(GetRealSurface(color), GetRealSurface(depth));
    }
}

void GfxDeviceClient::AliasRenderSurfaceTexture(RenderSurfaceBase* clone, TextureID sourceTexture)
{
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_AliasRenderSurfaceTexture);
        writer.Item(clone);
        writer.Item(sourceTexture);
        writer.Submit();
        return;
    }
    auto* proxy = static_cast<RenderSurfaceProxy*>(clone);
    if (m_RealDevice == nullptr || proxy->real == nullptr)
        return;
    std::memcpy(static_cast<void*>(proxy->real), static_cast<const RenderSurfaceBase*>(proxy),
                sizeof(RenderSurfaceBase));
    m_RealDevice->AliasRenderSurfaceTexture(proxy->real, sourceTexture);
}

void GfxDeviceClient::DiscardContents(RenderSurfaceBase*& surface)
{
    if (surface == nullptr)
        return;
    auto* proxy = static_cast<RenderSurfaceProxy*>(surface);
    proxy->usage = kRenderSurfaceUnused;
    proxy->contentsState = kRenderSurfaceContentsDiscarded;
    if (m_Serializing)
        Begin(kGfxCmd_DiscardContents).Item(surface);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DiscardContents(proxy->real);
}

void GfxDeviceClient::GenerateMips(RenderSurfaceBase* surface)
{
    if (m_Serializing)
        Begin(kGfxCmd_GenerateMips).Item(surface);
    else if (m_RealDevice != nullptr)
        m_RealDevice->GenerateMips(GetRealSurface(surface));
}

void GfxDeviceClient::SetRenderTargetHintPlatform(RenderSurfaceBase* surface, int hint, int value)
{
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_SetRenderTargetHintPlatform);
        writer.Item(surface);
        writer.Item(hint);
        writer.Item(value);
    }
    else if (m_RealDevice != nullptr)
    {
        m_RealDevice->SetRenderTargetHintPlatform(GetRealSurface(surface), hint, value);
    }
}

void GfxDeviceClient::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase* depth, int x, int y, int width,
                                            int height)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->GrabIntoRenderTexture(GetRealSurface(color), GetRealSurface(depth), x, y, width, height);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_GrabIntoRenderTexture);
    writer.Item(color);
    writer.Item(depth);
    writer.Item(RectInt{x, y, width, height});
    writer.Submit();
}

void GfxDeviceClient::RenderTargetHint()
{
    MarkBoundSurfaces(kRenderSurfaceUnused, true, true);
}

void GfxDeviceClient::RenderTargetHint2(RenderSurfaceBase* surface)
{
    if (surface != nullptr)
        static_cast<RenderSurfaceProxy*>(surface)->usage = kRenderSurfaceUnused;
}

void GfxDeviceClient::BeforeDrawCall()
{
    if (m_StatsEnabled)
        MarkBoundSurfaces(kRenderSurfaceDrawn, true, true);
}

void GfxDeviceClient::OnDeviceCreated(bool callingFromRenderThread)
{
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_OnDeviceCreated);
        writer.Item(callingFromRenderThread);
        writer.Item(&m_BackBufferColorProxy);
        writer.Item(&m_BackBufferDepthProxy);
        SubmitAndWait();
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    m_RealDevice->OnDeviceCreated(callingFromRenderThread);
    m_BackBufferColorProxy.real = m_RealDevice->GetBackBufferColorSurface();
    m_BackBufferDepthProxy.real = m_RealDevice->GetBackBufferDepthSurface();
}

// ---- Textures and data ----

void GfxDeviceClient::UploadTexture2D(TextureID texture, int dimension, const void* data, size_t dataSize, int width,
                                      int height, int format, int mipCount, unsigned uploadFlags, int usageMode,
                                      int colorSpace)
{
    if (!Records(GfxRecordTest::TS))
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                          uploadFlags, usageMode, colorSpace);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_UploadTexture2D);
    writer.Item(texture);
    writer.Item(dimension);
    writer.Item(static_cast<uint64_t>(dataSize));
    writer.Item(width);
    writer.Item(height);
    writer.Item(format);
    writer.Item(mipCount);
    writer.Item(uploadFlags);
    writer.Item(usageMode);
    writer.Item(colorSpace);
    writer.DataBlock(data, dataSize, (uploadFlags & kGfxUploadDataByPointer) != 0);
    writer.Submit();
}

void GfxDeviceClient::UploadTextureSubData2D(TextureID texture, const void* data, size_t dataSize, int mipLevel, int x,
                                             int y, int width, int height, int format, unsigned uploadFlags,
                                             int usageMode, int colorSpace)
{
    if (!Records(GfxRecordTest::TS))
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTextureSubData2D(texture, data, dataSize, mipLevel, x, y, width, height, format,
                                                 uploadFlags, usageMode, colorSpace);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_UploadTextureSubData2D);
    writer.Item(texture);
    writer.Item(static_cast<uint64_t>(dataSize));
    for (int word : {mipLevel, x, y, width, height, format, static_cast<int>(uploadFlags), usageMode, colorSpace})
        writer.Item(word);
    writer.DataBlock(data, dataSize, false);
    writer.Submit();
}

void GfxDeviceClient::DeleteTexture(TextureID texture)
{
    RecordOrCall<kGfxCmd_DeleteTexture>(texture);
}

void GfxDeviceClient::CopyTexture(TextureID source, TextureID destination)
{
    RecordOrCall<kGfxCmd_CopyTexture>(source, destination);
}

void GfxDeviceClient::CopyTextureElement(TextureID source, int sourceElement, int sourceMip, TextureID destination,
                                         int destinationElement, int destinationMip)
{
    RecordOrCall<kGfxCmd_CopyTextureElement>(source, sourceElement, sourceMip, destination, destinationElement,
                                             destinationMip);
}

void GfxDeviceClient::CopyTextureRegion(TextureID source, int sourceElement, int sourceMip, int sourceX, int sourceY,
                                        int width, int height, TextureID destination, int destinationElement,
                                        int destinationMip, int destinationX, int destinationY)
{
    RecordOrCall<kGfxCmd_CopyTextureRegion>(source, sourceElement, sourceMip, sourceX, sourceY, width, height,
                                            destination, destinationElement, destinationMip, destinationX,
                                            destinationY);
}

void GfxDeviceClient::RegisterNativeTexture(TextureID texture, void* nativeTexture, int nativeTarget)
{
    RecordOrCall<kGfxCmd_RegisterNativeTexture>(texture, nativeTexture, nativeTarget);
}

void GfxDeviceClient::UnregisterNativeTexture(TextureID texture)
{
    RecordOrCall<kGfxCmd_UnregisterNativeTexture>(texture);
}

void GfxDeviceClient::SetTextureName(TextureID texture, const char* name)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetTextureName(texture, name);
        return;
    }
    RecordName(kGfxCmd_SetTextureName, texture, name);
}

template <typename Head> void GfxDeviceClient::RecordName(GfxCommand command, Head head, const char* name)
{
    const uint32_t length = name != nullptr ? static_cast<uint32_t>(std::strlen(name) + 1) : 0;
    GfxStream::Writer writer = Begin(command);
    writer.Item(head);
    writer.Item(length);
    writer.Bytes(name, length);
}

void GfxDeviceClient::SetGpuProgramName(GpuProgram* program, const char* name)
{
    if (m_Serializing)
        RecordName(kGfxCmd_SetGpuProgramName, program, name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetGpuProgramName(program, name);
}

void GfxDeviceClient::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (m_Serializing)
        RecordName(kGfxCmd_SetRenderSurfaceName, surface, name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRenderSurfaceName(GetRealSurface(surface), name);
}

void GfxDeviceClient::UpdateConstantBuffer(int bufferId, size_t size, const void* data)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateConstantBuffer(bufferId, size, data);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_UpdateConstantBuffer);
    writer.Item(bufferId);
    writer.Item(static_cast<uint64_t>(size));
    writer.Item(data != nullptr);
    if (data != nullptr)
        writer.DataBlock(data, size, false);
}

bool GfxDeviceClient::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba)
{
    if (!m_Serializing)
        return m_RealDevice != nullptr && m_RealDevice->CaptureScreenshot(left, bottom, width, height, rgba);
    bool result = false;
    GfxStream::Writer writer = Begin(kGfxCmd_CaptureScreenshot);
    writer.Item(RectInt{left, bottom, width, height});
    writer.Item(rgba);
    writer.Item(&result);
    SubmitAndWait();
    return result;
}

bool GfxDeviceClient::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height,
                                    int destinationX, int destinationY)
{
    if (!m_Serializing)
        return m_RealDevice != nullptr &&
               m_RealDevice->ReadbackImage(image, left, bottom, width, height, destinationX, destinationY);
    bool result = false;
    GfxStream::Writer writer = Begin(kGfxCmd_ReadbackImage);
    writer.Item(&image);
    for (int word : {left, bottom, width, height, destinationX, destinationY})
        writer.Item(word);
    writer.Item(&result);
    SubmitAndWait();
    return result;
}

// ---- Frames, statistics and synchronisation ----

bool GfxDeviceClient::IsValidState() const
{
    if (m_Threaded)
        return true;
    return m_RealDevice == nullptr || m_RealDevice->IsValidState();
}

void GfxDeviceClient::BeginFrame()
{
    m_InsideFrame = true;
    if (m_Serializing)
    {
        if (m_PresentPending)
        {
            if (m_Worker != nullptr && m_Worker->HasThread())
                m_Worker->WaitForPresent();
            m_PresentPending = false;
        }
        Begin(kGfxCmd_BeginFrame);
    }
    else if (m_RealDevice != nullptr)
    {
        m_RealDevice->BeginFrame();
    }
}

void GfxDeviceClient::EndFrame()
{
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    RecordOrCall<kGfxCmd_EndFrame>();
}

void GfxDeviceClient::PresentToScreen(const int* presentArgument)
{
    ResetBackBufferUsage();
    if (!m_Serializing)
    {
        // The worker's rule: without an argument the device presents its frame.
        if (m_RealDevice != nullptr && presentArgument != nullptr)
            m_RealDevice->PresentToScreen(presentArgument);
        else if (m_RealDevice != nullptr)
            m_RealDevice->PresentFrame();
        return;
    }
    const bool signal = !m_PresentPending;
    m_PresentPending = true;
    ++m_PresentCount;
    const uint64_t word = (signal ? 1u : 0u) | (presentArgument != nullptr ? 0x100u : 0u) |
                          static_cast<uint64_t>(static_cast<uint32_t>(m_PresentCount)) << 32;
    GfxStream::Writer writer = Begin(kGfxCmd_PresentFrame);
    writer.Item(word);
    if (presentArgument != nullptr)
        writer.Item(*presentArgument);
    writer.Submit();
}

void GfxDeviceClient::Flush()
{
    RecordOrCall<kGfxCmd_Flush>();
}

void GfxDeviceClient::Finish()
{
    RecordOrCall<kGfxCmd_Finish>();
}

unsigned GfxDeviceClient::InsertCPUFence()
{
    if (!m_Threaded)
        return 0;
    Begin(kGfxCmd_InsertCPUFence);
    m_CurrentStream->SubmitWrite();
    m_LastCPUFence = NextGfxCPUFence(m_LastCPUFence);
    return m_LastCPUFence;
}

unsigned GfxDeviceClient::GetNextCPUFence() const
{
    return m_Threaded ? NextGfxCPUFence(m_LastCPUFence) : 0;
}

void GfxDeviceClient::WaitOnCPUFence(unsigned fence)
{
    if (!m_Threaded)
        return;
    if (IsGfxCPUFenceAfter(fence, m_LastCPUFence))
    {
        ErrorString("CPU fence is invalid or very old!");
        return;
    }
    if (m_Worker == nullptr || !m_Worker->HasThread())
        return;
    while (IsGfxCPUFenceAfter(fence, m_Worker->GetPassedFence()))
        m_Worker->WaitForFence();
}

void GfxDeviceClient::AcquireThreadOwnership()
{
    if (!m_Threaded || m_OwnershipNesting++ > 0)
        return;
    Begin(kGfxCmd_ReleaseThreadOwnership);
    SubmitAndWait();
    if (m_RealDevice != nullptr)
        m_RealDevice->AcquireThreadOwnership();
    SetRealGfxDeviceOwnerThread();
    m_Serializing = false;
}

void GfxDeviceClient::ReleaseThreadOwnership()
{
    if (!m_Threaded || --m_OwnershipNesting > 0)
        return;
    if (m_RealDevice != nullptr)
        m_RealDevice->ReleaseThreadOwnership();
    m_Serializing = true;
    Begin(kGfxCmd_AcquireThreadOwnership);
    SubmitAndWait();
}

bool GfxDeviceClient::RestoreDevice()
{
    if (IsDeviceValid())
        return true;
    EndGeometryJobFrame();
    const bool wasInsideFrame = m_InsideFrame;
    if (wasInsideFrame)
        EndFrame();
    AcquireThreadOwnership();
    const bool restored = m_RealDevice != nullptr && m_RealDevice->RestoreDevice();
    ReleaseThreadOwnership();
    if (wasInsideFrame && restored)
    {
        BeginFrame();
        return true;
    }
    return restored;
}

void GfxDeviceClient::ResetFrameStats()
{
    GfxDevice::ResetFrameStats();
    RecordOrCall<kGfxCmd_ResetFrameStats>();
}

void GfxDeviceClient::BeginFrameStats()
{
    ResetBackBufferUsage();
    GfxDevice::BeginFrameStats();
    m_StatsEnabled = true;
    if (m_Serializing)
    {
        m_WriterWaitAtStatsStart = m_CurrentStream->GetWriterWaitTime();
        Begin(kGfxCmd_BeginFrameStats);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->BeginFrameStats();
}

void GfxDeviceClient::EndFrameStats()
{
    GfxDevice::EndFrameStats();
    m_StatsEnabled = false;
    if (m_Serializing)
    {
        // Time spent waiting for the worker is not main-thread work.
        m_Stats.timing.frameTime -= static_cast<float>(m_CurrentStream->GetWriterWaitTime() - m_WriterWaitAtStatsStart);
        Begin(kGfxCmd_EndFrameStats);
    }
    else if (m_RealDevice != nullptr)
        m_RealDevice->EndFrameStats();
}

void GfxDeviceClient::SaveStats()
{
    GfxDevice::SaveStats();
    RecordOrCall<kGfxCmd_SaveStats>();
}

void GfxDeviceClient::RestoreStats()
{
    GfxDevice::RestoreStats();
    RecordOrCall<kGfxCmd_RestoreStats>();
}

void GfxDeviceClient::StatsHook()
{
    if (!m_Threaded)
    {
        if (m_RealDevice != nullptr)
            m_Stats = m_RealDevice->GetFrameStats();
        return;
    }
    if (m_Worker != nullptr)
        m_Worker->CopyPublishedStats(m_Stats);
    Begin(kGfxCmd_PublishFrameStats);
}

template <typename Call> void* GfxDeviceClient::WithRealDevice(Call call)
{
    if (m_RealDevice == nullptr)
        return nullptr;
    AcquireThreadOwnership();
    void* answer = call(*m_RealDevice);
    ReleaseThreadOwnership();
    return answer;
}

void* GfxDeviceClient::GetNativeDevicePointer()
{
    return WithRealDevice([](GfxDevice& device) { return device.GetNativeDevicePointer(); });
}

void* GfxDeviceClient::GetNativeTextureHandle(TextureID texture)
{
    return WithRealDevice([&](GfxDevice& device) { return device.GetNativeTextureHandle(texture); });
}

void* GfxDeviceClient::GetNativeBufferPointer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    return WithRealDevice([&](GfxDevice& device) { return device.GetNativeBufferPointer(buffer); });
}

void* GfxDeviceClient::GetNativeBufferPointer2(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    return WithRealDevice([&](GfxDevice& device) { return device.GetNativeBufferPointer2(buffer); });
}

void* GfxDeviceClient::GetNativeComputeBufferPointer(ComputeBufferID buffer)
{
    if (buffer == 0)
        return nullptr;
    return WithRealDevice([&](GfxDevice& device) { return device.GetNativeComputeBufferPointer(buffer); });
}

void GfxDeviceClient::SignalRenderThread()
{
    if (m_CurrentStream != nullptr)
        m_CurrentStream->SignalReader();
}

// ---- Immediate geometry ----

void GfxDeviceClient::ImmediateVertex(float x, float y, float z)
{
    RecordOrCall<kGfxCmd_ImmediateVertex>(x, y, z);
}

void GfxDeviceClient::ImmediateNormal(float x, float y, float z)
{
    RecordOrCall<kGfxCmd_ImmediateNormal>(x, y, z);
}

void GfxDeviceClient::ImmediateColor(float r, float g, float b, float a)
{
    RecordOrCall<kGfxCmd_ImmediateColor>(r, g, b, a);
}

void GfxDeviceClient::ImmediateTexCoordAll(float u, float v, float w)
{
    RecordOrCall<kGfxCmd_ImmediateTexCoordAll>(u, v, w);
}

void GfxDeviceClient::ImmediateTexCoord(int unit, float u, float v, float w)
{
    RecordOrCall<kGfxCmd_ImmediateTexCoord>(unit, u, v, w);
}

void GfxDeviceClient::ImmediateBegin(int topology, const unsigned* channelMask)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ImmediateBegin(topology, channelMask);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_ImmediateBegin);
    writer.Item(topology);
    writer.Item(channelMask != nullptr);
    if (channelMask != nullptr)
        writer.Item(*channelMask);
    writer.Submit();
}

void GfxDeviceClient::ImmediateEnd()
{
    RecordOrCall<kGfxCmd_ImmediateEnd>();
}

// ---- By-value operations ----

void GfxDeviceClient::InvokePluginDeviceEvent(int eventType)
{
    RecordOrCall<kGfxCmd_InvokePluginDeviceEvent>(eventType);
}

void GfxDeviceClient::InvokePluginCallback(GfxPluginRenderCallback callback, int eventId)
{
    RecordOrCall<kGfxCmd_InvokePluginCallback>(callback, eventId);
}

void GfxDeviceClient::GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size)
{
    RecordOrCall<kGfxCmd_GetComputeBufferData>(buffer, destination, size);
}

void GfxDeviceClient::SetComputeBufferCounterValue(ComputeBufferID buffer, unsigned value)
{
    RecordOrCall<kGfxCmd_SetComputeBufferCounterValue>(buffer, value);
}

void GfxDeviceClient::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                             unsigned destinationOffset)
{
    RecordOrCall<kGfxCmd_CopyComputeBufferCount>(source, destination, destinationOffset);
}

void GfxDeviceClient::SetRandomWriteTargetTexture(int index, TextureID texture)
{
    m_RandomWriteTargetsSet = true;
    RecordOrCall<kGfxCmd_SetRandomWriteTargetTexture>(index, texture);
}

void GfxDeviceClient::SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer)
{
    m_RandomWriteTargetsSet = true;
    RecordOrCall<kGfxCmd_SetRandomWriteTargetBuffer>(index, buffer);
}

void GfxDeviceClient::ClearRandomWriteTargets()
{
    m_RandomWriteTargetsSet = false;
    RecordOrCall<kGfxCmd_ClearRandomWriteTargets>();
}

bool GfxDeviceClient::HasRandomWriteTargets() const
{
    return GetGraphicsCaps().supportsComputeShaders && m_RandomWriteTargetsSet;
}

void GfxDeviceClient::CreateComputeBuffer(ComputeBufferID buffer, int count, int stride, unsigned flags)
{
    RecordOrCall<kGfxCmd_CreateComputeBuffer>(buffer, count, stride, flags);
}

void GfxDeviceClient::DestroyComputeBuffer(ComputeBufferID buffer)
{
    RecordOrCall<kGfxCmd_DestroyComputeBuffer>(buffer);
}

void GfxDeviceClient::DrawNullGeometry(int topology, int vertexCount, int instanceCount)
{
    RecordOrCall<kGfxCmd_DrawNullGeometry>(topology, vertexCount, instanceCount);
}

void GfxDeviceClient::DrawNullGeometryIndirect(int topology, ComputeBufferID arguments, unsigned argumentsOffset)
{
    RecordOrCall<kGfxCmd_DrawNullGeometryIndirect>(topology, arguments, argumentsOffset);
}

void GfxDeviceClient::SetCurrentDisplay(int displayIndex)
{
    RecordOrCall<kGfxCmd_SetCurrentDisplay>(displayIndex);
}

void GfxDeviceClient::AsyncResourceUpload(int timeSliceMs, int bufferSizeMB, unsigned setting2)
{
    RecordOrCall<kGfxCmd_AsyncResourceUpload>(timeSliceMs, bufferSizeMB, setting2);
}

void GfxDeviceClient::EndGeometryJob(unsigned jobHandle)
{
    RecordOrCall<kGfxCmd_EndGeometryJob>(jobHandle);
}

void GfxDeviceClient::EndGeometryJobFrame()
{
    RecordOrCall<kGfxCmd_EndGeometryJobFrame>();
}

void GfxDeviceClient::RecordSetPassCall()
{
    RecordOrCall<kGfxCmd_RecordSetPassCall>();
}

void GfxDeviceClient::ReleaseSharedMeshData(ThreadSharedObject* data)
{
    RecordOrCall<kGfxCmd_ReleaseSharedMeshData>(data);
}

void GfxDeviceClient::ReleaseSharedTextureData(ThreadSharedObject* data)
{
    RecordOrCall<kGfxCmd_ReleaseSharedTextureData>(data);
}

void GfxDeviceClient::ReleaseSharedObject(ThreadSharedObject* object)
{
    RecordOrCall<kGfxCmd_ReleaseSharedObject>(object);
}

void GfxDeviceClient::SyncAsyncResourceUpload(unsigned setting2, AsyncUploadRequest* request, int fence, int setting)
{
    RecordOrCall<kGfxCmd_SyncAsyncResourceUpload>(setting2, request, fence, setting);
}

void GfxDeviceClient::EndDynamicVBOFrame(unsigned frameStamp)
{
    RecordOrCall<kGfxCmd_EndDynamicVBOFrame>(frameStamp);
}

// ---- Creation ----

GfxDevice* CreateGfxDeviceClient(GfxDeviceRenderer kind, unsigned flags)
{
    const bool threaded = (flags & kGfxCreateThreaded) != 0;
    GfxDeviceClient* client = VANTO_NEW(GfxDeviceClient, kMemGfxDevice)(threaded, flags, kGfxClientCommandBufferSize);
    if ((flags & kGfxCreateNoRealDevice) != 0)
        return client;
    GfxDevice* made = CreateRealGfxDevice(kind);
    auto* real = dynamic_cast<GfxThreadableDevice*>(made);
    if (real == nullptr)
    {
        if (made != nullptr)
            VantoDelete(made, kMemGfxDevice);
        VantoDelete(client, kMemGfxDevice);
        return nullptr;
    }
    client->AttachRealDevice(real, true);
    return client;
}

GfxDeviceClientFactory RegisterGfxDeviceClient()
{
    return SetGfxDeviceClientFactory(&CreateGfxDeviceClient);
}
