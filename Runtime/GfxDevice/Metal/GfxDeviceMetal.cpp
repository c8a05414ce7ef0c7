/*
 * Runs the Metal device's frame cycle: creation from the shell's hooks, command buffers and
 * encoders, back buffer set-up, and present. PresentFrame closes the open pass, lets the shell
 * finish on the current command buffer, commits it through EndCommandBuffer and at once starts the
 * next frame with BeginMetalFrame. BeginFrame then notices the new frame number and takes the
 * shell's surfaces into the two static back buffer records. A semaphore shared with the completion
 * handlers limits the frames in flight. The small setters only mark state dirty, to be sent again
 * later.
 */
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/MetalFinalBlit.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Runtime/Platform/InterfaceRegistry.h"
#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
// The sixteen descriptor classes, looked up once before the first device is built.
const char* const kMetalDescriptorClassNames[] = {"MTLDepthStencilDescriptor",
                                                  "MTLStencilDescriptor",
                                                  "MTLRenderPipelineDescriptor",
                                                  "MTLComputePipelineDescriptor",
                                                  "MTLRenderPipelineColorAttachmentDescriptor",
                                                  "MTLRenderPassDescriptor",
                                                  "MTLRenderPassAttachmentDescriptor",
                                                  "MTLRenderPassColorAttachmentDescriptor",
                                                  "MTLRenderPassDepthAttachmentDescriptor",
                                                  "MTLRenderPassStencilAttachmentDescriptor",
                                                  "MTLSamplerDescriptor",
                                                  "MTLVertexDescriptor",
                                                  "MTLVertexAttributeDescriptor",
                                                  "MTLVertexBufferLayoutDescriptor",
                                                  "MTLTextureDescriptor",
                                                  "MTLCompileOptions"};
// Entry i belongs to name i above. Entries are null until the lookup runs, and stay null when
// there is no bundle.
const GPUClass* s_DescriptorClasses[std::size(kMetalDescriptorClassNames)] = {};

// Static, so their addresses hold while BeginFrame changes what they describe. The device's back
// buffer pointers and the target setup both refer to them.
RenderSurfaceMetal s_BackBufferColor{};
RenderSurfaceMetal s_BackBufferDepth{};

// Overwrites the whole table on every device creation. Shell hooks are optional, so a missing
// GetMetalBundle is treated like a null bundle.
void LookUpDescriptorClasses()
{
    GPUBundle* bundle =
        GetMetalShellServices().GetMetalBundle != nullptr ? GetMetalShellServices().GetMetalBundle() : nullptr;
    for (size_t i = 0; i < std::size(kMetalDescriptorClassNames); ++i)
        s_DescriptorClasses[i] = bundle != nullptr ? bundle->classNamed(kMetalDescriptorClassNames[i]) : nullptr;
}

// Null when the shell gives no hook or no queue. NewCommandBuffer then does nothing.
GPUCommandQueue* ShellCommandQueue()
{
    const MetalShellServices& shell = GetMetalShellServices();
    return shell.GetMetalCommandQueue != nullptr ? shell.GetMetalCommandQueue() : nullptr;
}

// Starts from an empty record because the statics outlive a device, and a second one must not
// inherit the first one's textures or flags.
void InitBackBufferRecord(RenderSurfaceMetal& record, bool color)
{
    record = RenderSurfaceMetal{};
    record.samples = 1;
    record.dimension = 2;
    record.isBackBuffer = 1;
    record.isColor = color ? 1 : 0;
}

// Fits the factory signature; the renderer argument is ignored, since this factory makes one kind
// only.
GfxDevice* CreateMetalDeviceOfKind(GfxDeviceRenderer)
{
    return CreateGfxDeviceMetal();
}
} // namespace

// The state retains what it keeps, so the framework's autoreleased results go to a pool of their own:
// the device then runs on any thread, the render worker's included, without one in place.
void MetalCommandState::NewCommandBuffer(GPUCommandQueue* queue)
{
    // Without a queue commandBuffer stays null, so code that encodes or commits has to test for
    // it.
    if (queue == nullptr)
        return;
    GPUAutoreleasePool pool;
    // The old pointer is overwritten without a release, so callers come here only when
    // commandBuffer is null.
    commandBuffer = GPURetain(queue->commandBuffer());
    // Enqueuing reserves the buffer's place in the queue now, so execution order follows creation
    // order and not the time of the commit.
    commandBuffer->enqueue();
}

