/*
 * Gives the caller a graphics device that either writes its calls as commands into a stream or
 * passes them to the real device at once. m_Serializing, FeedsWorker() and the recording depth
 * choose the path; m_CurrentStream is either the main stream, which the worker reads, or the
 * stream of the display list being recorded. Objects are handed out as proxies whose real member
 * names the device's own object, so they can be used before the worker has made it. State the
 * caller may query is mirrored here. CreateGfxDeviceClient builds the client, then attaches the
 * device, which starts the worker thread in threaded mode.
 */
#include "Runtime/GfxDevice/GfxDeviceClient.h"

#include <algorithm>
#include <cstring>
#include <iterator>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxCPUFence.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/SkinAndComputeArguments.h"
#include "Runtime/GfxDevice/ThreadedDisplayList.h"
#include "Runtime/GfxDevice/ThreadedDynamicVBO.h"

namespace
{
// Handed to the worker when it is constructed. It does not limit recording on this side:
// BeginRecording checks the number of entries in m_Contexts instead.
constexpr int kGfxClientMaxDisplayListDepth = 4;

// Swaps a client state for the device's own one on the direct path. The downcast holds because the
// Create...State methods of this class give out RenderStateProxy objects; a state made by the real
// device must not be passed in here. A null state stays null.
template <typename State> const State* RealStateOf(const State* proxy)
{
    return proxy != nullptr ? static_cast<const RenderStateProxy<State>*>(proxy)->real : nullptr;
}

// Resets a back buffer proxy to a single-sampled 2D surface with the back buffer flag set.
// Assigning a fresh proxy first replaces whatever the old one held, the real pointer included;
// AttachRealDevice and OnDeviceCreated fill that pointer in once a device exists.
void InitBackBufferProxy(RenderSurfaceProxy& proxy, bool color)
{
    proxy = RenderSurfaceProxy();
    proxy.samples = 1;
    proxy.dimension = 2;
    proxy.isColor = color ? 1 : 0;
    proxy.isBackBuffer = 1;
}
} // namespace

// Builds the client without a real device; AttachRealDevice supplies one later. The order matters:
// the main stream must exist before the worker, which takes m_CurrentStream, and before context 0,
// which stores it. Context 1 gets a growable stream even without threading, because display lists
// can be recorded in both modes. m_Serializing starts equal to threaded, since nothing is being
// recorded yet.
GfxDeviceClient::GfxDeviceClient(bool threaded, unsigned creationFlags, uint32_t streamSize)
    : m_Threaded(threaded), m_Serializing(threaded)
{
    if (threaded)
    {
        m_Stream.Create(ThreadedStreamBuffer::kModeThreaded, streamSize);
        m_CurrentStream = &m_Stream;
    }
    m_TransformDirty = kWorldChanged | kViewChanged | kProjectionChanged;
    // No worker is made when either flag is set, so later code tests m_Worker for null. An
    // unthreaded client without these flags does get a worker object, but AttachRealDevice starts
    // its thread in threaded mode only.
    if ((creationFlags & (kGfxCreateNoRealDevice | kGfxCreateSecondary)) == 0)
        m_Worker = VANTO_NEW(GfxDeviceWorker, kMemGfxDevice)(kGfxClientMaxDisplayListDepth, m_CurrentStream);
    InitBackBufferProxy(m_BackBufferColorProxy, true);
    InitBackBufferProxy(m_BackBufferDepthProxy, false);
    m_BackBufferColor = &m_BackBufferColorProxy;
    m_BackBufferDepth = &m_BackBufferDepthProxy;
    m_VertexDeclarations = ThreadedVertexDeclarationCache::Acquire();
    m_Contexts[0].stream = m_CurrentStream;
    m_RecordingStream = VANTO_NEW(ThreadedStreamBuffer, kMemGfxThread)();
    m_RecordingStream->Create(ThreadedStreamBuffer::kModeGrowable, ThreadedStreamBuffer::kGrowMinimum);
    m_Contexts[1].stream = m_RecordingStream;
}

// Shuts down in dependency order. The quit command is submitted and answered while the stream, the
// worker and the device still exist; then the worker goes, then the streams, and last the objects
// that recorded commands may have named, such as vertex declarations and constant buffer proxies.
// Freeing those earlier would leave the worker reading dead pointers.
GfxDeviceClient::~GfxDeviceClient()
{
    ReleaseDefaultVertexStreams();
    m_VertexDeclarations->PublishPending();
    if (m_Threaded && m_RealDevice != nullptr)
    {
        // Quit goes to the main stream whatever m_CurrentStream is: a display list left open would
        // otherwise swallow it, and the wait below would not end.
        BeginMain(kGfxCmd_Quit);
        m_Stream.SubmitWrite();
        if (m_Worker != nullptr && m_Worker->HasThread())
            m_Worker->WaitForReply();
    }
    // With a worker, the device and its owned flag were handed over in AttachRealDevice, so this
    // class destroys the device itself only when there is no worker.
    if (m_Worker != nullptr)
        VantoDelete(m_Worker, kMemGfxDevice);
    else if (m_OwnsRealDevice)
        DestroyRealGfxDevice();
    // A borrowed device outlives the client, so it is not destroyed; just the global pointer set
    // by AttachRealDevice is cleared.
    if (m_RealDevice != nullptr && !m_OwnsRealDevice)
        SetRealGfxDevice(nullptr);
    m_Stream.Destroy();
    m_CurrentStream = nullptr;
    VantoDelete(m_RecordingStream, kMemGfxThread);
    m_RecordingStream = nullptr;
    // A recording left open never became a list: the references it took for the lists it called end here.
    for (RecordingContext& context : m_Contexts)
    {
        for (ThreadedDisplayList* called : context.calledLists)
            called->Release();
        context.calledLists.clear();
    }
    // After the worker is gone: commands it still had to run could name the declarations.
    ThreadedVertexDeclarationCache::Release();
    m_VertexDeclarations = nullptr;
    for (ConstantBufferProxy* proxy : m_ConstantBufferProxies)
        VantoDelete(proxy, kMemGfxThread);
    m_BackBufferColor = nullptr;
    m_BackBufferDepth = nullptr;
}

// Connects the device and, in threaded mode, starts the worker. What this thread asks of the
// device directly, such as the renderer and the back buffer surfaces, is asked before StartThread,
// because afterwards the worker uses the device too. Without a worker the method ends once the
// members and the back buffer proxies are filled in.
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
    {
        // A dynamic buffer made here would stamp and check chunks by this thread's frame counter from the
        // worker; the worker makes its own at its first chunk.
        device->ReleaseDynamicVBO();
        m_Worker->StartThread();
    }
}

// Decides whether a call becomes a command. S asks for serializing of either sort, for the worker
// or into a display list; T asks for the worker alone; TS accepts either. Example: an unthreaded
// client that is recording a list answers true for S and TS and false for T, so a T call made then
// runs on the device at once and leaves nothing in the list.
bool GfxDeviceClient::Records(GfxRecordTest test) const
{
    switch (test)
    {
    case GfxRecordTest::S:
        return m_Serializing;
    case GfxRecordTest::T:
        return FeedsWorker();
    case GfxRecordTest::TS:
        return FeedsWorker() || m_Serializing;
    }
    return false;
}

// Starts a command in the current stream, so it lands in the open display list when one is being
// recorded. The caller adds the payload through the returned writer; a command without payload
// just drops it.
GfxStream::Writer GfxDeviceClient::Begin(GfxCommand command)
{
    GfxStream::Writer writer(*m_CurrentStream);
    writer.Command(command);
    return writer;
}

// Starts a command in the main stream even while a display list is open. Used for commands the
// worker must run now, such as quit, fences, ownership changes and calls that wait for an answer.
GfxStream::Writer GfxDeviceClient::BeginMain(GfxCommand command)
{
    GfxStream::Writer writer(m_Stream);
    writer.Command(command);
    return writer;
}

// Runs a call whose result the caller needs before going on. On the direct path call() runs on the
// device. Otherwise write() puts the arguments in the main stream, often with pointers to the
// caller's locals, and the wait for the reply keeps those locals alive until the worker has
// written to them. Without that wait the worker would write into a stack frame that is gone. Since
// the call runs once and not with the list, an open recording is marked not reusable.
template <typename Write, typename Call> void GfxDeviceClient::CallWithReply(GfxCommand command, Write write, Call call)
{
    if (m_RecordingDepth != 0)
        MarkNotReusable();
    if (!FeedsWorker())
    {
        if (m_RealDevice != nullptr)
            call(*m_RealDevice);
        return;
    }
    GfxStream::Writer writer = BeginMain(command);
    write(writer);
    m_Stream.SubmitWrite();
    if (m_Worker != nullptr && m_Worker->HasThread())
        m_Worker->WaitForReply();
}

// ---- Display lists ----

bool GfxDeviceClient::BeginRecording()
{
    // Recording does not nest: a second begin would write past the last context.
    if (m_RecordingDepth + 1 >= static_cast<int>(std::size(m_Contexts)))
        return false;
    // The new context starts with the active stages of the one it was opened from, so
    // IsShaderActive gives the same answer inside the recording until shaders are set there.
    // shadersSet starts false, so a list that sets no shaders leaves its caller's stages alone in
    // AfterDisplayListCall.
    const RecordingContext& previous = *m_CurrentContext;
    ++m_RecordingDepth;
    m_IsRecording = true;
    RecordingContext& context = m_Contexts[m_RecordingDepth];
    std::copy(std::begin(previous.activeStages), std::end(previous.activeStages), std::begin(context.activeStages));
    context.shadersSet = false;
    context.stencilRefBits = 0;
    m_CurrentContext = &context;
    m_CurrentStream = context.stream;
    m_Serializing = true;
    return true;
}

