/*
 * Keeps one GL framebuffer for each distinct set of attachments and switches between them lazily.
 * ActivateSetup looks up or builds the framebuffer and records it as active; PrepareForRendering
 * binds it before drawing, generates pending mipmaps and handles contents that need not be loaded.
 * m_Active is what was asked for, m_Bound is what GL last received, and m_SwitchPending says that
 * they may differ. When a surface dies, cached framebuffers using it are deleted at once or queued
 * for the next Activate, and RestoreValidTarget falls back to the back buffer.
 */
#include "Runtime/GfxDevice/GLES/FrameBufferGLES.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/ContextTableGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
RenderSurfaceGLES* ColorSurface(const RenderTargetSetup& setup, int index)
{
    return static_cast<RenderSurfaceGLES*>(setup.color[index]);
}

RenderSurfaceGLES* DepthSurface(const RenderTargetSetup& setup)
{
    return static_cast<RenderSurfaceGLES*>(setup.depth);
}

// The clamp keeps every loop over colour slots inside the fixed-size arrays, whatever count the
// setup carries.
int ColorCount(const RenderTargetSetup& setup)
{
    return std::clamp(setup.colorCount, 0, kMaxSupportedRenderTargets);
}

bool SetupReferences(const RenderTargetSetup& setup, const RenderSurfaceBase* surface)
{
    for (int i = 0; i < ColorCount(setup); ++i)
        if (setup.color[i] == surface)
            return true;
    return setup.depth == surface;
}

constexpr int kCubeFaceCount = 6;
} // namespace

// The key holds texture and buffer ids instead of surface addresses, so two setups with different
// surface objects but the same storage share a framebuffer.
FramebufferKeyGLES FramebufferKeyGLES::FromSetup(const RenderTargetSetup& setup)
{
    FramebufferKeyGLES key;
    const int count = ColorCount(setup);
    key.colorCount = static_cast<uint32_t>(count);
    for (int i = 0; i < count; ++i)
    {
        const RenderSurfaceGLES* surface = ColorSurface(setup, i);
        if (surface == nullptr)
            continue;
        key.colorTexture[i] = surface->textureID;
        key.colorBuffer[i] = surface->buffer;
    }
    // A single colour surface without storage counts as no colour at all, which gives a depth-only
    // setup the same key with or without such a placeholder.
    if (count == 1 && !HasStorage(setup.color[0]))
        key.colorCount = 0;
    const RenderSurfaceGLES* depth = DepthSurface(setup);
    if (HasStorage(depth))
    {
        key.hasDepth = 1;
        key.depthTexture = depth->textureID;
        key.depthBuffer = depth->buffer;
        key.stencilBuffer = depth->stencilBuffer;
    }
    key.mipLevel = static_cast<uint32_t>(setup.mipLevel);
    key.depthSlice = static_cast<uint32_t>(setup.depthSlice);
    // A cubeFace of -1 becomes 0xFFFFFFFF, which is harmless in a key: it just has to differ from
    // faces 0 to 5.
    key.cubeFace = static_cast<uint32_t>(setup.cubeFace);
    return key;
}

// Both counts are equal once the first test is passed, so the loop can use either. Slots past the
// count and the depth ids of a key without depth are ignored. A new key field must be compared
// here too, or setups that differ only in it would share one framebuffer.
bool FramebufferKeyGLES::operator<(const FramebufferKeyGLES& o) const
{
    if (colorCount != o.colorCount)
        return colorCount < o.colorCount;
    for (uint32_t i = 0; i < colorCount && i < kMaxSupportedRenderTargets; ++i)
    {
        if (colorTexture[i] != o.colorTexture[i])
            return colorTexture[i] < o.colorTexture[i];
        if (colorBuffer[i] != o.colorBuffer[i])
            return colorBuffer[i] < o.colorBuffer[i];
    }
    if (hasDepth != o.hasDepth)
        return hasDepth < o.hasDepth;
    if (hasDepth != 0)
    {
        if (depthBuffer != o.depthBuffer)
            return depthBuffer < o.depthBuffer;
        if (depthTexture != o.depthTexture)
            return depthTexture < o.depthTexture;
        if (stencilBuffer != o.stencilBuffer)
            return stencilBuffer < o.stencilBuffer;
    }
    if (mipLevel != o.mipLevel)
        return mipLevel < o.mipLevel;
    if (depthSlice != o.depthSlice)
        return depthSlice < o.depthSlice;
    return cubeFace < o.cubeFace;
}

