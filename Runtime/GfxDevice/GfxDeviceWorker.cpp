#include "Runtime/GfxDevice/GfxDeviceWorker.h"

#include <cstdio>
#include <new>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/GfxDevice/GfxDeviceClientProxies.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxPlainCommands.h"

namespace
{
constexpr uint32_t kGfxWorkerReleaseInterval = 128;
constexpr uint32_t kGfxWorkerStackSize = 262144;

// The real state behind a render-state proxy, or null.
template <typename State> const State* RealState(const State* proxy)
{
    return proxy != nullptr ? static_cast<const RenderStateProxy<State>*>(proxy)->real : nullptr;
}

template <typename State, typename Create> void ReplayCreateState(GfxStream::Reader& reader, Create create)
{
    auto* proxy = reader.Item<RenderStateProxy<State>*>();
    proxy->real = create(proxy->sourceState);
}
} // namespace

GpuProgramRequest* NewGpuProgramRequest(int programType, const GpuProgramSource* source, CreateGpuProgramOutput* output,
                                        GpuProgram** result)
{
    GpuProgramRequest* request = VANTO_NEW(GpuProgramRequest, kMemGfxDevice)();
    request->programType = programType;
    if (source != nullptr && source->text != nullptr)
        request->source.assign(source->text, source->text + source->length);
    request->output = output;
    request->result = result;
    return request;
}

GfxDeviceWorker::GfxDeviceWorker(int maxDepth, ThreadedStreamBuffer* mainReader)
    : m_CurrentReader(mainReader), m_MainReader(mainReader), m_MaxDepth(maxDepth),
      m_ProgramRequests(CreateAtomicQueue())
{
    m_Thread.SetName("VantoGfxDeviceWorker");
}

GfxDeviceWorker::~GfxDeviceWorker()
{
    if (m_HasThread)
    {
        m_Thread.WaitForExit(false);
        m_HasThread = false;
        if (m_RealDevice != nullptr)
            m_RealDevice->AcquireThreadOwnership();
    }
    SetRealGfxDeviceOwnerThread();
    if (m_OwnsRealDevice)
        DestroyRealGfxDevice();
    DestroyAtomicQueue(m_ProgramRequests);
}

void GfxDeviceWorker::SetRealDevice(GfxThreadableDevice* device, bool owned)
{
    m_RealDevice = device;
    m_OwnsRealDevice = owned;
}

void GfxDeviceWorker::StartThread()
{
    m_RealDevice->ReleaseThreadOwnership();
    m_HasThread = true;
    m_Thread.Launch(&GfxDeviceWorker::ThreadEntry, this, kGfxWorkerStackSize, GetThreadProcessor());
    m_Thread.SetPriority(GetThreadPriority());
    // Back only once the worker holds the device, so that ownership questions have one answer.
    m_ReplySemaphore.WaitForSignal();
}

void* GfxDeviceWorker::ThreadEntry(void* argument)
{
    auto* worker = static_cast<GfxDeviceWorker*>(argument);
    worker->m_RealDevice->AcquireThreadOwnership();
    SetRealGfxDeviceOwnerThread();
    worker->m_RealDevice->ThreadAttached(true);
    worker->m_ReplySemaphore.Signal();
    worker->Run();
    // The device goes back to the thread that destroys the worker.
    worker->m_RealDevice->ReleaseThreadOwnership();
    return nullptr;
}

void GfxDeviceWorker::Run()
{
    const bool ring = m_MainReader->GetMode() == ThreadedStreamBuffer::kModeThreaded;
    uint32_t sinceRelease = 0;
    while (!m_Quit)
    {
        DispatchRecordedCommand(*m_CurrentReader);
        if (ring && ++sinceRelease == kGfxWorkerReleaseInterval)
        {
            m_CurrentReader->ReleaseRead();
            sinceRelease = 0;
        }
    }
}

void GfxDeviceWorker::ReportUnknownCommand(uint32_t lastCommand, uint32_t command)
{
    char message[96];
    std::snprintf(message, sizeof(message), "Gfx command not handled: %d (Last command: %d)", static_cast<int>(command),
                  static_cast<int>(lastCommand));
    ReportLogMessage(message, 0, "", __LINE__, kLogModeError, 0, 0, 0);
}

