/*
 * Creates OpenGL ES contexts, tracks which one each thread made current, and presents a layer's
 * renderbuffer while limiting the frames queued on the GPU. A context comes either from the
 * installed backend or from a surfaceless EGL display opened on first use, and it remembers which,
 * so that making it current and destroying it go back to the same source. Core GL functions are
 * looked up by name in a globally loaded library. Failures of Create and SetCurrent leave their
 * reason in a text kept per thread.
 */
#include "Shims/OS/GLContext.h"

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <dlfcn.h>

#include <cstdio>
#include <mutex>

namespace osshim
{
namespace
{
// Filled once, then only read. The display field alone tells whether setup succeeded: config and
// surfaceless may already be set when a later step fails, and error then says which step it was.
struct GLContextDisplay
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    bool surfaceless = false;
    std::string error;
};

// Written only by SetCurrent, so a context made current directly through EGL does not show up
// here.
thread_local GLContext* t_GLContextCurrent = nullptr;
// Not owned. Each context keeps this pointer and calls through it when destroyed, so a backend has
// to outlive the contexts it made.
const GLContextBackend* s_GLContextBackend = nullptr;
GLLayerPresenter s_GLLayerPresenter = nullptr;
long s_GLLayerPresents = 0;

constexpr unsigned kGLRenderbufferTarget = 0x8D41;  // GL_RENDERBUFFER
constexpr unsigned kGLRenderbufferBinding = 0x8CA7; // GL_RENDERBUFFER_BINDING
constexpr unsigned kGLRGBA8 = 0x8058;

bool LoadGLLibrary(std::string& error)
{
    // The handle is kept for the life of the process. RTLD_GLOBAL is what lets lookups through
    // RTLD_DEFAULT find the library's functions.
    static void* s_Library = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_GLOBAL);
    if (s_Library == nullptr)
        error = std::string("libGLESv2.so.2 cannot be loaded: ") + dlerror();
    return s_Library != nullptr;
}

// Null when the library or the name is missing. Callers keep the answer in a static, so each name
// is looked up once.
template <typename Function> Function GLFunction(const char* name)
{
    std::string error;
    if (!LoadGLLibrary(error))
        return nullptr;
    return reinterpret_cast<Function>(dlsym(RTLD_DEFAULT, name));
}
// Kept per thread, so a failure on one thread does not overwrite the reason another is about to
// read.
thread_local std::string t_GLContextError;

// eglGetError reports on the thread's latest EGL call and resets the error, so this has to run
// right after the call that failed. An error of 0x3009 from eglCreateContext reads
// "eglCreateContext failed (EGL error 0x3009)".
std::string GLContextEGLError(const char* what)
{
    char text[96];
    std::snprintf(text, sizeof(text), "%s failed (EGL error 0x%04x)", what, static_cast<unsigned>(eglGetError()));
    return text;
}