bool FramebufferKeyGLES::References(const RenderSurfaceGLES& surface) const
{
    // An id of 0 means none, on the surface as well as in the key. Without the zero tests, a
    // surface lacking a texture would match every key slot that lacks one.
    auto matches = [&surface](uint32_t texture, uint32_t buffer)
    {
        return (surface.textureID != 0 && texture == surface.textureID) ||
               (surface.buffer != 0 && buffer == surface.buffer) ||
               (surface.stencilBuffer != 0 && buffer == surface.stencilBuffer);
    };
    for (uint32_t i = 0; i < colorCount && i < kMaxSupportedRenderTargets; ++i)
        if (matches(colorTexture[i], colorBuffer[i]))
            return true;
    return hasDepth != 0 && (matches(depthTexture, depthBuffer) ||
                             (surface.stencilBuffer != 0 && stencilBuffer == surface.stencilBuffer));
}

void InitRenderPassSetupGLES(RenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    setup = RenderTargetSetup();
    setup.color[0] = color;
    setup.colorCount = color != nullptr ? 1 : 0;
    setup.depth = depth;
    setup.mipLevel = 0;
    setup.cubeFace = -1;
    setup.depthSlice = 0;
}

FrameBufferGLES::FrameBufferGLES(GfxDeviceGLES& device, const GraphicsContextGLES& context, ApiGLES& api)
    : m_Device(device), m_Api(api)
{
    m_DefaultColor.samples = 1;
    m_DefaultColor.dimension = 2;
    m_DefaultColor.isColor = 1;
    m_DefaultColor.isBackBuffer = 1;
    m_DefaultDepth.samples = 1;
    m_DefaultDepth.dimension = 2;
    m_DefaultDepth.isColor = 0;
    m_DefaultDepth.isBackBuffer = 1;
    InitRenderPassSetupGLES(m_BackBuffer, &m_DefaultColor, &m_DefaultDepth);
    // Name 0 is the default framebuffer of the context; SetupBackBuffer can replace it later. The
    // handle carries the context as well because GL does not share framebuffer objects between
    // contexts.
    m_BackBufferFramebuffer = {0, context.handle};
}

FrameBufferGLES::~FrameBufferGLES() = default;

GLenum FrameBufferGLES::DrawTarget() const
{
    return m_Api.translate.framebufferTarget[0];
}

// Expects the new framebuffer to be bound already. A surface without a live texture, or with
// format index 0, is attached as a renderbuffer.
void FrameBufferGLES::AttachColor(int index, RenderSurfaceGLES& surface, const RenderTargetSetup& setup)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESEntryPoints& gl = m_Api.gl;
    const GLenum attachment = GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(index);
    const TextureGLES* texture = QueryTextureGLES(surface.textureID);
    if (texture == nullptr || texture->name == 0 || surface.formatIndex == 0)
    {
        gl.glFramebufferRenderbuffer(DrawTarget(), attachment, GL_RENDERBUFFER, surface.buffer);
        return;
    }
    int level = setup.mipLevel;
    if (level != 0 && !caps.glesHasRenderToMipLevels)
    {
        PrintfConsole("Warning: Rendering to mipmap levels other than zero is not supported on this device\n");
        level = 0;
    }
    switch (texture->dimension)
    {
    case 3:
    case 5:
    case 6:
        // A slice of -1 attaches all layers at once where glFramebufferTexture exists, and layer 0
        // otherwise. Any other value picks that one layer.
        if (setup.depthSlice == -1 && gl.glFramebufferTexture != nullptr)
            gl.glFramebufferTexture(DrawTarget(), attachment, texture->name, level);
        else
            gl.glFramebufferTextureLayer(DrawTarget(), attachment, texture->name, level,
                                         setup.depthSlice == -1 ? 0 : setup.depthSlice);
        break;
    case 4:
        if (setup.depthSlice == -1 && gl.glFramebufferTexture != nullptr)
        {
            gl.glFramebufferTexture(DrawTarget(), attachment, texture->name, level);
        }
        else
        {
            // The face enums are consecutive, so face 3 is GL_TEXTURE_CUBE_MAP_POSITIVE_X + 3. The
            // default cubeFace of -1 is clamped to face 0.
            const int face = std::clamp(setup.cubeFace, 0, kCubeFaceCount - 1);
            gl.glFramebufferTexture2D(DrawTarget(), attachment,
                                      GL_TEXTURE_CUBE_MAP_POSITIVE_X + static_cast<GLenum>(face), texture->name, level);
        }
        break;
    default:
        // With this capability GL renders multisampled and resolves into the single-sampled
        // texture by itself.
        if (surface.samples > 1 && caps.glesHasMultisampledRenderToTexture)
            gl.glFramebufferTexture2DMultisample(DrawTarget(), attachment, GL_TEXTURE_2D, texture->name, level,
                                                 surface.samples);
        else
            gl.glFramebufferTexture2D(DrawTarget(), attachment, GL_TEXTURE_2D, texture->name, level);
        break;
    }
}