// Turns the open context into a ThreadedDisplayList, clears the context for the next recording,
// goes back to the outer stream and then calls the new list once, so that what was recorded also
// takes effect. Returns true when the list may be played again. With no recording open, or when
// something in the list can run just once, *outList becomes null and the result is false; in the
// second case the list has still been called.
bool GfxDeviceClient::EndRecording(GfxDisplayList** outList, const ShaderPropertySheet* properties)
{
    if (m_RecordingDepth == 0)
    {
        if (outList != nullptr)
            *outList = nullptr;
        return false;
    }
    RecordingContext& context = *m_CurrentContext;
    Begin(kGfxCmd_EndDisplayList);
    // The constructor is handed the stream's buffer, the write offset and the parameter patches,
    // so it has to run before ResetPositions and before the patches are replaced below.
    ThreadedDisplayList* list = VANTO_NEW(ThreadedDisplayList, kMemGfxDevice)(
        *this, context.stream->GetBuffer(), context.stream->GetWriteOffset(), context.patches);
    const bool notReusable = context.notReusable;
    list->shadersSet = context.shadersSet;
    std::copy(std::begin(context.activeStages), std::end(context.activeStages), std::begin(list->activeStages));
    list->stencilRefBits = context.stencilRefBits;
    // The references held for lists called during the recording move to the new list; swap hands
    // them over without counting them again.
    list->calledLists.swap(context.calledLists);
    context.calledLists.clear();

    context.stream->ResetPositions();
    context.patches = ParameterPatchInfo();
    context.notReusable = false;
    context.shadersSet = false;
    std::fill(std::begin(context.activeStages), std::end(context.activeStages), false);
    context.stencilRefBits = 0;

    // The outer context must be current again before the list is called, so that the call acts on
    // it and not on the context that was just reset. m_Serializing falls back to what the worker
    // alone requires, which is false for an unthreaded client.
    --m_RecordingDepth;
    m_IsRecording = m_RecordingDepth != 0;
    m_Serializing = m_RecordingDepth != 0 || FeedsWorker();
    m_CurrentContext = &m_Contexts[m_RecordingDepth];
    m_CurrentStream = m_CurrentContext->stream;

    list->Call(properties);
    // The list has had its single run. The reference from its creation is given up here, and the
    // caller gets no list to play again.
    if (notReusable)
    {
        list->Release();
        if (outList != nullptr)
            *outList = nullptr;
        return false;
    }
    if (outList != nullptr)
        *outList = list;
    else
        list->Release();
    return true;
}

// Brings the mirrored state in line with what the list did, as a played list does not go through
// this class's setters. Stages are copied just when the list set shaders, while the stencil bits
// are taken over in both cases. Both go to the current context, so a list called inside another
// recording is reflected in that one too.
void GfxDeviceClient::AfterDisplayListCall(const ThreadedDisplayList& list)
{
    if (list.shadersSet)
        std::copy(std::begin(list.activeStages), std::end(list.activeStages),
                  std::begin(m_CurrentContext->activeStages));
    SetGlobalStencilRefBits(list.stencilRefBits);
}

bool GfxDeviceClient::IsShaderActive(int stage) const
{
    return stage >= 0 && stage < kShaderStageCount && m_CurrentContext->activeStages[stage];
}

// ---- Shader state ----

void GfxDeviceClient::SetShadersMainThread(SubProgram* const* stages, const ShaderPropertySheet* localProperties,
                                           const ShaderPropertySheet* fallbackProperties)
{
    // There are three ways on from the stage table built below. A real device that is not
    // threadable gets the original arguments; a threadable one gets the programs with parameter
    // values already applied in a temporary block; and when serializing, the values are applied on
    // this thread, straight into the stream, so the command carries values and not the caller's
    // property sheets.
    RecordingContext& context = *m_CurrentContext;
    std::fill(std::begin(context.activeStages), std::end(context.activeStages), false);
    GfxStream::ShaderSetRecord shaders = {};
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        GpuProgram* program = stages[stage] != nullptr ? stages[stage]->GetGpuProgram() : nullptr;
        if (program == nullptr)
            continue;
        shaders.programs[stage] = program;
        shaders.parameters[stage] = &stages[stage]->GetParameters();
        // One program of kind 6 serves the vertex and fragment stages.
        const int kind = program->GetStage();
        // A stage counts as active when the program's own kind matches its slot. A program of the
        // combined kind found in the vertex slot alone therefore marks vertex and fragment as
        // active, though just one entry of the record is filled.
        if (kind == stage || kind == kGpuProgramStageAll)
            context.activeStages[stage] = true;
        if (kind == kGpuProgramStageAll)
            context.activeStages[kShaderStageVertex] = context.activeStages[kShaderStageFragment] = true;
    }
    context.shadersSet = true;

    if (!Records(GfxRecordTest::S))
    {
        if (m_RealDevice == nullptr)
            return;
        if (!m_RealDevice->IsThreadable())
        {
            m_RealDevice->SetShadersMainThread(stages, localProperties, fallbackProperties);
            return;
        }
        AppliedParameterBlock block(kMemTempAlloc);
        const uint8_t* data[kShaderStageCount];
        ApplyPropertiesToPrograms(*this, block, shaders.programs, shaders.parameters, data, stages, localProperties,
                                  fallbackProperties);
        m_RealDevice->SetShadersThreadable(shaders.programs, shaders.parameters, data);
        return;
    }

    GfxStream::Writer writer = Begin(kGfxCmd_SetShadersThreadable);
    writer.Item(shaders);
    ThreadedStreamBuffer& stream = *m_CurrentStream;
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (shaders.programs[stage] == nullptr)
            continue;
        const GpuProgramParameters& parameters = *shaders.parameters[stage];
        // An upper bound of what ApplyShaderProperties writes, so the values are written in place.
        const uint32_t size = static_cast<uint32_t>(std::max(parameters.GetValuesSize(), 0));
        writer.Item(size);
        uint8_t* values = writer.Space(size);
        // Refused (reported by the stream); the worker skips the command.
        if (values == nullptr)
            continue;
        // The block borrows the reserved bytes as its storage: length 0, capacity rounded up to 4,
        // so 10 bytes of values give a capacity of 12. What ApplyShaderProperties appends lands
        // directly in the command. If it outgrew the capacity, the block would need memory of its
        // own and the command would miss the values; the assert below checks that this did not
        // happen.
        AppliedParameterBlock block(kMemTempAlloc);
        block.assign_borrowed(values, 0, GfxStream::RoundUp(size, 4));
        // Patches need the position of the values within the whole stream buffer, not within this
        // command, because the buffer as a whole becomes the list. An offset also stays right when
        // a growable buffer moves, where an address would not. Outside a recording no patches are
        // collected.
        const int64_t offset = values - reinterpret_cast<uint8_t*>(stream.GetBuffer());
        bool usedDefaultTexture = false;
        ApplyShaderProperties(*this, parameters, localProperties, fallbackProperties, block, offset,
                              m_IsRecording ? &context.patches : nullptr, &usedDefaultTexture);
        VANTO_ASSERT(!block.owns_data());
        context.notReusable = context.notReusable || usedDefaultTexture;
    }
}

// Writes the sheet's values into the stream, so the caller may change the sheet as soon as this
// returns. An empty sheet records nothing.
void GfxDeviceClient::SetShaderPropertiesCopied(const ShaderPropertySheet& properties)
{
    if (properties.GetPropertyCount() == 0)
        return;
    if (!Records(GfxRecordTest::S))
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetShaderPropertiesCopied(properties);
        return;
    }
    const size_t size = properties.GetSerializedSize();
    GfxStream::Writer writer = Begin(kGfxCmd_SetShaderPropertiesCopied);
    writer.Item(static_cast<uint64_t>(size));
    if (uint8_t* image = writer.Space(static_cast<uint32_t>(size)))
    {
        properties.WriteSerialized(image);
        // The padding up to the next multiple of 4 is zeroed, so no bytes from earlier use of the
        // stream remain in the command: a size of 10 is rounded to 12 and two bytes are cleared.
        std::memset(image + size, 0, GfxStream::RoundUp(static_cast<uint32_t>(size), 4) - size);
    }
}

void GfxDeviceClient::SetShaderPropertiesShared(const ShaderPropertySheet* properties)
{
    if (properties == nullptr || properties->GetPropertyCount() == 0)
        return;
    if (!Records(GfxRecordTest::S))
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetShaderPropertiesShared(properties);
        return;
    }
    // A list is played any number of times, but a reference taken now would be given back at every play: the
    // list keeps a copy of the values instead.
    if (m_RecordingDepth != 0)
    {
        SetShaderPropertiesCopied(*properties);
        return;
    }
    // The worker releases this reference once the command ran; the owner may change or drop its sheet meanwhile
    // only by copying it first.
    auto* shared = const_cast<ShaderPropertySheet*>(properties);
    // The reference is taken before the command is written, since the worker may run the command
    // and release it as soon as it can see it.
    shared->AddRef();
    GfxStream::Writer writer = Begin(kGfxCmd_SetShaderPropertiesShared);
    writer.Item(shared);
}

// Common route of the calls whose arguments can be written by value. GfxPlainCommand<Command>
// supplies, at compile time, the record test, the device's member function, the codec for the
// arguments and whether the command waits for a reply or is submitted at once. On the direct path
// the same arguments go to kSlot. The setters that mirror a value store it before coming here, so
// the mirror is right on both paths.
template <GfxCommand Command, typename... Args> void GfxDeviceClient::RecordOrCall(Args... arguments)
{
    using Entry = GfxPlainCommand<Command>;
    static_assert(!Entry::kReply || Command == kGfxCmd_Finish,
                  "a reply written into the caller's memory goes through CallWithReply");
    if (!Records(Entry::kTest))
    {
        if (m_RealDevice != nullptr)
            (m_RealDevice->*Entry::kSlot)(arguments...);
        return;
    }
    GfxStream::Writer writer = Begin(Command);
    Entry::Codec::Encode(writer, arguments...);
    if (Entry::kReply)
    {
        // Finish: its reply carries nothing, so a list may hold it; played from a list, it answers nobody.
        m_CurrentStream->SubmitWrite();
        if (m_RecordingDepth == 0 && m_Worker != nullptr && m_Worker->HasThread())
            m_Worker->WaitForReply();
    }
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
    // Marks what is cleared for the frame statistics. The value 1 in clearFlags selects the colour
    // surfaces, and either 2 or 4 the depth surface: flags of 5 mark both, flags of 2 depth alone.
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
    // The colour travels by value, as the caller's pointer need not outlive this call. A null
    // colour is written as four zeros, so the payload has the same size either way; the direct
    // path above passes the pointer on as it is.
    writer.Item(color != nullptr ? *color : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f));
    writer.Item(depth);
    writer.Item(stencil);
    writer.Submit();
}

