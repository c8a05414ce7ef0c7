/*
 * Draws the start-up splash on a 64 × 64 OpenGL ES screen and compares pixels and draw counts with
 * values worked out by hand. Each drawing test creates the device itself, calls StartDevice, opens
 * a frame, since the splash draws nothing outside one, and then moves a fake clock to the moment
 * it wants to see. The fixture replaces the player settings, the shader name table and the current
 * device, and TearDown undoes this in an order that keeps the device alive until the objects on it
 * are gone.
 */
#include "Runtime/Camera/SplashScreenDrawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/GUITextureDrawing.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CameraTestSupport.h"
#include "Runtime/Graphics/EngineSplashScreen.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Sprites/SplashLogoTestSupport.h"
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
// The time the splash sees. It stands still until a test moves it, so fades come out the same on
// each run.
double s_SplashDrawNow = 0.0;

double SplashDrawClock()
{
    return s_SplashDrawNow;
}

// Packs red into the lowest byte and full alpha into the highest, the layout ReadPixel returns:
// (51, 102, 153) becomes 0xFF996633.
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
        // Saved before the replacement, for TearDown to put back.
        m_PreviousSettings = GetManagerByIndex(ManagerContext::kPlayerSettings);
        SetManagerByIndex(ManagerContext::kPlayerSettings, &m_Settings);
        PlayerSettingsSplashScreen& splash = m_Settings.GetSplashScreen();
        // In bytes this is 51, 102, 153, the background the tests look for.
        splash.m_SplashScreenBackgroundColor = ColorRGBAf(0.2f, 0.4f, 0.6f, 1.0f);
        // No overlay and no animation: the rectangles and colours the tests expect are worked out
        // with a zoom factor of 1 and the background colour as set.
        splash.m_SplashScreenOverlayOpacity = 0.0f;
        splash.m_SplashScreenAnimation = 0;
        // A start other than 0, so that code taking the sequence to start at time 0 would show.
        s_SplashDrawNow = 50.0;
        SetTimeSinceStartupSource(&SplashDrawClock);
    }
    void TearDown() override
    {
        SetTimeSinceStartupSource(nullptr);
        // Goes before the textures in m_LogoObjects, since it was built on one of them.
        m_EngineLogo.reset();
        // Front to back: AddLogo puts sprites at the front, so a sprite is destroyed before the
        // texture it shows.
        for (Object* object : m_LogoObjects)
            DestroyAndFreeObject(object);
        if (m_Texture != nullptr)
            DestroyAndFreeObject(m_Texture);
        // Skipped when StartDevice never ran, as in the corner image test, because then there is
        // nothing to undo.
        if (m_Started)
        {
            if (Material* material = GetGUITextureMaterial())
                DestroyAndFreeObject(material);
            // The drawing code keeps its material between calls; after the destruction above that
            // pointer must be dropped, or the next test would draw with a dead object.
            ForgetGUITextureMaterial();
            // After the material that uses it.
            DestroyAndFreeObject(m_Shader);
            SetManagerByIndex(ManagerContext::kScriptMapper, m_PreviousMapper);
            if (m_OwnsContext)
                ShaderPassContext::DestroyGlobal();
            ReleaseBuiltinTextures();
            // The built-in textures and the shader are released above while the test device is
            // still current.
            m_Swap.Restore();
        }
        SetManagerByIndex(ManagerContext::kPlayerSettings, m_PreviousSettings);
        CameraTestBase::TearDown();
        // Last of all, as what was destroyed before may still have needed the device.
        m_Device.reset();
    }

    // False without the GUI texture shader.
    bool StartDevice()
    {
        m_Swap.Install(m_Device->Device());
        // Set right after the swap, so TearDown cleans up even when a later step here returns
        // early.
        m_Started = true;
        GetBuiltinTextures().Create();
        // TearDown destroys the context only if it was made here.
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
        std::string error;
        m_Shader = LoadAuthoredShader("Internal-GUITexture", error);
        EXPECT_NE(nullptr, m_Shader) << error;
        if (m_Shader == nullptr || !m_Shader->IsSupported())
            return false;
        m_Mapper.GetShaders().Insert(m_Shader->GetInstanceID(), "Hidden/Internal-GUITexture");
        // Rebuilt after the insert, so that the search by name can find the new entry.
        m_Mapper.GetShaders().RebuildNameIndex();
        m_PreviousMapper = GetManagerByIndex(ManagerContext::kScriptMapper);
        SetManagerByIndex(ManagerContext::kScriptMapper, &m_Mapper);
        // Also checks that the lookup by name arrives at this very shader and not at another one.
        return GetGUITextureShader() == m_Shader;
    }

    // A width × height texture of one colour, on the device.
    Texture2D* SolidTexture(uint32_t colour, int width, int height)
    {
        auto* texture = static_cast<Texture2D*>(Object::AssignNewInstanceID(VANTO_NEW(Texture2D, kMemTest)(kMemTest)));
        m_LogoObjects.push_back(texture);
        EXPECT_TRUE(texture->InitTexture(width, height, kTexFormatRGBA32, 0, 1, 1));
        texture->SetFilterMode(0);
        auto* texels = reinterpret_cast<uint32_t*>(texture->GetImage()->GetBytes());
        // The colour is written as a whole 32-bit value; on a little-endian machine that puts red
        // first in memory, as RGBA32 wants it.
        for (int i = 0; i < width * height; ++i)
            texels[i] = colour;
        texture->Apply(false, false);
        return texture;
    }
    // The engine's logo: a 2 × 2 sprite of one colour.
    void InstallEngineLogo(uint32_t colour)
    {
        m_EngineLogo = std::make_unique<ScopedSplashEngineLogo>(SolidTexture(colour, 2, 2), 2.0f, 2.0f);
    }
    // A user logo of one colour, `width` by `height` texels, shown for `duration`.
    void AddLogo(uint32_t colour, int width, int height, float duration)
    {
        auto* sprite = static_cast<Sprite*>(Object::AssignNewInstanceID(VANTO_NEW(Sprite, kMemTest)(kMemTest)));
        // At the front, while SolidTexture appends at the back; TearDown depends on this order.
        m_LogoObjects.insert(m_LogoObjects.begin(), sprite);
        ReadRectSprite(*sprite, SolidTexture(colour, width, height), float(width), float(height));
        SplashScreenLogo logo;
        // The settings refer to the sprite by identifier, so it must stay alive while the splash
        // runs.
        logo.logo.SetInstanceID(sprite->GetInstanceID());
        logo.duration = duration;
        m_Settings.GetSplashScreen().m_SplashScreenLogos.push_back(logo);
    }
    // Each (x, y) of the screen, counted up from its bottom, within `tolerance` of its colour.
    void ExpectPixels(const std::vector<std::pair<std::pair<int, int>, uint32_t>>& pixels, int tolerance)
    {
        // For points inside and just outside a rectangle, where checking the whole screen would
        // trip over partly covered edges.
        for (const auto& [at, want] : pixels)
        {
            const uint32_t got = m_Device->ReadPixel(at.first, at.second);
            // Red, green and blue only; alpha is not compared.
            for (int channel = 0; channel < 3; ++channel)
            {
                const int a = int((want >> (8 * channel)) & 0xFF);
                const int b = int((got >> (8 * channel)) & 0xFF);
                EXPECT_LE(std::abs(a - b), tolerance)
                    << "pixel " << at.first << "," << at.second << ": expected " << std::hex << want << " got " << got;
            }
        }
    }

    // Gives the frame known contents before a draw, and sets the viewport to the full screen so
    // that the draw covers it.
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
        // Five wrong pixels end both loops; otherwise a wrong background would report 4096
        // failures.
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
                        // One report per pixel, even when several channels are off.
                        break;
                    }
                }
            }
    }

    PlayerSettings m_Settings{kMemTest};
    Object* m_PreviousSettings = nullptr;
    EngineSplashScreen m_Splash;
    // Null until a test creates it, so tests that draw nothing need no OpenGL ES.
    std::unique_ptr<GLESTestDevice> m_Device;
    GfxDeviceTestSwap m_Swap;
    ScriptMapper m_Mapper{kMemTest};
    Object* m_PreviousMapper = nullptr;
    Shader* m_Shader = nullptr;
    // Only the background image test sets this one; the other textures are in m_LogoObjects.
    Texture2D* m_Texture = nullptr;
    std::vector<Object*> m_LogoObjects;
    std::unique_ptr<ScopedSplashEngineLogo> m_EngineLogo;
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
    // After ClearTo and Begin, so that the count covers the splash alone.
    gfx.GetFrameStats().ResetCounters();
    DrawEngineSplashScreen(m_Splash, true);
    // The background quad is the single draw; no logo is installed.
    EXPECT_EQ(1, gfx.GetFrameStats().draws.calls);
    // 0.2, 0.4 and 0.6 of 255. The quad is drawn over a clear to the same colour, so a vertex
    // colour that was not halved for the shader would show up as too bright.
    ExpectScreen([](int, int) { return SplashPixel(51, 102, 153); }, 1);

    // Half way through the fade the background is blended at alpha 0.5 over what the frame holds.
    m_Splash.BeginFadeOut();
    // Half of 51, 102, 153 over black is 25.5, 51, 76.5, hence the 26, 51, 77 expected below.
    s_SplashDrawNow += 0.25;
    ClearTo(SplashPixel(0, 0, 0));
    // Without the clear: clearing to the background colour first would blend it over itself and
    // hide the fade.
    DrawEngineSplashScreen(m_Splash, false);
    ExpectScreen([](int, int) { return SplashPixel(26, 51, 77); }, 2);

    // The clock is now 1.25 s past the start of the fade, well after its end.
    s_SplashDrawNow += 1.0;
    ClearTo(SplashPixel(0, 200, 0));
    DrawEngineSplashScreen(m_Splash, false);
    EXPECT_EQ(EngineSplashScreen::kDone, m_Splash.GetState());
    // Tolerance 0, because the green must come through untouched once the splash is done.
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
    // The bytes are copied in the order given, so texel 0 is the start of the first row.
    std::memcpy(m_Texture->GetImage()->GetBytes(), texels, sizeof(texels));
    m_Texture->Apply(false, false);
    PlayerSettingsSplashScreen& splash = m_Settings.GetSplashScreen();
    // The 64 × 64 screen takes the landscape image, which the ASSERT below confirms; aspect 1
    // matches the screen, so no part of the image is cut off.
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
            // The lower half takes the first row and the left half the first column: (40, 10)
            // gives index 0 + 1, the green texel.
            return texels[(y < 32 ? 0 : 2) + (x < 32 ? 0 : 1)];
        },
        1);
    gfx.EndFrame();
}