void MetalCommandState::Commit(bool wait)
{
    // Metal does not allow a commit while an encoder is open. Only the compute encoder is ended
    // here; the caller must already have ended the render pass.
    EndComputeEncoder();
    if (commandBuffer == nullptr)
        return;
    commandBuffer->commit();
    if (wait)
        commandBuffer->waitUntilCompleted();
    // The pointer must be null after this, because BeginMetalFrame and BeginFrame create a buffer
    // only when they find none.
    GPURelease(commandBuffer);
}

// Needs a current command buffer and no open render encoder: neither is checked, and the stored
// pointers are overwritten. The flag records which form was opened, so that EndRenderEncoder
// closes the same one.
void MetalCommandState::BeginRenderEncoder(GPURenderPassDescriptor* descriptor, bool parallelForm)
{
    GPUAutoreleasePool pool;
    passDescriptor = GPURetain(descriptor);
    parallel = parallelForm;
    if (parallelForm)
        parallelEncoder = GPURetain(commandBuffer->parallelRenderCommandEncoderWithDescriptor(descriptor));
    else
        renderEncoder = GPURetain(commandBuffer->renderCommandEncoderWithDescriptor(descriptor));
}

// With no encoder open this only drops the descriptor and resets the flag. An encoder has to be
// ended before its last reference goes.
void MetalCommandState::EndRenderEncoder()
{
    GPURelease(passDescriptor);
    if (parallel && parallelEncoder != nullptr)
    {
        parallelEncoder->endEncoding();
        GPURelease(parallelEncoder);
    }
    else if (renderEncoder != nullptr)
    {
        renderEncoder->endEncoding();
        GPURelease(renderEncoder);
    }
    parallel = false;
}

// Does nothing when no encoder is open, which lets Commit and the destructor call it
// unconditionally.
void MetalCommandState::EndComputeEncoder()
{
    if (computeEncoder == nullptr)
        return;
    computeEncoder->endEncoding();
    GPURelease(computeEncoder);
}

// The extra autoreleased reference keeps the encoder alive for the caller until its pool drains,
// even if EndComputeEncoder runs meanwhile.
GPUComputeCommandEncoder* MetalCommandState::GetComputeEncoder() const
{
    return GPURetainAutorelease(computeEncoder);
}

RenderSurfaceMetal& GfxDeviceMetal::BackBufferColorRecord()
{
    return s_BackBufferColor;
}

RenderSurfaceMetal& GfxDeviceMetal::BackBufferDepthRecord()
{
    return s_BackBufferDepth;
}

// The shell sets up its display before it is asked for the screen size and the device. Without a
// framework device the result is null and the capabilities are left untouched; otherwise they are
// filled before the constructor runs.
GfxDevice* CreateGfxDeviceMetal()
{
    LookUpDescriptorClasses();
    const MetalShellServices& shell = GetMetalShellServices();
    if (shell.InitMainDisplayRendering != nullptr)
        shell.InitMainDisplayRendering();
    uint32_t width = 0, height = 0;
    if (shell.GetScreenSize != nullptr)
        shell.GetScreenSize(width, height);
    PrintConsoleLog("Init: screen size %ux%u\n", width, height);
    GPUDevice* device = GetMetalShellDevice();
    if (device == nullptr)
        return nullptr;
    InitMetalGraphicsCaps(*device, GetGraphicsCaps());
    return new (NewWithLabel(sizeof(GfxDeviceMetal), kMemGfxDevice, 16, "", __LINE__)) GfxDeviceMetal();
}

// Installs the program factory as well, but only the previous device factory is returned, so a
// caller can restore just that one.
RealGfxDeviceFactory RegisterGfxDeviceMetal()
{
    SetMetalGpuProgramFactory(&CreateGpuProgramMetal);
    return SetMetalDeviceFactory(&CreateMetalDeviceOfKind);
}

GPUCommandQueue* GetMetalCommandQueueForFrame()
{
    return ShellCommandQueue();
}

// Asks the real device, not a client in front of it. The renderer check is what makes the downcast
// valid when another back end is active.
GPUCommandBuffer* GetCurrentMetalCommandBuffer()
{
    GfxDevice* device = GetUncheckedRealGfxDevice();
    if (device == nullptr || device->GetRenderer() != kGfxRendererMetal)
        return nullptr;
    return GPURetainAutorelease(static_cast<GfxDeviceMetal*>(device)->GetCommandBuffer());
}

