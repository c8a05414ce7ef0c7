/*
 * Opens, clears and ends Metal render passes and copies pixels out of render targets. Setting
 * targets or a clear encodes no pass by itself until something needs one:
 * SetRenderTargetsFromSetup ends the old pass and stores the setup, and the next Clear or
 * EnsureRenderPass turns it into a pass descriptor. m_Setup, m_PassOpen and the applied viewport
 * and scissor are the state these methods share. Readbacks and copies have to end the render
 * encoder first, and whoever commits the command buffer must make a new one before encoding goes
 * on.
 */
#include <algorithm>
#include <cstring>
#include <iterator>
#include <utility>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDescriptors.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
// The in-pass clear's programs: position through the matrix, colour passed on.
constexpr char kMetalClearSource[] = R"(#include <metal_stdlib>
using namespace metal;
struct Globals_Type { float4x4 glstate_matrix_mvp; };
struct ClearInput { float4 position [[attribute(0)]]; half4 color [[attribute(1)]]; };
struct ClearVaryings { float4 position [[position]]; half4 color; };
vertex ClearVaryings mtlClearVertexShader(ClearInput input [[stage_in]], constant Globals_Type& Globals [[buffer(0)]])
{
    ClearVaryings output;
    output.position = Globals.glstate_matrix_mvp * input.position;
    output.color = input.color;
    return output;
}
fragment half4 mtlClearFragmentShader(ClearVaryings input [[stage_in]])
{
    return input.color;
}
)";

// Bits of the clear mask, which combine: 3 clears colour and depth, 7 stencil as well.
constexpr unsigned kMetalClearColorFlag = 1;
constexpr unsigned kMetalClearDepthFlag = 2;
constexpr unsigned kMetalClearStencilFlag = 4;
constexpr uint32_t kMetalSurfaceMipmapFlag = 2;
constexpr uint32_t kMetalSurfaceAutoMipmapFlag = 128;
constexpr int kMetalPrimitiveTriangleStrip = 4;
constexpr int kMetalCullModeNone = 0;

// Engine texture formats a readback hands out.
constexpr int kMetalReadbackRGBA32 = 4;
constexpr int kMetalReadbackRGBAHalf = 17;
constexpr int kMetalReadbackRGBAFloat = 20;
constexpr int kMetalReadbackOther = 14;

// A region of a readback or grab: non-empty and wholly inside the texture (the caller's sizes are not trusted).
bool MetalRegionInside(const GPUTexture& texture, int x, int y, int width, int height)
{
    // The sum is taken in 64 bits so that a huge x cannot wrap round and pass. For a texture 64
    // wide, x 40 with width 24 fits exactly, and width 25 is refused.
    return width > 0 && height > 0 && x >= 0 && y >= 0 && int64_t(x) + width <= texture.width() &&
           int64_t(y) + height <= texture.height();
}

void SetMetalLevelAndSlice(GPURenderPassAttachmentDescriptor& attachment, const RenderTargetSetup& setup,
                           const RenderSurfaceBase& surface)
{
    // The attachment's texture must be set before this call, since the mip limit is read from it.
    const GPUTexture* texture = attachment.texture();
    // A level past the end falls back to the last one: level 7 of a texture with 5 levels becomes
    // 4. The inner max keeps the upper bound from dropping below the lower one, which std::clamp
    // requires.
    attachment.level =
        texture != nullptr ? std::clamp(setup.mipLevel, 0, std::max(texture->mipmapLevelCount() - 1, 0)) : 0;
    attachment.slice = 0;
    attachment.depthPlane = 0;
    constexpr int kDimension3D = 3, kDimensionCube = 4, kDimension2DArray = 5;
    // The slice means a depth plane in a volume, a layer in an array and a face in a cube.
    // Negative values become 0, and other dimensions stay at slice 0.
    if (surface.dimension == kDimension3D)
        attachment.depthPlane = std::max(setup.depthSlice, 0);
    else if (surface.dimension == kDimension2DArray)
        attachment.slice = std::max(setup.depthSlice, 0);
    else if (surface.dimension == kDimensionCube)
        attachment.slice = std::clamp(setup.cubeFace, 0, 5);
}