// A format with stencil needs both attachment points filled: from the surface's separate stencil
// buffer if it has one, else from the same texture or renderbuffer as the depth. Attaching
// renderbuffer 0 leaves the stencil point empty.
void FrameBufferGLES::AttachDepth(RenderSurfaceGLES& surface)
{
    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESEntryPoints& gl = m_Api.gl;
    const bool stencil = m_Api.translate.IsDepthStencilFormat(surface.formatIndex);
    const TextureGLES* texture = QueryTextureGLES(surface.textureID);
    if (texture != nullptr && texture->name != 0)
    {
        gl.glFramebufferTexture2D(DrawTarget(), GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture->name, 0);
        if (stencil && !caps.glesNoStencilFromDepthTexture)
        {
            if (surface.stencilBuffer != 0)
                gl.glFramebufferRenderbuffer(DrawTarget(), GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                             surface.stencilBuffer);
            else
                gl.glFramebufferTexture2D(DrawTarget(), GL_STENCIL_ATTACHMENT, GL_TEXTURE_2D, texture->name, 0);
        }
        else
        {
            gl.glFramebufferRenderbuffer(DrawTarget(), GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        return;
    }
    gl.glFramebufferRenderbuffer(DrawTarget(), GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface.buffer);
    const GLuint stencilBuffer = stencil ? (surface.stencilBuffer != 0 ? surface.stencilBuffer : surface.buffer) : 0;
    gl.glFramebufferRenderbuffer(DrawTarget(), GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, stencilBuffer);
}

// The framebuffer takes over its attachments' label only if all those with storage have the same,
// non-empty one.
void FrameBufferGLES::LabelFramebuffer(GLuint framebuffer, const RenderTargetSetup& setup, int colorCount)
{
    constexpr int kLabelBytes = 128;
    constexpr int kLabelTexture = 7;
    constexpr int kLabelRenderbuffer = 8;
    constexpr int kLabelFramebuffer = 9;
    char first[kLabelBytes] = {};
    bool any = false;
    bool equal = true;
    auto read = [&](const RenderSurfaceGLES* surface)
    {
        if (!HasStorage(surface))
            return;
        // Zeroed in full because the comparison below covers all 128 bytes, including those after
        // the terminator.
        char label[kLabelBytes] = {};
        GLsizei length = 0;
        const TextureGLES* texture = QueryTextureGLES(surface->textureID);
        if (texture != nullptr && texture->name != 0)
            m_Api.GetObjectLabel(kLabelTexture, texture->name, kLabelBytes, &length, label);
        else
            m_Api.GetObjectLabel(kLabelRenderbuffer, surface->buffer, kLabelBytes, &length, label);
        if (!any)
            std::memcpy(first, label, kLabelBytes);
        else if (std::memcmp(first, label, kLabelBytes) != 0)
            equal = false;
        any = true;
    };
    for (int i = 0; i < colorCount; ++i)
        read(ColorSurface(setup, i));
    read(DepthSurface(setup));
    if (any && equal && first[0] != '\0')
        m_Api.ObjectLabel(kLabelFramebuffer, framebuffer, static_cast<GLsizei>(std::strlen(first)), first);
}

// A cache hit makes no GL call. On a miss the framebuffer has to be bound while it is built, so
// the previous binding is read first and put back at the end; callers see no change of target.
GLESHandle FrameBufferGLES::GetOrCreateFramebuffer(const RenderTargetSetup& setup)
{
    const FramebufferKeyGLES key = FramebufferKeyGLES::FromSetup(setup);
    const auto found = m_Cache.find(key);
    if (found != m_Cache.end())
        return found->second;

    const GraphicsCaps& caps = GetGraphicsCaps();
    const GLESHandle previous = m_Api.GetFramebufferBinding(0);
    const GLESHandle handle = m_Api.GenFramebuffer();
    m_Api.BindFramebuffer(0, handle);

    // The key's count is used, not the setup's, so a lone colour surface without storage takes the
    // depth-only path below.
    const int count = static_cast<int>(key.colorCount);
    for (int i = 0; i < count; ++i)
    {
        RenderSurfaceGLES* surface = ColorSurface(setup, i);
        if (HasStorage(surface))
            AttachColor(i, *surface, setup);
    }
    if (key.hasDepth != 0)
        AttachDepth(*DepthSurface(setup));

    if (count > 0 && caps.glesHasDrawBuffers)
    {
        GLenum buffers[kMaxSupportedRenderTargets];
        // GL ES accepts only attachment i or GL_NONE in position i. With storage in slots 0 and 2
        // the list is attachment 0, GL_NONE, attachment 2. Draw buffers belong to the framebuffer
        // object, so setting them once here is enough.
        for (int i = 0; i < count; ++i)
            buffers[i] = HasStorage(setup.color[i]) ? GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i) : GLenum(GL_NONE);
        m_Api.DrawBuffers(count, buffers);
    }
    else if (count == 0 && caps.glesSetDrawBufferNone)
    {
        // A new framebuffer draws to colour attachment 0 by default, which does not exist in a
        // depth-only one.
        const GLenum none = GL_NONE;
        m_Api.DrawBuffers(1, &none);
    }
    if (caps.glesHasDebugLabels)
        LabelFramebuffer(handle.name, setup, count);

    m_Api.BindFramebuffer(0, previous);
    m_Cache.emplace(key, handle);
    return handle;
}

// Assigning through the index operator replaces any framebuffer already cached under the same key.
void FrameBufferGLES::RegisterFramebuffer(const RenderTargetSetup& setup, GLuint name, uint64_t context)
{
    m_Cache[FramebufferKeyGLES::FromSetup(setup)] = {name, context};
}

void FrameBufferGLES::SetupBackBuffer(const RenderSurfaceBase* color, const RenderSurfaceBase* depth, GLuint name,
                                      uint64_t context)
{
    // The old back buffer's key leaves the cache with it: its name belongs to the shell.
    m_Cache.erase(FramebufferKeyGLES::FromSetup(m_BackBuffer));
    // The copy takes a full RenderSurfaceGLES, so the caller's surface must really be one; null
    // keeps the previous description. Copying into the members keeps their addresses, so setups
    // that point at them see the new back buffer. The isBackBuffer flags are overwritten by the
    // copy and set again below.
    if (color != nullptr)
        std::memcpy(static_cast<void*>(&m_DefaultColor), color, sizeof(RenderSurfaceGLES));
    if (depth != nullptr)
        std::memcpy(static_cast<void*>(&m_DefaultDepth), depth, sizeof(RenderSurfaceGLES));
    m_DefaultColor.isBackBuffer = 1;
    m_DefaultDepth.isBackBuffer = 1;
    InitRenderPassSetupGLES(m_BackBuffer, &m_DefaultColor, &m_DefaultDepth);
    m_BackBufferFramebuffer = {name, context};
    m_Cache[FramebufferKeyGLES::FromSetup(m_BackBuffer)] = m_BackBufferFramebuffer;
    // A selected or bound back buffer now means the new framebuffer.
    if (m_Active.color[0] == &m_DefaultColor)
    {
        m_ActiveFramebuffer = m_BackBufferFramebuffer;
        m_RequestedViewport = {0, 0, m_DefaultColor.width, m_DefaultColor.height};
        m_RequestedScissor = m_RequestedViewport;
        m_SwitchPending = true;
    }
}

void FrameBufferGLES::SetupBackBufferFromSurfaces(const RenderSurfaceBase* color, const RenderSurfaceBase* depth)
{
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, const_cast<RenderSurfaceBase*>(color), const_cast<RenderSurfaceBase*>(depth));
    // The framebuffer is built from the caller's surfaces first, and SetupBackBuffer then files
    // the same handle under the back buffer's key.
    const GLESHandle handle = GetOrCreateFramebuffer(setup);
    SetupBackBuffer(color, depth, handle.name, handle.context);
}