void GfxDeviceWorker::EnqueueGpuProgramRequest(GpuProgramRequest* request)
{
    AtomicNode* node = new (VANTO_MALLOC_ALIGNED(kMemThread, sizeof(AtomicNode), 16)) AtomicNode();
    node->SetData(0, request);
    m_ProgramRequests->Enqueue(node);
}

void GfxDeviceWorker::ProcessGpuProgramRequests()
{
    while (AtomicNode* node = m_ProgramRequests->Dequeue())
    {
        auto* request = static_cast<GpuProgramRequest*>(node->GetData(0));
        FreeWithThreadLabel(node);
        GpuProgramSource source;
        source.text = request->source.data();
        source.length = request->source.size();
        *request->result = m_RealDevice->CreateGpuProgram(request->programType, &source, request->output);
        request->done.Signal();
    }
}

void GfxDeviceWorker::CopyPublishedStats(GfxDeviceStats& out)
{
    Mutex::AutoLock lock(m_StatsMutex);
    out = m_PublishedStats;
}

void GfxDeviceWorker::DispatchRecordedCommand(ThreadedStreamBuffer& stream)
{
    GfxStream::Reader reader(stream);
    const uint32_t id = reader.Item<uint32_t>();
    ReplayCommand(reader, id);
    m_LastCommand = id;
}

template <GfxCommand Command> void GfxDeviceWorker::ReplayPlain(GfxStream::Reader& reader)
{
    using Entry = GfxPlainCommand<Command>;
    Entry::Codec::Decode(reader, *m_RealDevice, Entry::kSlot);
    if (Entry::kRelease)
        reader.Stream().ReleaseRead();
    if (Entry::kReply)
        m_ReplySemaphore.Signal();
}

void GfxDeviceWorker::ReplayRenderTargets(GfxStream::Reader& reader)
{
    RenderTargetSetup setup = reader.Item<RenderTargetSetup>();
    for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        RenderSurfaceBase* real = GetRealSurface(setup.color[i]);
        setup.color[i] = real != nullptr ? real : m_RealDevice->GetBackBufferColorSurface();
    }
    RenderSurfaceBase* depth = GetRealSurface(setup.depth);
    setup.depth = depth != nullptr ? depth : m_RealDevice->GetBackBufferDepthSurface();
    m_RealDevice->SetRenderTargets(setup);
    reader.Stream().ReleaseRead();
}

void GfxDeviceWorker::ReplayPresent(GfxStream::Reader& reader)
{
    const uint64_t word = reader.Item<uint64_t>();
    const uint32_t flags = static_cast<uint32_t>(word);
    if ((flags & 0x100) != 0)
    {
        const int argument = reader.Item<int>();
        m_RealDevice->PresentToScreen(&argument);
    }
    else
    {
        m_RealDevice->PresentFrame();
    }
    reader.Stream().ReleaseRead();
    if ((flags & 1) != 0)
        m_PresentSemaphore.Signal();
}

