/*
 * Builds, presents and tears down the OpenGL ES buffers of a display. A surface has a system
 * framebuffer over its layer and, when needed, a target texture of another size, a multisampled
 * buffer and a depth buffer, which are then wrapped as render surfaces for the engine.
 * InitRenderingGLES comes first because its feature flags steer the rest; then system, target,
 * depth and engine buffers are created in that order, as each step reads what the earlier ones
 * stored. Per frame, PreparePresentGLES resolves and copies the image to the system buffer and
 * PresentGLES shows it. Code that binds GL objects directly ends with NotifyCurrentContextGLES, so
 * the engine does not rely on outdated bindings.
 */
#include "Classes/GlesHelper.h"

#include <cstdio>
#include <memory>
#include <string>
#include <type_traits>

#include "Runtime/Core/Assert.h"
#include "Runtime/GfxDevice/GLES/GLESEntryPoints.h"
#include "Runtime/Player/DisplaySurfaceGlue.h"
#include "Runtime/Player/GLESContextGlue.h"
#include "Shims/OS/GLContext.h"

// These three stay false until InitRenderingGLES runs. A surface built before that gets no
// multisampling and a depth buffer without stencil.
bool discardSupported = false;
bool msaaSupported = false;
bool packedDepthStencilSupported = false;

namespace
{
constexpr const char* kGlesHelperSource = "Classes/Vanto/GlesHelper";
constexpr uint32_t kColorFormatRGBA8 = 0x8058;
constexpr uint32_t kDepthFormatD24S8 = 0x88F0;
constexpr uint32_t kDepthFormatD24 = 0x81A6;
constexpr int kBindDraw = 0;
constexpr int kBindRead = 1;

// The API given to InitRenderingGLES, 0 before that. It chooses between core ES 3 calls and
// extension calls when discarding and resolving.
int s_GlesApi = 0;
void (*s_FrameResolvedHandler)() = nullptr;
void (*s_DiscardFramebufferEXT)(GLenum, GLsizei, const GLenum*) = nullptr;

// Drops the depth and stencil (and optionally colour) contents of the framebuffer bound to `target`.
void DiscardAttachments(GLenum target, bool color)
{
    // Colour stands last so that the count alone selects it: 2 passes depth and stencil, 3 adds
    // colour.
    const GLenum attachments[3] = {GL_DEPTH_ATTACHMENT, GL_STENCIL_ATTACHMENT, GL_COLOR_ATTACHMENT0};
    const GLsizei count = color ? 3 : 2;
    // With neither function available nothing is discarded. That costs memory bandwidth but not
    // correctness, since a discard only tells the driver that the contents are no longer needed.
    if (s_GlesApi == apiOpenGLES3 && GetProcessGLESEntryPoints().glInvalidateFramebuffer != nullptr)
        GetProcessGLESEntryPoints().glInvalidateFramebuffer(target, count, attachments);
    else if (discardSupported && s_DiscardFramebufferEXT != nullptr)
        s_DiscardFramebufferEXT(target, count, attachments);
}

// Through the engine's binding shadow when its device exists, so that it never skips a bind it thinks
// is in place; straight to GL before that.
void BindFramebuffer(int target, uint32_t framebuffer)
{
    if (!BindFramebufferGLES(target, framebuffer))
        GetProcessGLESEntryPoints().glBindFramebuffer(target == kBindRead ? GL_READ_FRAMEBUFFER : GL_DRAW_FRAMEBUFFER,
                                                      framebuffer);
}

bool IsMultisampled(const VantoDisplaySurfaceGLES* surface)
{
    // A count of 0 or 1 means plain rendering, and so does a count of 4 when the device lacks
    // support. Buffer creation and the resolve share this test so that they agree.
    return msaaSupported && surface->msaaSamples > 1;
}

DisplaySurfaceDesc TargetDesc(const VantoDisplaySurfaceGLES* surface)
{
    // The sample count is at least 1: a surface with 0 samples is described as 1, one with 4 as 4.
    return {static_cast<int32_t>(surface->targetWidth), static_cast<int32_t>(surface->targetHeight),
            surface->msaaSamples > 1 ? surface->msaaSamples : 1};
}

DisplaySurfaceDesc ScreenDesc(const VantoDisplaySurfaceGLES* surface)
{
    // The layer's own buffer is single-sampled, whatever the surface asks for its rendering.
    return {static_cast<int32_t>(surface->systemWidth), static_cast<int32_t>(surface->systemHeight), 1};
}

void DeleteFramebuffer(uint32_t& name)
{
    if (name != 0)
        GetProcessGLESEntryPoints().glDeleteFramebuffers(1, &name);
    // Cleared through the reference, because the surface's fields double as "exists" flags: 0
    // makes a second delete do nothing and lets the create functions see that the object is gone.
    name = 0;
}

void DeleteRenderbuffer(uint32_t& name)
{
    if (name != 0)
        GetProcessGLESEntryPoints().glDeleteRenderbuffers(1, &name);
    name = 0;
}
} // namespace