int MetalReadbackFormatOf(int pixelFormat)
{
    switch (pixelFormat)
    {
    case kGPUPixelFormatRGBA8Unorm:
    // The sRGB variant has the same byte layout, so its bytes are handed out as they are stored.
    case kGPUPixelFormatRGBA8Unorm_sRGB:
        return kMetalReadbackRGBA32;
    case kGPUPixelFormatRGBA16Float:
        return kMetalReadbackRGBAHalf;
    case kGPUPixelFormatRGBA32Float:
        return kMetalReadbackRGBAFloat;
    default:
        return kMetalReadbackOther;
    }
}
} // namespace

void GfxDeviceMetal::BeginRenderPass(unsigned clearFlags, const ColorRGBAf& color, float depth, int stencil)
{
    // Owned here until the encoder has been made from it; released further down.
    GPURenderPassDescriptor* pass = new GPURenderPassDescriptor();
    for (int i = 0; i < m_Setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        RenderSurfaceMetal* surface = AsMetalSurface(m_Setup.color[i]);
        // The slot stays empty and later targets keep their index, so shader outputs still match
        // their attachments.
        if (surface == nullptr || surface->texture == nullptr)
            continue;
        GPURenderPassAttachmentDescriptor& attachment = *pass->colorAttachment(i);
        GPUTexture* resolve = nullptr;
        // Three cases: a surface with fewer than 2 samples, or without a resolve texture, is drawn
        // to directly; one flagged to render to its resolve texture uses that alone; any other
        // draws multisampled and resolves when the pass ends.
        if (surface->samples < 2 || surface->resolveTexture == nullptr)
            attachment.setTexture(surface->texture);
        else if ((surface->metalFlags & kMetalSurfaceRendersToResolve) != 0)
            attachment.setTexture(surface->resolveTexture);
        else
        {
            attachment.setTexture(surface->texture);
            resolve = surface->resolveTexture;
        }
        SetMetalLevelAndSlice(attachment, m_Setup, *surface);
        attachment.clearColor = {color.r, color.g, color.b, color.a};
        const uint8_t load = m_Setup.colorLoadAction[i];
        // A clear asked for by the caller wins over the setup's load action. Without one, 2 means
        // don't care, 1 means clear and any other value loads the old contents.
        attachment.loadAction = (clearFlags & kMetalClearColorFlag) != 0 ? kGPULoadActionClear
                                : load == 2                              ? kGPULoadActionDontCare
                                : load == 1                              ? kGPULoadActionClear
                                                                         : kGPULoadActionLoad;
        if (resolve != nullptr)
        {
            // The resolve takes the place of the setup's store action, which is not looked at in
            // this case.
            attachment.setResolveTexture(resolve);
            attachment.storeAction = kGPUStoreActionMultisampleResolve;
        }
        else
            attachment.storeAction = m_Setup.colorStoreAction[i] == 1 ? kGPUStoreActionDontCare : kGPUStoreActionStore;
    }

    RenderSurfaceMetal* depthSurface = AsMetalSurface(m_Setup.depth);
    // Colour drawn straight to a single-sample resolve texture needs depth of the same sample
    // count, as Metal wants one count across a pass. The textures are made on first use, before
    // the attachments below choose between them and the multisample ones.
    if (depthSurface != nullptr && depthSurface->texture != nullptr && depthSurface->isBackBuffer == 0 &&
        (depthSurface->metalFlags & kMetalSurfaceRendersToResolve) != 0 && depthSurface->resolveDepthTexture == nullptr)
        CreateSingleSampleDepthTextures(depthSurface, depthSurface->depthFormat);
    // Written into m_Setup itself, so the value outlasts this pass. Both the depth and the stencil
    // store action below read it.
    if (depthSurface != nullptr && depthSurface->samples >= 2)
        m_Setup.depthStoreAction = 1; // a multisample depth is never kept
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (depthSurface != nullptr && depthSurface->texture != nullptr)
    {
        const bool toResolve = (depthSurface->metalFlags & kMetalSurfaceRendersToResolve) != 0;
        GPURenderPassAttachmentDescriptor& attachment = *pass->depthAttachment();
        attachment.setTexture(toResolve && depthSurface->resolveDepthTexture != nullptr
                                  ? depthSurface->resolveDepthTexture
                                  : depthSurface->texture);
        SetMetalLevelAndSlice(attachment, m_Setup, *depthSurface);
        attachment.clearDepth = depth;
        attachment.loadAction = (clearFlags & kMetalClearDepthFlag) != 0 || m_Setup.depthLoadAction == 1
                                    ? kGPULoadActionClear
                                : m_Setup.depthLoadAction == 2 ? kGPULoadActionDontCare
                                                               : kGPULoadActionLoad;
        attachment.storeAction = m_Setup.depthStoreAction == 1 ? kGPUStoreActionDontCare : kGPUStoreActionStore;
        // Applies when the multisample depth is the one drawn to and the device can resolve depth.
        // It then overrides the store action just chosen.
        if (depthSurface->resolveDepthTexture != nullptr && !toResolve && caps.hasDepthStencilResolve)
        {
            attachment.setResolveTexture(depthSurface->resolveDepthTexture);
            attachment.storeAction = kGPUStoreActionMultisampleResolve;
        }
    }
    if (depthSurface != nullptr && depthSurface->stencilTexture != nullptr)
    {
        const bool toResolve = (depthSurface->metalFlags & kMetalSurfaceRendersToResolve) != 0;
        GPURenderPassAttachmentDescriptor& attachment = *pass->stencilAttachment();
        attachment.setTexture(toResolve && depthSurface->resolveStencilTexture != nullptr
                                  ? depthSurface->resolveStencilTexture
                                  : depthSurface->stencilTexture);
        SetMetalLevelAndSlice(attachment, m_Setup, *depthSurface);
        attachment.clearStencil = static_cast<unsigned>(stencil);
        // Stencil has its own clear flag but no load or store action of its own: it follows the
        // depth's.
        attachment.loadAction = (clearFlags & kMetalClearStencilFlag) != 0 || m_Setup.depthLoadAction == 1
                                    ? kGPULoadActionClear
                                : m_Setup.depthLoadAction == 2 ? kGPULoadActionDontCare
                                                               : kGPULoadActionLoad;
        attachment.storeAction = m_Setup.depthStoreAction == 1 ? kGPUStoreActionDontCare : kGPUStoreActionStore;
        if (depthSurface->resolveStencilTexture != nullptr && toResolve && caps.hasDepthStencilResolve)
            attachment.loadAction = kGPULoadActionClear;
    }

    // A buffer that is already open is kept, so several passes of a frame share it.
    if (m_Commands.commandBuffer == nullptr)
        m_Commands.NewCommandBuffer(GetMetalCommandQueueForFrame());
    m_Commands.BeginRenderEncoder(pass, false);
    pass->release();
    // A new Metal encoder starts from default state, so what was remembered as set on the last one
    // no longer holds and must be sent again.
    InvalidateState();
    // Has to come before the next call, which returns without doing anything while no pass is
    // marked open.
    m_PassOpen = true;
    ApplyViewportAndScissor();
}

