// The built map at 1024 x 768 drawn by the engine's camera render on OpenGL ES (Mesa headless) with
// the province shader: two provinces in their colours under the camera, each centre pixel the
// shader's formula blended over the camera's clear, and a tap through the screen driver brightening
// the tapped one; a tap on the HUD's map-mode strip repainting the provinces in the new mode's
// colours; and a province's marker, shown by the render's own visibility message, with its name's
// glyphs on its plate (the plate's colour around them) and the map showing between the name and the
// second line. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Model/Definitions/CultureRecords.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Authoring/Theme.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/LabelBackplate.h"
#include "Game/UI/Map/LabelIndicators.h"
#include "Game/UI/Map/MapCameraSettings.h"
#include "Game/UI/Map/MapTheme.h"
#include "Game/UI/Map/MapTileSpawner.h"
#include "Game/UI/Map/MapViewTestSupport.h"
#include "Game/UI/Map/ProvinceMarker.h"
#include "Game/UI/Map/SlicedSpritePanel.h"
#include "Game/UI/Map/WarIndicator.h"
#include "Game/UI/Provinces/ProvincePickerWindow.h"
#include "Game/UI/Testing/ScreenDriver.h"
#include "Game/UI/War/WarMarkerLayer.h"
#include "Packages/TextMesh/MeshFontAsset.h"
#include "Packages/TextMesh/MeshText3D.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/TextRendering/TextMesh.h"
#include "Runtime/TextRendering/TextMeshGenerator.h"
#include "Runtime/TextRendering/TextPixelTestSupport.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasDrawing.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasPixelTestSupport.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/IMGUI/TextMesh.h"
#include "ScriptingAPI/Math/Bounds.h"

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
PixelRGB ShaderPixel(Color main, float glow, float glowWidth, Color under = kClear)
{
    const float lift = 1.0f + glow * glowWidth;
    auto channel = [&](float value, float clear)
    {
        const float fill = std::min(1.0f, value * lift);
        return static_cast<int>((fill * main.a + clear * (1.0f - main.a)) * 255.0f + 0.5f);
    };
    return {channel(main.r, under.r), channel(main.g, under.g), channel(main.b, under.b)};
}

// The ground tiles' colours: plain far out, the detail colour at the close limit.
constexpr Color kGround{0.2f, 0.5f, 0.1f, 1.0f};
constexpr Color kDetail{0.9f, 0.8f, 0.2f, 1.0f};