SurfaceBuildCounts& GetSurfaceBuildCounts()
{
    // Running totals raised by the create functions and not reset here, so a caller can compare
    // values before and after an action to see what was rebuilt.
    static SurfaceBuildCounts counts;
    return counts;
}

namespace
{
std::unique_ptr<osshim::GLContext>& SelectedEAGLContextSlot()
{
    // The slot is allocated and never deleted, so the context is not destroyed by static
    // destructors at process exit. It is released only by replacing it.
    static auto* const slot = new std::unique_ptr<osshim::GLContext>();
    return *slot;
}
} // namespace

void KeepSelectedEAGLContext(osshim::GLContext* context)
{
    // Takes ownership and destroys the context held before, so pointers from
    // GetSelectedEAGLContext become invalid. The argument must not be the context already held,
    // since reset would delete it and keep the dangling pointer.
    SelectedEAGLContextSlot().reset(context);
}

osshim::GLContext* GetSelectedEAGLContext()
{
    return SelectedEAGLContextSlot().get();
}

osshim::GLContext* CreateSharedEAGLContext(const osshim::GLContext* context, int api)
{
    // An existing context decides the API, because sharing objects needs a match; the api argument
    // counts only when context is null. The caller owns the result.
    return osshim::GLContext::Create(context != nullptr ? context->API() : api, context).release();
}

void SetCurrentEAGLContext(osshim::GLContext* context)
{
    osshim::GLContext::SetCurrent(context);
}

osshim::GLContext* GetCurrentEAGLContext()
{
    return osshim::GLContext::Current();
}

EAGLContextScope::EAGLContextScope(osshim::GLContext* context)
{
    Enter(context);
}

EAGLContextScope::EAGLContextScope(const VantoDisplaySurfaceBase* surface)
{
    // A Metal surface is no VantoDisplaySurfaceGLES, so the cast is made only after checking the
    // API. For it, and for null, no context is entered.
    if (surface != nullptr && surface->api != apiMetal)
        Enter(static_cast<const VantoDisplaySurfaceGLES*>(surface)->context);
}

void EAGLContextScope::Enter(osshim::GLContext* context)
{
    m_Previous = osshim::GLContext::Current();
    // A null context or one that is already current changes nothing, so scopes nest cheaply:
    // CreateSystemSurfaceGLES and the destroy function it calls can each open their own.
    if (context != nullptr && context != m_Previous)
    {
        osshim::GLContext::SetCurrent(context);
        // GL bindings belong to a context, so what the engine remembers about them no longer holds
        // after a switch.
        NotifyCurrentContextGLES();
        m_Switched = true;
    }
}

EAGLContextScope::~EAGLContextScope()
{
    if (!m_Switched)
        return;
    // Restores what was current on entry, which may be no context at all.
    osshim::GLContext::SetCurrent(m_Previous);
    NotifyCurrentContextGLES();
}