GLESHandle FrameBufferGLES::GetFramebufferForColor(RenderSurfaceBase* surface)
{
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, surface, nullptr);
    return GetOrCreateFramebuffer(setup);
}

GLESHandle FrameBufferGLES::GetFramebufferForDepth(RenderSurfaceBase* surface)
{
    RenderTargetSetup setup;
    InitRenderPassSetupGLES(setup, nullptr, surface);
    return GetOrCreateFramebuffer(setup);
}

// Has to run while the old target is still bound, since InvalidateAttachments acts on the current
// GL binding. Each discard request is reset as it is read, so it applies once. Slots 0 and 2 give
// a mask of 1 + 4 = 5.
void FrameBufferGLES::ApplyStoreActions()
{
    // After a surface of the bound setup was destroyed its pointers may dangle, so they must not
    // be followed.
    if (!m_BoundValid)
        return;
    uint32_t colorMask = 0;
    for (int i = 0; i < ColorCount(m_Bound); ++i)
    {
        RenderSurfaceBase* surface = m_Bound.color[i];
        if (surface != nullptr && surface->storeAction == kSurfaceStoreDiscard)
        {
            surface->storeAction = 0;
            colorMask |= 1u << i;
        }
    }
    bool depth = false;
    if (m_Bound.depth != nullptr && m_Bound.depth->storeAction == kSurfaceStoreDiscard)
    {
        m_Bound.depth->storeAction = 0;
        depth = true;
    }
    if (colorMask != 0 || depth)
        InvalidateAttachments(colorMask, depth);
}