// The scenery shader's ground inside the camera's view at that zoom value.
Color SceneryGround(float zoomValue)
{
    const float detail = std::clamp(zoomValue / 20.0f, 0.0f, 1.0f);
    return {kGround.r + (kDetail.r - kGround.r) * detail, kGround.g + (kDetail.g - kGround.g) * detail,
            kGround.b + (kDetail.b - kGround.b) * detail, 1.0f};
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
            if (VantoEngine::IsAlive(m_FontAsset))
                VantoEngine::Object::DestroyImmediate(m_FontAsset);
            TextRendering::TextMeshGenerator::Flush();
            for (::Object* object : m_FontObjects)
                DestroyAndFreeObject(object);
            m_FontObjects.clear();
            for (::Material* material : {m_Material, m_NativeSpriteMaterial, m_NativeSceneryMaterial})
                if (material != nullptr)
                    DestroyAndFreeObject(material);
            m_Material = nullptr;
            m_NativeSpriteMaterial = nullptr;
            m_NativeSceneryMaterial = nullptr;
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

    // The ground tiles' material over the scenery shader, in the test's two colours.
    bool StartScenery()
    {
        Shader* shader = m_Pixels.MapShader("Scenery", "Map/Scenery");
        if (shader == nullptr)
            return false;
        m_NativeSceneryMaterial = Material::CreateMaterial(shader, 0);
        m_SceneryMaterial = static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(m_NativeSceneryMaterial));
        m_SceneryMaterial->SetColor(scriptrt::StringNew(Game::MapNames::kSceneryColourProperty), kGround);
        m_SceneryMaterial->SetColor(scriptrt::StringNew(Game::MapNames::kSceneryDetailColourProperty), kDetail);
        return true;
    }

    // The sprite-mesh material for the markers and the pixel font with its material for their texts.
    bool StartMarkerDrawing()
    {
        Shader* sprites = m_Pixels.MapShader("SpriteMesh", "Map/SpriteMesh");
        Shader* font = m_Pixels.MapShader("Font", "Font");
        if (sprites == nullptr || font == nullptr)
            return false;
        m_NativeSpriteMaterial = Material::CreateMaterial(sprites, 0);
        m_SpriteMaterial = static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(m_NativeSpriteMaterial));
        ::TextRendering::TextMesh::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        TextRendering::InitializeFontEngine();
        GetGraphicsCaps().usesCPUFontTextureUpdates = true;
        TextRendering::PixelTestFont pixelFont = TextRendering::MakePixelTestFont(font);
        pixelFont.font->GetImpl().m_PixelScale = Game::Authoring::Theme::kTextMeshPixelScale; // as the game's fonts
        m_FontObjects = pixelFont.objects;
        m_FontAsset = Packages::TextMesh::MeshFontAsset::New(
            static_cast<VantoEngine::Font*>(GetOrCreateScriptingWrapper(pixelFont.font)),
            static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(pixelFont.material)), 1.0f);
        return true;
    }

    // The map in touch mode, drawn with the province material, looking at the middle of the grid; with
    // `hud` the HUD too, whose panel manager holds the markers.
    void BuildDrawnMap(bool hud = false)
    {
        m_MapMaterial = static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(m_Material));
        BuildMap(false, false, hud, m_MapMaterial);
        LookAt({0.0f, 0.0f, 0.0f});
        Camera()->GetCamera()->set_backgroundColor(kClear);
    }

    void Draw()
    {
        ::Renderer::ProcessPendingRenderers(true);
        auto* camera = static_cast<::Camera*>(Camera()->GetCamera()->GetNativePtr());
        CameraStandaloneRender(*camera, kCameraRenderSetViewport, nullptr, "");
    }

    // The map, then the screen canvases over it, as a frame draws them.
    void DrawWithCanvases()
    {
        Draw();
        UI::GetCanvasManagerPtr()->WillRenderCanvases();
        for (UI::Canvas* canvas : UI::GetCanvasManagerPtr()->GetCanvases())
            UI::WaitForBatches(canvas->GetBatchData());
        UI::RenderOverlays(0);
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

    // The screen rectangle covering the world points.
    struct ScreenBox
    {
        float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
        void Add(VantoEngine::Vector2 point)
        {
            x0 = std::min(x0, point.x);
            y0 = std::min(y0, point.y);
            x1 = std::max(x1, point.x);
            y1 = std::max(y1, point.y);
        }
        bool Contains(const ScreenBox& inner) const
        {
            return inner.x0 >= x0 && inner.x1 <= x1 && inner.y0 >= y0 && inner.y1 <= y1;
        }
    };
    ScreenBox BoundsOnScreen(const VantoEngine::Bounds& bounds) const
    {
        ScreenBox box;
        const VantoEngine::Vector3 low = bounds.get_min();
        const VantoEngine::Vector3 high = bounds.get_max();
        for (int corner = 0; corner < 8; ++corner)
            box.Add(
                ScreenPoint({corner & 1 ? high.x : low.x, corner & 2 ? high.y : low.y, corner & 4 ? high.z : low.z}));
        return box;
    }
    static bool NearPixel(PixelRGB pixel, PixelRGB expected)
    {
        return std::abs(pixel.r - expected.r) <= 3 && std::abs(pixel.g - expected.g) <= 3 &&
               std::abs(pixel.b - expected.b) <= 3;
    }
    // The pixels of the whole screen within the rounding of that colour.
    int CountPixels(PixelRGB colour)
    {
        int count = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                count += NearPixel(m_Pixels.Pixel(x, y), colour) ? 1 : 0;
        return count;
    }
    static PixelRGB Opaque(Color colour)
    {
        auto channel = [](float value) { return static_cast<int>(value * 255.0f + 0.5f); };
        return {channel(colour.r), channel(colour.g), channel(colour.b)};
    }

    canvaspixeltests::CanvasPixelDevice m_Pixels;
    ::Material* m_Material = nullptr;
    ::Material* m_NativeSpriteMaterial = nullptr;
    ::Material* m_NativeSceneryMaterial = nullptr;
    VantoEngine::Material* m_MapMaterial = nullptr;
    Packages::TextMesh::MeshFontAsset* m_FontAsset = nullptr;
    std::vector<::Object*> m_FontObjects;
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

// The tiles lie under the provinces in the scenery shader's ground: each province shows its colour
// blended over the ground at the camera's zoom, close in the detail colour, farther out nearer the
// plain ground, as the view feeder moves the zoom value on the tiles' shared material.
TEST_F(MapViewPixelTest, TheGroundTilesUnderTheProvincesFollowTheCamerasZoom)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice() && StartScenery());
    BuildDrawnMap();
    ASSERT_EQ(16, m_Map.tiles->get_transform()->get_childCount()) << "four columns of four rows of tiles";
    ProvinceView* view = View(2, 3);
    view->SetBaseColor(0.2f, 0.4f, 0.6f);
    const Color main = view->GetCurrentMainColor();
    ASSERT_LT(main.a, 1.0f) << "the map mode lets the ground show";
    scriptrt::String* zoomProperty = scriptrt::StringNew(Game::MapNames::kViewZoomProperty);

    const float close = m_SceneryMaterial->GetFloat(zoomProperty);
    Draw();
    const VantoEngine::Vector2 centre = Centre(view);
    m_Pixels.ExpectPixel(static_cast<int>(centre.x), static_cast<int>(centre.y),
                         ShaderPixel(main, 0.0f, 0.0f, SceneryGround(close)), 2, "the province over the close ground");

    Camera()->SetDesiredDistance(Camera()->GetDesiredDistance() * 6.0f);
    m_Driver->Frames(30);
    LookAt({0.0f, 0.0f, 0.0f});
    const float farther = m_SceneryMaterial->GetFloat(zoomProperty);
    ASSERT_LT(farther, close - 1.0f) << "the feeder lowered the zoom value";
    Draw();
    const VantoEngine::Vector2 moved = Centre(view);
    m_Pixels.ExpectPixel(static_cast<int>(moved.x), static_cast<int>(moved.y),
                         ShaderPixel(main, 0.0f, 0.0f, SceneryGround(farther)), 2,
                         "the province over the farther ground");
}