void InitRenderingGLES(int api)
{
    if (api != apiOpenGLES2 && api != apiOpenGLES3)
    {
        // An unknown API is reported and leaves the flags and s_GlesApi as they were.
        AssertFailed("api == apiOpenGLES2 || api == apiOpenGLES3", kGlesHelperSource, __LINE__);
        return;
    }
    s_GlesApi = api;
    if (api == apiOpenGLES3)
    {
        // All three features are core in ES 3, so no extension is queried. Discarding then goes
        // through glInvalidateFramebuffer instead of the EXT function.
        discardSupported = msaaSupported = packedDepthStencilSupported = true;
        return;
    }
    discardSupported = HasGLExtension("GL_EXT_discard_framebuffer");
    msaaSupported = HasGLExtension("GL_APPLE_framebuffer_multisample");
    packedDepthStencilSupported = HasGLExtension("GL_OES_packed_depth_stencil");
    s_DiscardFramebufferEXT = discardSupported ? reinterpret_cast<decltype(s_DiscardFramebufferEXT)>(
                                                     osshim::GetGLExtensionProcAddress("glDiscardFramebufferEXT"))
                                               : nullptr;
    // An extension that is advertised but whose function cannot be found counts as missing, so on
    // API 2 a true flag also means a usable pointer.
    discardSupported = discardSupported && s_DiscardFramebufferEXT != nullptr;
}

void CreateSystemSurfaceGLES(VantoDisplaySurfaceGLES* surface)
{
    // Dropping the old objects first makes this callable again after a size change without leaking
    // GL names.
    DestroySystemSurfaceGLES(surface);
    ++GetSurfaceBuildCounts().system;
    EAGLContextScope scope(surface);
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    // The layer has to be configured before RenderbufferStorageFromLayer takes the storage from
    // it. Without retained backing, a frame cannot count on the previous image still being there
    // after a present.
    surface->layer->opaque = true;
    surface->layer->retainedBacking = false;
    surface->layer->colorFormat = kColorFormatRGBA8;
    // Kept on the surface because the multisampled storage and the engine's render surfaces are
    // created with this format later; the system surface therefore has to come first.
    surface->colorFormat = kColorFormatRGBA8;
    gl.glGenRenderbuffers(1, &surface->systemColorRenderbuffer);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer);
    osshim::RenderbufferStorageFromLayer(surface->layer);
    gl.glGenFramebuffers(1, &surface->systemFramebuffer);
    BindFramebuffer(kBindDraw, surface->systemFramebuffer);
    gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                 surface->systemColorRenderbuffer);
    NotifyCurrentContextGLES();
}

void DestroySystemSurfaceGLES(VantoDisplaySurfaceGLES* surface)
{
    // Nothing was built yet, as on the first create, so the context is left alone.
    if (surface->systemFramebuffer == 0 && surface->systemColorRenderbuffer == 0)
        return;
    EAGLContextScope scope(surface);
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    BindFramebuffer(kBindDraw, 0);
    if (surface->systemColorRenderbuffer != 0)
    {
        // Giving the storage back to the layer acts on the bound renderbuffer, so it is bound once
        // more and released with a null layer before its name is deleted.
        gl.glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer);
        osshim::RenderbufferStorageFromLayer(nullptr);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    }
    DeleteRenderbuffer(surface->systemColorRenderbuffer);
    // The depth buffer hangs on the screen's framebuffer when nothing else exists.
    if (surface->targetFramebuffer == 0 && surface->msaaFramebuffer == 0)
        DeleteRenderbuffer(surface->depthRenderbuffer);
    DeleteFramebuffer(surface->systemFramebuffer);
    NotifyCurrentContextGLES();
}