// An unchanged value records nothing. While the base setter runs, m_UpdatingOwnMatrices keeps
// UpdateViewProjectionMatrix from recording a command of its own; without the flag the stream
// would carry the product update as well as the setter that already implies it. SetViewMatrix uses
// the flag in the same way.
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

// Gives out one proxy per distinct description and creates the real state on first use. The
// returned address points into the map and is also written to the stream, so the map must keep its
// elements in place while it grows, as std::map and std::unordered_map do. Asking twice for the
// same description returns the same pointer and records nothing the second time.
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

// Records the proxy and not its real state, which the worker may not have created yet when this
// runs. The direct path can resolve the proxy at once. The raster, depth and stencil setters work
// the same way.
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

// Keeps two copies: one in the device's own state and one in the current context, which
// EndRecording moves into the list so that AfterDisplayListCall can set the bits again after a
// play. No command is recorded for it.
void GfxDeviceClient::SetGlobalStencilRefBits(int bits)
{
    m_GlobalStencilRefBits = bits;
    m_CurrentContext->stencilRefBits = bits;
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

// Takes over another device's matrices without recording anything. The bound surfaces are
// forgotten, because the rest of the class treats them as its own proxies and they are not part of
// the copied state. Copying from itself returns early, as it would otherwise drop its own
// bindings.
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

// A destroy must not be repeated, so a recording that contains one is marked not reusable. Many of
// the create, destroy and naming calls below follow the same rule.
void GfxDeviceClient::DestroySubProgram(SubProgram* subProgram)
{
    if (m_Serializing)
        MarkNotReusable();
    RecordOrCall<kGfxCmd_DestroySubProgram>(subProgram);
}

// Chooses by thread and not by m_Serializing. A thread that owns the real device, as this one does
// inside an ownership window, calls it directly; another thread has to go through RecordOrCall.
void GfxDeviceClient::DestroyGpuProgram(GpuProgram* program)
{
    if (m_Threaded && !IsRealGfxDeviceOwnerThread())
        MarkNotReusable();
    if (m_Threaded && !IsRealGfxDeviceOwnerThread())
        RecordOrCall<kGfxCmd_DestroyGpuProgram>(program);
    else if (m_RealDevice != nullptr)
        m_RealDevice->DestroyGpuProgram(program);
}

// Has the worker create the program but returns it synchronously. The request holds the address of
// the local program, so this thread must wait for done before it returns or deletes the request.
// When there is no running worker, or the caller already owns the device, the call goes straight
// to the device: waiting for a worker that does not run would not end.
GpuProgram* GfxDeviceClient::CreateGpuProgram(int programType, const GpuProgramSource* source,
                                              CreateGpuProgramOutput* output)
{
    if (!m_Threaded || IsRealGfxDeviceOwnerThread() || m_Worker == nullptr || !m_Worker->HasThread())
        return m_RealDevice != nullptr ? m_RealDevice->CreateGpuProgram(programType, source, output) : nullptr;
    GpuProgram* program = nullptr;
    GpuProgramRequest* request = NewGpuProgramRequest(programType, source, output, &program);
    // Queued before the command is submitted, so that the worker finds a request when it reaches
    // the command.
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

// Updates the usage marks, the mirror of bound surfaces and the device, in that order. The marks
// have to come first, as they compare the old bindings with the new setup, and the mirror
// overwrites the old ones.
void GfxDeviceClient::SetRenderTargetsImpl(const RenderTargetSetup& setup)
{
    if (m_StatsEnabled)
    {
        for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
        {
            auto* bound = static_cast<RenderSurfaceProxy*>(m_ActiveColorSurfaces[i]);
            // A surface leaves when its slot is past the new count or holds something else. With A
            // and B bound and a setup of A alone, A stays as it is and B becomes resolved, unless
            // B was unused, in which case its mark stays. The comparison is by slot, so a surface
            // that moves to another slot counts as leaving.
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
    // A size mismatch is reported but does not stop the binding. The back buffer is left out of
    // the check.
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
    // The device must see its own surfaces, so a copy of the setup gets the real pointers; the
    // caller's setup and the mirror keep the proxies. A surface without a real counterpart falls
    // back to the device's back buffer.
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

// Makes the given surfaces the back buffer. Their proxies are copied whole into the client's two
// back buffer proxies, so pointers to those members stay valid and show the new contents. Null
// leaves the matching proxy as it was.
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
    // The copies brought the source's flag with them, which AllocRenderSurface does not set, so it
    // is set again. The size check in SetRenderTargetsImpl depends on it.
    m_BackBufferColorProxy.isBackBuffer = 1;
    m_BackBufferDepthProxy.isBackBuffer = 1;
}

RenderSurfaceBase* GfxDeviceClient::GetActiveRenderColorSurface(int index) const
{
    return index >= 0 && index < kMaxSupportedRenderTargets ? m_ActiveColorSurfaces[index] : nullptr;
}

int GfxDeviceClient::GetActiveRenderTargetWidth() const
{
    // A proxy whose own width is 0 takes the answer from the real surface, if there is one; no
    // bound colour surface gives 0. GetActiveRenderTargetHeight follows the same steps.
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

// Returns a proxy at once, with or without a real surface behind it. When serializing, the command
// carries the proxy's address, so the caller may put the proxy into later commands before the real
// surface exists.
RenderSurfaceBase* GfxDeviceClient::AllocRenderSurface(bool color)
{
    RenderSurfaceProxy* proxy = VANTO_NEW(RenderSurfaceProxy, kMemGfxDevice)();
    proxy->samples = 1;
    proxy->dimension = 2;
    proxy->isColor = color ? 1 : 0;
    if (m_Serializing)
    {
        MarkNotReusable();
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

// The two back buffer proxies are members of this object and not heap blocks, so they are refused
// here along with null. On the recorded path the proxy is not deleted by this thread, because the
// command still points at it; on the direct path the real surface goes first and the proxy after
// it.
void GfxDeviceClient::DeallocRenderSurface(RenderSurfaceBase* surface)
{
    auto* proxy = static_cast<RenderSurfaceProxy*>(surface);
    if (proxy == nullptr || proxy == &m_BackBufferColorProxy || proxy == &m_BackBufferDepthProxy)
        return;
    if (m_Serializing)
    {
        MarkNotReusable();
        GfxStream::Writer writer = Begin(kGfxCmd_DeallocRenderSurface);
        writer.Item(proxy);
        writer.Submit();
        return;
    }
    if (m_RealDevice != nullptr && proxy->real != nullptr)
        m_RealDevice->DeallocRenderSurface(proxy->real);
    VantoDelete(proxy, kMemGfxDevice);
}

// Serves colour and depth. The recorded path returns true before anything has been made, so true
// then means that the request was recorded, not that the surface exists. The direct path returns
// the device's answer.
bool GfxDeviceClient::CreateRenderSurfacePlatform(RenderSurfaceBase* surface, int format, bool depth)
{
    auto* proxy = static_cast<RenderSurfaceProxy*>(surface);
    if (m_Serializing)
    {
        GfxStream::Writer writer =
            Begin(depth ? kGfxCmd_CreateDepthRenderSurfacePlatform : kGfxCmd_CreateColorRenderSurfacePlatform);
        writer.Item(proxy);
        writer.Item(format);
        writer.Submit();
        return true;
    }
    if (m_RealDevice == nullptr || proxy->real == nullptr)
        return false;
    // Copies the description the caller set on the proxy to the real surface, before the device
    // uses it. The size is that of the base, so members that belong to the proxy alone, such as
    // real, are not copied.
    std::memcpy(static_cast<void*>(proxy->real), static_cast<const RenderSurfaceBase*>(proxy),
                sizeof(RenderSurfaceBase));
    // A plain call, not a member pointer: GCC's sanitizer build reads one as possibly uninitialized.
    const bool made = depth ? m_RealDevice->CreateDepthRenderSurfacePlatform(proxy->real, format)
                            : m_RealDevice->CreateColorRenderSurfacePlatform(proxy->real, format);
    if (!made)
        proxy->real->flags |= kRenderSurfaceCreationFailed;
    return made;
}

bool GfxDeviceClient::CreateColorRenderSurfacePlatform(RenderSurfaceBase* surface, int colorFormat)
{
    return CreateRenderSurfacePlatform(surface, colorFormat, false);
}

bool GfxDeviceClient::CreateDepthRenderSurfacePlatform(RenderSurfaceBase* surface, int depthFormat)
{
    return CreateRenderSurfacePlatform(surface, depthFormat, true);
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

// Makes the destination proxy describe the same surface as the source while keeping its own real
// pointer, which lies outside the copied base part; the real surfaces are then aliased by the
// device. The proxy is updated on both paths, before the command is written.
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

// Marks the proxy as unused and discarded straight away, so SetRenderTargetsImpl will not count it
// as resolved when it is unbound later. The caller's pointer is taken by reference but left as it
// is.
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

// Changes usage marks alone: the bound surfaces count as unused, and no command is recorded.
// RenderTargetHint2 does it for one surface, bound or not.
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
    // The command carries the addresses of both back buffer proxies, since on that path this
    // thread does not store the real surfaces; the direct path stores them in the second lambda.
    CallWithReply(
        kGfxCmd_OnDeviceCreated,
        [&](GfxStream::Writer& writer)
        {
            writer.Item(callingFromRenderThread);
            writer.Item(&m_BackBufferColorProxy);
            writer.Item(&m_BackBufferDepthProxy);
        },
        [&](GfxThreadableDevice& device)
        {
            device.OnDeviceCreated(callingFromRenderThread);
            m_BackBufferColorProxy.real = device.GetBackBufferColorSurface();
            m_BackBufferDepthProxy.real = device.GetBackBufferDepthSurface();
        });
}

// ---- Textures and data ----

void GfxDeviceClient::UploadTexture2D(TextureID texture, int dimension, const void* data, size_t dataSize, int width,
                                      int height, int format, int mipCount, unsigned uploadFlags, int usageMode,
                                      int colorSpace)
{
    if (!RecordsOneTimeOperation())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTexture2D(texture, dimension, data, dataSize, width, height, format, mipCount,
                                          uploadFlags, usageMode, colorSpace);
        return;
    }
    // The items below form the command's layout: a change to their order or types must be matched
    // where the command is read. dataSize is widened to 64 bits, so the layout does not depend on
    // the width of size_t. The data block comes last, after the header that tells its size.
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
    if (!RecordsOneTimeOperation())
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
    // A geometry job still in flight may read the texture.
    SyncPendingJobsOnCurrentDevice();
    RecordOrCall<kGfxCmd_DeleteTexture>(texture);
}

// Under the TS test a copy is kept out of reusable lists: a recording that contains one is called
// once by EndRecording and then released. The element and region copies do the same.
void GfxDeviceClient::CopyTexture(TextureID source, TextureID destination)
{
    if (Records(GfxRecordTest::TS))
        MarkNotReusable();
    RecordOrCall<kGfxCmd_CopyTexture>(source, destination);
}

void GfxDeviceClient::CopyTextureElement(TextureID source, int sourceElement, int sourceMip, TextureID destination,
                                         int destinationElement, int destinationMip)
{
    if (Records(GfxRecordTest::TS))
        MarkNotReusable();
    RecordOrCall<kGfxCmd_CopyTextureElement>(source, sourceElement, sourceMip, destination, destinationElement,
                                             destinationMip);
}

void GfxDeviceClient::CopyTextureRegion(TextureID source, int sourceElement, int sourceMip, int sourceX, int sourceY,
                                        int width, int height, TextureID destination, int destinationElement,
                                        int destinationMip, int destinationX, int destinationY)
{
    if (Records(GfxRecordTest::TS))
        MarkNotReusable();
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
    if (m_Serializing)
        MarkNotReusable();
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetTextureName(texture, name);
        return;
    }
    RecordName(kGfxCmd_SetTextureName, texture, name);
}

// Writes the object, a length and the characters. The length counts the terminating zero, so the
// reader can use the bytes as a C string: "abc" gives 4, an empty name 1 and a null name 0, which
// keeps null and empty apart.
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
        MarkNotReusable();
    if (m_Serializing)
        RecordName(kGfxCmd_SetGpuProgramName, program, name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetGpuProgramName(program, name);
}

void GfxDeviceClient::SetRenderSurfaceName(RenderSurfaceBase* surface, const char* name)
{
    if (m_Serializing)
        MarkNotReusable();
    if (m_Serializing)
        RecordName(kGfxCmd_SetRenderSurfaceName, surface, name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetRenderSurfaceName(GetRealSurface(surface), name);
}

// A flag tells whether a data block follows, because size is written even when data is null and so
// cannot tell it.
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

// The command carries the addresses of rgba and result, both in the caller's memory, which works
// because CallWithReply returns after the reply. result starts false, so a missing device answers
// false.
bool GfxDeviceClient::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba)
{
    bool result = false;
    CallWithReply(
        kGfxCmd_CaptureScreenshot,
        [&](GfxStream::Writer& writer)
        {
            writer.Item(RectInt{left, bottom, width, height});
            writer.Item(rgba);
            writer.Item(&result);
        },
        [&](GfxThreadableDevice& device) { result = device.CaptureScreenshot(left, bottom, width, height, rgba); });
    return result;
}

bool GfxDeviceClient::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height,
                                    int destinationX, int destinationY)
{
    bool result = false;
    CallWithReply(
        kGfxCmd_ReadbackImage,
        [&](GfxStream::Writer& writer)
        {
            writer.Item(&image);
            for (int word : {left, bottom, width, height, destinationX, destinationY})
                writer.Item(word);
            writer.Item(&result);
        },
        [&](GfxThreadableDevice& device)
        { result = device.ReadbackImage(image, left, bottom, width, height, destinationX, destinationY); });
    return result;
}

// ---- Frames, statistics and synchronisation ----

bool GfxDeviceClient::IsValidState() const
{
    if (m_Threaded)
        return true;
    return m_RealDevice == nullptr || m_RealDevice->IsValidState();
}

// Before the new frame's first command, waits for the present that PresentToScreen left pending,
// which keeps this thread from running further ahead of the worker. Clearing m_PresentPending lets
// the next present ask for a signal again.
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

// Does nothing outside a frame, so a second call in a row records nothing. RestoreDevice reads the
// same flag to know whether a frame has to be opened again.
void GfxDeviceClient::EndFrame()
{
    if (!m_InsideFrame)
        return;
    m_InsideFrame = false;
    RecordOrCall<kGfxCmd_EndFrame>();
    // With graphics jobs on, SyncPendingJobs runs the clean-up instead.
    if (!GraphicsJobsEnabled())
        EndOfFrameCleanup();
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
    // A signal is asked for when none is pending, as BeginFrame waits once however many presents
    // came before it. The word packs bit 0 for the signal, 0x100 for a following argument and the
    // running count in the upper half: count 3 with signal and argument gives 0x0000000300000101.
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

// Puts a fence in the main stream, submits it so the worker can reach it, and returns its number.
// The number is counted on this side, one step per recorded fence, so the worker has to count the
// same way for WaitOnCPUFence to compare them. Unthreaded clients return 0, as there is no worker
// to wait for.
unsigned GfxDeviceClient::InsertCPUFence()
{
    if (!m_Threaded)
        return 0;
    // Inside an ownership window every operation went straight to the device, and the worker had run everything
    // recorded before the window when it let go: the last fence is passed, and it stands for this one.
    if (m_OwnershipNesting > 0)
        return m_LastCPUFence;
    BeginMain(kGfxCmd_InsertCPUFence);
    m_Stream.SubmitWrite();
    m_LastCPUFence = NextGfxCPUFence(m_LastCPUFence);
    return m_LastCPUFence;
}

// Predicts what the next InsertCPUFence will return, without recording anything, so it has to
// follow the same branches. Inside an ownership window that is the last fence again.
unsigned GfxDeviceClient::GetNextCPUFence() const
{
    if (!m_Threaded)
        return 0;
    return m_OwnershipNesting > 0 ? m_LastCPUFence : NextGfxCPUFence(m_LastCPUFence);
}

void GfxDeviceClient::WaitOnCPUFence(unsigned fence)
{
    if (!m_Threaded)
        return;
    // A fence later than the last one inserted is not in the stream, so waiting for it could last
    // for ever; it is reported and the call returns.
    if (IsGfxCPUFenceAfter(fence, m_LastCPUFence))
    {
        ErrorString("CPU fence is invalid or very old!");
        return;
    }
    if (m_Worker == nullptr || !m_Worker->HasThread())
        return;
    // Checked in a loop because a wake-up may belong to an earlier fence: if fence 5 is wanted and
    // the worker stands at 4, this thread waits again.
    while (IsGfxCPUFenceAfter(fence, m_Worker->GetPassedFence()))
        m_Worker->WaitForFence();
}

// Opens a window in which this thread uses the real device itself. Nested calls just count: of two
// Acquire calls the first (0 to 1) takes the device over and the second (1 to 2) returns; of the
// matching releases, 2 to 1 returns and 1 to 0 hands it back. Calls must therefore be paired.
void GfxDeviceClient::AcquireThreadOwnership()
{
    if (!m_Threaded || m_OwnershipNesting++ > 0)
        return;
    // The worker lets go before this thread takes hold: the command makes it release the device,
    // and the reply shows that it has run what was recorded before. Taking the device without the
    // wait would leave two threads in it.
    BeginMain(kGfxCmd_ReleaseThreadOwnership);
    m_Stream.SubmitWrite();
    if (m_Worker != nullptr && m_Worker->HasThread())
        m_Worker->WaitForReply();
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
    {
        // A buffer made in the window (unrecorded chunks, a reload) would check the recorded chunks against this
        // thread's frame counter from the worker, which refuses them once this thread is a frame ahead.
        m_RealDevice->ReleaseMainThreadDynamicVBO();
        m_RealDevice->ReleaseThreadOwnership();
    }
    // Recording resumes before the worker is told to take the device back, and this thread has
    // already released it above. The wait ensures that the worker has answered the hand-over when
    // the method returns.
    m_Serializing = true;
    BeginMain(kGfxCmd_AcquireThreadOwnership);
    m_Stream.SubmitWrite();
    if (m_Worker != nullptr && m_Worker->HasThread())
        m_Worker->WaitForReply();
}

// Brings back a lost device. The geometry job frame and an open frame are closed first, while
// commands still take their normal path, and then the device is restored inside an ownership
// window. The frame is opened again just when the restore succeeded; after a failure it stays
// closed and false is returned. A valid device returns true at once.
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
    // A reload the restore made is owed to this (the main) thread: its render targets go now, before the
    // frame goes on drawing into them.
    RunRequestedGfxDeviceResourceReload();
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
        // Remembers the writer's wait time so far, so EndFrameStats can subtract just the part
        // that fell within the frame: a reading of 10 here and 13 at the end takes 3 off the frame
        // time.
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

// With a worker, copies the statistics published last and then asks for the next publication. The
// numbers are thus from an earlier point of the stream, and this thread does not wait for newer
// ones. The direct path reads the device's current numbers.
void GfxDeviceClient::StatsHook()
{
    if (!FeedsWorker())
    {
        if (m_RealDevice != nullptr)
            m_Stats = m_RealDevice->GetFrameStats();
        return;
    }
    if (m_Worker != nullptr)
        m_Worker->CopyPublishedStats(m_Stats);
    Begin(kGfxCmd_PublishFrameStats);
}

// Lets a query that returns a pointer run on this thread inside an ownership window, whose Acquire
// waits for the worker; in threaded mode these getters are therefore costly. Without a device the
// answer is null and no window is opened.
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
    // The proxy is resolved inside the lambda, that is after the worker let go of the device.
    // Resolving it earlier could read real before a pending create command had filled it in.
    return WithRealDevice([&](GfxDevice& device) { return device.GetNativeBufferPointer(GetRealBuffer(buffer)); });
}

void* GfxDeviceClient::GetNativeBufferPointer2(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return nullptr;
    return WithRealDevice([&](GfxDevice& device) { return device.GetNativeBufferPointer2(GetRealBuffer(buffer)); });
}

void* GfxDeviceClient::GetNativeComputeBufferPointer(ComputeBufferID buffer)
{
    if (buffer == 0)
        return nullptr;
    return WithRealDevice([&](GfxDevice& device) { return device.GetNativeComputeBufferPointer(buffer); });
}

// The pointer is tested because an unthreaded client has no main stream to signal.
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

// The mask is read here and written by value, as the pointer is the caller's; a flag ahead of it
// tells a null mask from a mask of 0.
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
    // The draw marks the bound targets before it is recorded, as every draw does.
    BeforeDrawCall();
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

// destination is filled before this returns, so the caller may read it straight away. The plain
// command's codec is used, but through CallWithReply, as RecordOrCall's static_assert demands for
// commands that write into the caller's memory.
void GfxDeviceClient::GetComputeBufferData(ComputeBufferID buffer, void* destination, size_t size)
{
    using Entry = GfxPlainCommand<kGfxCmd_GetComputeBufferData>;
    CallWithReply(
        kGfxCmd_GetComputeBufferData,
        [&](GfxStream::Writer& writer) { Entry::Codec::Encode(writer, buffer, destination, size); },
        [&](GfxThreadableDevice& device) { device.GetComputeBufferData(buffer, destination, size); });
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

// The mirror flag becomes true with the first target set and false with ClearRandomWriteTargets,
// so HasRandomWriteTargets answers without asking the device. It does not count targets: setting a
// second one changes nothing in it.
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
    // Id 0 names no buffer.
    if (buffer == 0)
        return;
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

void GfxDeviceClient::AsyncResourceUpload(int timeSliceMs, int bufferSizeMB, unsigned stopTextureID)
{
    RecordOrCall<kGfxCmd_AsyncResourceUpload>(timeSliceMs, bufferSizeMB, stopTextureID);
}

// ---- Geometry jobs and dynamic batching ----

void GfxDeviceClient::ScheduleGeometryJobs(GeometryJobFunc jobFunction, const GeometryJobInstruction* instructions,
                                           int count)
{
    if (jobFunction == nullptr || instructions == nullptr || count <= 0)
        return;
    if (!FeedsWorker())
    {
        if (m_RealDevice == nullptr)
            return;
        // The direct path works on a copy, because the instructions are const and name proxies,
        // while the device needs its own buffers. The recorded path sends the proxies unchanged,
        // as their real buffers may not exist yet.
        dynamic_array<GeometryJobInstruction> real(kMemTempAlloc);
        real.assign(instructions, instructions + count);
        for (GeometryJobInstruction& instruction : real)
        {
            instruction.vertexBuffer = GetRealBuffer(instruction.vertexBuffer);
            instruction.indexBuffer = GetRealBuffer(instruction.indexBuffer);
        }
        m_RealDevice->ScheduleGeometryJobs(jobFunction, real.data(), count);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_ScheduleGeometryJobs);
    writer.Item(jobFunction);
    writer.Item(count);
    writer.Bytes(instructions, static_cast<uint32_t>(count * sizeof(GeometryJobInstruction)));
    writer.Submit();
}

void GfxDeviceClient::ScheduleDynamicVBOGeometryJobs(DynamicVBOGeometryJobFunc jobFunction,
                                                     DynamicVBOCombineFunc combineFunction, void* jobData, int count,
                                                     int topology, DynamicVBOChunkHandle* chunk)
{
    if (!FeedsWorker())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->ScheduleDynamicVBOGeometryJobs(jobFunction, combineFunction, jobData, count, topology, chunk);
        return;
    }
    if (jobFunction == nullptr || jobData == nullptr || count <= 0 || chunk == nullptr)
        return;
    // The worker takes the chunk of the real buffer under this handle and fills it; the caller's later draws
    // name it. The job data belongs to the worker from here until the job's end.
    static_cast<ThreadedDynamicVBO*>(GetDynamicVBO())->NewChunkHandle(*chunk);
    GfxStream::Writer writer = Begin(kGfxCmd_ScheduleDynamicVBOGeometryJobs);
    writer.Item(jobFunction);
    writer.Item(combineFunction);
    writer.Item(count);
    writer.Item(jobData);
    writer.Item(topology);
    writer.Item(*chunk);
    writer.Submit();
}

// An invalid handle is ignored, and a valid one is freed at once, so that ending the same job
// again has no further effect. The bits under kIndexMask name the job's entry; they are what the
// device or the stream gets, not the whole handle.
void GfxDeviceClient::EndGeometryJob(unsigned jobHandle)
{
    if (!IsGeometryJobHandleValid(jobHandle))
        return;
    m_GeometryJobHandles.Free(jobHandle);
    const uint32_t index = jobHandle & HandleAllocator::kIndexMask;
    if (!FeedsWorker())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->FinishGeometryJobEntry(index);
        return;
    }
    {
        // The inner block ends this writer before InsertCPUFence opens another one.
        GfxStream::Writer writer = Begin(kGfxCmd_EndGeometryJob);
        writer.Item(index);
    }
    // The caller frees what the job reads and draws what it wrote once this returns: wait for the worker to
    // have finished the job.
    WaitOnCPUFence(InsertCPUFence());
}

void GfxDeviceClient::EndGeometryJobFrame()
{
    m_GeometryJobHandles.FreeAll();
    RecordOrCall<kGfxCmd_EndGeometryJobFrame>();
}

void GfxDeviceClient::BeginDynamicBatching(const ChannelAssignments* channels, unsigned channelMask, unsigned stride,
                                           VertexDeclaration* declaration, unsigned maxVertices, unsigned maxIndices,
                                           int topology)
{
    if (!FeedsWorker())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->BeginDynamicBatching(channels, channelMask, stride,
                                               GetRealVertexDeclaration(declaration, *m_RealDevice), maxVertices,
                                               maxIndices, topology);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_BeginDynamicBatching);
    // The channels structure is the caller's, so just its required mask travels; without one the
    // channel mask stands in for it.
    writer.Item(channels != nullptr ? channels->requiredMask : channelMask);
    writer.Item(channelMask);
    writer.Item(stride);
    writer.Item(declaration);
    writer.Item(static_cast<uint64_t>(maxVertices));
    writer.Item(static_cast<uint64_t>(maxIndices));
    writer.Item(topology);
}

void GfxDeviceClient::DynamicBatchAddMesh(const Matrix4x4f& transform, const VertexDataSource& vertices,
                                          unsigned firstVertex, unsigned vertexCount, const uint16_t* indices,
                                          unsigned indexCount, int transformFlags)
{
    if (!FeedsWorker())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DynamicBatchAddMesh(transform, vertices, firstVertex, vertexCount, indices, indexCount,
                                              transformFlags);
        return;
    }
    // The mesh's vertices and indices travel with the command: the worker reads them after the caller has
    // let go of the mesh.
    if (vertices.vertices == nullptr || (indices == nullptr && indexCount != 0))
        return;
    // Multiplied in 64 bits, so a product that does not fit the 32-bit length of Bytes is seen and
    // not wrapped: 65536 vertices of 65536 bytes give 4294967296, one more than the limit, and the
    // mesh is left out.
    const uint64_t vertexBytes = uint64_t(vertexCount) * vertices.stride;
    if (vertexBytes > 0xFFFFFFFu)
        return;
    VertexDataSource copied = vertices;
    copied.vertices = nullptr;
    GfxStream::Writer writer = Begin(kGfxCmd_DynamicBatchAddMesh);
    writer.Item(transform);
    writer.Item(copied);
    writer.Item(vertexCount);
    writer.Item(indexCount);
    writer.Item(transformFlags);
    // Copying starts at firstVertex, which is not written itself: with firstVertex 10 and a stride
    // of 32 the copy starts at byte 320, and vertex 0 of the payload is the caller's vertex 10.
    // Indices are 16-bit, hence two bytes each.
    writer.Bytes(static_cast<const uint8_t*>(vertices.vertices) + size_t(firstVertex) * vertices.stride,
                 static_cast<uint32_t>(vertexBytes));
    writer.Bytes(indices, indexCount * 2u);
    writer.Submit();
}

void GfxDeviceClient::EndDynamicBatching(unsigned transformType)
{
    if (!FeedsWorker())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->EndDynamicBatching(transformType);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_EndDynamicBatching);
    writer.Item(transformType);
    writer.Submit();
}