// Looked at from beyond the north or the south edge, near and at the farthest zoom, the view comes back
// inside the map at once: its top and bottom rows show the provinces or the ground, never the clear.
TEST_F(MapViewPixelTest, AtTheNorthAndSouthEdgesTheViewShowsNoClearAtTheNearAndTheFarZoom)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice() && StartScenery());
    BuildDrawnMap();
    const PixelRGB bare = Opaque(kClear);
    const Game::MapCameraSettings* settings = Camera()->GetActiveSettings();
    ASSERT_LT(Camera()->GetFarDistance(), settings->farLimit) << "the far limit shows more than the map's depth";
    for (const float distance : {settings->closeLimit, Camera()->GetFarDistance()})
        for (const float z : {50.0f, -50.0f})
        {
            Camera()->SetDesiredDistance(distance);
            m_Driver->Frames(2);
            LookAt({0.0f, 0.0f, z});
            Draw();
            int bareCount = 0;
            for (const int y : {0, kHeight - 1})
                for (int x = 0; x < kWidth; ++x)
                    bareCount += NearPixel(m_Pixels.Pixel(x, y), bare) ? 1 : 0;
            EXPECT_EQ(0, bareCount) << "distance " << distance << ", looked at z " << z;
            const float north = m_Map.extent->GetNorthZ() - Camera()->northPerDistance * Camera()->GetCurrentDistance();
            const float south = m_Map.extent->GetSouthZ() + Camera()->southPerDistance * Camera()->GetCurrentDistance();
            EXPECT_NEAR(z > 0.0f ? north : south, Camera()->GetTarget().z, 1e-3f) << "held at the edge";
            EXPECT_FALSE(z > 0.0f ? Camera()->MayMoveNorth() : Camera()->MayMoveSouth())
                << "a pan further out is blocked";
        }
}

// With the ground under the map, looking across either seam shows no clear anywhere on screen, from the
// closest zoom to the farthest: the copies beyond the seam fill the view's widest row and the ground lies
// under their seas too.
TEST_F(MapViewPixelTest, WithTheGroundAcrossEitherSeamNothingOfTheClearShowsAtAnyZoom)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice() && StartScenery());
    BuildDrawnMap();
    const PixelRGB bare = Opaque(kClear);
    const Game::MapCameraSettings* settings = Camera()->GetActiveSettings();
    const float farthest = Camera()->GetFarDistance();
    for (const float distance : {settings->closeLimit, (settings->closeLimit + farthest) * 0.5f, farthest})
        for (const float x : {m_Map.extent->GetEastX() - 0.01f, m_Map.extent->GetWestX() + 0.01f})
        {
            Camera()->SetDesiredDistance(distance);
            m_Driver->Frames(2);
            LookAt({x, 0.0f, 0.0f});
            Draw();
            EXPECT_EQ(0, CountPixels(bare)) << "distance " << distance << ", looked at x " << x;
        }
}

