/*
 * Plays back on the real graphics device the commands that a client wrote into a byte stream. Each
 * turn reads a command id, decodes the fields behind it, swaps client proxies for the real objects
 * and calls the device. The fields carry no tags, so a case must read exactly what was written, in
 * the same order. Display lists nest by switching the current reader, while semaphores report
 * replies, presents and fences to waiting threads. The real device must be set before the thread
 * starts, and the quit command must be in the stream before the destructor waits.
 */
#include "Runtime/GfxDevice/GfxDeviceWorker.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/AtomicQueue.h"
#include "Runtime/GfxDevice/DisplayListPatchValues.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDeviceClientProxies.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxPlainCommands.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/SkinAndComputeArguments.h"
#include "Runtime/GfxDevice/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/ThreadedDynamicVBO.h"
#include "Runtime/GfxDevice/ThreadedVertexDeclarationCache.h"

namespace
{
// Cases such as SetBlendState read a few bytes without giving them back. Run therefore releases
// the stream after this many commands, so that a long row of them cannot keep the ring full.
constexpr uint32_t kGfxWorkerReleaseInterval = 128;
constexpr uint32_t kGfxWorkerStackSize = 262144;
// Size of the local arrays in the compute constant buffer cases. Counts are clamped to it before
// the entries are read, so a record has to stay within 16 entries for the reader to end up behind
// it.
constexpr int kGfxWorkerMaxConstantBuffers = 16;
// Size of the local stream array in ReplayDrawBuffers. Further streams are still read, so that the
// ranges behind them are found, but they are not passed to the device.
constexpr int kGfxWorkerMaxDrawStreams = 16;
// The bit of an upload's flags that becomes the second argument of DataBlock. The UploadTexture2D
// case tests the same bit as a literal 1, so the two have to change together.
constexpr unsigned kGfxWorkerUploadByPointer = 1;

// The real state behind a render-state proxy, or null.
template <typename State> const State* RealState(const State* proxy)
{
    // The cast is unchecked: a state pointer in the stream must point to a RenderStateProxy. The
    // real pointer is looked up at playback because the state may not have existed yet when the
    // client recorded the command.
    return proxy != nullptr ? static_cast<const RenderStateProxy<State>*>(proxy)->real : nullptr;
}

template <typename State, typename Create> void ReplayCreateState(GfxStream::Reader& reader, Create create)
{
    // The proxy exists on the client before the real state does. This command fills in the real
    // pointer, so it has to stand in the stream ahead of any command that binds the state.
    auto* proxy = reader.Item<RenderStateProxy<State>*>();
    proxy->real = create(proxy->sourceState);
}

// A 64-bit field the stream holds at 4-byte alignment.
uint64_t ReadPackedWord(GfxStream::Reader& reader)
{
    uint64_t word = 0;
    // Copied byte by byte because dereferencing a uint64_t pointer needs 8-byte alignment, which a
    // field behind an odd number of 32-bit values does not have.
    std::memcpy(&word, reader.Bytes(sizeof(word)), sizeof(word));
    return word;
}

// The four counted lists of kGfxCmd_UpdateComputeResources, in the order the client writes them.
void ReplayComputeResources(GfxStream::Reader& reader, GfxDevice& device)
{
    constexpr uint32_t kMax = ComputeResourceBindings::kMaxEntries;
    ComputeResourceBindings r;
    const uint32_t textureCount = reader.Item<uint32_t>();
    // The stored count is capped but the loop runs to the recorded count, since the sampler count
    // is found only behind the last texture entry. With kMax + 2 entries the final two both land
    // in element kMax - 1. The other three lists work the same way.
    r.textureCount = std::min(textureCount, kMax);
    for (uint32_t i = 0; i < textureCount; ++i)
    {
        const uint32_t at = std::min(i, kMax - 1); // a longer list than the client writes is read, not stored
        r.textures[at] = reader.Item<int32_t>();
        r.textureDimensions[at] = reader.Item<int32_t>();
        r.textureBindPoints[at] = reader.Item<int32_t>();
    }
    const uint32_t samplerCount = reader.Item<uint32_t>();
    r.samplerCount = std::min(samplerCount, kMax);
    for (uint32_t i = 0; i < samplerCount; ++i)
        r.samplers[std::min(i, kMax - 1)] = reader.Item<int32_t>();
    const uint32_t bufferCount = reader.Item<uint32_t>();
    r.bufferCount = std::min(bufferCount, kMax);
    for (uint32_t i = 0; i < bufferCount; ++i)
    {
        // An entry is two 32-bit values and one 64-bit word, 16 bytes without padding, so the
        // word's alignment depends on how many values came before it.
        const uint32_t at = std::min(i, kMax - 1);
        r.bufferBindPoints[at] = reader.Item<int32_t>();
        r.bufferCounterBindPoints[at] = reader.Item<int32_t>();
        r.buffers[at] = ReadPackedWord(reader);
    }
    const uint32_t randomWriteCount = reader.Item<uint32_t>();
    r.randomWriteCount = std::min(randomWriteCount, kMax);
    for (uint32_t i = 0; i < randomWriteCount; ++i)
    {
        const uint32_t at = std::min(i, kMax - 1);
        r.randomWriteTextures[at] = reader.Item<int32_t>();
        r.randomWriteDimensions[at] = reader.Item<int32_t>();
        r.randomWriteBindPoints[at] = reader.Item<int32_t>();
        r.randomWriteCounterBindPoints[at] = reader.Item<int32_t>();
        r.randomWriteHandles[at] = ReadPackedWord(reader);
    }
    device.UpdateComputeResources(r);
}
} // namespace

// Packs a shader program request for the worker. The source text is copied, so the caller may drop
// it at once, but the output and result pointers are kept and must stay valid until the request's
// done signal. The worker does not delete the request; that is left to the side that waits for it.
GpuProgramRequest* NewGpuProgramRequest(int programType, const GpuProgramSource* source, CreateGpuProgramOutput* output,
                                        GpuProgram** result)
{
    GpuProgramRequest* request = VANTO_NEW(GpuProgramRequest, kMemGfxDevice)();
    request->programType = programType;
    // With a null source or null text the copy stays empty, and the device is later asked to
    // create a program of length 0.
    if (source != nullptr && source->text != nullptr)
        request->source.assign(source->text, source->text + source->length);
    request->output = output;
    request->result = result;
    return request;
}