// Selects a target without binding it. Several calls in a row therefore cost no extra binds for
// rendering, and the last one wins.
void FrameBufferGLES::ActivateSetup(const RenderTargetSetup& setup)
{
    ApplyStoreActions();
    std::memcpy(static_cast<void*>(&m_Active), &setup, kRenderTargetSetupCopiedBytes);
    m_ActiveValid = true;
    m_SwitchPending = true;
    // The viewport and scissor start out covering the whole target, sized by colour slot 0 or,
    // without one, by the depth surface.
    const RenderSurfaceBase* sized = m_Active.color[0] != nullptr ? m_Active.color[0] : m_Active.depth;
    const int width = sized != nullptr ? sized->width : 0;
    const int height = sized != nullptr ? sized->height : 0;
    m_RequestedViewport = {0, 0, width, height};
    m_RequestedScissor = m_RequestedViewport;
    m_ActiveFramebuffer = GetOrCreateFramebuffer(m_Active);
}

void FrameBufferGLES::ApplyViewport()
{
    // The shadow holds what GL was last given, and equal values skip the call. Code that lets GL
    // state change behind it must set the shadow to the -1 rectangle, as Invalidate does. The
    // scissor works the same way.
    if (m_ViewportShadow == m_RequestedViewport)
        return;
    m_ViewportShadow = m_RequestedViewport;
    m_Api.gl.glViewport(m_ViewportShadow.x, m_ViewportShadow.y, m_ViewportShadow.width, m_ViewportShadow.height);
}

void FrameBufferGLES::ApplyScissor()
{
    if (m_ScissorShadow == m_RequestedScissor)
        return;
    m_ScissorShadow = m_RequestedScissor;
    m_Api.gl.glScissor(m_ScissorShadow.x, m_ScissorShadow.y, m_ScissorShadow.width, m_ScissorShadow.height);
}

void FrameBufferGLES::SetViewport(const RectInt& rect)
{
    m_RequestedViewport = rect;
    // While a switch is pending the old target is still bound, so the rectangle is just kept and
    // BindActive applies it.
    if (!m_SwitchPending)
        ApplyViewport();
}