// The drag that left a black wedge west of the map: a drag of 600 pixels east through the event system
// from the map's west side, at the opening zoom and at the farthest.
TEST_F(MapViewPixelTest, ADragAcrossTheWestEdgeLeavesNoClearBetweenTheMapAndTheCopiesBeyondIt)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice() && StartScenery());
    BuildDrawnMap();
    const PixelRGB bare = Opaque(kClear);
    for (const float distance : {Camera()->GetCurrentDistance(), Camera()->GetFarDistance()})
    {
        Camera()->SetDesiredDistance(distance);
        m_Driver->Frames(2);
        LookAt({m_Map.extent->GetWestX() + 2.0f, 0.0f, 0.0f});
        const VantoEngine::Vector2 from{kWidth / 2.0f, kHeight / 2.0f};
        const float westBefore = Camera()->GetTarget().x;
        m_Driver->PressAt(from);
        m_Driver->Frame();
        for (int step = 1; step <= 20; ++step)
        {
            m_Driver->MoveTo({from.x + 30.0f * static_cast<float>(step), from.y});
            m_Driver->Frame();
        }
        m_Driver->ReleaseAt({from.x + 600.0f, from.y});
        m_Driver->Frames(60);
        ASSERT_NE(westBefore, Camera()->GetTarget().x) << "the drag moved the view";
        Draw();
        EXPECT_EQ(0, CountPixels(bare)) << "distance " << distance << ", target x " << Camera()->GetTarget().x;
    }
}

// The map wraps east to west: looking across the east edge, the twins of the west columns draw on, so the
// middle line of the screen shows no longer run of bare background there than it does over the middle of the
// map (the seas between cells), from the closest zoom to the farthest.
TEST_F(MapViewPixelTest, AcrossTheEastSeamTheMapDrawsOnAtEachZoom)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice());
    BuildDrawnMap();
    const PixelRGB bare = Opaque(kClear);
    const auto isBare = [&](PixelRGB pixel)
    { return std::abs(pixel.r - bare.r) <= 3 && std::abs(pixel.g - bare.g) <= 3 && std::abs(pixel.b - bare.b) <= 3; };
    // The longest run of bare pixels along the screen's middle line, looking at the point.
    const auto longestBareRun = [&](VantoEngine::Vector3 at)
    {
        LookAt(at);
        m_Driver->Frames(2);
        Draw();
        int longest = 0;
        int run = 0;
        for (int x = 0; x < kWidth; ++x)
        {
            run = isBare(m_Pixels.Pixel(x, kHeight / 2)) ? run + 1 : 0;
            longest = std::max(longest, run);
        }
        return longest;
    };
    const Game::MapCameraSettings* settings = Camera()->GetActiveSettings();
    const float farthest = Camera()->GetFarDistance();
    for (const float distance : {settings->closeLimit, (settings->closeLimit + farthest) * 0.5f, farthest})
    {
        Camera()->SetDesiredDistance(distance);
        const int inside = longestBareRun({0.0f, 0.0f, 0.0f});
        const int seam = longestBareRun({m_Map.extent->GetEastX() - 0.01f, 0.0f, 0.0f});
        EXPECT_LE(seam, inside + 2) << "distance " << distance << ": a bare column past the east edge";
        EXPECT_LT(seam, kWidth / 8) << "distance " << distance;
    }
}

TEST_F(MapViewPixelTest, ATapOnTheMapModeStripRepaintsTheProvincesInTheNewModesColours)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice());
    BuildDrawnMap(true);
    const Color culture{0.9f, 0.5f, 0.2f, 1.0f};
    m_World->FindByName(scriptrt::StringNew("c1"))->colour = culture;
    ProvinceView* west = View(2, 3);
    ProvinceView* east = View(2, 4);
    Draw();
    const PixelRGB before = m_Pixels.Pixel(static_cast<int>(Centre(west).x), static_cast<int>(Centre(west).y));

    m_Driver->Tap("HudCanvas/MapModes/Mode4");
    ASSERT_EQ(Game::MapModeController::Culture, m_World->GetMapModeController()->GetMode());
    for (ProvinceView* view : {west, east})
    {
        const Color main = view->GetCurrentMainColor();
        EXPECT_FLOAT_EQ(culture.r, main.r);
        EXPECT_FLOAT_EQ(culture.g, main.g);
        EXPECT_FLOAT_EQ(culture.b, main.b);
    }
    Draw();
    ExpectDrawn(west, "the west province in its culture's colour");
    ExpectDrawn(east, "the east province in its culture's colour");
    const PixelRGB after = m_Pixels.Pixel(static_cast<int>(Centre(west).x), static_cast<int>(Centre(west).y));
    EXPECT_NE(before.r, after.r) << "the political colour is gone";
}