// Starts outside any display list with the main stream as current reader, and launches no thread
// yet. The nesting limit is clamped to the size of the list arrays; a limit of 0 means that every
// display list call is skipped.
GfxDeviceWorker::GfxDeviceWorker(int maxDepth, ThreadedStreamBuffer* mainReader)
    : m_CurrentReader(mainReader), m_MainReader(mainReader), m_MaxDepth(std::clamp(maxDepth, 0, kMaxDisplayListDepth)),
      m_ProgramRequests(CreateAtomicQueue())
{
    m_Thread.SetName("VantoGfxDeviceWorker");
}

// Shuts down in a fixed order: wait for the thread, take the device back, then destroy it. The
// wait ends only once the quit command has been played. ThreadEntry gives up ownership as its last
// act, so the device can be acquired here, and it has to be, because destroying it still needs a
// thread that owns it. Without a thread the device was never handed over and nothing is acquired.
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
    // A device that was only lent stays alive, now owned by the destroying thread.
    if (m_OwnsRealDevice)
        DestroyRealGfxDevice();
    DestroyAtomicQueue(m_ProgramRequests);
}

// Has to come before StartThread, which uses the device without a null check. The flag decides
// whether the destructor destroys it.
void GfxDeviceWorker::SetRealDevice(GfxThreadableDevice* device, bool owned)
{
    m_RealDevice = device;
    m_OwnsRealDevice = owned;
}

void GfxDeviceWorker::StartThread()
{
    // Ownership is given up before the launch because the new thread acquires it first thing, and
    // a graphics context can be current on only one thread at a time.
    m_RealDevice->ReleaseThreadOwnership();
    m_HasThread = true;
    m_Thread.Launch(&GfxDeviceWorker::ThreadEntry, this, kGfxWorkerStackSize, GetThreadProcessor());
    m_Thread.SetPriority(GetThreadPriority());
    // Back only once the worker holds the device, so that ownership questions have one answer.
    m_ReplySemaphore.WaitForSignal();
}

// Body of the worker thread. It acquires the device, attaches itself and only then lets
// StartThread return. That first signal uses the same semaphore as command replies, so StartThread
// has to consume it before a client waits for a reply, or that wait would end too early.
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

// Plays commands until the quit command sets the flag. The current reader is looked up again on
// every turn, as a command may have entered or left a display list.
void GfxDeviceWorker::Run()
{
    const bool ring = m_MainReader->GetMode() == ThreadedStreamBuffer::kModeThreaded;
    uint32_t sinceRelease = 0;
    while (!m_Quit)
    {
        DispatchRecordedCommand(*m_CurrentReader);
        // Counts every command, including those played from lists and those that release the
        // stream themselves. 128 is therefore an upper limit on the commands between two releases,
        // not a fixed rhythm.
        if (ring && ++sinceRelease == kGfxWorkerReleaseInterval)
        {
            m_CurrentReader->ReleaseRead();
            sinceRelease = 0;
        }
    }
}

// Names the command played before as well, because an unknown id often means that the previous
// command read more or fewer bytes than were written. The text takes at most 64 characters, 42
// fixed and twice 11 for the numbers, so it fits the buffer.
void GfxDeviceWorker::ReportUnknownCommand(uint32_t lastCommand, uint32_t command)
{
    char message[96];
    std::snprintf(message, sizeof(message), "Gfx command not handled: %d (Last command: %d)", static_cast<int>(command),
                  static_cast<int>(lastCommand));
    ReportLogMessage(message, 0, "", __LINE__, kLogModeError, 0, 0, 0);
}

// Puts a request into the queue beside the stream. Queuing wakes nobody: the CreateGpuProgram
// command makes the worker empty the queue, so it has to be recorded after this call.
void GfxDeviceWorker::EnqueueGpuProgramRequest(GpuProgramRequest* request)
{
    AtomicNode* node = new (VANTO_MALLOC_ALIGNED(kMemThread, sizeof(AtomicNode), 16)) AtomicNode();
    node->SetData(0, request);
    m_ProgramRequests->Enqueue(node);
}

void GfxDeviceWorker::ProcessGpuProgramRequests()
{
    // Takes everything that is queued, so one command may serve the requests of several threads.
    // The commands recorded for those requests then find the queue empty, which is harmless.
    while (AtomicNode* node = m_ProgramRequests->Dequeue())
    {
        // The request pointer has to be taken out before the node that carries it is freed.
        auto* request = static_cast<GpuProgramRequest*>(node->GetData(0));
        FreeWithThreadLabel(node);
        GpuProgramSource source;
        source.text = request->source.data();
        source.length = request->source.size();
        *request->result = m_RealDevice->CreateGpuProgram(request->programType, &source, request->output);
        // The last access to the request. The result is stored before the signal, and the waiting
        // side may delete the request as soon as it wakes.
        request->done.Signal();
    }
}

// Copies the statistics of the last published frame. The lock is the one PublishFrameStats holds
// while writing, so a caller on another thread gets one whole frame and never a mix of two.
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
    // Set only after the command has been played, so that while an unknown command is being
    // reported it still names the one before.
    m_LastCommand = id;
}

template <GfxCommand Command> void GfxDeviceWorker::ReplayPlain(GfxStream::Reader& reader)
{
    using Entry = GfxPlainCommand<Command>;
    // The codec reads the arguments and makes the device call in one step. The release has to
    // follow it, since arguments may still lie in the stream, and the reply comes last so that the
    // client wakes to finished work.
    Entry::Codec::Decode(reader, *m_RealDevice, Entry::kSlot);
    if (Entry::kRelease)
        reader.Stream().ReleaseRead();
    if (Entry::kReply)
        Reply();
}

