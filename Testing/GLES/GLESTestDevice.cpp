/*
 * Starts a real GLES device on a test context and takes it down again, swapping process-wide hooks
 * on the way. The constructor points the shell operations at the context through file-level
 * statics, picks a device factory, creates the device and gives it a back buffer. The destructor
 * undoes this while the context is still current. The hooks and counters are shared by the whole
 * process, so instances must not overlap.
 */
#include "Testing/GLES/GLESTestDevice.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Shims/OS/GLContext.h"

namespace
{
GLESTestContext* s_ShellContext = nullptr;
int s_InitCalls = 0;
int s_MakeCurrentCalls = 0;
int s_PresentCalls = 0;

bool TestShellMakeCurrent()
{
    ++s_MakeCurrentCalls;
    // The pointer is null outside an instance's life, and the call then reports failure.
    return s_ShellContext != nullptr && s_ShellContext->MakeCurrent();
}

bool TestShellInit(int)
{
    ++s_InitCalls;
    // One init therefore raises both the init and the make-current counters.
    return TestShellMakeCurrent();
}

void TestShellPresent()
{
    ++s_PresentCalls;
}

int s_ForcedLevel = 0;

GfxDevice* CreateGfxDeviceGLESAtForcedLevel(GfxDeviceRenderer)
{
    GfxDeviceGLES* device = VANTO_NEW(GfxDeviceGLES, kMemGfxDevice)();
    if (!device->InitBackend(s_ForcedLevel))
    {
        VantoDelete(device, kMemGfxDevice);
        return nullptr;
    }
    return device;
}
} // namespace

GLESTestDevice::GLESTestDevice(int api, int width, int height) : GLESTestDevice(api, width, height, 0) {}

std::unique_ptr<GLESTestDevice> GLESTestDevice::AtLevel(int level, int width, int height)
{
    // The four-argument constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<GLESTestDevice>(new GLESTestDevice(3, width, height, level));
}

GLESTestDevice::GLESTestDevice(int api, int width, int height, int level)
    : m_Context(api, width, height), m_Width(width), m_Height(height)
{
    // No global has been touched yet, and the destructor tests the same condition before it
    // restores anything.
    if (!m_Context.Valid())
        return;
    m_SavedCaps = std::make_unique<GraphicsCaps>(GetGraphicsCaps());
    s_ShellContext = &m_Context;
    // Reset before creation, so the counts include calls made while the device starts.
    s_InitCalls = s_MakeCurrentCalls = s_PresentCalls = 0;
    GLESShellOperations shell;
    shell.initRenderingContext = &TestShellInit;
    shell.makeMainContextCurrent = &TestShellMakeCurrent;
    shell.presentFrame = &TestShellPresent;
    m_SavedShell = SetGLESShellOperations(shell);
    m_SavedFactory = RegisterGfxDeviceGLES();
    if (level != 0)
    {
        s_ForcedLevel = level;
        // Must follow the registration above, which installs the ordinary factory. m_SavedFactory
        // already holds the one to put back.
        SetGLESDeviceFactory(&CreateGfxDeviceGLESAtForcedLevel);
    }
    SetRenderingApiAlias(api);
    m_Device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
    // The hooks stay installed until the destructor, which checks the context and not the device.
    if (m_Device == nullptr)
        return;

    // The shell's drawing surface: the context's RGBA8 and depth-stencil renderbuffers.
    RenderSurfaceGLES color{};
    color.width = width;
    color.height = height;
    color.samples = 1;
    color.dimension = 2;
    color.isColor = 1;
    color.isBackBuffer = 1;
    color.formatIndex = 3;
    // Copied so that size and sample count match the color surface.
    RenderSurfaceGLES depth = color;
    depth.isColor = 0;
    depth.formatIndex = 31;
    m_Device->GetFrameBuffer().SetupBackBuffer(&color, &depth, m_Context.Record().defaultFramebuffer.name,
                                               m_Context.NativeHandle());
    m_Device->InvalidateState();
}

GLESTestDevice::~GLESTestDevice()
{
    if (m_Context.Valid())
    {
        // GL deletes objects in the current context, so this comes before the device is destroyed.
        m_Context.MakeCurrent();
        // A test that installed this device as the real one must not leave the pointer to freed memory.
        if (GetUncheckedRealGfxDevice() == m_Device)
            SetRealGfxDevice(nullptr);
        DestroyGfxDevice();
        SetGLESDeviceFactory(m_SavedFactory);
        SetGLESShellOperations(m_SavedShell);
        SetRenderingApiAlias(0);
        GetGraphicsCaps() = *m_SavedCaps;
    }
    s_ShellContext = nullptr;
}

uint32_t GLESTestDevice::ReadPixel(int x, int y)
{
    const GLESEntryPoints& gl = m_Context.Raw();
    GLint draw = 0;
    gl.glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &draw);
    GLint read = 0;
    gl.glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &read);
    // glReadPixels reads the read framebuffer, so the draw binding is borrowed for it and the old
    // one put back afterwards.
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(draw));
    uint8_t pixel[4] = {};
    gl.glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    gl.glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(read));
    // Red lands in the lowest byte: opaque red (255, 0, 0, 255) gives 0xFF0000FF.
    return uint32_t(pixel[0]) | uint32_t(pixel[1]) << 8 | uint32_t(pixel[2]) << 16 | uint32_t(pixel[3]) << 24;
}

int GLESTestDevice::InitCalls()
{
    return s_InitCalls;
}

int GLESTestDevice::MakeCurrentCalls()
{
    return s_MakeCurrentCalls;
}

int GLESTestDevice::PresentCalls()
{
    return s_PresentCalls;
}