TEST_F(MapViewPixelTest, AShownMarkerDrawsItsNameOnItsPlateAndTheMapShowsBetweenItsLines)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice() && StartMarkerDrawing());
    BuildDrawnMap(true);
    ProvinceView* view = View(2, 3);
    // The marker one unit west of the screen's middle, on whole pixels.
    LookAt(view->GetAnchorPosition() + VantoEngine::Vector3{1.0f, 0.0f, 0.0f});
    Game::ProvinceMarker* marker = view->GetMarker();
    ASSERT_NE(nullptr, marker);
    for (Packages::TextMesh::MeshText* text : {marker->nameText, marker->secondText})
    {
        text->set_font(m_FontAsset);
        text->Rebuild();
    }
    marker->ShowProvince(view->GetProvince(), m_Owner, nullptr);
    marker->SetNameText(scriptrt::StringNew("Norland"));
    marker->SetSecondText(scriptrt::StringNew("Isles"));
    Camera()->zoomFraction = 0.0f;
    marker->scaleFactor = 1.0f / Camera()->GetActiveSettings()->EvaluateGuiScale(0.0f); // the card at its own size
    EXPECT_FALSE(marker->IsVisible());

    Draw(); // the view's renderer becomes visible: the engine's message shows the marker
    ASSERT_TRUE(marker->IsVisible());
    marker->FollowCamera();
    Game::TextLabelBackplate* backplate = (*marker->textBackplates)[0];
    backplate->Refresh();
    Draw();

    auto* name = static_cast<Packages::TextMesh::MeshText3D*>(marker->nameText);
    const ScreenBox plate = BoundsOnScreen(backplate->panel->renderer->get_bounds());
    const ScreenBox text = BoundsOnScreen(name->GetRenderer()->get_bounds());
    ASSERT_LT(text.x0, text.x1);
    EXPECT_TRUE(plate.Contains(text)) << "the plate covers every glyph of the name " << plate.x0 << " " << plate.y0
                                      << " " << plate.x1 << " " << plate.y1 << " / " << text.x0 << " " << text.y0 << " "
                                      << text.x1 << " " << text.y1;
    // Along the name's middle row from the left: the map, the plate's ring, then the plate's own colour
    // up to the first glyph.
    const PixelRGB ringColour = Opaque(Game::Authoring::Theme::kMarkerBorderColour);
    const PixelRGB plateColour = Opaque(Game::Authoring::Theme::kMarkerPlateColour);
    auto same = [](PixelRGB a, PixelRGB b)
    { return std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2; };
    const int middleY = static_cast<int>((text.y0 + text.y1) * 0.5f);
    int ringEnd = -1;
    for (int x = static_cast<int>(plate.x0); x < static_cast<int>(text.x0); ++x)
        if (same(m_Pixels.Pixel(x, middleY), ringColour))
            ringEnd = x;
    ASSERT_GE(ringEnd, 0) << "the plate's ring left of the name";
    const int firstInk = static_cast<int>(text.x0);
    ASSERT_GT(firstInk - ringEnd, 4) << "room between the ring and the name";
    m_Pixels.ExpectPixel((ringEnd + firstInk) / 2, middleY, plateColour, 2, "the plate's colour beside the name");

    // Ink inside the name's box: pixels that are neither the plate nor its ring.
    int inked = 0;
    for (int x = firstInk; x < static_cast<int>(text.x1); ++x)
        if (const PixelRGB pixel = m_Pixels.Pixel(x, middleY); !same(pixel, plateColour) && !same(pixel, ringColour))
            ++inked;
    EXPECT_GT(inked, 0) << "the name's glyphs are drawn over the plate";

    // Down the plate's middle column: below its ring the province shows, above the second line.
    const int centreX = static_cast<int>((plate.x0 + plate.x1) * 0.5f);
    int y = middleY;
    while (y > 0 && !same(m_Pixels.Pixel(centreX, y), ringColour))
        --y;
    while (y > 0 && same(m_Pixels.Pixel(centreX, y), ringColour))
        --y;
    const int gapY = y - 2;
    auto* second = static_cast<Packages::TextMesh::MeshText3D*>(marker->secondText);
    const ScreenBox secondBox = BoundsOnScreen(second->GetRenderer()->get_bounds());
    EXPECT_LT(secondBox.y1, static_cast<float>(gapY)) << "the second line lies below the gap";
    m_Pixels.ExpectPixel(centreX, gapY, ShaderPixel(view->GetCurrentMainColor(), 0.0f, 0.0f), 2,
                         "the province between the plate and the second line");
}
// Fills and markers drew in one transparent queue back to front, so a fill whose bounds lay nearer the camera
// than a plate was drawn over that plate: the fills' shader now draws just before that queue, and every
// material a shown marker draws with (plates, names, indicators) comes after it.
TEST_F(MapViewPixelTest, EveryMaterialOfAShownMarkerDrawsAfterTheProvinceFills)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice() && StartMarkerDrawing());
    BuildDrawnMap(true);
    ProvinceView* view = View(2, 3);
    LookAt(view->GetAnchorPosition());
    Game::ProvinceMarker* marker = view->GetMarker();
    ASSERT_NE(nullptr, marker);
    Draw();
    ASSERT_TRUE(marker->IsVisible());
    const int32_t fills = m_MapMaterial->get_renderQueue();
    scriptrt::TypedArray<VantoEngine::Renderer*>* parts = marker->GetComponentsInChildren<VantoEngine::Renderer>(true);
    ASSERT_GT(parts->Length(), 0u);
    int checked = 0;
    for (size_t i = 0; i < parts->Length(); ++i)
        if (VantoEngine::Material* material = (*parts)[i]->get_sharedMaterial(); material != nullptr)
        {
            EXPECT_GT(material->get_renderQueue(), fills)
                << scriptrt::StringToUTF8((*parts)[i]->get_gameObject()->get_name());
            ++checked;
        }
    EXPECT_GT(checked, 0);
    EXPECT_GT(m_SpriteMaterial->get_renderQueue(), fills) << "the plates' material";
}