void GfxDeviceWorker::ReplayRenderTargets(GfxStream::Reader& reader)
{
    // A copy, because the client's proxies in it are replaced below by the device's own surfaces.
    RenderTargetSetup setup = reader.Item<RenderTargetSetup>();
    for (int i = 0; i < setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        // A colour entry without a real surface falls back to the device's back buffer, and so
        // does the depth below. The loop is bounded by the array size as well as by the recorded
        // count.
        RenderSurfaceBase* real = GetRealSurface(setup.color[i]);
        setup.color[i] = real != nullptr ? real : m_RealDevice->GetBackBufferColorSurface();
    }
    RenderSurfaceBase* depth = GetRealSurface(setup.depth);
    setup.depth = depth != nullptr ? depth : m_RealDevice->GetBackBufferDepthSurface();
    m_RealDevice->SetRenderTargets(setup);
    reader.Stream().ReleaseRead();
}

// Wakes the client that waits for the current command. Signals and waits must pair up one to one:
// an extra signal would let some later wait return before its command was played.
void GfxDeviceWorker::Reply()
{
    // Commands played from a list wait for nobody.
    if (m_Depth == 0)
        m_ReplySemaphore.Signal();
}

// Makes a list the current source of commands and takes over one reference to it. That reference
// is given back by PopDisplayList, or right here if the list is skipped. With a limit of 2, lists
// at depth 0 and 1 are played and a call inside the second one is refused.
void GfxDeviceWorker::PushDisplayList(ThreadedDisplayList* list)
{
    if (m_Depth >= m_MaxDepth)
    {
        ErrorString("Display lists nested too deeply; the innermost call is skipped");
        list->Release();
        return;
    }
    m_Lists[m_Depth] = list;
    m_ListReaders[m_Depth].CreateReadOnly(list->GetData(), list->GetSize());
    m_CurrentReader = &m_ListReaders[m_Depth];
    ++m_Depth;
}

void GfxDeviceWorker::PopDisplayList()
{
    // An end command met outside any list has nothing to leave and is ignored.
    if (m_Depth == 0)
        return;
    --m_Depth;
    ThreadedDisplayList* list = m_Lists[m_Depth];
    m_Lists[m_Depth] = nullptr;
    // The reader goes before the reference, since the release may free the list whose bytes it was
    // created over.
    m_ListReaders[m_Depth].Destroy();
    // Going from depth 2 to 1 resumes the list in reader 0; going from 1 to 0 resumes the main
    // stream behind the call.
    m_CurrentReader = m_Depth > 0 ? &m_ListReaders[m_Depth - 1] : m_MainReader;
    list->Release();
}

// Plays a whole list before returning, without a command in the main stream. It takes its own
// reference because the pop at the end releases one. The loop stops when the depth is back where
// it began, so nested lists are played too, and a list refused for its depth leaves the loop
// without a single turn.
void GfxDeviceWorker::PlayDisplayList(ThreadedDisplayList& list)
{
    const int outer = m_Depth;
    list.AddRef();
    PushDisplayList(&list);
    while (m_Depth > outer)
        DispatchRecordedCommand(*m_CurrentReader);
}

// Gathers a block that the client wrote in chunks into the temporary buffer. The memory is not
// cleared first, as the read fills it. The size is narrowed to 32 bits for the stream, so a block
// has to be smaller than 4 GiB, and the data lasts only until the buffer's next use.
void GfxDeviceWorker::ReadStreamed(ThreadedStreamBuffer& stream, uint64_t size)
{
    m_TemporaryData.resize_uninitialized(static_cast<size_t>(size));
    (void)stream.ReadStreamingData(m_TemporaryData.data(), static_cast<uint32_t>(size), 4,
                                   GfxStream::StreamedChunkSize(stream));
}

// Must follow the device call, as the upload's data may lie in the stream or in the temporary
// buffer. Freeing the buffer keeps one large texture from holding its memory until the next
// upload.
void GfxDeviceWorker::EndUpload(ThreadedStreamBuffer& stream)
{
    stream.ReleaseRead();
    m_TemporaryData.clear_dealloc();
}

void GfxDeviceWorker::ReplayEndBufferWrite(GfxStream::Reader& reader)
{
    auto* proxy = reader.Item<ThreadedBuffer*>();
    const uint64_t offset = reader.Item<uint64_t>();
    const uint64_t size = reader.Item<uint64_t>();
    // Read before any check, so that a refused write still leaves the reader behind the command's
    // data.
    const void* data = reader.DataBlock(size, false, m_TemporaryData);
    GfxBuffer* real = proxy->real;
    // A missing buffer counts as capacity 0. With a capacity of 256, offset 200 and size 100 fail
    // because 300 is too large. Offset 2^64 - 8 and size 16 add up to 8 and pass that test, but
    // the offset alone exceeds 256.
    const uint64_t capacity = real != nullptr ? real->size : 0;
    // The second and third tests catch a sum that wrapped.
    if (real == nullptr || offset + size > capacity || offset > capacity || size > capacity)
    {
        ReportLogMessage("Illegal offset/size in BeginBufferWrite()", 0, "", __LINE__, kLogModeError, 0, 0, 0);
        return;
    }
    void* destination = m_RealDevice->BeginBufferWrite(real, offset, size);
    // When the device gives no memory there is nothing to copy to and no write to end. The command
    // is simply dropped.
    if (destination == nullptr)
        return;
    std::memcpy(destination, data, size);
    m_RealDevice->EndBufferWrite(real, size);
}