void GfxDeviceMetal::EnsureRenderPass()
{
    // With no clear flags the setup's load actions decide, so existing contents survive unless the
    // setup itself says otherwise.
    if (!m_PassOpen)
        BeginRenderPass(0, ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f), 1.0f, 0);
}

void GfxDeviceMetal::ApplyViewportAndScissor()
{
    GPURenderCommandEncoder* encoder = m_Commands.renderEncoder;
    // Quietly does nothing without a pass; the stored rectangles are sent when BeginRenderPass
    // calls this again.
    if (!m_PassOpen || encoder == nullptr)
        return;
    encoder->setViewport(m_AppliedViewport.x, m_AppliedViewport.y, m_AppliedViewport.width, m_AppliedViewport.height,
                         0.0, 1.0);
    encoder->setScissorRect(m_AppliedScissor.x, m_AppliedScissor.y, m_AppliedScissor.width, m_AppliedScissor.height);
}

void GfxDeviceMetal::EndActiveRenderPass()
{
    if (!m_PassOpen)
        return;
    // Metal allows one open encoder per command buffer, so the render encoder must end before the
    // blit encoders below are made.
    m_Commands.EndRenderEncoder();
    for (int i = 0; i < m_Setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        RenderSurfaceMetal* surface = AsMetalSurface(m_Setup.color[i]);
        const uint32_t mipmaps = kMetalSurfaceMipmapFlag | kMetalSurfaceAutoMipmapFlag;
        // Both bits are needed, 2 + 128 = 130: a surface that has mipmaps but not the automatic
        // flag is left alone.
        if (surface == nullptr || surface->texture == nullptr || (surface->flags & mipmaps) != mipmaps)
            continue;
        // Frees the autoreleased blit encoder at the end of each round instead of holding it for
        // the caller's pool.
        GPUAutoreleasePool pool;
        GPUBlitCommandEncoder* blit = m_Commands.commandBuffer->blitCommandEncoder();
        blit->generateMipmapsForTexture(surface->texture);
        blit->endEncoding();
    }
    // The loop above still needed the old targets, so the reset comes last. From here a pass
    // opened without new targets draws to the back buffer, with viewport and scissor covering it.
    // When no pass was open the early return leaves the setup as it was.
    m_Setup.color[0] = &BackBufferColorRecord();
    m_Setup.depth = &BackBufferDepthRecord();
    m_Setup.mipLevel = 0;
    m_AppliedViewport = m_AppliedScissor = RectInt{0, 0, BackBufferColorRecord().width, BackBufferColorRecord().height};
    m_PassOpen = false;
}

