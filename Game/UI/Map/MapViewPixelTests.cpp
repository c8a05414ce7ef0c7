// The built map at 1024 x 768 drawn by the engine's camera render on OpenGL ES (Mesa headless) with
// the province shader: two provinces in their colours under the camera, each centre pixel the
// shader's formula blended over the camera's clear, and a tap through the screen driver brightening
// the tapped one. The test skips without an OpenGL ES context.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/CanvasPixelTestSupport.h"

namespace mapviewpixeltests
{
using canvaspixeltests::PixelRGB;
using Game::ProvinceView;
using VantoEngine::Color;

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
// The camera's clear; not black, so that the blend with the map mode's alpha shows.
constexpr Color kClear{0.1f, 0.2f, 0.3f, 1.0f};

// The province shader's centre pixel (no stripe): the fill lifted by the selection glow, blended
// over the clear by the colour's alpha.
PixelRGB ShaderPixel(Color main, float glow, float glowWidth)
{
    const float lift = 1.0f + glow * glowWidth;
    auto channel = [&](float value, float clear)
    {
        const float fill = std::min(1.0f, value * lift);
        return static_cast<int>((fill * main.a + clear * (1.0f - main.a)) * 255.0f + 0.5f);
    };
    return {channel(main.r, kClear.r), channel(main.g, kClear.g), channel(main.b, kClear.b)};
}

class MapViewPixelTest : public mapviewtestsupport::MapViewTest
{
protected:
    void SetUp() override
    {
        MapViewTest::SetUp();
        m_Screen.SetScreenSize(kWidth, kHeight);
    }

    void TearDown() override
    {
        if (m_Pixels.Valid())
        {
            // What was drawn goes while its device is the current one.
            DestroyMap();
            if (m_Material != nullptr)
                DestroyAndFreeObject(m_Material);
            m_Material = nullptr;
        }
        m_Pixels.Stop();
        SetCameraRenderEntry({});
        MapViewTest::TearDown();
    }

    bool StartDevice()
    {
        if (!m_Pixels.Start(kWidth, kHeight))
            return false;
        Shader* shader = m_Pixels.MapShader("Province", "Province");
        if (shader == nullptr)
            return false;
        m_Material = Material::CreateMaterial(shader, 0);
        InstallCameraRender();
        return true;
    }

    // The map in touch mode, drawn with the province material, looking at the middle of the grid.
    void BuildDrawnMap()
    {
        m_MapMaterial = static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(m_Material));
        BuildMap(false, false, false, m_MapMaterial);
        LookAt({0.0f, 0.0f, 0.0f});
        Camera()->GetCamera()->set_backgroundColor(kClear);
    }

    void Draw()
    {
        ::Renderer::ProcessPendingRenderers(true);
        auto* camera = static_cast<::Camera*>(Camera()->GetCamera()->GetNativePtr());
        CameraStandaloneRender(*camera, kCameraRenderSetViewport, nullptr, "");
    }

    VantoEngine::Vector2 Centre(ProvinceView* view) const { return ScreenPoint(view->GetAnchorPosition()); }

    struct Selection
    {
        float brightening, effectA, effectB;
    };
    // The session's map colour settings, or the record's defaults (the views use them without one).
    static Selection Settings()
    {
        using Game::MapColourSettings;
        if (const MapColourSettings* settings = ProvinceView::GetColorSettings())
            return {settings->selectionBrightening, settings->selectionEffectA, settings->selectionEffectB};
        return {MapColourSettings::kDefaultBrightening, MapColourSettings::kDefaultEffectA,
                MapColourSettings::kDefaultEffectB};
    }

    void ExpectDrawn(ProvinceView* view, const std::string& what)
    {
        const VantoEngine::Vector2 centre = Centre(view);
        const Selection settings = Settings();
        const bool selected = view->IsSelected();
        const PixelRGB expected = ShaderPixel(view->GetCurrentMainColor(), selected ? settings.effectA : 0.0f,
                                              selected ? settings.effectB : 0.0f);
        m_Pixels.ExpectPixel(static_cast<int>(centre.x), static_cast<int>(centre.y), expected, 2, what);
    }

    canvaspixeltests::CanvasPixelDevice m_Pixels;
    ::Material* m_Material = nullptr;
    VantoEngine::Material* m_MapMaterial = nullptr;
};

TEST_F(MapViewPixelTest, TwoProvincesShowTheShadersColoursAndATappedOneItsBrightenedColour)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice());
    BuildDrawnMap();
    ProvinceView* west = View(2, 3);
    ProvinceView* east = View(2, 4);
    west->SetBaseColor(0.2f, 0.4f, 0.6f);
    east->SetBaseColor(0.7f, 0.3f, 0.1f);
    Draw();
    ExpectDrawn(west, "the west province's colour");
    ExpectDrawn(east, "the east province's colour");
    const VantoEngine::Vector2 westCentre = Centre(west);
    const VantoEngine::Vector2 eastCentre = Centre(east);
    EXPECT_NE(m_Pixels.Pixel(static_cast<int>(westCentre.x), static_cast<int>(westCentre.y)).r,
              m_Pixels.Pixel(static_cast<int>(eastCentre.x), static_cast<int>(eastCentre.y)).r)
        << "two colours";

    m_Driver->TapAt(eastCentre);
    ASSERT_EQ(east, Camera()->GetSelectedView());
    const float k = Settings().brightening;
    const Color brightened = east->GetCurrentMainColor();
    // The tap repainted the map mode; the selection lifts whatever base colour that gave.
    EXPECT_NEAR(east->GetBaseColor().r + k, brightened.r, 1e-5f);
    Draw();
    ExpectDrawn(east, "the tapped province, brightened");
    ExpectDrawn(west, "the other province");
}
} // namespace mapviewpixeltests
