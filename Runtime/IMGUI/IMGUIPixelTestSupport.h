#pragma once

// Immediate-mode GUI drawn on OpenGL ES for pixel checks: a square target that is also the screen, the three
// GUI clip shaders found by name, the engine's built-in textures made for this device, solid and patterned
// textures, and pixels read with y counted down from the top as GUI coordinates run. Tests start the device
// themselves (VANTO_REQUIRE_GLES_DEVICE skips without one).

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/IMGUI/GUIClipDrawing.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/TextRendering/FontEngine.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace imguitests
{
// RGBA bytes, r lowest, as pixels read back.
inline uint32_t GUIPixel(int r, int g, int b, int a = 255)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | uint32_t(a) << 24;
}
inline int GUIPixelChannel(uint32_t pixel, int channel)
{
    return int((pixel >> (8 * channel)) & 0xFF);
}

class GUIPixelTestBase
{
protected:
    explicit GUIPixelTestBase(int size) : m_Size(size) {}

    void SetUpPixels()
    {
        EnsureAllTypesInitialized();
        m_Screen.SetScreenSize(m_Size, m_Size);
        m_PreviousScreen = GetScreenManagerPtr();
        SetScreenManager(&m_Screen);
        m_SavedCaps = GetGraphicsCaps();
    }
    void TearDownPixels()
    {
        if (m_Started)
        {
            // Made again with the next test's device and global properties.
            ReleaseGUIClipResources();
            TextRendering::TextMeshGenerator::Flush();
            for (Object* object : m_Objects)
                DestroyAndFreeObject(object);
            m_Objects.clear();
            ReleaseBuiltinTextures();
            SetManagerByIndex(ManagerContext::kScriptMapper, m_PreviousMapper);
            if (m_OwnsContext)
                ShaderPassContext::DestroyGlobal();
            m_Swap.Restore();
        }
        m_Device.reset();
        GetGraphicsCaps() = m_SavedCaps;
        SetScreenManager(m_PreviousScreen);
    }

    // The device is made by the test (so that it can skip); false (the test fails) when a shader does not
    // load.
    bool StartDevice()
    {
        m_Swap.Install(m_Device->Device());
        m_Started = true;
        // The engine's set, which drawing reaches globally, made for this device.
        ReleaseBuiltinTextures();
        GetBuiltinTextures().Create();
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
        for (const auto& [file, name] : {std::pair{"Internal-GUITextureClip", "Hidden/Internal-GUITextureClip"},
                                         std::pair{"Internal-GUITextureClipText", "Hidden/Internal-GUITextureClipText"},
                                         std::pair{"Internal-GUITextureBlit", "Hidden/Internal-GUITextureBlit"}})
        {
            std::string error;
            Shader* shader = LoadAuthoredShader(file, error);
            EXPECT_NE(nullptr, shader) << error;
            if (shader == nullptr || !shader->IsSupported())
                return false;
            m_Objects.push_back(shader);
            m_Mapper.GetShaders().Insert(shader->GetInstanceID(), name);
        }
        m_Mapper.GetShaders().RebuildNameIndex();
        m_PreviousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
        return true;
    }

    // A texture sampled nearest, each texel from `texel` (x, y counted from the top row as drawn).
    Texture2D& MakeTexture(int width, int height, const std::function<uint32_t(int, int)>& texel)
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        m_Objects.insert(m_Objects.begin(), texture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1));
        texture->SetFilterMode(0);
        auto* texels = reinterpret_cast<uint32_t*>(texture->GetImage()->GetBytes());
        // Row 0 of the image is the bottom one on the GPU: the quads put the texture's bottom at the larger y.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                texels[(height - 1 - y) * width + x] = texel(x, y);
        texture->Apply(false, false);
        return *texture;
    }
    // DejaVu Sans 16, drawn pixel for pixel; its glyph texture keeps its bytes for the checks. Destroyed with the
    // test's objects.
    TextRendering::PixelTestFont MakePixelFont()
    {
        GetGraphicsCaps().usesCPUFontTextureUpdates = true;
        TextRendering::InitializeFontEngine();
        TextRendering::PixelTestFont made = TextRendering::MakePixelTestFont(nullptr);
        m_Objects.insert(m_Objects.begin(), made.objects.begin(), made.objects.end());
        return made;
    }

    Texture2D& SolidTexture(uint32_t colour)
    {
        return MakeTexture(2, 2, [colour](int, int) { return colour; });
    }

    void ClearTarget(uint32_t colour)
    {
        GfxDeviceGLES& gfx = m_Device->Device();
        gfx.SetViewport(RectInt{0, 0, m_Size, m_Size});
        const ColorRGBAf clear = ColorRGBA32::FromUInt32(colour).ToColorRGBAf();
        gfx.Clear(7, &clear, 1.0f, 0);
    }

    // The pixel (x, y) counted down from the target's top, opaque.
    uint32_t PixelAt(int x, int y) { return m_Device->ReadPixel(x, m_Size - 1 - y) | 0xFF000000u; }

    // How many pixels of the target differ from `expected` (the first ten are reported).
    int CountMismatches(const std::function<uint32_t(int, int)>& expected, int tolerance = 0)
    {
        int mismatches = 0;
        for (int y = 0; y < m_Size; ++y)
            for (int x = 0; x < m_Size; ++x)
            {
                const uint32_t want = expected(x, y) | 0xFF000000u;
                const uint32_t got = PixelAt(x, y);
                bool close = true;
                for (int c = 0; c < 3; ++c)
                    close = close && std::abs(GUIPixelChannel(want, c) - GUIPixelChannel(got, c)) <= tolerance;
                if (close)
                    continue;
                if (++mismatches <= 10)
                    ADD_FAILURE() << "pixel " << x << "," << y << ": expected " << std::hex << want << " got " << got;
            }
        return mismatches;
    }

    const int m_Size;
    std::unique_ptr<GLESTestDevice> m_Device;
    GfxDeviceTestSwap m_Swap;
    ShellScreenManager m_Screen;
    ScreenManager* m_PreviousScreen = nullptr;
    GraphicsCaps m_SavedCaps;
    ScriptMapper m_Mapper{kMemTest};
    Object* m_PreviousMapper = nullptr;
    bool m_Started = false;
    bool m_OwnsContext = false;
    std::vector<Object*> m_Objects;
};
} // namespace imguitests