void FrameBufferGLES::SetScissor(const RectInt& rect)
{
    m_RequestedScissor = rect;
    if (!m_SwitchPending)
        ApplyScissor();
}

void FrameBufferGLES::BindActive()
{
    std::memcpy(static_cast<void*>(&m_Bound), &m_Active, kRenderTargetSetupCopiedBytes);
    m_BoundFramebuffer = m_ActiveFramebuffer;
    m_BoundValid = true;
    m_Api.BindFramebuffer(0, m_BoundFramebuffer);
    ApplyViewport();
    ApplyScissor();
}

// Leaves viewport and scissor alone; RestoreValidTarget uses it when the active setup is gone too
// and then activates the back buffer, which requests new ones.
void FrameBufferGLES::BindBackBuffer()
{
    std::memcpy(static_cast<void*>(&m_Bound), &m_BackBuffer, kRenderTargetSetupCopiedBytes);
    m_BoundFramebuffer = m_BackBufferFramebuffer;
    m_BoundValid = true;
    m_Api.BindFramebuffer(0, m_BoundFramebuffer);
}

// Must run before anything is drawn to a newly activated target, and returns at once when no
// switch is pending.
void FrameBufferGLES::PrepareForRendering()
{
    if (!m_SwitchPending)
        return;
    BindActive();
    // Runs before the loop below queues this target's own mipmaps; otherwise they would be
    // generated before anything is drawn into it.
    m_Device.GeneratePendingMipmaps();

    uint32_t colorMask = 0;
    for (int i = 0; i < ColorCount(m_Bound); ++i)
    {
        RenderSurfaceBase* surface = m_Bound.color[i];
        if (surface == nullptr)
            continue;
        if (surface->contentsState == kSurfaceLoadDontCare)
            colorMask |= 1u << i;
        // Don't-care holds for the first use only. Left set, the next switch back would throw away
        // what has been rendered since.
        surface->contentsState = 0;
        if ((surface->flags & kSurfaceMipmaps) != 0 && (surface->flags & kSurfaceAutoMipmaps) != 0)
            m_Device.AddPendingMipmap(surface);
    }
    bool depth = false;
    if (m_Bound.depth != nullptr)
    {
        depth = m_Bound.depth->contentsState == kSurfaceLoadDontCare;
        m_Bound.depth->contentsState = 0;
    }
    const GraphicsCaps& caps = GetGraphicsCaps();
    if (colorMask != 0 || depth)
    {
        // Contents nobody needs are either invalidated or cleared, depending on the GPU, so that
        // it need not load them from memory. Other GPUs get neither call.
        if (caps.glesIsAdrenoCopy)
        {
            InvalidateAttachments(colorMask, depth);
        }
        else if (caps.glesIsPowerVROrMali)
        {
            // Colour sets bit 1 and depth with stencil sets bits 2 and 4, so both together give 7.
            const unsigned flags = (colorMask != 0 ? 1u : 0u) | (depth ? 6u : 0u);
            m_Device.ClearBoundTarget(flags, ColorRGBAf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f, 0);
        }
    }
    m_SwitchPending = false;
}

// Acts on the currently bound framebuffer and does nothing where the call is unavailable. Mask 5
// with depth on a framebuffer object lists colour attachments 0 and 2, depth and stencil, four
// entries in all.
void FrameBufferGLES::InvalidateAttachments(uint32_t colorMask, bool depth)
{
    if (!GetGraphicsCaps().glesHasInvalidateFramebuffer || m_Api.gl.glInvalidateFramebuffer == nullptr)
        return;
    // GL names the parts of the default framebuffer GL_COLOR, GL_DEPTH and GL_STENCIL and rejects
    // the attachment enums there, and the reverse holds for framebuffer objects.
    const bool defaultFramebuffer = m_BoundFramebuffer.name == 0;
    GLenum attachments[kMaxSupportedRenderTargets + 2];
    GLsizei count = 0;
    for (int i = 0; i < kMaxSupportedRenderTargets; ++i)
        if ((colorMask & (1u << i)) != 0)
            attachments[count++] =
                defaultFramebuffer ? GLenum(GL_COLOR) : GL_COLOR_ATTACHMENT0 + static_cast<GLenum>(i);
    if (depth)
    {
        if (!defaultFramebuffer)
        {
            attachments[count++] = GL_DEPTH_ATTACHMENT;
            attachments[count++] = GL_STENCIL_ATTACHMENT;
        }
        else if (m_Bound.depth != nullptr &&
                 (m_Api.translate.GetGLFormat(AsGLES(m_Bound.depth)->formatIndex).flags & kGLESFormatDepth) != 0)
        {
            attachments[count++] = GL_DEPTH;
            attachments[count++] = GL_STENCIL;
        }
    }
    if (count > 0)
        m_Api.gl.glInvalidateFramebuffer(GL_FRAMEBUFFER, count, attachments);
}

