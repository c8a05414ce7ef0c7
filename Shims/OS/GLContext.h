#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The phone OS's GL context object over EGL: an OpenGL ES context for API 2 or 3, optionally sharing
// objects with another context's share group, made current on the calling thread or none. Headless:
// the contexts of the process live on one surfaceless Mesa display and are current without a surface
// (a 1×1 pbuffer when the display cannot do without one). A context is current on one thread at a time.
namespace osshim
{
// Where contexts come from instead of the surfaceless display: the window front end makes them on its
// window (SDL over EGL). Each function gets and gives the native EGL context.
struct GLContextBackend
{
    void* (*create)(int api, void* shareContext) = nullptr;
    // Null: no context current.
    bool (*makeCurrent)(void* context) = nullptr;
    void (*destroy)(void* context) = nullptr;
};
// Contexts made afterwards come from the backend (null: the surfaceless display again).
void SetGLContextBackend(const GLContextBackend* backend);

// Frames a layer lets the GPU have in hand at once, as a swap chain of that many drawables does.
inline constexpr int kMaxFramesInFlight = 2;

// The stand-in of the OpenGL ES layer a rendering view draws into: its drawable's pixel size and the
// drawable properties the shell sets. Headless, its storage is an RGBA8 renderbuffer of that size and
// presenting shows nothing; in a window, the presenter shows it. Either way presenting waits, as taking
// the next drawable does, while the GPU has more than kMaxFramesInFlight of the layer's frames unfinished.
struct GLLayer
{
    GLLayer() = default;
    GLLayer(const GLLayer&) = delete;
    GLLayer& operator=(const GLLayer&) = delete;
    ~GLLayer();

    int32_t drawableWidth = 0;
    int32_t drawableHeight = 0;
    bool opaque = false;
    bool retainedBacking = true;
    uint32_t colorFormat = 0x8058;

    // A fence after each presented frame the GPU may not have finished, oldest first.
    struct FrameFence
    {
        void* display = nullptr; // EGLDisplay
        void* sync = nullptr;    // EGLSync
    };
    FrameFence framesInFlight[kMaxFramesInFlight] = {};
    int framesInFlightCount = 0;
};
// Gives the renderbuffer bound to GL_RENDERBUFFER the layer's storage; a null layer gives the storage
// back (the renderbuffer becomes empty). False without a current context or GL library.
bool RenderbufferStorageFromLayer(const GLLayer* layer);
// Shows the renderbuffer bound to GL_RENDERBUFFER (of the layer's size) on the screen.
using GLLayerPresenter = bool (*)(uint32_t renderbuffer, int32_t width, int32_t height);
// Null: presenting shows nothing (headless).
void SetGLLayerPresenter(GLLayerPresenter presenter);
// Shows the frame, fences it, and waits for the oldest frame the layer still has in flight beyond
// kMaxFramesInFlight.
bool PresentRenderbuffer(GLLayer* layer);
// Times PresentRenderbuffer was called (tests).
long GetPresentedRenderbufferCount();

// The engine's handle of "no current context".
inline constexpr uint64_t kNoNativeGLContext = 0xdeaddeaddeaddeadull;

class GLContext
{
public:
    // Null when EGL gives no display or no context; LastGLContextError tells why.
    static std::unique_ptr<GLContext> Create(int api, const GLContext* shareGroup = nullptr);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Makes `context` current on the calling thread (null: none). False when EGL refuses.
    static bool SetCurrent(GLContext* context);
    // The context this thread made current through SetCurrent, or null.
    static GLContext* Current();

    int API() const { return m_API; }
    uint64_t NativeHandle() const;

private:
    GLContext() = default;

    int m_API = 0;
    const GLContextBackend* m_Backend = nullptr;
    void* m_Context = nullptr; // EGLContext
    void* m_Surface = nullptr; // EGLSurface of the pbuffer fallback, else none
};

// The thread's current EGL context as the engine's handle, kNoNativeGLContext when none.
uint64_t GetCurrentNativeGLContext();
// An extension entry point of the GL driver (eglGetProcAddress). Under glvnd any "gl" name yields a
// dispatch stub, so a non-null answer proves nothing: ask only for extensions the context advertises.
void* GetGLExtensionProcAddress(const char* name);
// Why the last Create or SetCurrent failed (empty when it did not).
std::string LastGLContextError();
} // namespace osshim