void GfxDeviceMetal::SetRenderTargetsFromSetup(const RenderTargetSetup& setup)
{
    // A multisample surface that leaves its slot loses the flag, so when it is bound again it
    // draws to its multisample texture. A surface staying in the same slot keeps it.
    if (GetGraphicsCaps().hasMultisampleAutoResolve)
    {
        for (int i = 0; i < m_Setup.colorCount && i < kMaxSupportedRenderTargets; ++i)
        {
            RenderSurfaceMetal* surface = AsMetalSurface(m_Setup.color[i]);
            if (surface != nullptr && surface->samples >= 2 && setup.color[i] != surface)
                surface->metalFlags &= ~kMetalSurfaceRendersToResolve;
        }
        RenderSurfaceMetal* depth = AsMetalSurface(m_Setup.depth);
        if (depth != nullptr && depth->samples >= 2 && setup.depth != depth)
            depth->metalFlags &= ~kMetalSurfaceRendersToResolve;
    }
    // Must run before m_Setup is replaced: ending the pass generates mipmaps for the old targets
    // and then resets the setup to the back buffer, which would overwrite the new one.
    static_cast<GfxDeviceMetal&>(GetRealGfxDevice()).EndActiveRenderPass();
    m_Setup = setup;
    m_PassOpen = false;
    const RenderSurfaceBase* color = m_Setup.color[0];
    // Each mip level halves the size: a target 256 wide at level 2 gives 64. Without a first
    // colour target the rectangles are empty until the caller sets them.
    const int width = color != nullptr ? color->width >> m_Setup.mipLevel : 0;
    const int height = color != nullptr ? color->height >> m_Setup.mipLevel : 0;
    m_AppliedViewport = m_AppliedScissor = RectInt{0, 0, width, height};
}

// An equal setup returns early: the open pass goes on and m_Setup keeps its earlier load and store
// actions. The whole colour array is compared, slots beyond the colour count included, so a
// leftover pointer there counts as a change.
void GfxDeviceMetal::SetRenderTargetsImpl(const RenderTargetSetup& setup)
{
    // Flags and load and store actions do not make a new target.
    if (std::memcmp(setup.color, m_Setup.color, sizeof(setup.color)) == 0 && setup.depth == m_Setup.depth &&
        setup.colorCount == m_Setup.colorCount && setup.mipLevel == m_Setup.mipLevel &&
        setup.cubeFace == m_Setup.cubeFace && setup.depthSlice == m_Setup.depthSlice)
        return;
    ++m_Stats.frame.renderTargetChanges;
    InvalidateState();
    SetRenderTargetsFromSetup(setup);
}

void GfxDeviceMetal::Clear(unsigned clearFlags, const ColorRGBAf* color, float depth, int stencil)
{
    // A null colour clears to transparent black.
    const ColorRGBAf clearColor = color != nullptr ? *color : ColorRGBAf(0.0f, 0.0f, 0.0f, 0.0f);
    // With no pass open the clear becomes the load action of a new one and costs no draw. A depth
    // of 1, the far plane for the caller, becomes 1 - 1 = 0.
    if (!m_PassOpen)
        BeginRenderPass(clearFlags, clearColor, 1.0f - depth, stencil); // reversed depth range
    else
        ClearInsidePass(clearFlags, clearColor);
}