void GfxDeviceWorker::ReplayDrawBuffers(GfxStream::Reader& reader)
{
    GfxBuffer* indexBuffer = GetRealBuffer(reader.Item<GfxBuffer*>());
    const uint32_t streamCount = reader.Item<uint32_t>();
    const uint32_t rangeCount = reader.Item<uint32_t>();
    VertexDeclaration* declaration = GetRealVertexDeclaration(reader.Item<VertexDeclaration*>(), *m_RealDevice);
    const uint64_t word = reader.Item<uint64_t>();
    VertexStreamSource streams[kGfxWorkerMaxDrawStreams];
    for (uint32_t i = 0; i < streamCount; ++i)
    {
        // Each entry is a buffer, a stride and one more 32-bit value that is read only to move
        // past it. The loop covers all recorded entries, even those beyond the local array,
        // because the ranges start behind the last one.
        GfxBuffer* buffer = GetRealBuffer(reader.Item<GfxBuffer*>());
        const uint32_t stride = reader.Item<uint32_t>();
        (void)reader.Item<uint32_t>();
        if (i < kGfxWorkerMaxDrawStreams)
            streams[i] = {buffer, stride};
    }
    // The ranges are passed on without a copy, which is why the stream is released only after the
    // draw.
    const auto* ranges = static_cast<const DrawBuffersRange*>(
        reader.Bytes(static_cast<uint32_t>(rangeCount * sizeof(DrawBuffersRange))));
    // One word carries an optional value: the low half is the value and a nonzero high half says
    // that it is present. 0x0000000100000007 passes a pointer to 7, while 0x0000000000000007
    // passes null.
    const uint32_t extra = static_cast<uint32_t>(word);
    m_RealDevice->DrawBuffers(indexBuffer, streams,
                              static_cast<int>(std::min<uint32_t>(streamCount, kGfxWorkerMaxDrawStreams)), ranges,
                              static_cast<int>(rangeCount), declaration,
                              (word >> 32) != 0 ? reinterpret_cast<const DrawBuffersExtra*>(&extra) : nullptr);
    reader.Stream().ReleaseRead();
}

void GfxDeviceWorker::ReplaySetShaders(GfxStream::Reader& reader)
{
    const GfxStream::ShaderSetRecord shaders = *reader.Record<GfxStream::ShaderSetRecord>();
    // Each stage's values are copied out before the next is read: a reader that waits for more of the command
    // frees what it has read, which the client may then overwrite.
    m_ShaderValues.clear();
    size_t offsets[kShaderStageCount] = {};
    bool complete = true;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        // A stage without a program has no size and no values in the stream, so nothing may be
        // read for it.
        if (shaders.programs[stage] == nullptr)
            continue;
        const uint32_t size = reader.Item<uint32_t>();
        const auto* values = static_cast<const uint8_t*>(reader.Bytes(size));
        // Refused values (reported when written) must not reach the device as a block to parse.
        complete = complete && values != nullptr;
        // Offsets are kept instead of pointers because growing the buffer for a later stage may
        // move it. With stages of 48 and 16 bytes the offsets are 0 and 48, and the pointers are
        // formed below once the buffer has its final size of 64.
        offsets[stage] = m_ShaderValues.size();
        if (values != nullptr)
        {
            m_ShaderValues.resize_uninitialized(offsets[stage] + size);
            std::memcpy(m_ShaderValues.data() + offsets[stage], values, size);
        }
    }
    const uint8_t* data[kShaderStageCount] = {};
    for (int stage = 0; stage < kShaderStageCount; ++stage)
        data[stage] = shaders.programs[stage] != nullptr ? m_ShaderValues.data() + offsets[stage] : nullptr;
    // If the values of one stage are missing the whole call is dropped, not just that stage, and
    // the stream is still released.
    if (complete)
        m_RealDevice->SetShadersThreadable(shaders.programs, shaders.parameters, data);
    reader.Stream().ReleaseRead();
}

// Presents in one of two ways, chosen by bit 0x100 of the flags; only with that bit does an extra
// integer follow. Bit 1 asks for a signal, given after the present and the release, so a waiting
// client finds both done. Flags of 0x101 therefore read the integer, present to the screen and
// signal.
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

