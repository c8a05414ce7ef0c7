#pragma once

#include <cstdint>

struct RenderSurfaceBase;
namespace osshim
{
class GLContext;
struct GLLayer;
} // namespace osshim

// Rendering APIs of the shell.
enum : int32_t
{
    apiOpenGLES2 = 2,
    apiOpenGLES3 = 3,
    apiMetal = 4,
};

// The part of a display's rendering-surface record common to both APIs. Zero-filled when made; every
// pointer is cleared when what it points to is released.
struct VantoDisplaySurfaceBase
{
    RenderSurfaceBase* renderColorBuffer;
    RenderSurfaceBase* renderDepthBuffer;
    RenderSurfaceBase* systemColorBuffer;
    RenderSurfaceBase* systemDepthBuffer;
    void* videoTextureCache;
    void* videoTexture;
    void* videoPixelBuffer;
    uint32_t targetWidth, targetHeight;
    uint32_t systemWidth, systemHeight;
    int32_t msaaSamples;
    int32_t useTextureCache;
    int32_t srgb;
    int32_t noDepthStencil;
    int32_t allowScreenshot;
    int32_t api;
};

// The OpenGL ES record: the screen's framebuffer over the layer, the optional target texture and
// multisampled buffer, the depth buffer and the engine's surfaces over them.
struct VantoDisplaySurfaceGLES : VantoDisplaySurfaceBase
{
    osshim::GLLayer* layer;
    osshim::GLContext* context; // owned by the record
    uint32_t systemFramebuffer;
    uint32_t systemColorRenderbuffer;
    uint32_t targetFramebuffer;
    uint32_t targetTexture;
    uint32_t msaaFramebuffer;
    uint32_t msaaRenderbuffer;
    RenderSurfaceBase* resolvedColorBuffer;
    uint32_t depthRenderbuffer;
    uint32_t colorFormat;
    uint32_t depthFormat;
};

// Capabilities, set once the engine's graphics device exists.
extern bool discardSupported;
extern bool msaaSupported;
extern bool packedDepthStencilSupported;

// How often each part of a surface was built (tests read what a rebuild touched).
struct SurfaceBuildCounts
{
    long system = 0;
    long target = 0;
    long depth = 0;
    long engine = 0;
};
SurfaceBuildCounts& GetSurfaceBuildCounts();

// The context made while choosing the rendering API; every display's context shares its objects.
// Kept (owned) for the process; keeping another replaces it.
void KeepSelectedEAGLContext(osshim::GLContext* context);
osshim::GLContext* GetSelectedEAGLContext();

// Contexts. A null context gives none current.
osshim::GLContext* CreateSharedEAGLContext(const osshim::GLContext* context, int api);
void SetCurrentEAGLContext(osshim::GLContext* context);
osshim::GLContext* GetCurrentEAGLContext();

// Makes a context current for its lifetime and puts the one it found back afterwards, telling the
// engine of each switch.
class EAGLContextScope
{
public:
    explicit EAGLContextScope(osshim::GLContext* context);
    explicit EAGLContextScope(const VantoDisplaySurfaceBase* surface);
    ~EAGLContextScope();
    EAGLContextScope(const EAGLContextScope&) = delete;
    EAGLContextScope& operator=(const EAGLContextScope&) = delete;

private:
    void Enter(osshim::GLContext* context);
    osshim::GLContext* m_Previous = nullptr;
    bool m_Switched = false;
};

void InitRenderingGLES(int api);

void CreateSystemSurfaceGLES(VantoDisplaySurfaceGLES* surface);
void DestroySystemSurfaceGLES(VantoDisplaySurfaceGLES* surface);
void CreateTargetSurfaceGLES(VantoDisplaySurfaceGLES* surface);
void DestroyTargetSurfaceGLES(VantoDisplaySurfaceGLES* surface);
void CreateDepthBufferGLES(VantoDisplaySurfaceGLES* surface);
void DestroyDepthBufferGLES(VantoDisplaySurfaceGLES* surface);
void CreateEngineBuffersGLES(VantoDisplaySurfaceGLES* surface);
void DestroyEngineBuffersGLES(VantoDisplaySurfaceGLES* surface);
void StartFrameRenderingGLES(VantoDisplaySurfaceGLES* surface);
void EndFrameRenderingGLES(VantoDisplaySurfaceGLES* surface);
void PreparePresentGLES(VantoDisplaySurfaceGLES* surface);
void PresentGLES(VantoDisplaySurfaceGLES* surface);
// Serves a pending screenshot from the frame last presented (still in the target or screen
// framebuffer): for a request made after the last frame of a run.
void CaptureScreenshotFromLastFrameGLES(VantoDisplaySurfaceGLES* surface);

// The render delegate's "frame resolved", called while presenting; the controller installs it.
void SetFrameResolvedHandler(void (*handler)());
void NotifyFrameResolved();

// The phone's video texture cache does not exist here: the request fails with the platform's message
// and the target falls back to a plain GL texture.
void* CreateVideoTextureCache();
