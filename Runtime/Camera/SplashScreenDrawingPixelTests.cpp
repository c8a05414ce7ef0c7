#include "Runtime/Camera/SplashScreenDrawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/EngineSplashScreen.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/Time/TimeSinceStartup.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
double s_SplashDrawNow = 0.0;

double SplashDrawClock()
{
    return s_SplashDrawNow;
}

uint32_t SplashPixel(int r, int g, int b)
{
    return uint32_t(r) | uint32_t(g) << 8 | uint32_t(b) << 16 | 0xFF000000u;
}

// A 64 × 64 OpenGL ES screen, the GUI texture shader found by name, splash settings of the test's own.
class SplashScreenPixelTest : public CameraTestBase
{
protected:
    void SetUp() override
    {
        CameraTestBase::SetUp();
        m_Screen.SetScreenSize(64, 64);
        m_PreviousSettings = GetManagerByIndex(ManagerContext::kPlayerSettings);
        SetManagerByIndex(ManagerContext::kPlayerSettings, &m_Settings);
        PlayerSettingsSplashScreen& splash = m_Settings.GetSplashScreen();
        splash.m_SplashScreenBackgroundColor = ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f);
        splash.m_SplashScreenOverlayOpacity = 0.0f;
        splash.m_SplashScreenAnimation = 0;
        s_SplashDrawNow = 50.0;
        SetTimeSinceStartupSource(&SplashDrawClock);
    }
    void TearDown() override
    {
        SetTimeSinceStartupSource(nullptr);
        if (m_Texture != nullptr)
            DestroyAndFreeObject(m_Texture);
        if (m_Started)
        {
            if (Material* material = GetGUITextureMaterial())
                DestroyAndFreeObject(material);
            ForgetGUITextureMaterial();
            DestroyAndFreeObject(m_Shader);
            SetManagerByIndex(ManagerContext::kScriptMapper, m_PreviousMapper);
            if (m_OwnsContext)
                ShaderPassContext::DestroyGlobal();
            ResetBuiltinTextures();
            m_Swap.Restore();
        }
        SetManagerByIndex(ManagerContext::kPlayerSettings, m_PreviousSettings);
        CameraTestBase::TearDown();
        m_Device.reset();
    }

    // False without the GUI texture shader.
    bool StartDevice()
    {
        m_Swap.Install(m_Device->Device());
        m_Started = true;
        GetBuiltinTextures().Create();
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
        std::string error;
        m_Shader = LoadAuthoredShader("Internal-GUITexture", error);
        EXPECT_NE(nullptr, m_Shader) << error;
        if (m_Shader == nullptr || !m_Shader->IsSupported())
            return false;
        m_Mapper.GetShaders().Insert(m_Shader->GetInstanceID(), "Hidden/Internal-GUITexture");
        m_Mapper.GetShaders().RebuildNameIndex();
        m_PreviousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
        return GetGUITextureShader() == m_Shader;
    }

    void ClearTo(uint32_t colour)
    {
        GfxDeviceGLES& gfx = m_Device->Device();
        gfx.SetViewport(RectInt{0, 0, 64, 64});
        const ColorRGBAf clear = ColorRGBA32::FromUInt32(colour).ToColorRGBAf();
        gfx.Clear(7, &clear, 1.0f, 0);
    }

    // Every pixel of the screen is `expected`, each channel within `tolerance`; stops after a few misses.
    void ExpectScreen(uint32_t (*expected)(int x, int y), int tolerance)
    {
        int misses = 0;
        for (int y = 0; y < 64 && misses < 5; ++y)
            for (int x = 0; x < 64 && misses < 5; ++x)
            {
                const uint32_t want = expected(x, y);
                const uint32_t got = m_Device->ReadPixel(x, y);
                for (int channel = 0; channel < 3; ++channel)
                {
                    const int a = int((want >> (8 * channel)) & 0xFF);
                    const int b = int((got >> (8 * channel)) & 0xFF);
                    if (std::abs(a - b) > tolerance)
                    {
                        ++misses;
                        ADD_FAILURE() << "pixel " << x << "," << y << ": expected " << std::hex << want << " got "
                                      << got;
                        break;
                    }
                }
            }
    }

    PlayerSettings m_Settings{kMemTest};
    Object* m_PreviousSettings = nullptr;
    EngineSplashScreen m_Splash;
    std::unique_ptr<GLESTestDevice> m_Device;
    GfxDeviceTestSwap m_Swap;
    ScriptMapper m_Mapper{kMemTest};
    Object* m_PreviousMapper = nullptr;
    Shader* m_Shader = nullptr;
    Texture2D* m_Texture = nullptr;
    bool m_Started = false;
    bool m_OwnsContext = false;
};