void GfxDeviceClient::RecordSetPassCall()
{
    RecordOrCall<kGfxCmd_RecordSetPassCall>();
}

// The release is recorded like other commands, so it takes its turn after those already written
// that may still use the object. The two releases below work the same way.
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

void GfxDeviceClient::SyncAsyncResourceUpload(unsigned textureID, AsyncUploadCommand* command, int fence,
                                              int bufferSizeMB)
{
    RecordOrCall<kGfxCmd_SyncAsyncResourceUpload>(textureID, command, fence, bufferSizeMB);
}

void GfxDeviceClient::EndDynamicVBOFrame(unsigned frameStamp)
{
    RecordOrCall<kGfxCmd_EndDynamicVBOFrame>(frameStamp);
}

// Has to be a ThreadedDynamicVBO, since ScheduleDynamicVBOGeometryJobs casts the result of
// GetDynamicVBO to that type.
DynamicVBO* GfxDeviceClient::CreateDynamicVBO()
{
    return VANTO_NEW(ThreadedDynamicVBO, kMemGfxDevice)(*this);
}

// ---- Buffers ----

ThreadedBuffer* GfxDeviceClient::NewBufferProxy(GfxBufferKind kind, GfxCommand command)
{
    // The proxy is returned whether or not its real buffer exists yet. It is linked to the client
    // here and unlinked again in DeleteBuffer.
    ThreadedBuffer* proxy = VANTO_NEW(ThreadedBuffer, kMemGfxThread)(kind);
    LinkBuffer(proxy);
    if (m_Serializing)
    {
        MarkNotReusable();
        GfxStream::Writer writer = Begin(command);
        writer.Item(proxy);
        writer.Submit();
    }
    else if (m_RealDevice != nullptr)
    {
        proxy->real = kind == kGfxBufferIndex ? m_RealDevice->CreateIndexBuffer() : m_RealDevice->CreateVertexBuffer();
    }
    return proxy;
}

