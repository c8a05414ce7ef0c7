#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <benchmark/benchmark.h>

#include "Runtime/GfxDevice/GLES/GLESShell.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Shims/OS/GLContext.h"

// The OpenGL ES context and device the graphics benchmarks run on: Mesa's software rasteriser whatever
// the machine has, so that figures compare like for like, and the device made as the shell makes it.
namespace glesbench
{
inline std::unique_ptr<osshim::GLContext> CreateSoftwareContext(int api)
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return osshim::GLContext::Create(api);
}

inline osshim::GLContext* g_DeviceContext = nullptr;

// The GLES device on `context` (API 3), through the shell's operations; null when it does not start.
inline GfxDevice* CreateDevice(osshim::GLContext* context)
{
    g_DeviceContext = context;
    GLESShellOperations shell;
    shell.initRenderingContext = [](int) { return osshim::GLContext::SetCurrent(g_DeviceContext); };
    shell.makeMainContextCurrent = [] { return osshim::GLContext::SetCurrent(g_DeviceContext); };
    SetGLESShellOperations(shell);
    RegisterGfxDeviceGLES();
    SetRenderingApiAlias(3);
    return CreateGfxDevice(0);
}

// Mesa's software context with the GLES device on it, made as the shell makes them; `device` is null when either
// does not start. The context lives as long as this.
struct SoftwareDevice
{
    SoftwareDevice() : context(CreateSoftwareContext(3))
    {
        if (context != nullptr)
            device = static_cast<GfxDeviceGLES*>(CreateDevice(context.get()));
    }

    std::unique_ptr<osshim::GLContext> context;
    GfxDeviceGLES* device = nullptr;
};

// The shell's screen: an RGBA8 colour and a depth-stencil renderbuffer in one framebuffer, made the device's back
// buffer. The GL objects go with the context.
inline void SetupScreenBackBuffer(GfxDeviceGLES& device, osshim::GLContext& context, int width, int height)
{
    const GLESEntryPoints& gl = device.GetApi().gl;
    GLuint renderbuffers[2] = {};
    gl.glGenRenderbuffers(2, renderbuffers);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[0]);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    gl.glBindRenderbuffer(GL_RENDERBUFFER, renderbuffers[1]);
    gl.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    GLuint framebuffer = 0;
    gl.glGenFramebuffers(1, &framebuffer);
    gl.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, renderbuffers[0]);
    gl.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, renderbuffers[1]);
    RenderSurfaceGLES color{};
    color.width = width;
    color.height = height;
    color.samples = 1;
    color.dimension = 2;
    color.isColor = 1;
    color.isBackBuffer = 1;
    color.formatIndex = 3;
    RenderSurfaceGLES depth = color;
    depth.isColor = 0;
    depth.formatIndex = 31;
    device.GetFrameBuffer().SetupBackBuffer(&color, &depth, framebuffer, context.NativeHandle());
    device.InvalidateState();
}

// False, with the context's reason as the case's error, when the device did not start.
inline bool DeviceReady(const GfxDevice* device, benchmark::State& state)
{
    if (device != nullptr)
        return true;
    state.SkipWithError(("no OpenGL ES device: " + osshim::LastGLContextError()).c_str());
    return false;
}
} // namespace glesbench