// At the camera's start distance a province's name is drawn at a height a player reads: the card's scale
// comes from the zoom curve and the text's size from the font the game draws it with.
TEST_F(MapViewPixelTest, AtTheStartDistanceANameIsDrawnAtAReadableHeight)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice() && StartMarkerDrawing());
    BuildDrawnMap(true);
    ProvinceView* view = View(2, 3);
    Game::ProvinceMarker* marker = view->GetMarker();
    ASSERT_NE(nullptr, marker);
    marker->nameText->set_font(m_FontAsset);
    marker->nameText->Rebuild();
    marker->ShowProvince(view->GetProvince(), m_Owner, nullptr);
    marker->SetNameText(scriptrt::StringNew("Norland"));
    Draw();
    ASSERT_TRUE(marker->IsVisible());
    const Game::MapCameraSettings* settings = Camera()->GetActiveSettings();
    Camera()->zoomFraction =
        (Camera()->GetCurrentDistance() - settings->closeLimit) / (settings->farLimit - settings->closeLimit);
    marker->FollowCamera();
    Draw();

    auto* name = static_cast<Packages::TextMesh::MeshText3D*>(marker->nameText);
    const ScreenBox text = BoundsOnScreen(name->GetRenderer()->get_bounds());
    EXPECT_GE(text.y1 - text.y0, 12.0f) << "too small to read";
    EXPECT_LE(text.y1 - text.y0, 40.0f) << "larger than a label";
}

// A map that outlived its scene (a loaded game) lost its markers with that scene. The marker made again for
// a view on screen hears no became-visible of its own, yet the next draw's visibility pass shows it with its
// province's name over its owner's, as it shows a new one.
TEST_F(MapViewPixelTest, AMarkerMadeAgainForAViewOnScreenShowsItsProvinceAndOwnerAtTheNextDraw)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice() && StartMarkerDrawing());
    BuildDrawnMap(true);
    m_World->GetMapModeController()->Refresh();
    ProvinceView* view = View(2, 3);
    Draw();
    ASSERT_TRUE(view->GetMarker()->IsVisible());
    VantoEngine::Object::DestroyImmediate(view->GetMarker()->get_gameObject());
    view->MakeMarker();
    Game::ProvinceMarker* marker = view->GetMarker();
    ASSERT_NE(nullptr, marker);
    m_World->GetMapModeController()->Refresh();
    m_Driver->Frame();
    EXPECT_FALSE(marker->IsVisible()) << "shown by the visibility pass, not when made";

    Draw();
    EXPECT_TRUE(marker->IsVisible());
    EXPECT_TRUE(marker->mainObject->get_gameObject()->GetComponent<VantoEngine::Renderer>()->get_enabled());
    EXPECT_EQ(scriptrt::StringToUTF8(view->GetProvince()->GetName()),
              scriptrt::StringToUTF8(marker->nameText->get_text()));
    EXPECT_EQ(scriptrt::StringToUTF8(m_Owner->GetDisplayName()),
              scriptrt::StringToUTF8(marker->secondText->get_text()));
}