GfxBuffer* GfxDeviceClient::CreateIndexBuffer()
{
    return NewBufferProxy(kGfxBufferIndex, kGfxCmd_CreateIndexBuffer);
}

GfxBuffer* GfxDeviceClient::CreateVertexBuffer()
{
    return NewBufferProxy(kGfxBufferVertex, kGfxCmd_CreateVertexBuffer);
}

// Stores usage, mode and size in the proxy first, on both paths, because BeginBufferWrite reads
// the size from there without asking the device. data may be null: the flag then tells the reader
// that no data block follows, while the size is still sent.
void GfxDeviceClient::UpdateBuffer(GfxBuffer* buffer, int usage, int mode, size_t size, const void* data, bool keepData)
{
    auto* proxy = static_cast<ThreadedBuffer*>(buffer);
    proxy->usage = usage;
    proxy->mode = mode;
    proxy->size = size;
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateBuffer(proxy->real, usage, mode, size, data, keepData);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_UpdateBuffer);
    writer.Item(proxy);
    writer.Item(usage);
    writer.Item(mode);
    writer.Item(static_cast<uint64_t>(size));
    writer.Item(keepData);
    writer.Item(data != nullptr);
    if (data != nullptr)
        writer.DataBlock(data, size, keepData);
    writer.Submit();
}