// Opens the display once per process. The GL library is loaded globally first, so that the
// engine's lookups by name over the process image find its entry points.
const GLContextDisplay& GetGLContextDisplay()
{
    static GLContextDisplay s_Display;
    static std::once_flag s_Once;
    // Concurrent first callers wait here until setup ends. Leaving the lambda early also counts as
    // done, so a failed setup is not tried again and its error stays for later callers.
    std::call_once(s_Once,
                   []
                   {
                       if (!LoadGLLibrary(s_Display.error))
                           return;
                       EGLDisplay display =
                           eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
                       if (display == EGL_NO_DISPLAY)
                       {
                           s_Display.error = GLContextEGLError("eglGetPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA)");
                           return;
                       }
                       if (!eglInitialize(display, nullptr, nullptr))
                       {
                           s_Display.error = GLContextEGLError("eglInitialize");
                           return;
                       }
                       const char* extensions = eglQueryString(display, EGL_EXTENSIONS);
                       // The list is separated by spaces. Padding both it and the name with spaces
                       // matches whole names only, including the first and last, and not a longer
                       // name that merely contains this one.
                       s_Display.surfaceless =
                           extensions != nullptr &&
                           std::string(" ").append(extensions).append(" ").find(" EGL_KHR_surfaceless_context ") !=
                               std::string::npos;
                       // One configuration serves API 2 and API 3 alike, and it must support
                       // pbuffers because Create falls back to one when contexts need a surface.
                       const EGLint attributes[] = {EGL_RENDERABLE_TYPE,
                                                    EGL_OPENGL_ES2_BIT | EGL_OPENGL_ES3_BIT,
                                                    EGL_SURFACE_TYPE,
                                                    EGL_PBUFFER_BIT,
                                                    EGL_RED_SIZE,
                                                    8,
                                                    EGL_GREEN_SIZE,
                                                    8,
                                                    EGL_BLUE_SIZE,
                                                    8,
                                                    EGL_ALPHA_SIZE,
                                                    8,
                                                    EGL_NONE};
                       EGLint count = 0;
                       // EGL can succeed and still find no matching configuration, so the count is
                       // checked too.
                       if (!eglChooseConfig(display, attributes, &s_Display.config, 1, &count) || count == 0)
                       {
                           s_Display.error = GLContextEGLError("eglChooseConfig (RGBA8, OpenGL ES)");
                           return;
                       }
                       // This binding holds for the calling thread only; other threads start out
                       // with OpenGL ES as EGL's initial choice.
                       if (!eglBindAPI(EGL_OPENGL_ES_API))
                       {
                           s_Display.error = GLContextEGLError("eglBindAPI(EGL_OPENGL_ES_API)");
                           return;
                       }
                       // Set last, so that a display whose setup stopped halfway is never taken
                       // for a usable one.
                       s_Display.display = display;
                   });
    return s_Display;
}
} // namespace

// Affects later Create calls only; existing contexts keep the backend they came from.
void SetGLContextBackend(const GLContextBackend* backend)
{
    s_GLContextBackend = backend;
}

std::unique_ptr<GLContext> GLContext::Create(int api, const GLContext* shareGroup)
{
    t_GLContextError.clear();
    // Contexts can share objects only within one display. A share partner from the surfaceless
    // display therefore keeps the new context there, even while a backend is installed.
    if (s_GLContextBackend != nullptr && (shareGroup == nullptr || shareGroup->m_Backend == s_GLContextBackend))
    {
        std::string error;
        if (api != 2 && api != 3)
        {
            t_GLContextError = "only OpenGL ES API 2 and 3 exist";
            return nullptr;
        }
        // This path does not open the surfaceless display, which would have loaded the library, so
        // it is loaded here for lookups by name.
        if (!LoadGLLibrary(error))
        {
            t_GLContextError = error;
            return nullptr;
        }
        void* context = s_GLContextBackend->create(api, shareGroup != nullptr ? shareGroup->m_Context : nullptr);
        if (context == nullptr)
        {
            t_GLContextError = "the window gave no OpenGL ES context";
            return nullptr;
        }
        // The constructor is private, which rules out std::make_unique.
        std::unique_ptr<GLContext> result(new GLContext());
        result->m_API = api;
        result->m_Backend = s_GLContextBackend;
        result->m_Context = context;
        return result;
    }
    const GLContextDisplay& display = GetGLContextDisplay();
    if (display.display == EGL_NO_DISPLAY)
    {
        t_GLContextError = display.error;
        return nullptr;
    }
    if (api != 2 && api != 3)
    {
        t_GLContextError = "only OpenGL ES API 2 and 3 exist";
        return nullptr;
    }
    // The version is a minimum: the driver may return a newer compatible context, while API()
    // keeps reporting the number asked for.
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, api, EGL_NONE};
    EGLContext share = shareGroup != nullptr ? shareGroup->m_Context : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(display.display, display.config, share, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        t_GLContextError = GLContextEGLError("eglCreateContext");
        return nullptr;
    }
    // The context gets its owner before the pbuffer is tried, so the early return below destroys
    // it. No surface is recorded at that point, and the destructor then skips that step.
    std::unique_ptr<GLContext> result(new GLContext());
    result->m_API = api;
    result->m_Context = context;
    if (!display.surfaceless)
    {
        // Its size does not matter: it only gives eglMakeCurrent a surface to bind, while frames
        // are drawn into renderbuffers.
        const EGLint pbuffer[] = {EGL_WIDTH, 1, EGL_HEIGHT, 1, EGL_NONE};
        result->m_Surface = eglCreatePbufferSurface(display.display, display.config, pbuffer);
        if (result->m_Surface == EGL_NO_SURFACE)
        {
            t_GLContextError = GLContextEGLError("eglCreatePbufferSurface (1x1)");
            return nullptr;
        }
    }
    return result;
}

