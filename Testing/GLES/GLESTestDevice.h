#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Runtime/GfxDevice/GLES/GLESShell.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Testing/GLES/GLESTestContext.h"

class GfxDeviceGLES;
struct GraphicsCaps;

// The OpenGL ES device made as the shell makes it: the shell's API number, the registered GLES factory,
// CreateGfxDevice, and the shell's drawing surface (the test context's framebuffer) installed as the back
// buffer through SetupBackBuffer. The test context answers the shell's operations. One at a time; the
// capabilities record is put back as it was when the device goes.
class GLESTestDevice
{
public:
    explicit GLESTestDevice(int api = 3, int width = 64, int height = 64);
    // A device started at a context level the shell never asks for (level 3, ES 3.1, has compute): the factory
    // starts the device at `level` whatever the API number says. Only tests reach it.
    static std::unique_ptr<GLESTestDevice> AtLevel(int level, int width = 64, int height = 64);
    ~GLESTestDevice();
    GLESTestDevice(const GLESTestDevice&) = delete;
    GLESTestDevice& operator=(const GLESTestDevice&) = delete;

    bool Valid() const { return m_Device != nullptr; }
    const std::string& Reason() const { return m_Context.Reason(); }
    GfxDeviceGLES& Device() const { return *m_Device; }
    GLESTestContext& Context() { return m_Context; }
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    // The RGBA8 pixel at (x, y) of the framebuffer bound for drawing, read behind the wrapper's back.
    uint32_t ReadPixel(int x, int y);
    // How many times the shell's operations were asked.
    static int InitCalls();
    static int MakeCurrentCalls();
    static int PresentCalls();

private:
    GLESTestDevice(int api, int width, int height, int level);

    GLESTestContext m_Context;
    int m_Width;
    int m_Height;
    GfxDeviceGLES* m_Device = nullptr;
    RealGfxDeviceFactory m_SavedFactory = nullptr;
    GLESShellOperations m_SavedShell;
    std::unique_ptr<GraphicsCaps> m_SavedCaps;
};

#define VANTO_REQUIRE_GLES_DEVICE(device)                                                                              \
    do                                                                                                                 \
    {                                                                                                                  \
        VANTO_REQUIRE_GLES_CONTEXT((device).Context());                                                                \
        ASSERT_TRUE((device).Valid()) << "the OpenGL ES device did not start";                                         \
    } while (false)