TEST_F(MapViewPixelTest, ThePickerPaintsExcludedChosenAndOtherProvincesInTheirThreeComputedColours)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice());
    BuildDrawnMap(true);
    // Of the four provinces in sight: the south-west one excluded, the east ones a nation chosen by a tap
    // on the south-east one, the north-west one (like the rest of the map) another nation's.
    Game::Nation* excludedNation = Nation("Excluded");
    Game::Nation* chosenNation = Nation("Chosen");
    Game::Nation* otherNation = Nation("Other");
    for (ProvinceView* view : m_Map.views)
        view->GetProvince()->SetOwner(otherNation);
    View(2, 3)->GetProvince()->SetOwner(excludedNation);
    View(2, 4)->GetProvince()->SetOwner(chosenNation);
    View(1, 4)->GetProvince()->SetOwner(chosenNation);
    Game::GameList<Game::Nation*> excluded;
    excluded.push_back(excludedNation);
    auto* picker = dynamic_cast<Game::ProvincePickerWindow*>(m_Hud.panels->GetProvincePickerWindow());
    ASSERT_NE(nullptr, picker);
    picker->Open(excluded, {}, 0, nullptr);
    ASSERT_EQ(Game::MapModeController::ProvincePick, m_World->GetMapModeController()->GetMode());
    m_Driver->TapAt(Centre(View(2, 4)));
    ASSERT_EQ(1u, picker->GetChosen().size());
    Draw();
    const struct
    {
        ProvinceView* view;
        Color colour;
        const char* what;
    } cases[] = {{View(2, 3), Game::MapModeController::kGrey, "an excluded nation's province"},
                 {View(1, 4), Game::MapModeController::kBlue, "a chosen nation's province"},
                 {View(1, 3), Game::MapModeController::kGreen, "another nation's province"}};
    for (const auto& test : cases)
    {
        // The map mode's colour at the view's own alpha.
        const Color drawn{test.colour.r, test.colour.g, test.colour.b, test.view->GetCurrentMainColor().a};
        EXPECT_EQ(drawn, test.view->GetCurrentMainColor()) << test.what;
        const VantoEngine::Vector2 point = Centre(test.view);
        m_Pixels.ExpectPixel(static_cast<int>(point.x), static_cast<int>(point.y), ShaderPixel(drawn, 0.0f, 0.0f), 2,
                             test.what);
    }
    picker->Hide();
}

// A capital's label in the political mode with its nation at two wars: each war indicator's plate is
// drawn in the indicator colour at the screen point of its position in the column.
TEST_F(MapViewPixelTest, ACapitalsTwoWarIndicatorsAreDrawnInTheIndicatorColourAtTheirColumnPlaces)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice() && StartMarkerDrawing());
    BuildDrawnMap(true);
    // A southern province: its column reaches well north over the map.
    ProvinceView* view = View(4, 3);
    m_Owner->SetCapitalView(view);
    for (const char* enemy : {"First", "Second"})
    {
        Game::War* war = Game::War::New();
        war->SetAttacker(m_Owner);
        war->SetDefender(Nation(enemy));
        m_Owner->GetWars().push_back(war);
    }
    LookAt(view->GetAnchorPosition());
    Game::ProvinceMarker* marker = view->GetMarker();
    ASSERT_NE(nullptr, marker);
    Camera()->zoomFraction = 0.0f;
    marker->scaleFactor = 1.0f / Camera()->GetActiveSettings()->EvaluateGuiScale(0.0f);
    Draw(); // the view's renderer becomes visible: the marker shows
    ASSERT_TRUE(marker->IsVisible());
    m_Driver->Tap("HudCanvas/MapModes/Mode1");
    m_Driver->Tap("HudCanvas/MapModes/Mode2");
    marker->FollowCamera();
    scriptrt::List<Game::WarIndicator*>* indicators = marker->GetIndicators()->GetWarIndicators();
    ASSERT_EQ(2, indicators->Count());
    // The column over the screen's middle, the card at its own size and facing the camera.
    const VantoEngine::Vector3 column =
        ((*indicators)[0]->get_transform()->get_position() + (*indicators)[1]->get_transform()->get_position()) * 0.5f;
    LookAt({column.x, 0.0f, column.z});
    marker->FollowCamera();
    Draw();

    const PixelRGB colour = Opaque(Game::Authoring::Theme::kWarIndicatorColour);
    for (int32_t i = 0; i < indicators->Count(); ++i)
    {
        Game::WarIndicator* indicator = (*indicators)[i];
        ASSERT_TRUE(indicator->get_gameObject()->get_activeInHierarchy()) << i;
        const VantoEngine::Vector2 centre = ScreenPoint(indicator->plate->get_transform()->get_position());
        ASSERT_TRUE(centre.x > 1.0f && centre.x < kWidth - 2.0f && centre.y > 1.0f && centre.y < kHeight - 2.0f)
            << "indicator " << i << " on screen at " << centre.x << ", " << centre.y;
        bool found = false;
        for (int dy = -1; dy <= 1 && !found; ++dy)
            for (int dx = -1; dx <= 1 && !found; ++dx)
                found =
                    NearPixel(m_Pixels.Pixel(static_cast<int>(centre.x) + dx, static_cast<int>(centre.y) + dy), colour);
        EXPECT_TRUE(found) << "indicator " << i << " at " << centre.x << ", " << centre.y;
    }
}