GLContext::~GLContext()
{
    // Released first, or this thread's current pointer would keep pointing at a deleted object.
    if (t_GLContextCurrent == this)
        SetCurrent(nullptr);
    if (m_Backend != nullptr)
    {
        m_Backend->destroy(m_Context);
        return;
    }
    const GLContextDisplay& display = GetGLContextDisplay();
    if (m_Surface != nullptr)
        eglDestroySurface(display.display, m_Surface);
    // A context still current on another thread is destroyed by EGL once released there.
    eglDestroyContext(display.display, m_Context);
}

// The new context's backend does the switch; for null it is the backend of the context being
// released. With neither, the surfaceless display handles it. A refusal leaves the thread's
// recorded context as it was.
bool GLContext::SetCurrent(GLContext* context)
{
    t_GLContextError.clear();
    // A window's context is made current (or released) by its own backend.
    const GLContextBackend* backend = context != nullptr              ? context->m_Backend
                                      : t_GLContextCurrent != nullptr ? t_GLContextCurrent->m_Backend
                                                                      : nullptr;
    if (backend != nullptr)
    {
        if (!backend->makeCurrent(context != nullptr ? context->m_Context : nullptr))
        {
            t_GLContextError = "the window's context could not be made current";
            return false;
        }
        t_GLContextCurrent = context;
        return true;
    }
    const GLContextDisplay& display = GetGLContextDisplay();
    if (display.display == EGL_NO_DISPLAY)
    {
        t_GLContextError = display.error;
        // Without a display there is nothing to release, so asking for none succeeds and asking
        // for a context fails.
        return context == nullptr;
    }
    // A context without a pbuffer is bound with no surface. For a release EGL wants the surfaces
    // and the context all to be none.
    EGLSurface surface = context != nullptr && context->m_Surface != nullptr ? context->m_Surface : EGL_NO_SURFACE;
    EGLContext native = context != nullptr ? context->m_Context : EGL_NO_CONTEXT;
    if (!eglMakeCurrent(display.display, surface, surface, native))
    {
        t_GLContextError = GLContextEGLError("eglMakeCurrent");
        return false;
    }
    t_GLContextCurrent = context;
    return true;
}

GLContext* GLContext::Current()
{
    return t_GLContextCurrent;
}

uint64_t GLContext::NativeHandle() const
{
    return reinterpret_cast<uintptr_t>(m_Context);
}

uint64_t GetCurrentNativeGLContext()
{
    // Asks EGL and not the thread's record, so a context that other code made current counts as
    // well.
    EGLContext context = eglGetCurrentContext();
    return context == EGL_NO_CONTEXT ? kNoNativeGLContext : reinterpret_cast<uintptr_t>(context);
}