// When serializing, the caller cannot write into the real buffer, which the worker may be using,
// so it gets a staging block that EndBufferWrite sends. Offset 0 with size 0 stands for the whole
// buffer, as last set by UpdateBuffer: with a proxy size of 1024 the block holds 1024 bytes.
void* GfxDeviceClient::BeginBufferWrite(GfxBuffer* buffer, size_t offset, size_t size)
{
    auto* proxy = static_cast<ThreadedBuffer*>(buffer);
    if (!m_Serializing)
        return m_RealDevice != nullptr ? m_RealDevice->BeginBufferWrite(proxy->real, offset, size) : nullptr;
    if (offset == 0 && size == 0)
        size = proxy->size;
    // A block left from a write that was not ended is thrown away; its contents are not sent.
    if (proxy->stagingData != nullptr)
        VANTO_FREE(kMemGfxThread, proxy->stagingData);
    // At least one byte is requested, so an empty buffer still gets a block of its own, and
    // EndBufferWrite can tell by the pointer that a write is open.
    proxy->stagingData = VANTO_MALLOC_ALIGNED(kMemGfxThread, size != 0 ? size : 1, 32);
    proxy->stagingOffset = offset;
    proxy->stagingSize = size;
    return proxy->stagingData;
}

void GfxDeviceClient::EndBufferWrite(GfxBuffer* buffer, size_t bytesWritten)
{
    auto* proxy = static_cast<ThreadedBuffer*>(buffer);
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->EndBufferWrite(proxy->real, bytesWritten);
        return;
    }
    if (proxy->stagingData == nullptr)
        return;
    // More than the staging block holds was never written there: only the block travels.
    const uint64_t size = std::min<uint64_t>(bytesWritten, proxy->stagingSize);
    // Nothing is recorded for an empty write, but the staging block is still freed below. With a
    // block of 256 bytes, 300 reported bytes send 256, and 0 send nothing.
    if (size != 0)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_EndBufferWrite);
        writer.Item(proxy);
        writer.Item(proxy->stagingOffset);
        writer.Item(size);
        writer.DataBlock(proxy->stagingData, size, false);
        writer.Submit();
    }
    VANTO_FREE(kMemGfxThread, proxy->stagingData);
    proxy->stagingData = nullptr;
    proxy->stagingOffset = 0;
    proxy->stagingSize = 0;
}

// An unfinished staging block is freed here, unsent. On the recorded path the proxy outlives this
// call, because commands in the stream still name it; on the direct path it is deleted after its
// real buffer.
void GfxDeviceClient::DeleteBuffer(GfxBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    auto* proxy = static_cast<ThreadedBuffer*>(buffer);
    UnlinkBuffer(proxy);
    if (proxy->stagingData != nullptr)
    {
        VANTO_FREE(kMemGfxThread, proxy->stagingData);
        proxy->stagingData = nullptr;
    }
    if (m_Serializing)
    {
        MarkNotReusable();
        GfxStream::Writer writer = Begin(kGfxCmd_DeleteBuffer);
        writer.Item(proxy);
        writer.Submit();
        return;
    }
    if (m_RealDevice != nullptr && proxy->real != nullptr)
        m_RealDevice->DeleteBuffer(proxy->real);
    VantoDelete(proxy, kMemGfxThread);
}

void GfxDeviceClient::SetBufferName(GfxBuffer* buffer, const char* name)
{
    if (m_Serializing)
        MarkNotReusable();
    if (m_Serializing)
        RecordName(kGfxCmd_SetBufferName, static_cast<ThreadedBuffer*>(buffer), name);
    else if (m_RealDevice != nullptr)
        m_RealDevice->SetBufferName(GetRealBuffer(buffer), name);
}

// Answered from the shared cache on this thread, without a command. EndOfFrameCleanup and the
// destructor publish what is pending in that cache.
VertexDeclaration* GfxDeviceClient::GetVertexDeclaration(const ChannelInfoArray& layout)
{
    return m_VertexDeclarations->GetVertexDeclaration(layout);
}

void GfxDeviceClient::EndOfFrameCleanup()
{
    m_VertexDeclarations->PublishPending();
}

// ---- Draws ----

void GfxDeviceClient::DrawBuffers(GfxBuffer* indexBuffer, const VertexStreamSource* streams, int streamCount,
                                  const DrawBuffersRange* ranges, int rangeCount, VertexDeclaration* declaration,
                                  const DrawBuffersExtra* extra)
{
    if (!FeedsWorker())
    {
        if (m_RealDevice == nullptr)
            return;
        constexpr int kMaxDirectStreams = 4;
        VertexStreamSource real[kMaxDirectStreams];
        const int count = std::min(streamCount, kMaxDirectStreams);
        for (int i = 0; i < count; ++i)
            real[i] = {GetRealBuffer(streams[i].buffer), streams[i].stride};
        m_RealDevice->DrawBuffers(GetRealBuffer(indexBuffer), real, count, ranges, rangeCount,
                                  GetRealVertexDeclaration(declaration, *m_RealDevice), extra);
        return;
    }
    // The draw word is 4 bytes the caller points at; the high half tells whether there was one.
    uint64_t word = 0;
    if (extra != nullptr)
    {
        uint32_t value = 0;
        std::memcpy(&value, extra, sizeof(value));
        // Without the high half, an extra word of 0 could not be told from no extra at all: the
        // first gives 0x100000000, the second 0.
        word = value | (uint64_t{1} << 32);
    }
    GfxStream::Writer writer = Begin(kGfxCmd_DrawBuffers);
    writer.Item(indexBuffer);
    writer.Item(static_cast<uint32_t>(streamCount));
    writer.Item(static_cast<uint32_t>(rangeCount));
    writer.Item(declaration);
    writer.Item(word);
    // Each stream is written as buffer, stride and a zero word; the ranges follow as one block,
    // and both counts stand ahead of them in the header.
    for (int i = 0; i < streamCount; ++i)
    {
        writer.Item(streams[i].buffer);
        writer.Item(streams[i].stride);
        writer.Item(uint32_t{0});
    }
    writer.Bytes(ranges, static_cast<uint32_t>(rangeCount * sizeof(DrawBuffersRange)));
    writer.Submit();
}

void GfxDeviceClient::DrawIndexedNullGeometry(int topology, GfxBuffer* indexBuffer, int indexCount, int instanceCount,
                                              int baseVertex)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DrawIndexedNullGeometry(topology, GetRealBuffer(indexBuffer), indexCount, instanceCount,
                                                  baseVertex);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_DrawIndexedNullGeometry);
    writer.Item(topology);
    writer.Item(indexBuffer);
    writer.Item(indexCount);
    writer.Item(instanceCount);
    writer.Item(baseVertex);
}

void GfxDeviceClient::DrawIndexedNullGeometryIndirect(int topology, GfxBuffer* indexBuffer, ComputeBufferID arguments,
                                                      unsigned argumentsOffset)
{
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DrawIndexedNullGeometryIndirect(topology, GetRealBuffer(indexBuffer), arguments,
                                                          argumentsOffset);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_DrawIndexedNullGeometryIndirect);
    writer.Item(topology);
    writer.Item(indexBuffer);
    writer.Item(arguments);
    writer.Item(argumentsOffset);
}

// ---- Skinning ----

GPUSkinPoseBuffer* GfxDeviceClient::CreateGPUSkinPoseBuffer()
{
    // Skin pose buffers test FeedsWorker and not m_Serializing, so an unthreaded client creates,
    // updates and deletes them at once even while it records a list.
    ThreadedGPUSkinPoseBuffer* proxy = VANTO_NEW(ThreadedGPUSkinPoseBuffer, kMemGfxThread)();
    if (FeedsWorker())
    {
        MarkNotReusable();
        GfxStream::Writer writer = Begin(kGfxCmd_CreateGPUSkinPoseBuffer);
        writer.Item(proxy);
        writer.Submit();
    }
    else if (m_RealDevice != nullptr)
    {
        proxy->real = m_RealDevice->CreateGPUSkinPoseBuffer();
    }
    return proxy;
}

void GfxDeviceClient::DeleteGPUSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer)
{
    if (poseBuffer == nullptr)
        return;
    auto* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(poseBuffer);
    if (FeedsWorker())
    {
        MarkNotReusable();
        GfxStream::Writer writer = Begin(kGfxCmd_DeleteGPUSkinPoseBuffer);
        writer.Item(proxy);
        writer.Submit();
        return;
    }
    if (m_RealDevice != nullptr && proxy->real != nullptr)
        m_RealDevice->DeleteGPUSkinPoseBuffer(proxy->real);
    VantoDelete(proxy, kMemGfxThread);
}

void GfxDeviceClient::SkinOnGPU(const VertexSkinSource& source, GfxBuffer* sourceVertices,
                                GPUSkinPoseBuffer* poseBuffer, GfxBuffer* destination, const SkinMeshInfo& info)
{
    if (!Records(GfxRecordTest::T))
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SkinOnGPU(VertexSkinSource{GetRealBuffer(source.buffer), source.word},
                                    GetRealBuffer(sourceVertices), GetRealSkinPoseBuffer(poseBuffer),
                                    GetRealBuffer(destination), info);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_SkinOnGPU);
    writer.Item(source.buffer);
    writer.Item(source.word);
    writer.Item(sourceVertices);
    writer.Item(poseBuffer);
    writer.Item(destination);
    // info is written field by field, with the flag as a byte of 0 or 1, so that no padding bytes
    // of the structure enter the stream.
    writer.Item(info.first);
    writer.Item(info.second);
    writer.Item(info.third);
    writer.Item(static_cast<uint8_t>(info.flag ? 1 : 0));
    writer.Submit();
}

