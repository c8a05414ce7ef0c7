#pragma once

// Test support for drawing canvases on OpenGL ES (Mesa headless) and reading the pixels back: the back
// buffer made the graphics device, with what canvases draw with (the built-in textures, the shader pass
// context, a script mapper that finds authored shaders by name). The engine's canvas tests and the UI
// library's pixel fixture both draw through it.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/UI/CanvasMaterials.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace canvaspixeltests
{
struct PixelRGB
{
    int r, g, b;
};

inline PixelRGB PixelRGBOf(uint32_t pixel)
{
    return {int(pixel & 0xFF), int((pixel >> 8) & 0xFF), int((pixel >> 16) & 0xFF)};
}

class CanvasPixelDevice
{
public:
    // False (the test skips) without an OpenGL ES context.
    bool Start(int width, int height)
    {
        m_Width = width;
        m_Height = height;
        m_Device = std::make_unique<GLESTestDevice>(3, width, height);
        if (!m_Device->Valid())
            return false;
        m_Swap.Install(m_Device->Device());
        m_Builtins = std::make_unique<BuiltinTextures>();
        m_Builtins->Create();
        m_OwnsPassContext = gShaderPassContext == nullptr;
        if (m_OwnsPassContext)
            ShaderPassContext::CreateGlobal();
        m_PreviousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
        return true;
    }
    // The authored shader, found by `name` from now on; none (and a failure) when it does not load.
    Shader* MapShader(const char* fileName, const char* name)
    {
        std::string error;
        Shader* shader = LoadAuthoredShader(fileName, error);
        EXPECT_NE(nullptr, shader) << error;
        if (shader == nullptr)
            return nullptr;
        m_Shaders.push_back(shader);
        EXPECT_TRUE(shader->IsSupported()) << name;
        m_Mapper.GetShaders().Insert(shader->GetInstanceID(), name);
        m_Mapper.GetShaders().RebuildNameIndex();
        return shader;
    }
    bool Valid() const { return m_Device != nullptr && m_Device->Valid(); }
    GLESTestDevice& Gles() { return *m_Device; }
    BuiltinTextures& Builtins() { return *m_Builtins; }
    // What Start made goes while the device is still the current one (the test's own objects on it
    // must have gone before), then the device.
    void Stop()
    {
        if (Valid())
        {
            if (Material* material = UI::GetDefaultCanvasMaterial())
                DestroyAndFreeObject(material);
            for (Object* shader : m_Shaders)
                DestroyAndFreeObject(shader);
            m_Shaders.clear();
            SetManagerByIndex(ManagerContext::kScriptMapper, m_PreviousMapper);
            if (m_OwnsPassContext)
                ShaderPassContext::DestroyGlobal();
            m_Builtins.reset();
            m_Swap.Restore();
        }
        m_Device.reset();
    }

    void Clear(PixelRGB colour)
    {
        GfxDeviceGLES& gfx = m_Device->Device();
        gfx.SetViewport(RectInt{0, 0, m_Width, m_Height});
        const ColorRGBAf clear(colour.r / 255.0f, colour.g / 255.0f, colour.b / 255.0f, 1.0f);
        gfx.Clear(7, &clear, 1.0f, 0);
    }
    PixelRGB Pixel(int x, int y) { return PixelRGBOf(m_Device->ReadPixel(x, y)); }
    void ExpectPixel(int x, int y, PixelRGB expected, int tolerance, const std::string& what)
    {
        const PixelRGB actual = Pixel(x, y);
        EXPECT_NEAR(expected.r, actual.r, tolerance) << what << " at " << x << "," << y;
        EXPECT_NEAR(expected.g, actual.g, tolerance) << what << " at " << x << "," << y;
        EXPECT_NEAR(expected.b, actual.b, tolerance) << what << " at " << x << "," << y;
    }

private:
    std::unique_ptr<GLESTestDevice> m_Device;
    GfxDeviceTestSwap m_Swap;
    std::unique_ptr<BuiltinTextures> m_Builtins;
    ScriptMapper m_Mapper{kMemTest};
    Object* m_PreviousMapper = nullptr;
    std::vector<Object*> m_Shaders;
    bool m_OwnsPassContext = false;
    int m_Width = 0;
    int m_Height = 0;
};

// In a test body: starts the device through `started`, skips without OpenGL ES, fails when the rest
// did not start.
#define VANTO_START_CANVAS_PIXEL_DEVICE(pixels, started)                                                               \
    do                                                                                                                 \
    {                                                                                                                  \
        const bool startedOk = (started);                                                                              \
        VANTO_REQUIRE_GLES_DEVICE((pixels).Gles());                                                                    \
        ASSERT_TRUE(startedOk);                                                                                        \
    } while (false)
} // namespace canvaspixeltests