void* GetGLExtensionProcAddress(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

bool RenderbufferStorageFromLayer(const GLLayer* layer)
{
    using Storage = void (*)(unsigned, unsigned, int, int);
    // Looked up on the first call and kept, whatever the answer was.
    static const auto storage = GLFunction<Storage>("glRenderbufferStorage");
    if (storage == nullptr || GetCurrentNativeGLContext() == kNoNativeGLContext)
        return false;
    if (layer == nullptr)
    {
        // A size of 0 by 0 drops the storage but keeps the renderbuffer's name and binding.
        storage(kGLRenderbufferTarget, kGLRGBA8, 0, 0);
        return true;
    }
    storage(kGLRenderbufferTarget, kGLRGBA8, layer->drawableWidth, layer->drawableHeight);
    return true;
}

void SetGLLayerPresenter(GLLayerPresenter presenter)
{
    s_GLLayerPresenter = presenter;
}

namespace
{
void WaitForFrame(const GLLayer::FrameFence& fence)
{
    // Flushed when it was made: the context current now need not be the one that made it.
    eglClientWaitSync(static_cast<EGLDisplay>(fence.display), static_cast<EGLSync>(fence.sync), 0, EGL_FOREVER);
    eglDestroySync(static_cast<EGLDisplay>(fence.display), static_cast<EGLSync>(fence.sync));
}

// What a swap chain does by handing out no drawable while all of them are queued: the frame just
// presented gets a fence, and beyond kMaxFramesInFlight unfinished frames the oldest is waited for. A
// software rasteriser's threads otherwise fall ever further behind, holding every queued frame's memory.
void BoundFramesInFlight(GLLayer& layer)
{
    // Taken from the current context, since a window's contexts may live on another display than
    // the surfaceless one. The display is stored beside the fence for waiting and destroying
    // later.
    EGLDisplay display = eglGetCurrentDisplay();
    EGLSync sync = display != EGL_NO_DISPLAY ? eglCreateSync(display, EGL_SYNC_FENCE, nullptr) : EGL_NO_SYNC;
    using Flush = void (*)();
    static const auto flush = GLFunction<Flush>("glFlush");
    static const auto finish = GLFunction<Flush>("glFinish");
    if (sync == EGL_NO_SYNC)
    {
        // No fence to be had (no EGL context current): the frame is finished before the next is made.
        if (finish != nullptr && GetCurrentNativeGLContext() != kNoNativeGLContext)
            finish();
        return;
    }
    // Submits the fence to the GPU. Left unflushed, it might never be signalled, and a later wait
    // from another context would not end.
    if (flush != nullptr)
        flush();
    // With a limit of 2, frames 0 and 1 fill the slots. Frame 2 waits for frame 0, moves frame 1
    // to slot 0 and takes slot 1, so the count stays 2 and the append below stays inside the
    // array.
    if (layer.framesInFlightCount == kMaxFramesInFlight)
    {
        WaitForFrame(layer.framesInFlight[0]);
        for (int i = 1; i < kMaxFramesInFlight; ++i)
            layer.framesInFlight[i - 1] = layer.framesInFlight[i];
        --layer.framesInFlightCount;
    }
    layer.framesInFlight[layer.framesInFlightCount++] = {display, sync};
}
} // namespace

GLLayer::~GLLayer()
{
    // The display outlives its fences; a window's contexts may be gone, their fences are not.
    for (int i = 0; i < framesInFlightCount; ++i)
        eglDestroySync(static_cast<EGLDisplay>(framesInFlight[i].display),
                       static_cast<EGLSync>(framesInFlight[i].sync));
}

bool PresentRenderbuffer(GLLayer* layer)
{
    // Counted before the null check, so calls without a layer are included.
    ++s_GLLayerPresents;
    if (layer == nullptr)
        return false;
    bool shown = true;
    if (s_GLLayerPresenter != nullptr)
    {
        using GetIntegerv = void (*)(unsigned, int*);
        static const auto getIntegerv = GLFunction<GetIntegerv>("glGetIntegerv");
        // The caller passes only the layer, so the renderbuffer is whichever one is bound now; it
        // stays 0 when the query function is missing.
        int renderbuffer = 0;
        if (getIntegerv != nullptr)
            getIntegerv(kGLRenderbufferBinding, &renderbuffer);
        shown = s_GLLayerPresenter(static_cast<uint32_t>(renderbuffer), layer->drawableWidth, layer->drawableHeight);
    }
    // Comes after the presenter, so that the fence also covers GL work it issued in the current
    // context. It runs even when the presenter reports failure, because the frame's drawing is
    // queued all the same.
    BoundFramesInFlight(*layer);
    return shown;
}

long GetPresentedRenderbufferCount()
{
    return s_GLLayerPresents;
}

std::string LastGLContextError()
{
    return t_GLContextError;
}
} // namespace osshim