// Without logos of its own the engine's logo is shown alone, centred at 0.8 of the screen's side, in the
// logo style's tint, fading in over its first 0.8 seconds.
TEST_F(SplashScreenPixelTest, TheEngineLogoAloneIsCentredInTheStylesTintAndFadesIn)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    InstallEngineLogo(SplashPixel(200, 200, 200));
    const uint32_t background = SplashPixel(51, 102, 153);
    // A logo style, the seconds since the start, and the colour the logo must then have in the
    // middle of the screen. At 1.0 s the fade-in of 0.8 s is over; at 0.4 s alpha is 0.5, and red
    // comes out as (200 + 51) / 2 = 125.5, rounded to 126.
    const struct
    {
        int style;
        double at;
        uint32_t logo;
    } cases[] = {
        {1, 1.0, SplashPixel(200, 200, 200)},
        {0, 1.0, SplashPixel(27, 35, 42)},
        {1, 0.4, SplashPixel(126, 151, 177)}, // half faded in over the background
    };
    GfxDeviceGLES& gfx = m_Device->Device();
    gfx.BeginFrame();
    for (const auto& c : cases)
    {
        m_Settings.GetSplashScreen().m_SplashScreenLogoStyle = c.style;
        const double start = s_SplashDrawNow;
        // Starts the sequence again at the current time, so each case begins its fade-in from
        // nothing.
        m_Splash.Begin();
        s_SplashDrawNow = start + c.at;
        ClearTo(SplashPixel(0, 0, 0));
        gfx.GetFrameStats().ResetCounters();
        DrawEngineSplashScreen(m_Splash, true);
        EXPECT_EQ(2, gfx.GetFrameStats().draws.calls) << "background and logo";
        // The logo spans 6.4 .. 57.6 on both axes.
        ExpectPixels(
            {{{32, 32}, c.logo}, {{8, 8}, c.logo}, {{56, 56}, c.logo}, {{5, 32}, background}, {{32, 59}, background}},
            2);
        // Moves the clock on, so that the next case does not share its start time with this one.
        s_SplashDrawNow = start + 10.0;
    }
    gfx.EndFrame();
}

