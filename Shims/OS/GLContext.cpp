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
struct GLContextDisplay
{
    EGLDisplay display = EGL_NO_DISPLAY;
    EGLConfig config = nullptr;
    bool surfaceless = false;
    std::string error;
};

thread_local GLContext* t_GLContextCurrent = nullptr;
thread_local std::string t_GLContextError;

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
    std::call_once(s_Once,
                   []
                   {
                       if (dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_GLOBAL) == nullptr)
                       {
                           s_Display.error = std::string("libGLESv2.so.2 cannot be loaded: ") + dlerror();
                           return;
                       }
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
                       s_Display.surfaceless =
                           extensions != nullptr &&
                           std::string(" ").append(extensions).append(" ").find(" EGL_KHR_surfaceless_context ") !=
                               std::string::npos;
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
                       if (!eglChooseConfig(display, attributes, &s_Display.config, 1, &count) || count == 0)
                       {
                           s_Display.error = GLContextEGLError("eglChooseConfig (RGBA8, OpenGL ES)");
                           return;
                       }
                       if (!eglBindAPI(EGL_OPENGL_ES_API))
                       {
                           s_Display.error = GLContextEGLError("eglBindAPI(EGL_OPENGL_ES_API)");
                           return;
                       }
                       s_Display.display = display;
                   });
    return s_Display;
}
} // namespace

std::unique_ptr<GLContext> GLContext::Create(int api, const GLContext* shareGroup)
{
    t_GLContextError.clear();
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
    const EGLint attributes[] = {EGL_CONTEXT_MAJOR_VERSION, api, EGL_NONE};
    EGLContext share = shareGroup != nullptr ? shareGroup->m_Context : EGL_NO_CONTEXT;
    EGLContext context = eglCreateContext(display.display, display.config, share, attributes);
    if (context == EGL_NO_CONTEXT)
    {
        t_GLContextError = GLContextEGLError("eglCreateContext");
        return nullptr;
    }
    std::unique_ptr<GLContext> result(new GLContext());
    result->m_API = api;
    result->m_Context = context;
    if (!display.surfaceless)
    {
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
    const GLContextDisplay& display = GetGLContextDisplay();
    if (t_GLContextCurrent == this)
        SetCurrent(nullptr);
    if (m_Surface != nullptr)
        eglDestroySurface(display.display, m_Surface);
    // A context still current on another thread is destroyed by EGL once released there.
    eglDestroyContext(display.display, m_Context);
}

bool GLContext::SetCurrent(GLContext* context)
{
    t_GLContextError.clear();
    const GLContextDisplay& display = GetGLContextDisplay();
    if (display.display == EGL_NO_DISPLAY)
    {
        t_GLContextError = display.error;
        return context == nullptr;
    }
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
    EGLContext context = eglGetCurrentContext();
    return context == EGL_NO_CONTEXT ? kNoNativeGLContext : reinterpret_cast<uintptr_t>(context);
}

void* GetGLExtensionProcAddress(const char* name)
{
    return reinterpret_cast<void*>(eglGetProcAddress(name));
}

std::string LastGLContextError()
{
    return t_GLContextError;
}
} // namespace osshim