void GfxDeviceMetal::BuildClearResources()
{
    // The vertex program stands for all four objects, which are made and released together.
    if (m_ClearResources.vertexProgram != nullptr)
        return;
    // The length given includes the terminating zero.
    m_ClearResources.vertexProgram = VANTO_NEW(GpuProgramMetal, kMemGfxDevice)();
    m_ClearResources.vertexProgram->LoadProgram(kShaderStageVertex, kMetalClearSource, sizeof(kMetalClearSource),
                                                "mtlClearVertexShader");
    m_ClearResources.fragmentProgram = VANTO_NEW(GpuProgramMetal, kMemGfxDevice)();
    m_ClearResources.fragmentProgram->LoadProgram(kShaderStageFragment, kMetalClearSource, sizeof(kMetalClearSource),
                                                  "mtlClearFragmentShader");
    for (GpuProgramMetal* program : {m_ClearResources.vertexProgram, m_ClearResources.fragmentProgram})
    {
        // The name is set only on a program whose function was built.
        if (program->GetFunction() != nullptr)
            program->SetName("Hidden/InternalClearMetal");
    }
    // Maps vertex channels to shader attributes: channel 0 is attribute 0, the position, and
    // channel 2 is attribute 1, the colour; -1 marks channels the shader does not read. It must
    // match ClearInput in the source above.
    const int32_t channels[GpuProgram::kVertexChannelCount] = {0, -1, 1, -1, -1, -1, -1, -1};
    m_ClearResources.vertexProgram->SetChannelInputs(channels);
    m_ClearResources.vertexParameters = VANTO_NEW(GpuProgramParameters, kMemGfxDevice)();
    // The 64 bytes hold one 4x4 float matrix, 16 values of 4 bytes. Buffer and matrix carry the
    // names used in the shader source.
    const int globals =
        m_ClearResources.vertexParameters->AddConstantBuffer("Globals", 64, 0, kConstantBufferOrdinary, nullptr);
    m_ClearResources.vertexParameters->AddMatrixParam("glstate_matrix_mvp", 0, 0, 0, 4, 4, globals, nullptr);
    (void)m_ClearResources.vertexParameters->MakeReady();
    // Left empty: the fragment function reads nothing but the interpolated colour.
    m_ClearResources.fragmentParameters = VANTO_NEW(GpuProgramParameters, kMemGfxDevice)();
}

void GfxDeviceMetal::ReleaseClearResources()
{
    // Each pointer is null before its object is deleted, so a later BuildClearResources starts
    // afresh.
    VantoDelete(std::exchange(m_ClearResources.vertexProgram, nullptr), kMemGfxDevice);
    VantoDelete(std::exchange(m_ClearResources.fragmentProgram, nullptr), kMemGfxDevice);
    VantoDelete(std::exchange(m_ClearResources.vertexParameters, nullptr), kMemGfxDevice);
    VantoDelete(std::exchange(m_ClearResources.fragmentParameters, nullptr), kMemGfxDevice);
}