// The bound setup is repaired first because ActivateSetup applies the store actions of m_Bound,
// which would otherwise still point at a destroyed surface.
void FrameBufferGLES::RestoreValidTarget()
{
    if (!m_BoundValid)
    {
        if (m_ActiveValid)
            BindActive();
        else
            BindBackBuffer();
    }
    if (!m_ActiveValid)
        ActivateSetup(m_BackBuffer);
}

// Two handles named 0 count as the back buffer even if their contexts differ.
bool FrameBufferGLES::IsBackBufferBound() const
{
    return m_BoundFramebuffer == m_BackBufferFramebuffer ||
           (m_BoundFramebuffer.name == 0 && m_BackBufferFramebuffer.name == 0);
}

void FrameBufferGLES::EndFrame()
{
    // Depth and stencil are not needed once the frame is done, while the colour is kept for
    // display.
    if (GetGraphicsCaps().glesHasInvalidateFramebuffer && IsBackBufferBound())
        InvalidateAttachments(0, true);
}

// Brings the cache in line with the context that is now current: files the back buffer, hands its
// two surfaces to the caller, reads the real binding and restores a valid target. Afterwards it
// deletes the framebuffers whose surfaces DestroySurfaceOther queued.
void FrameBufferGLES::Activate(RenderSurfaceBase*& color, RenderSurfaceBase*& depth)
{
    m_DefaultColor.samples = std::max(m_DefaultColor.samples, 1);
    m_DefaultColor.dimension = 2;
    m_DefaultColor.isColor = 1;
    m_DefaultColor.isBackBuffer = 1;
    m_DefaultDepth.samples = std::max(m_DefaultDepth.samples, 1);
    m_DefaultDepth.dimension = 2;
    m_DefaultDepth.isColor = 0;
    m_DefaultDepth.isBackBuffer = 1;
    InitRenderPassSetupGLES(m_BackBuffer, &m_DefaultColor, &m_DefaultDepth);
    m_Cache[FramebufferKeyGLES::FromSetup(m_BackBuffer)] = m_BackBufferFramebuffer;
    color = &m_DefaultColor;
    depth = &m_DefaultDepth;
    m_SwitchPending = true;
    m_BoundFramebuffer = m_Api.GetFramebufferBinding(0);
    // No requested rectangle normally has a negative size, so the next apply reaches GL.
    m_ViewportShadow = {-1, -1, -1, -1};
    m_ScissorShadow = {-1, -1, -1, -1};
    RestoreValidTarget();

    for (auto it = m_Cache.begin(); it != m_Cache.end();)
    {
        const FramebufferKeyGLES& key = it->first;
        bool pending = false;
        auto listed = [](const dynamic_array<uint32_t>& list, uint32_t value)
        { return value != 0 && std::find(list.begin(), list.end(), value) != list.end(); };
        for (uint32_t i = 0; i < key.colorCount && i < kMaxSupportedRenderTargets; ++i)
            pending = pending || listed(m_PendingTextures, key.colorTexture[i]) ||
                      listed(m_PendingBuffers, key.colorBuffer[i]);
        if (key.hasDepth != 0)
            pending = pending || listed(m_PendingTextures, key.depthTexture) ||
                      listed(m_PendingBuffers, key.depthBuffer) || listed(m_PendingBuffers, key.stencilBuffer);
        // Name 0 cannot be deleted, and the back buffer's framebuffer must outlive the surfaces
        // queued here.
        if (pending && it->second.name != 0 && !(it->second == m_BackBufferFramebuffer))
        {
            GLESHandle handle = it->second;
            m_Api.DeleteFramebuffer(handle, m_BackBufferFramebuffer);
            it = m_Cache.erase(it);
        }
        else
        {
            ++it;
        }
    }
    m_PendingTextures.clear();
    m_PendingBuffers.clear();
}