// Decodes one command by its id and runs it. A case that passes pointers to recorded bytes must
// release the stream only after the device call, since the client may overwrite released space.
void GfxDeviceWorker::ReplayCommand(GfxStream::Reader& reader, uint32_t id)
{
    GfxThreadableDevice& device = *m_RealDevice;
    ThreadedStreamBuffer& stream = reader.Stream();
    switch (id)
    {
// Expands to one case for each plain command. The remaining columns are ignored here because
// ReplayPlain takes them from the command's own entry type. A command listed in the table must not
// also get a case below, or the switch has a duplicate label and does not compile.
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
        // Read in its own statement because C++ leaves the order of evaluation of arguments open:
        // two reads inside one call could swap the fields. The other cases keep to this pattern,
        // with at most the final read left inside the call.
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
        // The array is taken as raw records of three 32-bit fields, 12 bytes each, so 4 bindings
        // read 48 bytes. A change to the struct changes the stream format with it.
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
        // Without data no block follows in the stream, so none may be read; the device still gets
        // the size, with a null pointer.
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
        // The client has been using the proxy since it recorded this command. From here on the
        // commands behind it find the real surface in it.
        proxy->real = device.AllocRenderSurface(reader.Item<bool>());
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_DeallocRenderSurface:
    {
        auto* proxy = reader.Item<RenderSurfaceProxy*>();
        device.DeallocRenderSurface(proxy->real);
        // The worker deletes the proxy, not the client, because earlier commands in the stream may
        // still name it. The client must not record it again after this command.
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
        // Brings the client's description of the surface over to the real record before the
        // platform part is made. The cast to the base type limits the copy to the shared fields,
        // and the real record must already have been allocated by an earlier command.
        std::memcpy(static_cast<void*>(real), static_cast<const RenderSurfaceBase*>(proxy), sizeof(RenderSurfaceBase));
        const bool made = id == kGfxCmd_CreateColorRenderSurfacePlatform
                              ? device.CreateColorRenderSurfacePlatform(real, format)
                              : device.CreateDepthRenderSurfacePlatform(real, format);
        // The failure is marked in both records, as the device looks at the real one and the
        // client at its proxy. The client sees the mark only once the worker has got this far.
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
        // Asked for only after the device has finished its creation step. The reply then tells the
        // client that both back buffer proxies are linked.
        color->real = device.GetBackBufferColorSurface();
        depth->real = device.GetBackBufferDepthSurface();
        Reply();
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
        // The pixels follow the header fields, so every field has to be read before this call,
        // even one that is used only later.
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
        // Nine integers in the order of the device call's arguments; the seventh is passed on as
        // unsigned.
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
        // The client may have changed its record since the surface was made, so the real one is
        // refreshed before the device attaches the texture.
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
        // A length of 0 stands for no name and is passed on as null. The device gets only a
        // pointer, so the recorded bytes have to include the terminator. The other naming cases
        // follow the same form.
        device.SetRenderSurfaceName(surface, length != 0 ? static_cast<const char*>(reader.Bytes(length)) : nullptr);
        break;
    }
    case kGfxCmd_SetGpuProgramName:
    {
        // Used as it is, with no proxy to look through: program creation writes the device's own
        // pointer back to the requesting side.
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
        // Both pointers lead into memory of the waiting client, which must keep it alive until the
        // reply. The worker writes there directly.
        auto* pixels = reader.Item<uint8_t*>();
        auto* result = reader.Item<bool*>();
        *result = device.CaptureScreenshot(rect.x, rect.y, rect.width, rect.height, pixels);
        stream.ReleaseRead();
        Reply();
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
        Reply();
        break;
    }
    case kGfxCmd_ImmediateBegin:
    {
        const int topology = reader.Item<int>();
        const bool hasMask = reader.Item<bool>();
        // The mask is in the stream only when the flag before it is set, and the local copy gives
        // the device an address to read it from.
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
        // Releases first, so that a client that passes the fence also finds the space of the
        // commands before it free.
        stream.ReleaseRead();
        uint32_t next = m_PassedFence.load(std::memory_order_relaxed) + 1;
        // Fence numbers skip 0 when they wrap: after 0xFFFFFFFF the sum is 0 and 1 is stored
        // instead. The release order makes the worker's earlier writes visible to a thread that
        // reads the number with acquire. The signal comes after it, so a woken thread finds the
        // new number.
        m_PassedFence.store(next == 0 ? 1 : next, std::memory_order_release);
        m_FenceSemaphore.Signal();
        break;
    }
    case kGfxCmd_BeginFrameStats:
        device.GetFrameStats().BeginTiming();
        // The wait time is a running total, so the start value is kept and only its growth is
        // taken off at the end of the frame. A total going from 100 to 104 takes 4 from the worker
        // time.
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
        // The reply is sent only once the device belongs to the worker again, so the client can
        // record device work as soon as it wakes.
        device.AcquireThreadOwnership();
        SetRealGfxDeviceOwnerThread();
        Reply();
        break;
    case kGfxCmd_ReleaseThreadOwnership:
        // After the reply another thread may acquire the device. Until the matching acquire
        // command has been played, the worker must get no commands that use it.
        device.ReleaseThreadOwnership();
        Reply();
        break;
    case kGfxCmd_CreateGpuProgram:
        // Has no fields of its own; what to create is in the request queue.
        ProcessGpuProgramRequests();
        break;
    case kGfxCmd_CreateIndexBuffer:
    case kGfxCmd_CreateVertexBuffer:
    {
        auto* proxy = reader.Item<ThreadedBuffer*>();
        proxy->real = id == kGfxCmd_CreateIndexBuffer ? device.CreateIndexBuffer() : device.CreateVertexBuffer();
        break;
    }
    case kGfxCmd_DeleteBuffer:
    {
        auto* proxy = reader.Item<ThreadedBuffer*>();
        // The real buffer is null when the device made none, as the base implementation does. The
        // proxy is deleted either way, here on the worker, because commands before this one may
        // still have used it.
        if (proxy->real != nullptr)
            device.DeleteBuffer(proxy->real);
        VantoDelete(proxy, kMemGfxThread);
        break;
    }
    case kGfxCmd_UpdateBuffer:
    {
        auto* proxy = reader.Item<ThreadedBuffer*>();
        const int usage = reader.Item<int>();
        const int mode = reader.Item<int>();
        const uint64_t size = reader.Item<uint64_t>();
        const bool keepData = reader.Item<bool>();
        const bool hasData = reader.Item<bool>();
        const void* data = hasData ? reader.DataBlock(size, keepData, m_TemporaryData) : nullptr;
        device.UpdateBuffer(proxy->real, usage, mode, size, data, keepData);
        break;
    }
    case kGfxCmd_EndBufferWrite:
        ReplayEndBufferWrite(reader);
        break;
    case kGfxCmd_SetBufferName:
    {
        auto* proxy = reader.Item<ThreadedBuffer*>();
        const uint32_t length = reader.Item<uint32_t>();
        // Here the proxy itself may be null, unlike in the other buffer cases.
        device.SetBufferName(proxy != nullptr ? proxy->real : nullptr,
                             length != 0 ? static_cast<const char*>(reader.Bytes(length)) : nullptr);
        break;
    }
    case kGfxCmd_DrawBuffers:
        ReplayDrawBuffers(reader);
        break;
    case kGfxCmd_ScheduleGeometryJobs:
    {
        const auto function = reader.Item<GeometryJobFunc>();
        const int count = reader.Item<int>();
        const auto* recorded = static_cast<const GeometryJobInstruction*>(
            reader.Bytes(static_cast<uint32_t>(std::max(count, 0) * sizeof(GeometryJobInstruction))));
        // The instructions are copied because their buffer pointers have to be replaced by the
        // real ones. A negative count reads nothing and leaves the list empty.
        dynamic_array<GeometryJobInstruction> real(kMemTempAlloc);
        if (recorded != nullptr && count > 0)
            real.assign(recorded, recorded + count);
        for (GeometryJobInstruction& instruction : real)
        {
            instruction.vertexBuffer = GetRealBuffer(instruction.vertexBuffer);
            instruction.indexBuffer = GetRealBuffer(instruction.indexBuffer);
        }
        // Can come before the device call, since the copy no longer depends on the stream.
        reader.Stream().ReleaseRead();
        device.ScheduleGeometryJobs(function, real.data(), static_cast<int>(real.size()));
        break;
    }
    case kGfxCmd_ScheduleDynamicVBOGeometryJobs:
    {
        const auto function = reader.Item<DynamicVBOGeometryJobFunc>();
        const auto combine = reader.Item<DynamicVBOCombineFunc>();
        const int count = reader.Item<int>();
        void* data = reader.Item<void*>();
        const int topology = reader.Item<int>();
        // Held in a local because the device takes its address, and the stream is released before
        // the call.
        DynamicVBOChunkHandle chunk = reader.Item<DynamicVBOChunkHandle>();
        reader.Stream().ReleaseRead();
        device.ScheduleDynamicVBOGeometryJobs(function, combine, data, count, topology, &chunk);
        break;
    }
    case kGfxCmd_DynamicVBOReleaseChunk:
        ReplayDynamicVBOReleaseChunk(reader, device);
        break;
    case kGfxCmd_DynamicVBODrawChunk:
        ReplayDynamicVBODrawChunk(reader, device);
        break;
    case kGfxCmd_EndGeometryJob:
        device.FinishGeometryJobEntry(reader.Item<uint32_t>());
        break;
    case kGfxCmd_BeginDynamicBatching:
    {
        ChannelAssignments channels;
        // Only the mask travels through the stream; the other parts of the assignments keep their
        // default values.
        channels.requiredMask = reader.Item<uint32_t>();
        const unsigned channelMask = reader.Item<unsigned>();
        const unsigned stride = reader.Item<unsigned>();
        VertexDeclaration* declaration = GetRealVertexDeclaration(reader.Item<VertexDeclaration*>(), device);
        const auto maxVertices = static_cast<unsigned>(reader.Item<uint64_t>());
        const auto maxIndices = static_cast<unsigned>(reader.Item<uint64_t>());
        device.BeginDynamicBatching(&channels, channelMask, stride, declaration, maxVertices, maxIndices,
                                    reader.Item<int>());
        break;
    }
    case kGfxCmd_DynamicBatchAddMesh:
    {
        const Matrix4x4f transform = reader.Item<Matrix4x4f>();
        VertexDataSource source = reader.Item<VertexDataSource>();
        const unsigned vertexCount = reader.Item<unsigned>();
        const unsigned indexCount = reader.Item<unsigned>();
        const int transformFlags = reader.Item<int>();
        // The pointer recorded in the source belongs to the client, so it is replaced by the
        // vertices that follow in the stream. With 24 vertices of stride 32 that is 768 bytes, and
        // 36 indices of 2 bytes add 72 behind them.
        source.vertices = reader.Bytes(vertexCount * source.stride);
        const auto* indices = static_cast<const uint16_t*>(reader.Bytes(indexCount * 2u));
        device.DynamicBatchAddMesh(transform, source, 0, vertexCount, indices, indexCount, transformFlags);
        reader.Stream().ReleaseRead();
        break;
    }
    case kGfxCmd_EndDynamicBatching:
        device.EndDynamicBatching(reader.Item<unsigned>());
        reader.Stream().ReleaseRead();
        break;
    case kGfxCmd_DrawIndexedNullGeometry:
    {
        const int topology = reader.Item<int>();
        GfxBuffer* buffer = GetRealBuffer(reader.Item<GfxBuffer*>());
        const int indexCount = reader.Item<int>();
        const int instanceCount = reader.Item<int>();
        device.DrawIndexedNullGeometry(topology, buffer, indexCount, instanceCount, reader.Item<int>());
        break;
    }
    case kGfxCmd_DrawIndexedNullGeometryIndirect:
    {
        const int topology = reader.Item<int>();
        GfxBuffer* buffer = GetRealBuffer(reader.Item<GfxBuffer*>());
        const ComputeBufferID arguments = reader.Item<ComputeBufferID>();
        device.DrawIndexedNullGeometryIndirect(topology, buffer, arguments, reader.Item<unsigned>());
        break;
    }
    case kGfxCmd_CreateGPUSkinPoseBuffer:
        reader.Item<ThreadedGPUSkinPoseBuffer*>()->real = device.CreateGPUSkinPoseBuffer();
        break;
    case kGfxCmd_DeleteGPUSkinPoseBuffer:
    {
        auto* proxy = reader.Item<ThreadedGPUSkinPoseBuffer*>();
        if (proxy->real != nullptr)
            device.DeleteGPUSkinPoseBuffer(proxy->real);
        VantoDelete(proxy, kMemGfxThread);
        break;
    }
    case kGfxCmd_SkinOnGPU:
    {
        VertexSkinSource source;
        source.buffer = GetRealBuffer(reader.Item<GfxBuffer*>());
        source.word = reader.Item<uint64_t>();
        GfxBuffer* sourceVertices = GetRealBuffer(reader.Item<GfxBuffer*>());
        GPUSkinPoseBuffer* poseBuffer = GetRealSkinPoseBuffer(reader.Item<GPUSkinPoseBuffer*>());
        GfxBuffer* destination = GetRealBuffer(reader.Item<GfxBuffer*>());
        // Filled field by field in the order of the stream, with the flag recorded as a byte, so
        // the struct's padding has no part in the format.
        SkinMeshInfo info;
        info.first = reader.Item<int32_t>();
        info.second = reader.Item<int32_t>();
        info.third = reader.Item<uint32_t>();
        info.flag = reader.Item<uint8_t>() != 0;
        device.SkinOnGPU(source, sourceVertices, poseBuffer, destination, info);
        break;
    }
    case kGfxCmd_UpdateComputeResources:
        ReplayComputeResources(reader, device);
        break;
    case kGfxCmd_UpdateSkinPoseBuffer:
    {
        auto* proxy = reader.Item<ThreadedGPUSkinPoseBuffer*>();
        const int boneCount = reader.Item<int>();
        // A negative bone count reads no matrices, while the device still gets the count as it was
        // recorded.
        const size_t size = static_cast<size_t>(std::max(boneCount, 0)) * sizeof(Matrix4x4f);
        const void* data = reader.DataBlock(size, false, m_TemporaryData);
        device.UpdateSkinPoseBuffer(proxy->real, static_cast<const Matrix4x4f*>(data), boneCount);
        break;
    }
    case kGfxCmd_CreateComputeProgram:
    {
        auto* proxy = reader.Item<ComputeProgramProxy*>();
        const uint64_t size = reader.Item<uint64_t>();
        ReadStreamed(stream, size);
        // The handle may come back null, which is why the destroy case below tests it before it
        // calls the device.
        proxy->real = device.CreateComputeProgram(m_TemporaryData.data(), size);
        break;
    }
    case kGfxCmd_DestroyComputeProgram:
    {
        auto* proxy = reader.Item<ComputeProgramProxy*>();
        if (proxy->real != nullptr)
            device.DestroyComputeProgram(proxy->real);
        VantoDelete(proxy, kMemGfxThread);
        break;
    }
    case kGfxCmd_ResolveComputeProgramResources:
    {
        // The three lists that follow belong to the client and are filled in place, so the client
        // has to wait for the reply before it reads or frees them.
        auto* proxy = reader.Item<ComputeProgramProxy*>();
        auto* kernel = reader.Item<ComputeKernelResources*>();
        auto* constantBuffers = reader.Item<ComputeConstantBufferList*>();
        auto* uniforms = reader.Item<ComputeUniformList*>();
        const bool merge = reader.Item<bool>();
        device.ResolveComputeProgramResources(proxy->real, kernel, constantBuffers, uniforms, merge);
        Reply();
        break;
    }
    case kGfxCmd_CreateComputeConstantBuffers:
    {
        const int count = std::clamp(reader.Item<int>(), 0, kGfxWorkerMaxConstantBuffers);
        ConstantBufferProxy* proxies[kGfxWorkerMaxConstantBuffers] = {};
        unsigned sizes[kGfxWorkerMaxConstantBuffers] = {};
        ComputeConstantBufferID ids[kGfxWorkerMaxConstantBuffers] = {};
        for (int i = 0; i < count; ++i)
        {
            proxies[i] = reader.Item<ConstantBufferProxy*>();
            // The size is not in the stream but is taken from the proxy, which must therefore be
            // complete when the command is recorded.
            sizes[i] = static_cast<unsigned>(proxies[i]->size);
        }
        // All buffers are made in one call and the names are then handed to their proxies. The
        // array starts out as zeros, so a buffer the device does not name leaves 0 in its proxy.
        device.CreateComputeConstantBuffers(count, sizes, ids);
        for (int i = 0; i < count; ++i)
            proxies[i]->real = ids[i];
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_DestroyComputeConstantBuffers:
    {
        const int count = std::clamp(reader.Item<int>(), 0, kGfxWorkerMaxConstantBuffers);
        ComputeConstantBufferID ids[kGfxWorkerMaxConstantBuffers] = {};
        for (int i = 0; i < count; ++i)
        {
            auto* proxy = reader.Item<ConstantBufferProxy*>();
            // A null entry keeps its place with the name 0, so the positions still match the count
            // passed to the device. For the others the name is taken out before the proxy is
            // deleted.
            if (proxy == nullptr)
                continue;
            ids[i] = static_cast<ComputeConstantBufferID>(proxy->real);
            VantoDelete(proxy, kMemGfxThread);
        }
        device.DestroyComputeConstantBuffers(count, ids);
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_UpdateComputeConstantBuffers:
    {
        const int count = std::clamp(reader.Item<int>(), 0, kGfxWorkerMaxConstantBuffers);
        const unsigned mask = reader.Item<unsigned>();
        ComputeConstantBufferID ids[kGfxWorkerMaxConstantBuffers] = {};
        unsigned offsets[kGfxWorkerMaxConstantBuffers] = {};
        unsigned sizes[kGfxWorkerMaxConstantBuffers] = {};
        int bindPoints[kGfxWorkerMaxConstantBuffers] = {};
        for (int i = 0; i < count; ++i)
        {
            const auto* proxy = reader.Item<ConstantBufferProxy*>();
            ids[i] = proxy != nullptr ? static_cast<ComputeConstantBufferID>(proxy->real) : 0;
            offsets[i] = reader.Item<unsigned>();
            sizes[i] = reader.Item<unsigned>();
            bindPoints[i] = reader.Item<int>();
        }
        // A single block for all buffers follows the entries. The device gets it whole, together
        // with each buffer's offset and size.
        const uint64_t size = reader.Item<uint64_t>();
        ReadStreamed(stream, size);
        device.UpdateComputeConstantBuffers(count, ids, mask, size, m_TemporaryData.data(), offsets, sizes, bindPoints);
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_SetComputeBufferData:
    {
        const ComputeBufferID buffer = reader.Item<ComputeBufferID>();
        const uint64_t size = reader.Item<uint64_t>();
        ReadStreamed(stream, size);
        device.SetComputeBufferData(buffer, m_TemporaryData.data(), size);
        break;
    }
    case kGfxCmd_BeginComputeDispatch:
    {
        // The handle is looked up while playing, so the command that creates the program must
        // stand earlier in the stream.
        ComputeProgramHandle real = reader.Item<ComputeProgramProxy*>()->real;
        device.BeginComputeDispatch(real);
        break;
    }
    case kGfxCmd_DispatchComputeProgram:
    {
        ComputeProgramHandle real = reader.Item<ComputeProgramProxy*>()->real;
        const unsigned x = reader.Item<unsigned>();
        const unsigned y = reader.Item<unsigned>();
        device.DispatchComputeProgram(real, x, y, reader.Item<unsigned>());
        break;
    }
    case kGfxCmd_DispatchComputeProgramIndirect:
    {
        ComputeProgramHandle real = reader.Item<ComputeProgramProxy*>()->real;
        const ComputeBufferID arguments = reader.Item<ComputeBufferID>();
        device.DispatchComputeProgramIndirect(real, arguments, reader.Item<unsigned>());
        break;
    }
    case kGfxCmd_UploadTextureCube:
    {
        const TextureID texture = reader.Item<TextureID>();
        const uint64_t dataSize = reader.Item<uint64_t>();
        const uint64_t faceDataSize = reader.Item<uint64_t>();
        int words[6];
        for (int& word : words)
            word = reader.Item<int>();
        // In this layout the flags are words[3]; in the 3D and array uploads they are words[5]. An
        // added field that moves them has to move the index here as well.
        const void* data = reader.DataBlock(
            dataSize, (static_cast<unsigned>(words[3]) & kGfxWorkerUploadByPointer) != 0, m_TemporaryData);
        device.UploadTextureCube(texture, data, dataSize, faceDataSize, words[0], words[1], words[2],
                                 static_cast<unsigned>(words[3]), words[4], words[5]);
        EndUpload(stream);
        break;
    }
    case kGfxCmd_UploadTexture3D:
    {
        const TextureID texture = reader.Item<TextureID>();
        const uint64_t dataSize = reader.Item<uint64_t>();
        int words[6];
        for (int& word : words)
            word = reader.Item<int>();
        const void* data = reader.DataBlock(
            dataSize, (static_cast<unsigned>(words[5]) & kGfxWorkerUploadByPointer) != 0, m_TemporaryData);
        device.UploadTexture3D(texture, data, dataSize, words[0], words[1], words[2], words[3], words[4],
                               static_cast<unsigned>(words[5]));
        EndUpload(stream);
        break;
    }
    case kGfxCmd_UploadTexture2DArray:
    case kGfxCmd_UploadTextureCubeArray:
    {
        const TextureID texture = reader.Item<TextureID>();
        const uint64_t dataSize = reader.Item<uint64_t>();
        const uint64_t elementSize = reader.Item<uint64_t>();
        int words[7];
        for (int& word : words)
            word = reader.Item<int>();
        const unsigned flags = static_cast<unsigned>(words[5]);
        const void* data = reader.DataBlock(dataSize, (flags & kGfxWorkerUploadByPointer) != 0, m_TemporaryData);
        // Both array uploads share one layout, so only the device call depends on the id.
        if (id == kGfxCmd_UploadTexture2DArray)
            device.UploadTexture2DArray(texture, data, dataSize, elementSize, words[0], words[1], words[2], words[3],
                                        words[4], flags, words[6]);
        else
            device.UploadTextureCubeArray(texture, data, dataSize, elementSize, words[0], words[1], words[2], words[3],
                                          words[4], flags, words[6]);
        EndUpload(stream);
        break;
    }
    case kGfxCmd_CreateSparseTexture:
    {
        const TextureID texture = reader.Item<TextureID>();
        int words[5];
        for (int& word : words)
            word = reader.Item<int>();
        // The tile sizes and the result are written straight into the client's memory, so they
        // must be stored before the reply wakes it.
        int* tileWidth = reader.Item<int*>();
        int* tileHeight = reader.Item<int*>();
        bool* result = reader.Item<bool*>();
        *result = device.CreateSparseTexture(texture, words[0], words[1], words[2], words[3], words[4], tileWidth,
                                             tileHeight);
        stream.ReleaseRead();
        Reply();
        break;
    }
    case kGfxCmd_UploadSparseTextureTile:
    {
        const TextureID texture = reader.Item<TextureID>();
        int words[3];
        for (int& word : words)
            word = reader.Item<int>();
        const uint64_t dataSize = reader.Item<uint64_t>();
        const int stride = reader.Item<int>();
        // A tile without data has no block in the stream and reaches the device as null with size
        // 0.
        const void* data = dataSize != 0 ? reader.DataBlock(dataSize, false, m_TemporaryData) : nullptr;
        device.UploadSparseTextureTile(texture, words[0], words[1], words[2], data, dataSize, stride);
        EndUpload(stream);
        break;
    }
    case kGfxCmd_SetShadersThreadable:
        ReplaySetShaders(reader);
        break;
    case kGfxCmd_SetShaderPropertiesCopied:
    {
        const uint64_t size = reader.Item<uint64_t>();
        const void* image = reader.Bytes(static_cast<uint32_t>(size));
        ShaderPropertySheet sheet(kMemTempAlloc);
        // The sheet is read where the bytes lie, so the stream must not be released before the
        // device is done with it. An image that is missing or cannot be read sets nothing, and the
        // command's space is still given back.
        if (image != nullptr && sheet.ReadSerializedInPlace(image, size))
            device.SetShaderPropertiesCopied(sheet);
        stream.ReleaseRead();
        break;
    }
    case kGfxCmd_SetShaderPropertiesShared:
    {
        // The client took a reference for this command.
        ShaderPropertySheet* sheet = reader.Item<ShaderPropertySheet*>();
        device.SetShaderPropertiesShared(sheet);
        // Gives that reference back only after the device call, as it may be the last one holding
        // the sheet.
        sheet->Release();
        break;
    }
    case kGfxCmd_CallDisplayList:
    {
        ThreadedDisplayList* list = reader.Item<ThreadedDisplayList*>();
        // This play's values land in the list's bytes before any of them is read.
        ReadPatchValues(*list, reader);
        // A call recorded inside another list is played at every play of that list, but took its
        // reference once: each play takes its own, which its end gives back.
        if (m_Depth > 0)
            list->AddRef();
        // Only switches the reader and returns; the list's commands are played by the next turns
        // of the loop, and the main stream goes on after the list's end command.
        PushDisplayList(list);
        break;
    }
    case kGfxCmd_EndDisplayList:
        PopDisplayList();
        break;
    case kGfxCmd_Quit:
        m_Quit = true;
        // Signals directly and not through Reply, which stays silent inside a display list; the
        // thread waiting for shutdown must be woken in either case.
        m_ReplySemaphore.Signal();
        break;
    default:
        // An unknown id gives no clue to the length of its fields, so none are skipped and reading
        // goes on right behind the id.
        ReportUnknownCommand(m_LastCommand, id);
        break;
    }
}