TEST_F(SplashScreenPixelTest, TheBackgroundColourCoversTheScreenThenFadesOutAndTheFinishedSplashDrawsNothing)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    GfxDeviceGLES& gfx = m_Device->Device();
    gfx.BeginFrame();
    ClearTo(SplashPixel(0, 0, 0));
    m_Splash.Begin();
    gfx.GetFrameStats().ResetCounters();
    DrawEngineSplashScreen(m_Splash, true);
    EXPECT_EQ(1, gfx.GetFrameStats().draws.calls);
    ExpectScreen([](int, int) { return SplashPixel(51, 102, 153); }, 1);

    // Half way through the fade the background is blended at alpha 0.5 over what the frame holds.
    m_Splash.BeginFadeOut();
    s_SplashDrawNow += 0.25;
    ClearTo(SplashPixel(0, 0, 0));
    DrawEngineSplashScreen(m_Splash, false);
    ExpectScreen([](int, int) { return SplashPixel(26, 51, 77); }, 2);

    s_SplashDrawNow += 1.0;
    ClearTo(SplashPixel(0, 200, 0));
    DrawEngineSplashScreen(m_Splash, false);
    EXPECT_EQ(EngineSplashScreen::kDone, m_Splash.GetState());
    ExpectScreen([](int, int) { return SplashPixel(0, 200, 0); }, 0);
    gfx.EndFrame();
}

TEST_F(SplashScreenPixelTest, ABackgroundImageShowsUntintedWithItsFirstRowAtTheBottom)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    // 2 × 2 texels: the first row red and green, the second blue and grey.
    m_Texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
    ASSERT_TRUE(m_Texture->InitTexture(2, 2, kTexFormatRGBA32, 0, 1, 1));
    m_Texture->SetFilterMode(0);
    const uint32_t texels[4] = {SplashPixel(200, 0, 0), SplashPixel(0, 200, 0), SplashPixel(0, 0, 200),
                                SplashPixel(90, 90, 90)};
    std::memcpy(m_Texture->GetImage()->GetBytes(), texels, sizeof(texels));
    m_Texture->Apply(false, false);
    PlayerSettingsSplashScreen& splash = m_Settings.GetSplashScreen();
    splash.m_SplashScreenBackgroundLandscape.SetInstanceID(m_Texture->GetInstanceID());
    splash.m_SplashScreenBackgroundLandscapeAspect = 1.0f;

    GfxDeviceGLES& gfx = m_Device->Device();
    gfx.BeginFrame();
    ClearTo(SplashPixel(0, 0, 0));
    m_Splash.Begin();
    ASSERT_EQ(m_Texture, EngineSplashScreen::GetBackgroundTexture(64, 64));
    gfx.GetFrameStats().ResetCounters();
    DrawEngineSplashScreen(m_Splash, true);
    EXPECT_EQ(1, gfx.GetFrameStats().draws.calls);
    ExpectScreen(
        [](int x, int y)
        {
            const uint32_t texels[4] = {SplashPixel(200, 0, 0), SplashPixel(0, 200, 0), SplashPixel(0, 0, 200),
                                        SplashPixel(90, 90, 90)};
            return texels[(y < 32 ? 0 : 2) + (x < 32 ? 0 : 1)];
        },
        1);
    gfx.EndFrame();
}

TEST_F(SplashScreenPixelTest, ACornerImageThatIsNotBuiltInDrawsNothingAndReportsNoHeight)
{
    EXPECT_EQ(0, DrawCornerImage("VantoWaterMark-dev.png", 3));
    EXPECT_EQ(0, DrawCornerImage("", -1));
}
} // namespace