// Inside a pass the clear is a full-target quad at the far plane writing stencil 0, whatever depth
// and stencil the caller gave: only a clear that opens the pass uses them. The clear programs are
// current while it is drawn and the caller's come back after.
void GfxDeviceMetal::ClearInsidePass(unsigned clearFlags, const ColorRGBAf& color)
{
    BuildClearResources();
    GpuProgram* savedPrograms[kShaderStageCount];
    const GpuProgramParameters* savedParameters[kShaderStageCount];
    // Both arrays are copied because setting the clear programs replaces the device's own entries.
    std::copy(std::begin(m_StagePrograms), std::end(m_StagePrograms), savedPrograms);
    std::copy(std::begin(m_StageProgramParameters), std::end(m_StageProgramParameters), savedParameters);
    // Indexed by shader stage; stage 0 has no program, so its entry is null.
    GpuProgram* clearPrograms[kShaderStageCount] = {nullptr, m_ClearResources.vertexProgram,
                                                    m_ClearResources.fragmentProgram};
    const GpuProgramParameters* clearParameters[kShaderStageCount] = {nullptr, m_ClearResources.vertexParameters,
                                                                      m_ClearResources.fragmentParameters};
    SetShadersThreadable(clearPrograms, clearParameters, nullptr);
    // Wireframe would draw the edges of the two triangles instead of filling the target, so it is
    // off for this draw and put back afterwards.
    const bool wireframe = m_Wireframe;
    m_Wireframe = false;

    GPURenderCommandEncoder* encoder = m_Commands.renderEncoder;
    // The quad must show whichever way its triangles wind.
    encoder->setCullMode(kMetalCullModeNone);
    if ((clearFlags & kMetalClearStencilFlag) != 0)
        encoder->setStencilReferenceValue(0);
    // x, y, z (reversed: 0 is far), w, then the colour of every vertex.
    const float far = 0.0f;
    // Order for a triangle strip: bottom left, top left, bottom right, top right, which gives
    // triangles 0-1-2 and 1-2-3. A vertex is 8 floats or 32 bytes, the whole quad 128.
    const float quad[4][8] = {{-1.0f, -1.0f, far, 1.0f, color.r, color.g, color.b, color.a},
                              {-1.0f, 1.0f, far, 1.0f, color.r, color.g, color.b, color.a},
                              {1.0f, -1.0f, far, 1.0f, color.r, color.g, color.b, color.a},
                              {1.0f, 1.0f, far, 1.0f, color.r, color.g, color.b, color.a}};
    encoder->setVertexBytes(quad, sizeof(quad), 0);
    encoder->drawPrimitives(kMetalPrimitiveTriangleStrip, 0, 4);

    m_Wireframe = wireframe;
    SetShadersThreadable(savedPrograms, savedParameters, nullptr);
    // Cull mode, stencil reference and vertex data were sent to the encoder directly, behind the
    // remembered state. Without this the caller's next draw could skip settings that the clear has
    // changed.
    InvalidateState();
}

void GfxDeviceMetal::SetViewport(const RectInt& rect)
{
    // Two rectangles are kept: the caller's, unchanged, and the one the encoder gets.
    m_Viewport = rect;
    m_AppliedViewport = rect;
    const RenderSurfaceBase* color = m_Setup.color[0];
    // Only the back buffer is flipped, since Metal counts rows from the top. The choice depends on
    // the current target, so targets have to be set before the viewport.
    if (color != nullptr && color->isBackBuffer != 0)
        FlipRectVertically(m_AppliedViewport, color->height);
    // With no pass open the rectangle just waits; BeginRenderPass sends it.
    if (m_PassOpen && m_Commands.renderEncoder != nullptr)
        m_Commands.renderEncoder->setViewport(m_AppliedViewport.x, m_AppliedViewport.y, m_AppliedViewport.width,
                                              m_AppliedViewport.height, 0.0, 1.0);
}

void GfxDeviceMetal::SetScissorRect(const RectInt& rect)
{
    m_Scissor = rect;
    m_AppliedScissor = rect;
    const RenderSurfaceBase* color = m_Setup.color[0];
    // Same rule as for the viewport, so both rectangles cover the same part of the back buffer.
    if (color != nullptr && color->isBackBuffer != 0)
        FlipRectVertically(m_AppliedScissor, color->height);
    if (m_PassOpen && m_Commands.renderEncoder != nullptr)
        m_Commands.renderEncoder->setScissorRect(m_AppliedScissor.x, m_AppliedScissor.y, m_AppliedScissor.width,
                                                 m_AppliedScissor.height);
}

void GfxDeviceMetal::DisableScissor()
{
    const RenderSurfaceBase* color = m_Setup.color[0];
    // Replaces what the encoder uses and leaves the caller's m_Scissor alone. A rectangle covering
    // the full target needs no flip.
    m_AppliedScissor = RectInt{0, 0, color != nullptr ? color->width : 0, color != nullptr ? color->height : 0};
    if (m_PassOpen && m_Commands.renderEncoder != nullptr)
        m_Commands.renderEncoder->setScissorRect(0, 0, m_AppliedScissor.width, m_AppliedScissor.height);
}

void GfxDeviceMetal::ResolveColorSurface(RenderSurfaceBase* source, RenderSurfaceBase* destination)
{
    // The multisample resolve already happened through the store action.
    if (source != nullptr && destination != nullptr)
        AsMetalSurface(destination)->texture = AsMetalSurface(source)->resolveTexture;
}

void GfxDeviceMetal::DiscardContents(RenderSurfaceBase*& surface)
{
    // Marks the record and nothing more; texture and pointer stay as they are.
    if (surface != nullptr)
        surface->contentsState = kRenderSurfaceContentsDiscarded;
}