void CreateTargetSurfaceGLES(VantoDisplaySurfaceGLES* surface)
{
    // Clears textures and framebuffers of an earlier size, so the fields tested later describe
    // only what this call builds.
    DestroyTargetSurfaceGLES(surface);
    ++GetSurfaceBuildCounts().target;
    EAGLContextScope scope(surface);
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    const GLsizei width = static_cast<GLsizei>(surface->targetWidth);
    const GLsizei height = static_cast<GLsizei>(surface->targetHeight);
    // A separate texture is needed only if the rendering size differs from the screen or a texture
    // cache is wanted. On a 1920x1080 screen a 1280x720 target gets one, while a 1920x1080 target
    // without a cache renders straight into the system framebuffer.
    if (surface->targetWidth != surface->systemWidth || surface->targetHeight != surface->systemHeight ||
        surface->useTextureCache != 0)
    {
        // CreateVideoTextureCache returns null here, so the ordinary texture made below serves as
        // the target in this case too.
        if (surface->useTextureCache != 0)
            surface->videoTextureCache = CreateVideoTextureCache();
        // The caller's texture binding is saved here and put back once the new texture is
        // attached.
        GLint previous = 0;
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &previous);
        gl.glGenTextures(1, &surface->targetTexture);
        gl.glBindTexture(GL_TEXTURE_2D, surface->targetTexture);
        // The texture has a single level, and the default minification filter expects mipmaps,
        // which would leave it incomplete. Linear filtering also smooths the scaling to screen
        // size, and ES 2 requires clamping for sizes that are not powers of two.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        gl.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        gl.glGenFramebuffers(1, &surface->targetFramebuffer);
        BindFramebuffer(kBindDraw, surface->targetFramebuffer);
        gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, surface->targetTexture, 0);
        gl.glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(previous));
    }
    // Independent of the texture above. With both, the samples are resolved into the texture; with
    // multisampling alone, straight into the system framebuffer.
    if (IsMultisampled(surface))
    {
        gl.glGenRenderbuffers(1, &surface->msaaRenderbuffer);
        gl.glGenFramebuffers(1, &surface->msaaFramebuffer);
        BindFramebuffer(kBindDraw, surface->msaaFramebuffer);
        gl.glBindRenderbuffer(GL_RENDERBUFFER, surface->msaaRenderbuffer);
        // Core multisample storage on API 3; API 2 has it only through the APPLE extension, which
        // multisampling support was decided by.
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->msaaSamples, surface->colorFormat, width, height);
        gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER,
                                     surface->msaaRenderbuffer);
    }
    NotifyCurrentContextGLES();
}

// The depth renderbuffer outlives this call. Its size, sample count and framebuffer were chosen
// for the old target, so a rebuilt target needs CreateDepthBufferGLES again afterwards.
void DestroyTargetSurfaceGLES(VantoDisplaySurfaceGLES* surface)
{
    EAGLContextScope scope(surface);
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    // A texture that came with a video texture is not deleted by name here, only forgotten. The
    // test has to come before videoTexture is cleared below.
    if (surface->targetTexture != 0 && surface->videoTexture == nullptr)
        gl.glDeleteTextures(1, &surface->targetTexture);
    surface->targetTexture = 0;
    // Unbinding through the engine's shadow keeps it from remembering a deleted name. GL may hand
    // the same number out again, and the shadow would then take the new framebuffer for already
    // bound.
    BindFramebuffer(kBindDraw, 0);
    BindFramebuffer(kBindRead, 0);
    surface->videoTexture = nullptr;
    surface->videoPixelBuffer = nullptr;
    surface->videoTextureCache = nullptr;
    DeleteFramebuffer(surface->targetFramebuffer);
    DeleteRenderbuffer(surface->msaaRenderbuffer);
    DeleteFramebuffer(surface->msaaFramebuffer);
    NotifyCurrentContextGLES();
}

