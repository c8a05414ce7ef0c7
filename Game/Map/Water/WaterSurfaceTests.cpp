// The reflective and refractive surface and the wave scroller: the wave offsets over time, the modes the shader's
// capability and the wanted mode give (hidden cameras, textures and keywords), a texture size change, the water
// layer kept out of the reflection, the pixel lights switched off only while the hidden cameras render, and the
// hidden views released on disable.

#include <gtest/gtest.h>

#include <vector>

#include "Game/Map/Water/WaterSurface.h"
#include "Game/Map/Water/WaterTestSupport.h"
#include "Runtime/Graphics/QualitySettings.h"
#include "Runtime/Graphics/RenderManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace watersurfacetests
{
using Game::WaterSurface;
using Game::WaterSurfaceMode;
namespace Names = Game::WaterNames;

// Both functions scale time by 1/20: speed 0.3 gives 0.3 at 20 s and 0.6 at 40 s. The surface
// takes off the nearest whole number, so 0.6 becomes -0.4, while the scroller keeps 0.6.
TEST(WaterWaves, TheSurfaceOffsetIsTheNearestRemainderAndTheScrollerWrapsIntoZeroToOne)
{
    const VantoEngine::Vector4 speeds{0.3f, 0.0f, 0.0f, 0.0f};
    struct Case
    {
        double seconds;
        float offset;
    };
    for (const Case& c : {Case{20.0, 0.3f}, Case{40.0, -0.4f}, Case{0.0, 0.0f}})
        EXPECT_NEAR(c.offset, WaterSurface::Waves(speeds, 1.0f, c.seconds, {10.0f, 1.0f, 6.0f}).scroll.x, 1e-6f)
            << c.seconds;
    const Game::WaveLayers surface = WaterSurface::Waves({0.3f, 0.2f, 0.1f, 0.5f}, 2.0f, 20.0, {10.0f, 1.0f, 6.0f});
    // The second layer uses 0.4 and 0.45 of the tiling: with tiling 2, z is 0.8 and w is 0.9. The
    // matrix checks below multiply these four by the size 10 by 6, so the second layer gets 10 *
    // 0.8 = 8 and 6 * 0.9 = 5.4.
    EXPECT_EQ((VantoEngine::Vector4{2.0f, 2.0f, 0.8f, 0.9f}), surface.tiling);
    EXPECT_NEAR(20.0f, surface.first.m00, 1e-5f) << "size x times tiling x";
    EXPECT_NEAR(12.0f, surface.first.m11, 1e-5f) << "size z times tiling y";
    EXPECT_NEAR(8.0f, surface.second.m00, 1e-5f);
    EXPECT_NEAR(5.4f, surface.second.m11, 1e-5f);
    // The scroll also has to reach the matrix: its z is the second layer's x translation.
    EXPECT_EQ(surface.scroll.z, surface.second.m03);

    EXPECT_NEAR(0.6f, Game::WaterWaveScroller::Waves(speeds, 1.0f, 40.0f).scroll.x, 1e-6f);
    // Here the tiling scales the scroll too: -0.3 * 2 * 10 / 20 = -0.3.
    const Game::WaveLayers scroller = Game::WaterWaveScroller::Waves({-0.3f, 0.0f, 0.0f, 0.0f}, 2.0f, 10.0f);
    EXPECT_NEAR(0.7f, scroller.scroll.x, 1e-6f) << "-0.3 wraps to 0.7";
    // The scroller's scale goes down as the tiling goes up: 1 / 2 = 0.5 for the first layer and
    // 0.45 / 2 = 0.225 for the second, whose z keeps the bare 0.45.
    EXPECT_NEAR(0.5f, scroller.first.m00, 1e-6f);
    EXPECT_NEAR(0.225f, scroller.second.m00, 1e-6f);
    EXPECT_NEAR(0.45f, scroller.second.m22, 1e-6f);
}

// Puts its own quality settings, with 4 pixel lights, in the manager table, so that a test can
// tell a suppressed count (0) from a restored one (4).
class WaterSurfaceTest : public watertestsupport::WaterTest
{
protected:
    void SetUp() override
    {
        WaterTest::SetUp();
        m_Quality.Reset();
        m_Quality.SetPixelLightCount(4);
        m_PreviousQuality = GetManagerByIndex(ManagerContext::kQualitySettings);
        SetManagerByIndex(ManagerContext::kQualitySettings, &m_Quality);
        // Set after the base SetUp, which swaps in the null device and its capabilities.
        GetGraphicsCaps().supportsRenderTextures = 1;
    }
    void TearDown() override
    {
        // Cleared before the base class tears down the scene, so the render manager is not left
        // pointing at a camera that goes with it.
        GetRenderManager().SetCurrentCamera(nullptr);
        WaterTest::TearDown();
        // m_Quality is a member of the fixture, so the table must let go of it before the fixture
        // is destroyed.
        SetManagerByIndex(ManagerContext::kQualitySettings, m_PreviousQuality);
    }

    // The water with a surface, its material at the shader level `lod`, and the drawing camera made current.
    WaterSurface* Surface(int32_t lod)
    {
        // This has to come before WaterShader(), because it loads the shader that WaterShader()
        // wraps. A later call in the same test reuses that shader and gives it the new level, but
        // makes a new material, object and camera.
        m_Material = WaterMaterial();
        WaterShader()->set_maximumLOD(lod);
        VantoEngine::GameObject* water = MeshObject("Water");
        water->GetComponent<VantoEngine::Renderer>()->set_sharedMaterial(m_Material);
        auto* surface = water->AddComponent<WaterSurface>();
        m_Camera = MakeCamera("Main", true);
        GetRenderManager().SetCurrentCamera(static_cast<::Camera*>(m_Camera->GetNativePtr()));
        return surface;
    }
    // A dictionary that was never created counts as empty, so a test need not know which of the
    // two it has.
    static int32_t Count(scriptrt::Dictionary<VantoEngine::Camera*, VantoEngine::Camera*>* cameras)
    {
        return cameras != nullptr ? cameras->Count() : 0;
    }
    // Looks up the hidden camera kept for m_Camera, the drawing camera being the key. The
    // dictionary must exist.
    VantoEngine::Camera* Hidden(scriptrt::Dictionary<VantoEngine::Camera*, VantoEngine::Camera*>* cameras) const
    {
        auto* const* found = static_cast<VantoEngine::Camera* const*>(cameras->FindValue(m_Camera));
        return found != nullptr ? *found : nullptr;
    }

    ::QualitySettings m_Quality{kMemTest};
    Object* m_PreviousQuality = nullptr;
    VantoEngine::Material* m_Material = nullptr;
    VantoEngine::Camera* m_Camera = nullptr;
};

// The surface keeps its default wanted mode, ReflectRefract, so it is the shader's level that
// holds the result down to Reflect.
TEST_F(WaterSurfaceTest, ATagOfReflectRendersOnlyTheReflectionUnderTheFullMode)
{
    WaterSurface* surface = Surface(Names::kStandardLod);
    surface->RenderHiddenViews();
    EXPECT_EQ(WaterSurfaceMode::Reflect, surface->supportedMode);
    EXPECT_TRUE(VantoEngine::IsAlive(surface->reflectionTexture));
    EXPECT_EQ(nullptr, surface->refractionTexture);
    EXPECT_EQ(1, Count(surface->reflectionCameras));
    EXPECT_EQ(0, Count(surface->refractionCameras));
    EXPECT_EQ(1, surface->hiddenRenders);
    EXPECT_TRUE(On(Names::kModeReflect));
    EXPECT_FALSE(On(Names::kModePlain));
    EXPECT_FALSE(On(Names::kModeRefract));
    EXPECT_EQ(surface->reflectionTexture, m_Material->GetTexture(scriptrt::StringNew(Names::kReflectionMapProperty)));
    VantoEngine::Camera* hidden = Hidden(surface->reflectionCameras);
    ASSERT_TRUE(VantoEngine::IsAlive(hidden));
    EXPECT_EQ(0, hidden->get_cullingMask() & (1 << Names::kWaterLayer)) << "layer 4 is never reflected";
    // Layer 0 must still be there, or an empty mask would pass the check above.
    EXPECT_NE(0, hidden->get_cullingMask() & 1);
    // A disabled camera is not drawn by the engine's own camera loop, so it renders only when the
    // surface asks it to.
    EXPECT_FALSE(hidden->get_enabled());
    EXPECT_EQ(VantoEngine::HideFlags::HideAndDontSave, hidden->get_gameObject()->get_hideFlags());
    // The flag is shared by all surfaces: left on, it would make every later render return early.
    EXPECT_FALSE(WaterSurface::renderingWater);
}

// Either side alone can force the plain mode: the first case wants Plain on a shader at the full
// level, the second wants the full mode on a shader at the basic level.
TEST_F(WaterSurfaceTest, ThePlainModeMakesNothingAndSelectsThePlainKeyword)
{
    struct Case
    {
        int32_t lod;
        WaterSurfaceMode wanted;
    };
    for (const Case& c :
         {Case{Names::kFullLod, WaterSurfaceMode::Plain}, Case{Names::kBasicLod, WaterSurfaceMode::ReflectRefract}})
    {
        WaterSurface* surface = Surface(c.lod);
        surface->surfaceMode = c.wanted;
        // Turned on beforehand so that the last check proves the render switches it off, not
        // merely that it was never on.
        VantoEngine::Shader::EnableKeyword(scriptrt::StringNew(Names::kModeReflect));
        surface->RenderHiddenViews();
        surface->RenderHiddenViews();
        EXPECT_EQ(nullptr, surface->reflectionTexture) << c.lod;
        EXPECT_EQ(0, Count(surface->reflectionCameras));
        EXPECT_EQ(0, surface->hiddenRenders);
        EXPECT_TRUE(On(Names::kModePlain));
        EXPECT_FALSE(On(Names::kModeReflect));
    }
}

TEST_F(WaterSurfaceTest, BothTexturesAreReplacedAtTheNextRenderAfterASizeChangeAndReleasedOnDisable)
{
    WaterSurface* surface = Surface(Names::kFullLod);
    surface->RenderHiddenViews();
    EXPECT_TRUE(On(Names::kModeRefract));
    ASSERT_TRUE(VantoEngine::IsAlive(surface->refractionTexture));
    // The old pointers are kept so that the test can ask, after the size change, whether those
    // very textures were destroyed.
    VantoEngine::RenderTexture* reflection = surface->reflectionTexture;
    VantoEngine::RenderTexture* refraction = surface->refractionTexture;
    EXPECT_EQ(256, reflection->get_width());
    EXPECT_EQ(2, surface->hiddenRenders);
    surface->RenderHiddenViews();
    EXPECT_EQ(reflection, surface->reflectionTexture) << "kept while the size holds";
    EXPECT_EQ(1, Count(surface->refractionCameras)) << "one pair per drawing camera";

    // Setting the field does nothing by itself; the next render compares it with the size the
    // textures were made for.
    surface->textureSize = 512;
    surface->RenderHiddenViews();
    EXPECT_FALSE(VantoEngine::IsAlive(reflection));
    EXPECT_FALSE(VantoEngine::IsAlive(refraction));
    EXPECT_EQ(512, surface->reflectionTexture->get_width());
    EXPECT_EQ(512, surface->refractionTexture->get_height());
    EXPECT_EQ(512, surface->refractionTextureSize);

    // Fetched before the disable, which empties the dictionary it is found in.
    VantoEngine::Camera* hidden = Hidden(surface->reflectionCameras);
    // Disabling the component runs OnDisable, which releases the hidden views.
    surface->set_enabled(false);
    EXPECT_EQ(nullptr, surface->reflectionTexture);
    EXPECT_EQ(nullptr, surface->refractionTexture);
    EXPECT_EQ(0, Count(surface->reflectionCameras));
    EXPECT_FALSE(VantoEngine::IsAlive(hidden));
}

TEST_F(WaterSurfaceTest, PixelLightsAreOffOnlyWhileTheHiddenCamerasRender)
{
    // Static because the callback is registered as a plain function pointer, so the lambda cannot
    // capture. It outlives the test, hence the clear.
    static std::vector<int32_t> seen;
    seen.clear();
    const auto record = [](::Camera&) { seen.push_back(GetQualitySettingsPtr()->GetCurrent().pixelLightCount); };
    GetBeforeStandaloneRenderCallbacks().Register(+record);
    WaterSurface* surface = Surface(Names::kFullLod);
    surface->RenderHiddenViews();
    surface->suppressPixelLights = false;
    surface->RenderHiddenViews();
    GetBeforeStandaloneRenderCallbacks().Unregister(+record);
    // Each render draws two hidden cameras, reflection and refraction. The first pair sees 0; the
    // second, with suppression off, sees 4, which also shows that the first render put the count
    // back.
    EXPECT_EQ((std::vector<int32_t>{0, 0, 4, 4}), seen);
    EXPECT_EQ(4, m_Quality.GetCurrent().pixelLightCount) << "restored";
}

TEST_F(WaterSurfaceTest, ARenderInsideAnotherSurfacesHiddenRenderIsSkipped)
{
    WaterSurface* surface = Surface(Names::kFullLod);
    // Stands in for an outer surface's render. It is reset by hand straight after the call, since
    // a static would carry over into later tests.
    WaterSurface::renderingWater = true;
    surface->RenderHiddenViews();
    WaterSurface::renderingWater = false;
    EXPECT_EQ(nullptr, surface->reflectionTexture);
    EXPECT_EQ(0, surface->hiddenRenders);
    // With the flag off again, the missing camera is now the only reason to skip.
    GetRenderManager().SetCurrentCamera(nullptr);
    surface->RenderHiddenViews();
    EXPECT_EQ(0, surface->hiddenRenders) << "no current camera";
}
} // namespace watersurfacetests