void GfxDeviceWorker::ReplayCommand(GfxStream::Reader& reader, uint32_t id)
{
    GfxThreadableDevice& device = *m_RealDevice;
    ThreadedStreamBuffer& stream = reader.Stream();
    switch (id)
    {
#define VANTO_GFX_REPLAY_PLAIN(Name, Test, Release, Reply, Publish)                                                    \
    case kGfxCmd_##Name:                                                                                               \
        ReplayPlain<kGfxCmd_##Name>(reader);                                                                           \
        break;
        VANTO_GFX_PLAIN_COMMANDS(VANTO_GFX_REPLAY_PLAIN)
#undef VANTO_GFX_REPLAY_PLAIN

    case kGfxCmd_InvalidateState:
        device.InvalidateState();
        break;
    case kGfxCmd_Clear:
    {
        const uint32_t flags = reader.Item<uint32_t>();
        const ColorRGBAf color = reader.Item<ColorRGBAf>();
        const float depth = reader.Item<float>();
        const int stencil = reader.Item<int>();
        device.Clear(flags, &color, depth, stencil);
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_CreateBlendState:
        ReplayCreateState<DeviceBlendState>(reader, [&](const auto& desc) { return device.CreateBlendState(desc); });
        stream.ReleaseRead();
        break;
    case kGfxCmd_CreateDepthState:
        ReplayCreateState<DeviceDepthState>(reader, [&](const auto& desc) { return device.CreateDepthState(desc); });
        stream.ReleaseRead();
        break;
    case kGfxCmd_CreateStencilState:
        ReplayCreateState<DeviceStencilState>(reader,
                                              [&](const auto& desc) { return device.CreateStencilState(desc); });
        stream.ReleaseRead();
        break;
    case kGfxCmd_CreateRasterState:
        ReplayCreateState<DeviceRasterState>(reader, [&](const auto& desc) { return device.CreateRasterState(desc); });
        stream.ReleaseRead();
        break;
    case kGfxCmd_SetBlendState:
        device.SetBlendState(RealState(reader.Item<const DeviceBlendState*>()));
        break;
    case kGfxCmd_SetDepthState:
        device.SetDepthState(RealState(reader.Item<const DeviceDepthState*>()));
        break;
    case kGfxCmd_SetStencilState:
    {
        const DeviceStencilState* proxy = reader.Item<const DeviceStencilState*>();
        device.SetStencilState(RealState(proxy), reader.Item<int>());
        break;
    }
    case kGfxCmd_SetRasterState:
        device.SetRasterState(RealState(reader.Item<const DeviceRasterState*>()));
        break;
    case kGfxCmd_SetTextures:
    {
        const int stage = reader.Item<int>();
        const int count = reader.Item<int>();
        const auto* bindings = static_cast<const GfxTextureBinding*>(
            reader.Bytes(static_cast<uint32_t>(count * sizeof(GfxTextureBinding))));
        device.SetTextures(stage, count, bindings);
        break;
    }
    case kGfxCmd_UpdateConstantBuffer:
    {
        const int bufferId = reader.Item<int>();
        const uint64_t size = reader.Item<uint64_t>();
        const bool hasData = reader.Item<bool>();
        const void* data = hasData ? reader.DataBlock(size, false, m_TemporaryData) : nullptr;
        device.UpdateConstantBuffer(bufferId, size, data);
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_SetRenderTargets:
        ReplayRenderTargets(reader);
        break;
    case kGfxCmd_SetBackBufferSurfaces:
    {
        RenderSurfaceBase* color = GetRealSurface(reader.Item<RenderSurfaceBase*>());
        device.SetBackBufferSurfaces(color, GetRealSurface(reader.Item<RenderSurfaceBase*>()));
        break;
    }
    case kGfxCmd_AllocRenderSurface:
    {
        auto* proxy = reader.Item<RenderSurfaceProxy*>();
        proxy->real = device.AllocRenderSurface(reader.Item<bool>());
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_DeallocRenderSurface:
    {
        auto* proxy = reader.Item<RenderSurfaceProxy*>();
        device.DeallocRenderSurface(proxy->real);
        VantoDelete(proxy, kMemGfxDevice);
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_CreateColorRenderSurfacePlatform:
    case kGfxCmd_CreateDepthRenderSurfacePlatform:
    {
        auto* proxy = reader.Item<RenderSurfaceProxy*>();
        const int format = reader.Item<int>();
        RenderSurfaceBase* real = proxy->real;
        std::memcpy(static_cast<void*>(real), static_cast<const RenderSurfaceBase*>(proxy), sizeof(RenderSurfaceBase));
        const bool made = id == kGfxCmd_CreateColorRenderSurfacePlatform
                              ? device.CreateColorRenderSurfacePlatform(real, format)
                              : device.CreateDepthRenderSurfacePlatform(real, format);
        if (!made)
        {
            real->flags |= kRenderSurfaceCreationFailed;
            proxy->flags |= kRenderSurfaceCreationFailed;
        }
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_DestroyRenderSurfacePlatform:
        device.DestroyRenderSurfacePlatform(GetRealSurface(reader.Item<RenderSurfaceBase*>()));
        stream.ReleaseRead();
        break;
    case kGfxCmd_AliasRenderSurface:
    {
        RenderSurfaceBase* destination = GetRealSurface(reader.Item<RenderSurfaceBase*>());
        device.AliasRenderSurface(destination, GetRealSurface(reader.Item<RenderSurfaceBase*>()));
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_DiscardContents:
    {
        RenderSurfaceBase* real = GetRealSurface(reader.Item<RenderSurfaceBase*>());
        device.DiscardContents(real);
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_ResolveColorSurface:
    {
        RenderSurfaceBase* source = GetRealSurface(reader.Item<RenderSurfaceBase*>());
        device.ResolveColorSurface(source, GetRealSurface(reader.Item<RenderSurfaceBase*>()));
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_GenerateMips:
        device.GenerateMips(GetRealSurface(reader.Item<RenderSurfaceBase*>()));
        stream.ReleaseRead();
        break;
    case kGfxCmd_SetRenderTargetHintPlatform:
    {
        RenderSurfaceBase* surface = GetRealSurface(reader.Item<RenderSurfaceBase*>());
        const int hint = reader.Item<int>();
        device.SetRenderTargetHintPlatform(surface, hint, reader.Item<int>());
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_GrabIntoRenderTexture:
    {
        RenderSurfaceBase* color = GetRealSurface(reader.Item<RenderSurfaceBase*>());
        RenderSurfaceBase* depth = GetRealSurface(reader.Item<RenderSurfaceBase*>());
        const RectInt rect = reader.Item<RectInt>();
        device.GrabIntoRenderTexture(color, depth, rect.x, rect.y, rect.width, rect.height);
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_OnDeviceCreated:
    {
        const bool argument = reader.Item<bool>();
        auto* color = reader.Item<RenderSurfaceProxy*>();
        auto* depth = reader.Item<RenderSurfaceProxy*>();
        device.OnDeviceCreated(argument);
        color->real = device.GetBackBufferColorSurface();
        depth->real = device.GetBackBufferDepthSurface();
        m_ReplySemaphore.Signal();
        break;
    }
    case kGfxCmd_UploadTexture2D:
    {
        const TextureID texture = reader.Item<TextureID>();
        const int dimension = reader.Item<int>();
        const uint64_t size = reader.Item<uint64_t>();
        const int width = reader.Item<int>();
        const int height = reader.Item<int>();
        const int format = reader.Item<int>();
        const int mipCount = reader.Item<int>();
        const unsigned flags = reader.Item<unsigned>();
        const int usageMode = reader.Item<int>();
        const int colorSpace = reader.Item<int>();
        const void* data = reader.DataBlock(size, (flags & 1) != 0, m_TemporaryData);
        device.UploadTexture2D(texture, dimension, data, size, width, height, format, mipCount, flags, usageMode,
                               colorSpace);
        stream.ReleaseRead();
        m_TemporaryData.clear_dealloc();
        break;
    }
    case kGfxCmd_UploadTextureSubData2D:
    {
        const TextureID texture = reader.Item<TextureID>();
        const uint64_t size = reader.Item<uint64_t>();
        int words[9];
        for (int& word : words)
            word = reader.Item<int>();
        const void* data = reader.DataBlock(size, false, m_TemporaryData);
        device.UploadTextureSubData2D(texture, data, size, words[0], words[1], words[2], words[3], words[4], words[5],
                                      static_cast<unsigned>(words[6]), words[7], words[8]);
        stream.ReleaseRead();
        m_TemporaryData.clear_dealloc();
        break;
    }
    case kGfxCmd_ResolveDepthIntoTexture:
    {
        RenderSurfaceBase* color = GetRealSurface(reader.Item<RenderSurfaceBase*>());
        device.ResolveDepthIntoTexture(color, GetRealSurface(reader.Item<RenderSurfaceBase*>()));
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_AliasRenderSurfaceTexture:
    {
        auto* proxy = reader.Item<RenderSurfaceProxy*>();
        const TextureID texture = reader.Item<TextureID>();
        std::memcpy(static_cast<void*>(proxy->real), static_cast<const RenderSurfaceBase*>(proxy),
                    sizeof(RenderSurfaceBase));
        device.AliasRenderSurfaceTexture(proxy->real, texture);
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_SetRenderSurfaceName:
    {
        RenderSurfaceBase* surface = GetRealSurface(reader.Item<RenderSurfaceBase*>());
        const uint32_t length = reader.Item<uint32_t>();
        device.SetRenderSurfaceName(surface, length != 0 ? static_cast<const char*>(reader.Bytes(length)) : nullptr);
        break;
    }
    case kGfxCmd_SetGpuProgramName:
    {
        GpuProgram* program = reader.Item<GpuProgram*>();
        const uint32_t length = reader.Item<uint32_t>();
        device.SetGpuProgramName(program, length != 0 ? static_cast<const char*>(reader.Bytes(length)) : nullptr);
        break;
    }
    case kGfxCmd_SetTextureName:
    {
        const TextureID texture = reader.Item<TextureID>();
        const uint32_t length = reader.Item<uint32_t>();
        device.SetTextureName(texture, length != 0 ? static_cast<const char*>(reader.Bytes(length)) : nullptr);
        break;
    }
    case kGfxCmd_CaptureScreenshot:
    {
        const RectInt rect = reader.Item<RectInt>();
        auto* pixels = reader.Item<uint8_t*>();
        auto* result = reader.Item<bool*>();
        *result = device.CaptureScreenshot(rect.x, rect.y, rect.width, rect.height, pixels);
        stream.ReleaseRead();
        m_ReplySemaphore.Signal();
        break;
    }
    case kGfxCmd_ReadbackImage:
    {
        auto* image = reader.Item<ImageReference*>();
        int words[6];
        for (int& word : words)
            word = reader.Item<int>();
        auto* result = reader.Item<bool*>();
        *result = device.ReadbackImage(*image, words[0], words[1], words[2], words[3], words[4], words[5]);
        m_ReplySemaphore.Signal();
        break;
    }
    case kGfxCmd_ImmediateBegin:
    {
        const int topology = reader.Item<int>();
        const bool hasMask = reader.Item<bool>();
        const unsigned mask = hasMask ? reader.Item<unsigned>() : 0u;
        device.ImmediateBegin(topology, hasMask ? &mask : nullptr);
        break;
    }
    case kGfxCmd_BeginFrame:
        device.BeginFrame();
        break;
    case kGfxCmd_PresentFrame:
        ReplayPresent(reader);
        break;
    case kGfxCmd_InsertCPUFence:
    {
        stream.ReleaseRead();
        uint32_t next = m_PassedFence.load(std::memory_order_relaxed) + 1;
        m_PassedFence.store(next == 0 ? 1 : next, std::memory_order_release);
        m_FenceSemaphore.Signal();
        break;
    }
    case kGfxCmd_BeginFrameStats:
        device.GetFrameStats().BeginTiming();
        m_ReaderWaitAtStatsStart = stream.GetReaderWaitTime();
        break;
    case kGfxCmd_EndFrameStats:
    {
        // The worker's time, less what it spent waiting for commands.
        GfxDeviceStats& stats = device.GetFrameStats();
        stats.EndWorkerTiming();
        stats.timing.workerTime -= static_cast<float>(stream.GetReaderWaitTime() - m_ReaderWaitAtStatsStart);
        break;
    }
    case kGfxCmd_PublishFrameStats:
    {
        Mutex::AutoLock lock(m_StatsMutex);
        m_PublishedStats = device.GetFrameStats();
        break;
    }
    case kGfxCmd_AcquireThreadOwnership:
        device.AcquireThreadOwnership();
        SetRealGfxDeviceOwnerThread();
        m_ReplySemaphore.Signal();
        break;
    case kGfxCmd_ReleaseThreadOwnership:
        device.ReleaseThreadOwnership();
        m_ReplySemaphore.Signal();
        break;
    case kGfxCmd_CreateGpuProgram:
        ProcessGpuProgramRequests();
        break;
    case kGfxCmd_Quit:
        m_Quit = true;
        m_ReplySemaphore.Signal();
        break;
    default:
        ReportUnknownCommand(m_LastCommand, id);
        break;
    }
}