void CreateDepthBufferGLES(VantoDisplaySurfaceGLES* surface)
{
    DestroyDepthBufferGLES(surface);
    // Returns after the old buffer is gone, so depthRenderbuffer is 0 and CreateEngineBuffersGLES
    // uses a dummy depth surface.
    if (surface->noDepthStencil != 0)
        return;
    ++GetSurfaceBuildCounts().depth;
    EAGLContextScope scope(surface);
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    // Without packed depth-stencil support the buffer holds 24 bits of depth and no stencil.
    surface->depthFormat = packedDepthStencilSupported ? kDepthFormatD24S8 : kDepthFormatD24;
    gl.glGenRenderbuffers(1, &surface->depthRenderbuffer);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, surface->depthRenderbuffer);
    const GLsizei width = static_cast<GLsizei>(surface->targetWidth);
    const GLsizei height = static_cast<GLsizei>(surface->targetHeight);
    // Depth must have as many samples as the colour buffer it is attached beside, or the
    // framebuffer is incomplete. Both decisions use IsMultisampled.
    if (IsMultisampled(surface))
        gl.glRenderbufferStorageMultisample(GL_RENDERBUFFER, surface->msaaSamples, surface->depthFormat, width, height);
    else
        gl.glRenderbufferStorage(GL_RENDERBUFFER, surface->depthFormat, width, height);
    // Picks the framebuffer the engine draws into: multisampled, then target, then system.
    // CreateEngineBuffersGLES uses the same order, and the two must stay in step.
    const uint32_t framebuffer = surface->msaaFramebuffer != 0     ? surface->msaaFramebuffer
                                 : surface->targetFramebuffer != 0 ? surface->targetFramebuffer
                                                                   : surface->systemFramebuffer;
    BindFramebuffer(kBindDraw, framebuffer);
    gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, surface->depthRenderbuffer);
    // A packed format serves both attachments, so the same renderbuffer is attached a second time
    // as stencil.
    if (surface->depthFormat == kDepthFormatD24S8)
        gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER,
                                     surface->depthRenderbuffer);
    NotifyCurrentContextGLES();
}

void DestroyDepthBufferGLES(VantoDisplaySurfaceGLES* surface)
{
    if (surface->depthRenderbuffer == 0)
        return;
    EAGLContextScope scope(surface);
    DeleteRenderbuffer(surface->depthRenderbuffer);
}