void GfxDeviceClient::UpdateSkinPoseBuffer(GPUSkinPoseBuffer* poseBuffer, const Matrix4x4f* poses, int boneCount)
{
    auto* proxy = static_cast<ThreadedGPUSkinPoseBuffer*>(poseBuffer);
    proxy->boneCount = boneCount;
    if (!FeedsWorker())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateSkinPoseBuffer(proxy->real, poses, boneCount);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_UpdateSkinPoseBuffer);
    writer.Item(proxy);
    writer.Item(boneCount);
    // A negative count sends no bytes instead of a huge length; 50 bones send 50 times
    // sizeof(Matrix4x4f).
    writer.DataBlock(poses, static_cast<size_t>(std::max(boneCount, 0)) * sizeof(Matrix4x4f), false);
    writer.Submit();
}

// ---- Compute ----

ComputeProgramHandle GfxDeviceClient::CreateComputeProgram(const uint8_t* code, size_t size)
{
    if (m_Serializing)
        MarkNotReusable();
    // The handle the caller receives is the proxy's address under another type, so a handle from
    // the real device must not be mixed with it; AsComputeProgramProxy turns it back. When
    // recorded, the code bytes travel in the command, with their size ahead of them.
    ComputeProgramProxy* proxy = VANTO_NEW(ComputeProgramProxy, kMemGfxThread)();
    if (m_Serializing)
    {
        GfxStream::Writer writer = Begin(kGfxCmd_CreateComputeProgram);
        writer.Item(proxy);
        writer.Item(static_cast<uint64_t>(size));
        writer.Streamed(code, static_cast<uint32_t>(size));
    }
    else if (m_RealDevice != nullptr)
    {
        proxy->real = m_RealDevice->CreateComputeProgram(code, size);
    }
    return reinterpret_cast<ComputeProgramHandle>(proxy);
}

// Sets the caller's handle to null on both paths, so a second call returns at once. When recorded,
// the proxy is not deleted here, because the command still names it.
void GfxDeviceClient::DestroyComputeProgram(ComputeProgramHandle& program)
{
    if (program == nullptr)
        return;
    ComputeProgramProxy* proxy = AsComputeProgramProxy(program);
    if (m_Serializing)
    {
        MarkNotReusable();
        GfxStream::Writer writer = Begin(kGfxCmd_DestroyComputeProgram);
        writer.Item(proxy);
    }
    else
    {
        if (m_RealDevice != nullptr && proxy->real != nullptr)
            m_RealDevice->DestroyComputeProgram(proxy->real);
        VantoDelete(proxy, kMemGfxThread);
    }
    program = nullptr;
}

void GfxDeviceClient::ResolveComputeProgramResources(ComputeProgramHandle program, ComputeKernelResources* kernel,
                                                     ComputeConstantBufferList* constantBuffers,
                                                     ComputeUniformList* uniforms, bool merge)
{
    if (program == nullptr)
        return;
    // The worker fills the caller's lists.
    CallWithReply(
        kGfxCmd_ResolveComputeProgramResources,
        [&](GfxStream::Writer& writer)
        {
            writer.Item(AsComputeProgramProxy(program));
            writer.Item(kernel);
            writer.Item(constantBuffers);
            writer.Item(uniforms);
            writer.Item(merge);
        },
        [&](GfxThreadableDevice& device) {
            device.ResolveComputeProgramResources(GetRealComputeProgram(program), kernel, constantBuffers, uniforms,
                                                  merge);
        });
}

// Ids are slot index plus one, which leaves 0 for no buffer. Freed slots are used again before the
// list grows: with slots A, empty, C a new proxy gets id 2, and with three full slots it gets id
// 4. An id kept after its buffer was destroyed may therefore name a newer one.
ComputeConstantBufferID GfxDeviceClient::AddConstantBufferProxy(ConstantBufferProxy* proxy)
{
    for (size_t i = 0; i < m_ConstantBufferProxies.size(); ++i)
    {
        if (m_ConstantBufferProxies[i] == nullptr)
        {
            m_ConstantBufferProxies[i] = proxy;
            return static_cast<ComputeConstantBufferID>(i + 1);
        }
    }
    m_ConstantBufferProxies.push_back(proxy);
    return static_cast<ComputeConstantBufferID>(m_ConstantBufferProxies.size());
}

// Answers null for id 0, for an id past the list and for a slot that has been freed; callers have
// to expect it.
ConstantBufferProxy* GfxDeviceClient::GetConstantBufferProxy(ComputeConstantBufferID id) const
{
    return id != 0 && id <= m_ConstantBufferProxies.size() ? m_ConstantBufferProxies[id - 1] : nullptr;
}

namespace
{
// Size of the local arrays in the methods below that create, destroy and update constant buffers.
// They clamp count to it, so entries from the 17th on are not looked at.
constexpr int kMaxComputeConstantBuffers = 16;
}

// The ids are final when this returns, even if the worker has yet to make the buffers, because
// they number this client's proxies and not the device's buffers. On the direct path the device's
// own ids end up in the proxies' real members.
void GfxDeviceClient::CreateComputeConstantBuffers(int count, const unsigned* sizes, ComputeConstantBufferID* outIDs)
{
    count = std::clamp(count, 0, kMaxComputeConstantBuffers);
    ConstantBufferProxy* proxies[kMaxComputeConstantBuffers] = {};
    for (int i = 0; i < count; ++i)
    {
        proxies[i] = VANTO_NEW(ConstantBufferProxy, kMemGfxThread)();
        proxies[i]->size = static_cast<int32_t>(sizes[i]);
        outIDs[i] = AddConstantBufferProxy(proxies[i]);
    }
    if (m_Serializing)
    {
        MarkNotReusable();
        GfxStream::Writer writer = Begin(kGfxCmd_CreateComputeConstantBuffers);
        writer.Item(count);
        for (int i = 0; i < count; ++i)
            writer.Item(proxies[i]);
        return;
    }
    if (m_RealDevice == nullptr)
        return;
    ComputeConstantBufferID real[kMaxComputeConstantBuffers] = {};
    m_RealDevice->CreateComputeConstantBuffers(count, sizes, real);
    for (int i = 0; i < count; ++i)
        proxies[i]->real = real[i];
}

void GfxDeviceClient::DestroyComputeConstantBuffers(int count, const ComputeConstantBufferID* ids)
{
    count = std::clamp(count, 0, kMaxComputeConstantBuffers);
    ConstantBufferProxy* proxies[kMaxComputeConstantBuffers] = {};
    for (int i = 0; i < count; ++i)
    {
        proxies[i] = GetConstantBufferProxy(ids[i]);
        // The slot is emptied inside the loop, so an id that appears twice yields its proxy once
        // and null the second time; the proxy is then not deleted twice.
        if (proxies[i] != nullptr)
            m_ConstantBufferProxies[ids[i] - 1] = nullptr;
    }
    if (m_Serializing)
    {
        MarkNotReusable();
        GfxStream::Writer writer = Begin(kGfxCmd_DestroyComputeConstantBuffers);
        writer.Item(count);
        for (int i = 0; i < count; ++i)
            writer.Item(proxies[i]);
    }
    else
    {
        ComputeConstantBufferID real[kMaxComputeConstantBuffers] = {};
        for (int i = 0; i < count; ++i)
        {
            real[i] = proxies[i] != nullptr ? static_cast<ComputeConstantBufferID>(proxies[i]->real) : 0;
            VantoDelete(proxies[i], kMemGfxThread);
        }
        if (m_RealDevice != nullptr)
            m_RealDevice->DestroyComputeConstantBuffers(count, real);
    }
    // The slot takes the ids as const; the caller's array is cleared as the caller expects.
    std::memset(const_cast<ComputeConstantBufferID*>(ids), 0, sizeof(ComputeConstantBufferID) * count);
}

void GfxDeviceClient::UpdateComputeResources(const ComputeResourceBindings& resources)
{
    if (!Records(GfxRecordTest::S))
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateComputeResources(resources);
        return;
    }
    // Four counted lists, every field of an entry its own 4-aligned item (the 64-bit handles too).
    const ComputeResourceBindings& r = resources;
    constexpr uint32_t kMax = ComputeResourceBindings::kMaxEntries;
    GfxStream::Writer writer = Begin(kGfxCmd_UpdateComputeResources);
    // The counts are limited to the arrays' size before they are written, so the count in the
    // stream matches the entries that follow it. The three other lists do the same.
    const uint32_t textureCount = std::min(r.textureCount, kMax);
    writer.Item(textureCount);
    for (uint32_t i = 0; i < textureCount; ++i)
    {
        writer.Item(r.textures[i]);
        writer.Item(r.textureDimensions[i]);
        writer.Item(r.textureBindPoints[i]);
    }
    const uint32_t samplerCount = std::min(r.samplerCount, kMax);
    writer.Item(samplerCount);
    for (uint32_t i = 0; i < samplerCount; ++i)
        writer.Item(r.samplers[i]);
    const uint32_t bufferCount = std::min(r.bufferCount, kMax);
    writer.Item(bufferCount);
    for (uint32_t i = 0; i < bufferCount; ++i)
    {
        writer.Item(r.bufferBindPoints[i]);
        writer.Item(r.bufferCounterBindPoints[i]);
        writer.Bytes(&r.buffers[i], sizeof(uint64_t));
    }
    const uint32_t randomWriteCount = std::min(r.randomWriteCount, kMax);
    writer.Item(randomWriteCount);
    for (uint32_t i = 0; i < randomWriteCount; ++i)
    {
        writer.Item(r.randomWriteTextures[i]);
        writer.Item(r.randomWriteDimensions[i]);
        writer.Item(r.randomWriteBindPoints[i]);
        writer.Item(r.randomWriteCounterBindPoints[i]);
        writer.Bytes(&r.randomWriteHandles[i], sizeof(uint64_t));
    }
}

