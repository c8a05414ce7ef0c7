#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Runtime/GfxDevice/GLES/BlitProgramGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"

class GfxDeviceGLES;

// Bit 4 of a setup's flags: bind the target at once instead of before the next clear or draw.
constexpr uint32_t kRenderTargetApplyNow = 1u << 4;
// The bytes of a setup the device keeps (the last two are padding).
constexpr size_t kRenderTargetSetupCopiedBytes = 110;

// Which attachments a framebuffer object has; one object per distinct key and context.
struct FramebufferKeyGLES
{
    uint32_t colorCount = 0;
    uint32_t colorTexture[kMaxSupportedRenderTargets] = {};
    uint32_t colorBuffer[kMaxSupportedRenderTargets] = {};
    uint32_t hasDepth = 0;
    uint32_t depthTexture = 0;
    uint32_t depthBuffer = 0;
    uint32_t stencilBuffer = 0;
    uint32_t mipLevel = 0;
    uint32_t depthSlice = 0;
    uint32_t cubeFace = 0;

    static FramebufferKeyGLES FromSetup(const RenderTargetSetup& setup);
    bool operator<(const FramebufferKeyGLES& other) const;
    bool operator==(const FramebufferKeyGLES& other) const { return !(*this < other) && !(other < *this); }
    // Whether the surface's texture or renderbuffers are attached.
    bool References(const RenderSurfaceGLES& surface) const;
};

// A setup of one colour surface (or none when null) and a depth surface: mip 0, face -1, no actions.
void InitRenderPassSetupGLES(RenderTargetSetup& setup, RenderSurfaceBase* color, RenderSurfaceBase* depth);

struct GraphicsContextGLES;

// One native context's framebuffer objects and render-target state: which setup the engine selected,
// which one GL has bound, the lazy switch between them and the load and store actions of the surfaces.
class FrameBufferGLES
{
public:
    // The context names the back buffer's framebuffer; the cache keeps no reference to it.
    FrameBufferGLES(GfxDeviceGLES& device, const GraphicsContextGLES& context, ApiGLES& api);
    ~FrameBufferGLES();
    FrameBufferGLES(const FrameBufferGLES&) = delete;
    FrameBufferGLES& operator=(const FrameBufferGLES&) = delete;

    GLESHandle GetOrCreateFramebuffer(const RenderTargetSetup& setup);
    void RegisterFramebuffer(const RenderTargetSetup& setup, GLuint name, uint64_t context);
    // Installs the shell's drawing surface as the back buffer.
    void SetupBackBuffer(const RenderSurfaceBase* color, const RenderSurfaceBase* depth, GLuint name, uint64_t context);
    void SetupBackBufferFromSurfaces(const RenderSurfaceBase* color, const RenderSurfaceBase* depth);
    GLESHandle GetFramebufferForColor(RenderSurfaceBase* surface);
    GLESHandle GetFramebufferForDepth(RenderSurfaceBase* surface);

    void ActivateSetup(const RenderTargetSetup& setup);
    // Binds the selected target when a switch is pending, with its load actions.
    void PrepareForRendering();
    void SetViewport(const RectInt& rect);
    void SetScissor(const RectInt& rect);
    void InvalidateAttachments(uint32_t colorMask, bool depth);
    void RestoreValidTarget();
    void EndFrame();
    // A context became current: the back-buffer records, the bound framebuffer as GL has it, and the
    // framebuffers of surfaces destroyed while another context was current.
    void Activate(RenderSurfaceBase*& color, RenderSurfaceBase*& depth);
    // GL state changed behind the manager's back: the target is bound again before the next draw.
    void Invalidate();
    // Context loss: the cached names died with the context.
    void ForgetFramebuffers();

    // Surface destruction in this (current) context and in another one.
    void DestroySurfaceCurrent(RenderSurfaceGLES& surface);
    void DestroySurfaceOther(RenderSurfaceGLES& surface);

    const RenderTargetSetup& ActiveSetup() const { return m_Active; }
    const RenderTargetSetup& BoundSetup() const { return m_Bound; }
    const RenderTargetSetup& BackBufferSetup() const { return m_BackBuffer; }
    RenderTargetSetup& BackBufferSetup() { return m_BackBuffer; }
    GLESHandle ActiveFramebuffer() const { return m_ActiveFramebuffer; }
    GLESHandle BoundFramebuffer() const { return m_BoundFramebuffer; }
    GLESHandle BackBufferFramebuffer() const { return m_BackBufferFramebuffer; }
    bool IsSwitchPending() const { return m_SwitchPending; }
    bool IsActiveValid() const { return m_ActiveValid; }
    const RectInt& RequestedViewport() const { return m_RequestedViewport; }
    bool IsBackBufferBound() const;
    size_t CachedFramebufferCount() const { return m_Cache.size(); }
    BlitProgramGLES& Blitter() { return m_Blitter; }

private:
    void BindActive();
    void BindBackBuffer();
    void ApplyViewport();
    void ApplyScissor();
    void ApplyStoreActions();
    void AttachColor(int index, RenderSurfaceGLES& surface, const RenderTargetSetup& setup);
    void AttachDepth(RenderSurfaceGLES& surface);
    void LabelFramebuffer(GLuint framebuffer, const RenderTargetSetup& setup, int colorCount);
    void DeleteFramebuffersReferencing(const RenderSurfaceGLES& surface);
    GLenum DrawTarget() const;

    GfxDeviceGLES& m_Device;
    std::map<FramebufferKeyGLES, GLESHandle> m_Cache;
    RenderTargetSetup m_BackBuffer;
    RenderTargetSetup m_Bound;
    GLESHandle m_BoundFramebuffer;
    RectInt m_ViewportShadow;
    RectInt m_ScissorShadow;
    bool m_BoundValid = false;
    RenderTargetSetup m_Active;
    GLESHandle m_ActiveFramebuffer;
    RectInt m_RequestedViewport;
    RectInt m_RequestedScissor;
    bool m_ActiveValid = false;
    bool m_SwitchPending = false;
    ApiGLES& m_Api;
    BlitProgramGLES m_Blitter;
    GLESHandle m_BackBufferFramebuffer;
    RenderSurfaceGLES m_DefaultColor{};
    RenderSurfaceGLES m_DefaultDepth{};
    dynamic_array<uint32_t> m_PendingTextures{kMemGfxDevice};
    dynamic_array<uint32_t> m_PendingBuffers{kMemGfxDevice};
};