void CreateEngineBuffersGLES(VantoDisplaySurfaceGLES* surface)
{
    ++GetSurfaceBuildCounts().engine;
    EAGLContextScope scope(surface);
    const DisplaySurfaceDesc target = TargetDesc(surface);
    const DisplaySurfaceDesc screen = ScreenDesc(surface);

    // Without a multisampled or target framebuffer the engine draws straight into the screen's.
    uint32_t framebuffer = surface->systemFramebuffer;
    if (surface->msaaFramebuffer != 0)
    {
        framebuffer = surface->msaaFramebuffer;
        surface->renderColorBuffer = CreateRenderSurfaceGLES(
            surface->renderColorBuffer, true, surface->msaaRenderbuffer, false, surface->colorFormat, target);
    }
    else if (surface->targetFramebuffer != 0)
    {
        framebuffer = surface->targetFramebuffer;
        surface->renderColorBuffer = CreateRenderSurfaceGLES(surface->renderColorBuffer, true, surface->targetTexture,
                                                             true, surface->colorFormat, target);
    }
    else
        surface->renderColorBuffer = CreateRenderSurfaceGLES(
            surface->renderColorBuffer, true, surface->systemColorRenderbuffer, false, surface->colorFormat, target);
    if (surface->depthRenderbuffer != 0)
        surface->renderDepthBuffer = CreateRenderSurfaceGLES(
            surface->renderDepthBuffer, false, surface->depthRenderbuffer, false, surface->depthFormat, target);
    else
        surface->renderDepthBuffer = CreateOrResetDummySurface(surface->renderDepthBuffer, false, target);
    RegisterFramebufferSurfaces(surface->renderColorBuffer, surface->renderDepthBuffer, framebuffer);

    // Dropped in any case, because the new setup may not need them: after a change from a scaled
    // target to native size they stay null.
    DestroyRenderSurface(surface->systemColorBuffer);
    DestroyRenderSurface(surface->systemDepthBuffer);
    DestroyRenderSurface(surface->resolvedColorBuffer);
    surface->systemColorBuffer = surface->systemDepthBuffer = surface->resolvedColorBuffer = nullptr;
    // The screen gets its own pair only if rendering goes elsewhere. Otherwise renderColorBuffer
    // already wraps the system renderbuffer.
    if (surface->msaaFramebuffer != 0 || surface->targetFramebuffer != 0)
    {
        surface->systemColorBuffer = CreateRenderSurfaceGLES(nullptr, true, surface->systemColorRenderbuffer, false,
                                                             surface->colorFormat, screen);
        // The screen only receives a finished image, so its depth is a dummy that completes the
        // pair.
        surface->systemDepthBuffer = CreateOrResetDummySurface(nullptr, false, screen);
        RegisterFramebufferSurfaces(surface->systemColorBuffer, surface->systemDepthBuffer, surface->systemFramebuffer);
        if (surface->msaaFramebuffer != 0 && surface->targetFramebuffer != 0)
        {
            // The image after the resolve: a 1280x720 target with 4 samples is described here as
            // 1280x720 with 1. PreparePresentGLES copies from this texture, as renderColorBuffer
            // still wraps the multisampled buffer.
            DisplaySurfaceDesc resolved = target;
            resolved.samples = 1;
            surface->resolvedColorBuffer =
                CreateRenderSurfaceGLES(nullptr, true, surface->targetTexture, true, surface->colorFormat, resolved);
        }
    }
}

void DestroyEngineBuffersGLES(VantoDisplaySurfaceGLES* surface)
{
    EAGLContextScope scope(surface);
    // Iterates over the addresses of the fields so that each one can be nulled, which leaves no
    // dangling pointer for later creates or presents.
    for (RenderSurfaceBase** buffer :
         {&surface->renderColorBuffer, &surface->systemColorBuffer, &surface->renderDepthBuffer,
          &surface->systemDepthBuffer, &surface->resolvedColorBuffer})
    {
        DestroyRenderSurface(*buffer);
        *buffer = nullptr;
    }
}

void StartFrameRenderingGLES(VantoDisplaySurfaceGLES*) {}

void EndFrameRenderingGLES(VantoDisplaySurfaceGLES*) {}