void GfxDeviceClient::UpdateComputeConstantBuffers(int count, const ComputeConstantBufferID* ids, unsigned bindMask,
                                                   size_t dataSize, const uint8_t* data, const unsigned* offsets,
                                                   const unsigned* sizes, const int* bindPoints)
{
    count = std::clamp(count, 0, kMaxComputeConstantBuffers);
    if (count == 0)
        return;
    if (!m_Serializing)
    {
        ComputeConstantBufferID real[kMaxComputeConstantBuffers] = {};
        for (int i = 0; i < count; ++i)
        {
            const ConstantBufferProxy* proxy = GetConstantBufferProxy(ids[i]);
            real[i] = proxy != nullptr ? static_cast<ComputeConstantBufferID>(proxy->real) : 0;
        }
        if (m_RealDevice != nullptr)
            m_RealDevice->UpdateComputeConstantBuffers(count, real, bindMask, dataSize, data, offsets, sizes,
                                                       bindPoints);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_UpdateComputeConstantBuffers);
    writer.Item(count);
    writer.Item(bindMask);
    for (int i = 0; i < count; ++i)
    {
        // The proxy is sent instead of its real id, which the worker may not have set yet. The
        // direct path above looks the real id up at once and uses 0 where there is no proxy.
        writer.Item(GetConstantBufferProxy(ids[i]));
        writer.Item(offsets[i]);
        writer.Item(sizes[i]);
        writer.Item(bindPoints[i]);
    }
    writer.Item(static_cast<uint64_t>(dataSize));
    writer.Streamed(data, static_cast<uint32_t>(dataSize));
}

void GfxDeviceClient::SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size)
{
    if (m_Serializing)
        MarkNotReusable();
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->SetComputeBufferData(buffer, data, size);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_SetComputeBufferData);
    writer.Item(buffer);
    writer.Item(static_cast<uint64_t>(size));
    writer.Streamed(data, static_cast<uint32_t>(size));
}

void GfxDeviceClient::BeginComputeDispatch(ComputeProgramHandle& program)
{
    if (program == nullptr)
        return;
    if (m_Serializing)
    {
        Begin(kGfxCmd_BeginComputeDispatch).Item(AsComputeProgramProxy(program));
        return;
    }
    // The device is given a local handle, so the caller's own handle, which this method takes by
    // reference, goes on naming the proxy.
    ComputeProgramHandle real = GetRealComputeProgram(program);
    if (m_RealDevice != nullptr)
        m_RealDevice->BeginComputeDispatch(real);
}

void GfxDeviceClient::DispatchComputeProgram(ComputeProgramHandle program, unsigned groupsX, unsigned groupsY,
                                             unsigned groupsZ)
{
    if (program == nullptr)
        return;
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DispatchComputeProgram(GetRealComputeProgram(program), groupsX, groupsY, groupsZ);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_DispatchComputeProgram);
    writer.Item(AsComputeProgramProxy(program));
    writer.Item(groupsX);
    writer.Item(groupsY);
    writer.Item(groupsZ);
}

void GfxDeviceClient::DispatchComputeProgramIndirect(ComputeProgramHandle program, ComputeBufferID arguments,
                                                     unsigned argumentsOffset)
{
    if (program == nullptr)
        return;
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->DispatchComputeProgramIndirect(GetRealComputeProgram(program), arguments, argumentsOffset);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_DispatchComputeProgramIndirect);
    writer.Item(AsComputeProgramProxy(program));
    writer.Item(arguments);
    writer.Item(argumentsOffset);
}

// ---- Texture uploads of the other shapes ----

void GfxDeviceClient::UploadTextureCube(TextureID texture, const void* data, size_t dataSize, size_t faceDataSize,
                                        int size, int format, int mipCount, unsigned uploadFlags, int usageMode,
                                        int colorSpace)
{
    if (!RecordsOneTimeOperation())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTextureCube(texture, data, dataSize, faceDataSize, size, format, mipCount, uploadFlags,
                                            usageMode, colorSpace);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_UploadTextureCube);
    writer.Item(texture);
    writer.Item(static_cast<uint64_t>(dataSize));
    writer.Item(static_cast<uint64_t>(faceDataSize));
    for (int word : {size, format, mipCount, static_cast<int>(uploadFlags), usageMode, colorSpace})
        writer.Item(word);
    writer.DataBlock(data, dataSize, (uploadFlags & kGfxUploadDataByPointer) != 0);
    writer.Submit();
}

void GfxDeviceClient::UploadTexture3D(TextureID texture, const void* data, size_t dataSize, int width, int height,
                                      int depth, int format, int mipCount, unsigned uploadFlags)
{
    if (!RecordsOneTimeOperation())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTexture3D(texture, data, dataSize, width, height, depth, format, mipCount, uploadFlags);
        return;
    }
    // The words sent are the ones this call has: there is no usage mode or colour space among
    // them, unlike in the 2D and cube uploads.
    GfxStream::Writer writer = Begin(kGfxCmd_UploadTexture3D);
    writer.Item(texture);
    writer.Item(static_cast<uint64_t>(dataSize));
    for (int word : {width, height, depth, format, mipCount, static_cast<int>(uploadFlags)})
        writer.Item(word);
    writer.DataBlock(data, dataSize, (uploadFlags & kGfxUploadDataByPointer) != 0);
    writer.Submit();
}

namespace
{
// The layered uploads share one payload: the slot's arguments in order, then the data block.
void WriteLayeredUpload(GfxStream::Writer& writer, TextureID texture, const void* data, size_t dataSize,
                        size_t elementSize, int width, int height, int depth, int format, int mipCount,
                        unsigned uploadFlags, int colorSpace)
{
    // Called after Begin has written the command, which is what tells the two array uploads apart;
    // the payload is the same for both. It also submits, so the callers must not add items
    // afterwards.
    writer.Item(texture);
    writer.Item(static_cast<uint64_t>(dataSize));
    writer.Item(static_cast<uint64_t>(elementSize));
    for (int word : {width, height, depth, format, mipCount, static_cast<int>(uploadFlags), colorSpace})
        writer.Item(word);
    writer.DataBlock(data, dataSize, (uploadFlags & kGfxUploadDataByPointer) != 0);
    writer.Submit();
}
} // namespace

void GfxDeviceClient::UploadTexture2DArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize,
                                           int width, int height, int depth, int format, int mipCount,
                                           unsigned uploadFlags, int colorSpace)
{
    if (!RecordsOneTimeOperation())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTexture2DArray(texture, data, dataSize, elementSize, width, height, depth, format,
                                               mipCount, uploadFlags, colorSpace);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_UploadTexture2DArray);
    WriteLayeredUpload(writer, texture, data, dataSize, elementSize, width, height, depth, format, mipCount,
                       uploadFlags, colorSpace);
}

void GfxDeviceClient::UploadTextureCubeArray(TextureID texture, const void* data, size_t dataSize, size_t elementSize,
                                             int width, int height, int depth, int format, int mipCount,
                                             unsigned uploadFlags, int colorSpace)
{
    if (!RecordsOneTimeOperation())
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadTextureCubeArray(texture, data, dataSize, elementSize, width, height, depth, format,
                                                 mipCount, uploadFlags, colorSpace);
        return;
    }
    GfxStream::Writer writer = Begin(kGfxCmd_UploadTextureCubeArray);
    WriteLayeredUpload(writer, texture, data, dataSize, elementSize, width, height, depth, format, mipCount,
                       uploadFlags, colorSpace);
}

bool GfxDeviceClient::CreateSparseTexture(TextureID texture, int width, int height, int format, int mipCount,
                                          int colorSpace, int* tileWidth, int* tileHeight)
{
    bool result = false;
    // tileWidth, tileHeight and result are addresses in the caller's memory, to be filled before
    // CallWithReply returns. result stays false when there is no device to ask.
    CallWithReply(
        kGfxCmd_CreateSparseTexture,
        [&](GfxStream::Writer& writer)
        {
            writer.Item(texture);
            for (int word : {width, height, format, mipCount, colorSpace})
                writer.Item(word);
            writer.Item(tileWidth);
            writer.Item(tileHeight);
            writer.Item(&result);
        },
        [&](GfxThreadableDevice& device) {
            result =
                device.CreateSparseTexture(texture, width, height, format, mipCount, colorSpace, tileWidth, tileHeight);
        });
    return result;
}

void GfxDeviceClient::UploadSparseTextureTile(TextureID texture, int tileX, int tileY, int mipLevel, const void* data,
                                              size_t dataSize, int dataStride)
{
    if (m_Serializing)
        MarkNotReusable();
    if (!m_Serializing)
    {
        if (m_RealDevice != nullptr)
            m_RealDevice->UploadSparseTextureTile(texture, tileX, tileY, mipLevel, data, dataSize, dataStride);
        return;
    }
    // A tile without data is sent as size 0 with no data block, so the size alone tells the reader
    // whether one follows. Null data with a nonzero size and a pointer with size 0 come to the
    // same thing.
    const bool hasData = data != nullptr && dataSize != 0;
    GfxStream::Writer writer = Begin(kGfxCmd_UploadSparseTextureTile);
    writer.Item(texture);
    for (int word : {tileX, tileY, mipLevel})
        writer.Item(word);
    writer.Item(static_cast<uint64_t>(hasData ? dataSize : 0));
    writer.Item(dataStride);
    if (hasData)
        writer.DataBlock(data, dataSize, false);
    writer.Submit();
}

// ---- Creation ----

GfxDevice* CreateGfxDeviceClient(GfxDeviceRenderer kind, unsigned flags)
{
    // Builds the client first and the real device second; AttachRealDevice joins them and, when
    // threaded, starts the worker. With kGfxCreateNoRealDevice the client is returned without a
    // device, and its direct calls do nothing where they find m_RealDevice null.
    const bool threaded = (flags & kGfxCreateThreaded) != 0;
    GfxDeviceClient* client = VANTO_NEW(GfxDeviceClient, kMemGfxDevice)(threaded, flags, kGfxClientCommandBufferSize);
    if ((flags & kGfxCreateNoRealDevice) != 0)
        return client;
    GfxDevice* made = CreateRealGfxDevice(kind);
    // The client needs the threadable interface. A device without it, or no device at all, makes
    // the creation fail: what was made is deleted, the client too, and the caller gets null.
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

// Installs CreateGfxDeviceClient as the factory and passes on what SetGfxDeviceClientFactory
// returns.
GfxDeviceClientFactory RegisterGfxDeviceClient()
{
    return SetGfxDeviceClientFactory(&CreateGfxDeviceClient);
}