GfxDeviceMetal::GfxDeviceMetal()
{
    m_Renderer = kGfxRendererMetal;
    m_MaxBufferedFrames = kMaxFramesInFlight;
    m_BackendFrameSetting = 2; // the default depth format: depth and stencil
    m_IsThreadable = true;
    m_GlobalDepthBias = 0.0f;
    m_GlobalSlopeDepthBias = 0.0f;
    m_UserBackfaceMode = false;

    // Fills the semaphore with four permits. Each EndCommandBuffer takes one and each completed
    // buffer returns one, so with four buffers unfinished the fifth call waits.
    for (int i = 0; i < kMaxFramesInFlight; ++i)
        m_FrameSemaphore->Signal();

    InitBackBufferRecord(s_BackBufferColor, true);
    InitBackBufferRecord(s_BackBufferDepth, false);
    m_BackBufferColor = &s_BackBufferColor;
    m_BackBufferDepth = &s_BackBufferDepth;

    // GetBoundTexture reports -1 for a slot until something is bound there.
    for (auto& stage : m_BoundTextures)
        std::fill(std::begin(stage), std::end(stage), static_cast<TextureID>(-1));
    // The ring needs its device before it can supply the first buffer.
    m_ConstantRing.SetDevice(GetMetalShellDevice());
    m_ConstantRing.NextBuffer();
    InvalidateState();
    ResetFrameStats();

    static const float kOnes[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    // A "new" call already returns an owned reference, so there is no extra retain and the
    // destructor releases it. Without a device the stream stays null.
    if (GPUDevice* device = GetMetalShellDevice())
        m_DefaultVertexStream = device->newBufferWithBytes(kOnes, sizeof(kOnes), 0);

    // Sent last, so listeners meet a fully built device; the destructor sends the shutdown event
    // first for the same reason.
    SendDeviceEvent(kDeviceEventInitialize, kGfxRendererMetal);
}

GfxDeviceMetal::~GfxDeviceMetal()
{
    SendDeviceEvent(kDeviceEventShutdown, kGfxRendererMetal);
    ReleaseClearResources();
    ReleaseFinalBlitResources();
    m_VertexDeclarations.Clear();
    ReleaseDynamicVBO();
    ReleaseDefaultVertexStreams();
    // Encoders are ended before the command buffer they write to is released. That buffer is
    // dropped uncommitted, and frames already on the GPU are not waited for: their handlers hold
    // the semaphore themselves.
    if (m_Commands.renderEncoder != nullptr || m_Commands.parallelEncoder != nullptr)
        m_Commands.EndRenderEncoder();
    m_Commands.EndComputeEncoder();
    GPURelease(m_Commands.commandBuffer);
    GPURelease(m_DefaultVertexStream);
    m_ConstantRing.Reset();
    ReleaseSamplerStates();
    ReleaseDrawStates();
    ReleaseComputeBuffers();
    ReleaseComputePipelines();
}

// Forgets what was sent, so the next draw applies everything again. This is needed whenever
// encoding moves to a new command buffer, whose encoders inherit no state.
void GfxDeviceMetal::InvalidateState()
{
    GfxThreadableDevice::InvalidateState();
    m_RasterStateDirty = true;
    m_DepthStencilStateDirty = true;
    m_TexturesDirty = true;
    m_CurrentPipeline = nullptr;
    m_PipelineSent = false;
}

void GfxDeviceMetal::SetInvertProjectionMatrix(bool invert)
{
    if (invert == m_InvertProjectionMatrix)
        return;
    GfxThreadableDevice::SetInvertProjectionMatrix(invert);
    // The winding and the stencil faces follow the projection's sign.
    m_TransformDirty |= kProjectionChanged;
    m_RasterStateDirty = true;
    m_DepthStencilStateDirty = true;
}

// The comparison must come before the store. The flag is only ever added to: switching false,
// true, false before a draw leaves it set, so an earlier pending change is not lost. The next
// three setters work the same way.
void GfxDeviceMetal::SetUserBackfaceMode(bool enable)
{
    m_RasterStateDirty = m_RasterStateDirty || enable != m_UserBackfaceMode;
    m_UserBackfaceMode = enable;
}

void GfxDeviceMetal::SetForceCullMode(int cullMode)
{
    m_RasterStateDirty = m_RasterStateDirty || cullMode != m_ForcedCullMode;
    m_ForcedCullMode = cullMode;
}

void GfxDeviceMetal::SetWireframe(bool wireframe)
{
    m_RasterStateDirty = m_RasterStateDirty || wireframe != m_Wireframe;
    m_Wireframe = wireframe;
}

void GfxDeviceMetal::SetOddNegativeScale(bool mirrored)
{
    m_RasterStateDirty = m_RasterStateDirty || mirrored != m_OddNegativeScale;
    m_OddNegativeScale = mirrored;
}

// Marks the raster state dirty even when both values are unchanged.
void GfxDeviceMetal::SetGlobalDepthBias(float bias, float slopeBias)
{
    m_GlobalDepthBias = bias;
    m_GlobalSlopeDepthBias = slopeBias;
    m_RasterStateDirty = true;
}

void GfxDeviceMetal::DestroySubProgram(SubProgram* subProgram)
{
    delete subProgram;
}

GpuProgram* GfxDeviceMetal::CreateGpuProgram(int programType, const GpuProgramSource* source,
                                             CreateGpuProgramOutput* output)
{
    return CreateGpuProgramOfType(GetRenderer(), GetGraphicsCaps(), programType, source, output);
}

void GfxDeviceMetal::DestroyGpuProgram(GpuProgram* program)
{
    if (program == nullptr)
        return;
    // There is no early exit, because one program may fill several stages. Clearing the slots
    // keeps IsShaderActive and later draws from using a deleted program.
    for (int stage = 0; stage < kShaderStageCount; ++stage)
    {
        if (m_StagePrograms[stage] == program)
        {
            m_StagePrograms[stage] = nullptr;
            m_StageProgramParameters[stage] = nullptr;
        }
    }
    // Must run while the program still exists, before the delete below.
    EvictPipelinesOf(program);
    VantoDelete(program, kMemGfxDevice);
}

void GfxDeviceMetal::SetGpuProgramName(GpuProgram* program, const char* name)
{
    // The implementation check guards the downcast; a null program or one of another kind is
    // ignored.
    if (program != nullptr && program->GetImplementation() == 2)
        static_cast<GpuProgramMetal*>(program)->SetName(name);
}

VertexDeclaration* GfxDeviceMetal::GetVertexDeclaration(const ChannelInfoArray& layout)
{
    return m_VertexDeclarations.GetVertexDeclaration(layout);
}

void* GfxDeviceMetal::GetNativeDevicePointer()
{
    return GetMetalShellDevice();
}

void GfxDeviceMetal::BeginMetalFrame(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    // The new number is what makes the next BeginFrame fetch the shell's surfaces again.
    MetalFrameCounter().fetch_add(1, std::memory_order_seq_cst);
    GPUCommandQueue* queue = ShellCommandQueue();
    if (m_Commands.commandBuffer == nullptr)
        m_Commands.NewCommandBuffer(queue);
    GfxDevice& current = GetGfxDevice();
    // The arguments may be a client's proxies, so the current device translates them into real
    // surfaces first.
    GetRealGfxDevice().SetBackBufferSurfaces(current.GetRealRenderSurface(color), current.GetRealRenderSurface(depth));
    s_BackBufferColor.contentsState = 1;
    s_BackBufferDepth.contentsState = 1;
    if (GetGraphicsCaps().hasDepthStencilResolve)
    {
        s_BackBufferColor.metalFlags &= ~kMetalSurfaceRendersToResolve;
        s_BackBufferDepth.metalFlags &= ~kMetalSurfaceRendersToResolve;
    }
    RenderTargetSetup setup;
    setup.color[0] = &s_BackBufferColor;
    setup.depth = &s_BackBufferDepth;
    setup.colorCount = 1;
    setup.cubeFace = -1;
    // The load actions repeat the contentsState set to 1 above, while the store actions come from
    // the records.
    setup.colorLoadAction[0] = s_BackBufferColor.contentsState;
    setup.colorStoreAction[0] = s_BackBufferColor.storeAction;
    setup.depthLoadAction = s_BackBufferDepth.contentsState;
    setup.depthStoreAction = s_BackBufferDepth.storeAction;
    SetRenderTargets(setup);
    // Moves to another ring buffer, since the GPU may still be reading the constants of the frame
    // just committed.
    m_ConstantRing.NextBuffer();
}

void GfxDeviceMetal::BeginFrame()
{
    const uint32_t frame = MetalFrameCounter().load(std::memory_order_seq_cst);
    // Does the per-frame work once per number. With the counter at 8 and 7 last seen, the shell
    // starts its frame and the surfaces are aliased; a second BeginFrame at 8 skips this. The
    // initial -1 differs from a counter of 0, so the first frame qualifies too.
    if (static_cast<int32_t>(frame) != m_LastSeenFrame)
    {
        const MetalShellServices& shell = GetMetalShellServices();
        if (shell.StartFrameRendering != nullptr)
            shell.StartFrameRendering();
        GfxDevice& current = GetGfxDevice();
        if (shell.GetMainDisplayColorSurface != nullptr)
            AliasRenderSurface(&s_BackBufferColor, current.GetRealRenderSurface(shell.GetMainDisplayColorSurface()));
        if (shell.GetMainDisplayDepthSurface != nullptr)
            AliasRenderSurface(&s_BackBufferDepth, current.GetRealRenderSurface(shell.GetMainDisplayDepthSurface()));
        // Set again because aliasing may have brought over the flags of the shell's own surfaces.
        s_BackBufferColor.isBackBuffer = s_BackBufferDepth.isBackBuffer = 1;
        m_LastSeenFrame = static_cast<int32_t>(frame);
    }
    m_InsideFrame = true;
    // Covers the first frame, before any PresentFrame has called BeginMetalFrame.
    if (m_Commands.commandBuffer == nullptr)
        m_Commands.NewCommandBuffer(ShellCommandQueue());
}

void GfxDeviceMetal::EndFrame()
{
    m_InsideFrame = false;
}

void GfxDeviceMetal::EndCommandBuffer()
{
    m_ConstantRing.FrameMaintenance();
    // Blocks while four command buffers are unfinished, which keeps the CPU from running further
    // ahead of the GPU.
    m_FrameSemaphore->WaitForSignal();
    if (m_Commands.commandBuffer != nullptr)
    {
        const uint32_t frame = MetalFrameCounter().load(std::memory_order_seq_cst);
        // Handlers must be added before the commit. The frame number is captured by value because
        // the counter moves on before the GPU finishes, and the semaphore by shared pointer
        // because the device may be gone by then.
        m_Commands.commandBuffer->addCompletedHandler(
            [frame, semaphore = m_FrameSemaphore](GPUCommandBuffer*)
            {
                // Stored before the signal, so a thread woken by it already sees this frame as
                // completed.
                MetalLastCompletedFrame().store(frame, std::memory_order_release);
                semaphore->Signal();
            });
    }
    else
    {
        // With no buffer there is no handler to return the permit. Without this, four such calls
        // would use up the permits and the next would wait forever.
        m_FrameSemaphore->Signal();
    }
    m_Commands.Commit(false);
}

void GfxDeviceMetal::PresentFrame()
{
    GPUAutoreleasePool pool; // the shell's present takes the command buffer autoreleased
    // The pass must be closed before the shell encodes its final blit and before the commit.
    EndActiveRenderPass();
    const MetalShellServices& shell = GetMetalShellServices();
    if (shell.NotifyFramePresent != nullptr)
    {
        VantoFrameStats stats;
        stats.frame = MetalFrameCounter().load(std::memory_order_relaxed);
        stats.drawCalls = m_Stats.draws.calls;
        stats.renderTargetChanges = m_Stats.frame.renderTargetChanges;
        shell.NotifyFramePresent(stats);
    }
    InvalidateState();
    // Comes before EndCommandBuffer because the shell presents on the current command buffer,
    // which the commit gives away.
    if (shell.EndFrameRendering != nullptr)
        shell.EndFrameRendering();
    EndCommandBuffer();
    // Starts the next frame at once, so work between presents has a command buffer and a target.
    // If the counter was 7, the statistics and the completion handler carry 7, and it becomes 8
    // here.
    BeginMetalFrame(shell.GetMainDisplayColorSurface != nullptr ? shell.GetMainDisplayColorSurface() : nullptr,
                    shell.GetMainDisplayDepthSurface != nullptr ? shell.GetMainDisplayDepthSurface() : nullptr);
}