void PreparePresentGLES(VantoDisplaySurfaceGLES* surface)
{
    const GLESEntryPoints& gl = GetProcessGLESEntryPoints();
    // The framebuffer that holds the finished single-sampled image: the target texture's if there
    // is one, otherwise the screen's.
    const uint32_t shown = surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer;
    {
        // The inner block ends the context switch early, so the screenshot, the handler and the
        // copy below run in the caller's context.
        EAGLContextScope scope(surface);
        if (IsMultisampled(surface) && surface->msaaFramebuffer != 0)
        {
            BindFramebuffer(kBindRead, surface->msaaFramebuffer);
            BindFramebuffer(kBindDraw, shown);
            // Only colour is resolved, so depth and stencil need not be written out to memory.
            // Colour must be kept here, as the resolve reads it next.
            DiscardAttachments(GL_READ_FRAMEBUFFER, false);
            const GLint width = static_cast<GLint>(surface->targetWidth);
            const GLint height = static_cast<GLint>(surface->targetHeight);
            // Both rectangles have the same size because a multisample resolve cannot scale. The
            // APPLE call takes no arguments and works on the read and draw framebuffers bound
            // above.
            if (s_GlesApi == apiOpenGLES3)
                gl.glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
            else if (gl.glResolveMultisampleFramebufferAPPLE != nullptr)
                gl.glResolveMultisampleFramebufferAPPLE();
        }
    }
    // Taken after the resolve, since multisampled contents cannot be read directly, and before the
    // discards below make the target's contents undefined.
    if (surface->allowScreenshot != 0 && IsScreenshotCapturePending())
    {
        BindFramebuffer(kBindRead, shown);
        BindFramebuffer(kBindDraw, shown);
        CaptureScreenshotNow();
    }
    // The handler runs once the image is resolved, but before it is copied to the screen and
    // discarded.
    NotifyFrameResolved();
    if (surface->targetTexture != 0)
    {
        // The copy needs the pair made by CreateEngineBuffersGLES. If it is missing, the copy is
        // skipped after the report and the screen buffer is not updated.
        if (surface->systemColorBuffer == nullptr || surface->systemDepthBuffer == nullptr)
            AssertFailed("surface->systemColorBuffer != 0 && surface->systemDepthBuffer != 0", kGlesHelperSource,
                         __LINE__);
        else
            CopyRenderSurfaceToDisplay(surface->resolvedColorBuffer != nullptr ? surface->resolvedColorBuffer
                                                                               : surface->renderColorBuffer,
                                       surface->systemColorBuffer, surface->systemDepthBuffer);
    }
    // The image has reached the system buffer by now, so the intermediate buffers can lose their
    // colour too. Moving this ahead of the copy would destroy its source.
    if (discardSupported)
    {
        EAGLContextScope scope(surface);
        if (surface->msaaFramebuffer != 0)
        {
            BindFramebuffer(kBindRead, surface->msaaFramebuffer);
            DiscardAttachments(GL_READ_FRAMEBUFFER, true);
        }
        if (surface->targetFramebuffer != 0)
        {
            BindFramebuffer(kBindDraw, surface->targetFramebuffer);
            DiscardAttachments(GL_DRAW_FRAMEBUFFER, true);
        }
        BindFramebuffer(kBindDraw, surface->systemFramebuffer);
        // Colour is kept here because PresentGLES has yet to show it.
        DiscardAttachments(GL_DRAW_FRAMEBUFFER, false);
    }
    NotifyCurrentContextGLES();
}

void PresentGLES(VantoDisplaySurfaceGLES* surface)
{
    // Nothing can be shown without a context or before the system surface exists.
    if (surface->context == nullptr || surface->systemColorRenderbuffer == 0)
        return;
    EAGLContextScope scope(surface);
    // The present call takes only the layer and shows the renderbuffer that is bound, so the
    // screen's has to be bound first.
    GetProcessGLESEntryPoints().glBindRenderbuffer(GL_RENDERBUFFER, surface->systemColorRenderbuffer);
    osshim::PresentRenderbuffer(surface->layer);
}

void CaptureScreenshotFromLastFrameGLES(VantoDisplaySurfaceGLES* surface)
{
    // Works outside the frame path and returns at once unless a capture is waiting. A null surface
    // is accepted.
    if (surface == nullptr || surface->context == nullptr || !IsScreenshotCapturePending())
        return;
    EAGLContextScope scope(surface);
    const uint32_t shown = surface->targetFramebuffer != 0 ? surface->targetFramebuffer : surface->systemFramebuffer;
    BindFramebuffer(kBindRead, shown);
    BindFramebuffer(kBindDraw, shown);
    CaptureScreenshotNow();
    NotifyCurrentContextGLES();
}

void SetFrameResolvedHandler(void (*handler)())
{
    // There is one slot: a new handler replaces the old one, and null switches the notification
    // off.
    s_FrameResolvedHandler = handler;
}

void NotifyFrameResolved()
{
    if (s_FrameResolvedHandler != nullptr)
        s_FrameResolvedHandler();
}

void* CreateVideoTextureCache()
{
    // No video texture cache exists on this platform; the status is the platform's "unsupported".
    std::printf("Error at CVOpenGLESTextureCacheCreate: %d\n", -6680);
    return nullptr;
}