// A user logo in the upper three quarters at its own aspect, the engine's logo small below it; once the
// sequence fades, no logo is drawn.
TEST_F(SplashScreenPixelTest, AUserLogoShowsAboveTheEngineLogoUntilTheFade)
{
    m_Device = std::make_unique<GLESTestDevice>(3);
    VANTO_REQUIRE_GLES_DEVICE(*m_Device);
    ASSERT_TRUE(StartDevice());
    InstallEngineLogo(SplashPixel(200, 0, 0));
    // Two texels wide and one high gives the sprite an aspect of 2, shown for 2 seconds.
    AddLogo(SplashPixel(0, 200, 0), 2, 1, 2.0f);
    const uint32_t background = SplashPixel(51, 102, 153);
    GfxDeviceGLES& gfx = m_Device->Device();
    gfx.BeginFrame();
    m_Splash.Begin();
    // The rectangles below hold only for the layout with two logos.
    ASSERT_TRUE(m_Splash.IsEngineLogoBelow());
    // One second is left on either side of the 2 s phase, and 1 / 0.8 is clamped to 1, so both
    // logos are fully opaque.
    s_SplashDrawNow += 1.0;
    ClearTo(SplashPixel(0, 0, 0));
    gfx.GetFrameStats().ResetCounters();
    DrawEngineSplashScreen(m_Splash, true);
    // The background, the user logo and the engine logo.
    EXPECT_EQ(3, gfx.GetFrameStats().draws.calls);
    // The user logo: 51.2 × 25.6 from (6.4, 27.2); the engine logo: 6.4 × 6.4 from (28.8, 9.6).
    const uint32_t green = SplashPixel(0, 200, 0);
    const uint32_t red = SplashPixel(200, 0, 0);
    ExpectPixels({{{32, 40}, green},
                  {{8, 29}, green},
                  {{56, 51}, green},
                  {{32, 25}, background},
                  {{32, 55}, background},
                  {{4, 40}, background},
                  {{32, 12}, red},
                  {{30, 11}, red},
                  {{34, 15}, red},
                  {{27, 12}, background},
                  {{32, 8}, background},
                  {{32, 17}, background}},
                 2);

    // At 2.0 s the only user logo has run out, and the Update inside the draw moves the splash to
    // its fade.
    s_SplashDrawNow += 1.0;
    ClearTo(SplashPixel(0, 0, 0));
    gfx.GetFrameStats().ResetCounters();
    DrawEngineSplashScreen(m_Splash, true);
    EXPECT_EQ(EngineSplashScreen::kFadingOut, m_Splash.GetState());
    EXPECT_EQ(1, gfx.GetFrameStats().draws.calls) << "the background only";
    gfx.EndFrame();
}

TEST_F(SplashScreenPixelTest, ACornerImageThatIsNotBuiltInDrawsNothingAndReportsNoHeight)
{
    // No device exists in this test: the missing texture has to end the call before it asks for
    // the graphics device or sets up matrices.
    EXPECT_EQ(0, DrawCornerImage("VantoWaterMark-dev.png", 3));
    // A negative y takes the same early way out, before it is converted with the texture's height.
    EXPECT_EQ(0, DrawCornerImage("", -1));
}
} // namespace