// For use after other code has changed GL state: the next PrepareForRendering binds the target
// again and sends viewport and scissor anew.
void FrameBufferGLES::Invalidate()
{
    m_SwitchPending = true;
    m_BoundFramebuffer = m_Api.GetFramebufferBinding(0);
    m_ViewportShadow = {-1, -1, -1, -1};
    m_ScissorShadow = {-1, -1, -1, -1};
}

// Drops the entries without deleting anything in GL, so it fits only framebuffers that are already
// gone.
void FrameBufferGLES::ForgetFramebuffers()
{
    m_Cache.clear();
    // The back buffer's name is the shell's, not one this cache made.
    m_Cache[FramebufferKeyGLES::FromSetup(m_BackBuffer)] = m_BackBufferFramebuffer;
}

// Makes no GL call. It marks setups that use the surface as invalid and queues its ids, and the
// next Activate deletes the framebuffers built on them.
void FrameBufferGLES::DestroySurfaceOther(RenderSurfaceGLES& surface)
{
    if (SetupReferences(m_Active, &surface))
        m_ActiveValid = false;
    if (SetupReferences(m_Bound, &surface))
        m_BoundValid = false;
    if (surface.textureID != 0)
        m_PendingTextures.push_back(surface.textureID);
    if (surface.buffer != 0)
        m_PendingBuffers.push_back(surface.buffer);
    if (surface.stencilBuffer != 0)
        m_PendingBuffers.push_back(surface.stencilBuffer);
}

// Each match is bound and its attachments are removed before it is deleted, so nothing keeps the
// surface's storage attached. The back buffer and name 0 are skipped.
void FrameBufferGLES::DeleteFramebuffersReferencing(const RenderSurfaceGLES& surface)
{
    const GLESHandle previous = m_Api.GetFramebufferBinding(0);
    bool previousDeleted = false;
    for (auto it = m_Cache.begin(); it != m_Cache.end();)
    {
        const FramebufferKeyGLES& key = it->first;
        if (!key.References(surface) || it->second.name == 0 || it->second == m_BackBufferFramebuffer)
        {
            ++it;
            continue;
        }
        GLESHandle handle = it->second;
        m_Api.BindFramebuffer(0, handle);
        for (uint32_t i = 0; i < key.colorCount && i < kMaxSupportedRenderTargets; ++i)
            m_Api.gl.glFramebufferRenderbuffer(DrawTarget(), GL_COLOR_ATTACHMENT0 + i, GL_RENDERBUFFER, 0);
        if (key.hasDepth != 0)
        {
            m_Api.gl.glFramebufferRenderbuffer(DrawTarget(), GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, 0);
            m_Api.gl.glFramebufferRenderbuffer(DrawTarget(), GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, 0);
        }
        previousDeleted = previousDeleted || handle == previous;
        m_Api.DeleteFramebuffer(handle, m_BackBufferFramebuffer);
        it = m_Cache.erase(it);
    }
    // If the framebuffer bound on entry was among those deleted, its name must not be bound again,
    // and the binding stays as the deletion left it.
    if (!previousDeleted)
        m_Api.BindFramebuffer(0, previous);
}

// Counterpart of DestroySurfaceOther for the current context: the framebuffers go at once and a
// valid target is put back before it returns.
void FrameBufferGLES::DestroySurfaceCurrent(RenderSurfaceGLES& surface)
{
    DeleteFramebuffersReferencing(surface);
    // Deleting may have changed the binding, so it is read back instead of assumed.
    m_BoundFramebuffer = m_Api.GetFramebufferBinding(0);
    const bool active = SetupReferences(m_Active, &surface);
    if (active)
        m_ActiveValid = false;
    if (SetupReferences(m_Bound, &surface))
        m_BoundValid = false;
    if (active)
        WarningString("RenderTexture warning: Destroying active render texture. Switching to main context.");
    RestoreValidTarget();
}