// What is read must survive into the next pass: load, not clear.
void GfxDeviceMetal::ResetLoadHints()
{
    if (m_Setup.color[0] != nullptr)
        m_Setup.color[0]->contentsState = 0;
    if (m_Setup.depth != nullptr)
        m_Setup.depth->contentsState = 0;
    // 0 is the value BeginRenderPass turns into a load. The first colour target and the depth are
    // the ones reset.
    m_Setup.colorLoadAction[0] = 0;
    m_Setup.depthLoadAction = 0;
}

bool GfxDeviceMetal::ReadbackRect(RenderSurfaceBase* surface, int x, int y, int width, int height,
                                  std::vector<uint8_t>& bytes, int& format)
{
    ResetLoadHints();
    if (m_PassOpen)
    {
        // Ends the encoder directly rather than through EndActiveRenderPass, which would reset the
        // setup to the back buffer; drawing can go on to the same targets afterwards.
        m_Commands.EndRenderEncoder();
        m_PassOpen = false;
    }
    RenderSurfaceMetal* metal = AsMetalSurface(surface);
    // The resolve texture comes first because the CPU cannot read a multisample texture.
    GPUTexture* texture =
        metal != nullptr ? (metal->resolveTexture != nullptr ? metal->resolveTexture : metal->texture) : nullptr;
    m_ConstantRing.FrameMaintenance();
    // Committed before the pixels are read, since getBytes does not itself wait for GPU work. It
    // happens even if the region is refused below, so callers need a new command buffer whatever
    // this returns.
    m_Commands.Commit(true);
    // On failure bytes and format are left untouched.
    if (texture == nullptr || !MetalRegionInside(*texture, x, y, width, height))
        return false;
    format = MetalReadbackFormatOf(texture->pixelFormat());
    const int rowBytes = GetTextureFormatRowBytes(width, format);
    bytes.assign(static_cast<size_t>(rowBytes) * height, 0);
    // The caller counts y from the bottom, the texture from the top: for a height of 32, y 4 and
    // height 8 start at row 32 - 4 - 8 = 20. The rows arrive top first.
    texture->getBytes(bytes.data(), rowBytes, x, texture->height() - y - height, width, height, 0);
    return true;
}

bool GfxDeviceMetal::ReadbackImage(ImageReference& image, int left, int bottom, int width, int height, int destinationX,
                                   int destinationY)
{
    std::vector<uint8_t> bytes;
    int format = 0;
    const bool read = ReadbackRect(m_Setup.color[0], left, bottom, width, height, bytes, format);
    if (read)
    {
        // The texture's rows run top first; an image's bottom first.
        const int rowBytes = GetTextureFormatRowBytes(width, format);
        ImageReference source(width, height, rowBytes, format, bytes.data());
        FlipImageY(source);
        image.BlitImageAt(destinationX, destinationY, source);
    }
    // Runs after a failed read too, because ReadbackRect has committed the old buffer by then.
    m_Commands.NewCommandBuffer(GetMetalCommandQueueForFrame());
    m_PassOpen = false;
    // The next pass gets a new encoder on a new buffer, so remembered state is dropped.
    InvalidateState();
    return read;
}

bool GfxDeviceMetal::CaptureScreenshot(int left, int bottom, int width, int height, uint8_t* rgba)
{
    // Lets the shell make the main display current before its back buffer is read; the service is
    // optional.
    const MetalShellServices& shell = GetMetalShellServices();
    if (shell.SetMainDisplayRenderTargets != nullptr)
        shell.SetMainDisplayRenderTargets();
    std::vector<uint8_t> bytes;
    int format = 0;
    const bool read = ReadbackRect(&BackBufferColorRecord(), left, bottom, width, height, bytes, format);
    if (read)
    {
        ImageReference source(width, height, GetTextureFormatRowBytes(width, format), format, bytes.data());
        FlipImageY(source);
        // The caller's memory must hold width * height * 4 bytes: 64 by 32 takes 8192. It is not
        // written when the read fails.
        ImageReference destination(width, height, width * 4, kTexFormatRGBA32, rgba);
        destination.BlitImage(source);
    }
    // Needed on both outcomes, as in ReadbackImage.
    m_Commands.NewCommandBuffer(GetMetalCommandQueueForFrame());
    return read;
}