// A war marker is its capital label's own: drawn with the map, beside the name (none of the name's box
// in its colour) and under the HUD, whose button covers it once the map moves it there.
TEST_F(MapViewPixelTest, ACapitalsWarMarkerLeavesItsNameReadableAndLiesUnderTheHudsButtons)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice() && StartMarkerDrawing() &&
                                                  m_Pixels.MapShader("UI-Default", "UI/Default") != nullptr);
    BuildDrawnMap(true);
    ProvinceView* view = View(2, 3);
    m_Owner->SetCapitalView(view);
    Game::ProvinceMarker* marker = view->GetMarker();
    ASSERT_NE(nullptr, marker);
    ASSERT_NE(nullptr, marker->warMarker) << "the label prefab carries the war marker";
    marker->nameText->set_font(m_FontAsset);
    marker->nameText->Rebuild();
    marker->ShowProvince(view->GetProvince(), m_Owner, nullptr);
    marker->SetNameText(scriptrt::StringNew("Norland"));
    VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew("WarMarkers")));
    auto* layer = holder->AddComponent<Game::WarMarkerLayer>();
    layer->SetMarker(m_Owner, true);
    ASSERT_EQ(marker->warMarker->get_gameObject(), layer->FindMarker(m_Owner));
    ASSERT_TRUE(marker->warMarker->get_gameObject()->get_activeSelf());

    LookAt(view->GetAnchorPosition());
    Draw(); // the view's renderer becomes visible: the marker shows
    ASSERT_TRUE(marker->IsVisible());
    marker->FollowCamera();
    (*marker->textBackplates)[0]->Refresh();
    Draw();

    const PixelRGB colour = Opaque(Game::Authoring::Theme::kWarMarkerColour);
    const auto markerAt = [&](VantoEngine::Vector2 point)
    {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (NearPixel(m_Pixels.Pixel(static_cast<int>(point.x) + dx, static_cast<int>(point.y) + dy), colour))
                    return true;
        return false;
    };
    VantoEngine::Transform* mark = marker->warMarker->get_transform();
    EXPECT_TRUE(markerAt(ScreenPoint(mark->get_position()))) << "the marker drawn at its place on the card";
    auto* name = static_cast<Packages::TextMesh::MeshText3D*>(marker->nameText);
    const ScreenBox text = BoundsOnScreen(name->GetRenderer()->get_bounds());
    ASSERT_LT(text.x0, text.x1);
    int covered = 0;
    for (int y = static_cast<int>(text.y0); y <= static_cast<int>(text.y1); ++y)
        for (int x = static_cast<int>(text.x0); x <= static_cast<int>(text.x1); ++x)
            covered += NearPixel(m_Pixels.Pixel(x, y), colour) ? 1 : 0;
    EXPECT_EQ(0, covered) << "marker pixels over the name's box";

    // The first map-mode button moved over the marker: the HUD draws over it.
    VantoEngine::GameObject* button = Game::Testing::ScreenDriver::Find("HudCanvas/MapModes/Mode1");
    ASSERT_NE(nullptr, button);
    const VantoEngine::Vector2 under = ScreenPoint(mark->get_position());
    const VantoEngine::Vector2 middle = Game::Testing::ScreenDriver::ScreenRect(button).get_center();
    VantoEngine::Transform* moved = button->get_transform();
    moved->set_position(moved->get_position() + VantoEngine::Vector3{under.x - middle.x, under.y - middle.y, 0.0f});
    const VantoEngine::Rect over = Game::Testing::ScreenDriver::ScreenRect(button);
    const ScreenBox markBox = BoundsOnScreen(marker->warMarker->renderer->get_bounds());
    ASSERT_TRUE(over.Contains(VantoEngine::Vector2{markBox.x0, markBox.y0}) &&
                over.Contains(VantoEngine::Vector2{markBox.x1, markBox.y1}))
        << "the button covers the whole marker";
    Draw();
    ASSERT_TRUE(markerAt(under)) << "without the HUD the marker shows there";
    DrawWithCanvases();
    EXPECT_FALSE(markerAt(under)) << "the HUD's button draws over the marker";
}
} // namespace mapviewpixeltests