void GfxDeviceMetal::GrabIntoRenderTexture(RenderSurfaceBase* color, RenderSurfaceBase*, int x, int y, int width,
                                           int height)
{
    RenderSurfaceMetal* target = AsMetalSurface(color);
    RenderSurfaceMetal* source = AsMetalSurface(m_Setup.color[0]);
    // Works only while a pass is open; the depth surface passed in is not used.
    if (!m_PassOpen || target == nullptr || target->texture == nullptr || source == nullptr)
        return;
    GPUTexture* sourceTexture = source->resolveTexture != nullptr ? source->resolveTexture : source->texture;
    // The region must lie inside the source and its size must fit the target, where it is placed
    // at the top left corner.
    if (sourceTexture == nullptr || !MetalRegionInside(*sourceTexture, x, y, width, height) ||
        width > target->texture->width() || height > target->texture->height())
        return;
    // Comes after the checks, so a refused grab leaves the setup unchanged. Drawing on the source
    // goes on in a new pass, which has to load what is there.
    ResetLoadHints();
    if (GetGraphicsCaps().grabKeepsMultisampleDepth && source->samples >= 2 && m_Setup.depthStoreAction == 1)
        m_Setup.depthStoreAction = 0;
    // Metal's texture copy does not convert between formats, so equal ones are copied on the GPU
    // in the same command buffer and others take the way through the CPU.
    if (sourceTexture->pixelFormat() == target->texture->pixelFormat())
    {
        m_Commands.EndRenderEncoder();
        GPUAutoreleasePool pool;
        GPUBlitCommandEncoder* blit = m_Commands.commandBuffer->blitCommandEncoder();
        // The source row is turned from bottom-up to top-down as in ReadbackRect.
        blit->copyFromTexture(sourceTexture, 0, 0, x, sourceTexture->height() - y - height, width, height,
                              target->texture, 0, 0, 0, 0);
        blit->endEncoding();
    }
    else
    {
        std::vector<uint8_t> bytes;
        int format = 0;
        // This call also ends the render encoder and commits, which the other branch does not do.
        if (ReadbackRect(source, x, y, width, height, bytes, format))
        {
            ImageReference read(width, height, GetTextureFormatRowBytes(width, format), format, bytes.data());
            std::vector<uint8_t> half(static_cast<size_t>(GetTextureFormatRowBytes(width, kTexFormatRGBAHalf)) *
                                      height);
            ImageReference converted(width, height, GetTextureFormatRowBytes(width, kTexFormatRGBAHalf),
                                     kTexFormatRGBAHalf, half.data());
            // No flip here, unlike in ReadbackImage: getBytes and replaceRegion both run top row
            // first.
            converted.BlitImage(read);
            target->texture->replaceRegion(0, 0, width, height, 0, 0, half.data(),
                                           GetTextureFormatRowBytes(width, kTexFormatRGBAHalf));
        }
        // Outside the test above because the old buffer is committed even when the read fails.
        m_Commands.NewCommandBuffer(GetMetalCommandQueueForFrame());
    }
    // Both branches have ended the encoder. m_Setup still names the same targets, so the next pass
    // continues on the source.
    m_PassOpen = false;
    InvalidateState();
}

void GfxDeviceMetal::ResolveDepthIntoTexture(RenderSurfaceBase*, RenderSurfaceBase* depth)
{
    RenderSurfaceMetal* destination = AsMetalSurface(depth);
    RenderSurfaceMetal* current = AsMetalSurface(m_Setup.depth);
    // The encoder is ended even if the copy below is skipped, which is why m_PassOpen is cleared
    // unconditionally at the end.
    if (m_PassOpen)
        m_Commands.EndRenderEncoder();
    if (destination != nullptr && current != nullptr && current->texture != nullptr &&
        destination->texture != nullptr && m_Commands.commandBuffer != nullptr)
    {
        GPUAutoreleasePool pool;
        GPUBlitCommandEncoder* blit = m_Commands.commandBuffer->blitCommandEncoder();
        // The size is the destination's, so the current depth texture has to be at least that
        // large. The copy starts at the top left corner of both.
        blit->copyFromTexture(current->texture, 0, 0, 0, 0, destination->width, destination->height,
                              destination->texture, 0, 0, 0, 0);
        blit->endEncoding();
    }
    m_PassOpen = false;
}
