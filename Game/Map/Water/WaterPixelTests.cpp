// The map's water drawn by the engine's camera render on OpenGL ES (Mesa headless), 64 x 64: a red cube above a
// water tile shows in the tile at its mirrored place, in the colour of the water shader's reflect formula; beside it
// the tile shows the mirror's clear colour through the same formula; at the basic level the tile shows its lit
// colour only. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <cmath>

#include "Game/Map/Water/WaterMaterialController.h"
#include "Game/Map/Water/WaterMirrorRenderer.h"
#include "Game/Map/Water/WaterPatch.h"
#include "Game/Map/Water/WaterSurface.h"
#include "Game/Map/Water/WaterTestSupport.h"
#include "Game/UI/Map/MapWaterBuilder.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/UI/CanvasPixelTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace waterpixeltests
{
using canvaspixeltests::PixelRGB;
using VantoEngine::Color;
using VantoEngine::Vector3;
namespace Names = Game::WaterNames;

constexpr int kSize = 64;
// The values given to the water material in Build and used again by Lit and Reflect; sharing them
// keeps the expected colours in step with the drawn ones.
constexpr Color kWater{0.1f, 0.3f, 0.5f, 1.0f};
constexpr float kAmbient = 0.6f;
constexpr float kReflection = 0.5f;
constexpr Color kMirrorClear{0.5f, 0.5f, 0.5f, 1.0f};
constexpr Color kRed{1.0f, 0.0f, 0.0f, 1.0f};
constexpr Vector3 kCube{0.0f, 1.5f, 2.0f};
constexpr float kCubeSize = 1.5f;

// The shader's lit colour under a light straight down, and its reflect mode over a reflected colour.
Color Lit()
{
    // The light falls straight onto the flat tile, so its diffuse factor is 1 and light = 0.6 +
    // 0.4 = 1. The lit colour is therefore kWater itself.
    const float light = kAmbient + (1.0f - kAmbient) * 1.0f;
    return {kWater.r * light, kWater.g * light, kWater.b * light, 1.0f};
}
Color Reflect(Color reflected)
{
    const Color lit = Lit();
    // Goes from the lit to the reflected colour by kReflection. At 0.5, red over the water gives
    // (0.55, 0.15, 0.25) and the mirror's grey gives (0.3, 0.4, 0.5).
    auto mix = [](float a, float b) { return a + (b - a) * kReflection; };
    return {mix(lit.r, reflected.r), mix(lit.g, reflected.g), mix(lit.b, reflected.b), 1.0f};
}
PixelRGB Pixel(Color colour)
{
    // Adding 0.5 before the cast rounds to the nearest level: 0.55 · 255 = 140.25 becomes 140 and
    // 0.25 · 255 = 63.75 becomes 64.
    auto channel = [](float value) { return static_cast<int>(value * 255.0f + 0.5f); };
    return {channel(colour.r), channel(colour.g), channel(colour.b)};
}

// Each face in both windings: the cube shows whichever way the culling turns.
VantoEngine::Mesh* CubeMesh(float size)
{
    const float h = size / 2.0f;
    auto* vertices = scriptrt::NewArray<Vector3>(8);
    // The bits of the corner's index choose the signs: bit 0 for x, bit 1 for y, bit 2 for z.
    // Corner 5 (binary 101) is (h, -h, h).
    for (int i = 0; i < 8; ++i)
        (*vertices)[i] = {i & 1 ? h : -h, i & 2 ? h : -h, i & 4 ? h : -h};
    // Each row goes round the edge of its face, so that the corners 0-1-2 and 0-2-3 of the row
    // split it into two triangles without overlap.
    const int32_t faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    // Four triangles for each of the six faces, two per winding, make 12 indices a face and 72 in
    // all.
    auto* triangles = scriptrt::NewArray<int32_t>(6 * 12);
    size_t at = 0;
    for (const auto& f : faces)
        for (const int32_t index : {f[0], f[1], f[2], f[0], f[2], f[3], f[0], f[2], f[1], f[0], f[3], f[2]})
            (*triangles)[at++] = index;
    VantoEngine::Mesh* mesh = VantoEngine::Mesh::New();
    mesh->set_vertices(vertices);
    mesh->set_triangles(triangles);
    mesh->RecalculateBounds();
    return mesh;
}

// Draws real pixels through the engine's camera render. A test calls Build once, skips when that
// returns false, then calls Draw and compares single pixels at places found with Screen.
class WaterPixelTest : public watertestsupport::WaterTest
{
protected:
    // The colours are read back from what was drawn, which needs a real graphics device.
    bool UsesNullDevice() const override { return false; }
    void SetUp() override
    {
        WaterTest::SetUp();
        // The screen has the size of the drawn image, so Screen gives coordinates that can be used
        // directly as pixel positions.
        m_Screen.SetScreenSize(kSize, kSize);
    }
    void TearDown() override
    {
        // What holds graphics resources has to go while the device still runs: first the mirrors
        // and objects, then the meshes they used, then the native materials. Only after that is
        // the device stopped. Without a started device this part is left out.
        if (m_Pixels.Valid())
        {
            DestroyMirrors();
            DestroyMade();
            for (VantoEngine::Object* asset : m_Assets)
                if (VantoEngine::IsAlive(asset))
                    VantoEngine::Object::DestroyImmediate(asset);
            // Emptied so that the base class's tear-down, which comes last, finds no destroyed
            // asset in the list.
            m_Assets.clear();
            for (::Material* material : m_NativeMaterials)
                DestroyAndFreeObject(material);
            m_NativeMaterials.clear();
        }
        m_Pixels.Stop();
        // Takes back the entry that InstallCameraRender put in place, so that later tests do not
        // render through it.
        SetCameraRenderEntry({});
        WaterTest::TearDown();
    }

    // Makes a native material and returns its scripting wrapper. The native object is noted in
    // m_NativeMaterials, and TearDown frees it from there.
    VantoEngine::Material* Material(::Shader* shader)
    {
        ::Material* material = ::Material::CreateMaterial(shader, 0);
        m_NativeMaterials.push_back(material);
        return static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(material));
    }

    // The camera over the water looking down at it, the water tile, the cube above it and the water's components
    // at `detail`; false without OpenGL ES.
    bool Build(int32_t detail)
    {
        // Returning false here makes the calling test skip. The same happens when either shader
        // cannot be had.
        if (!m_Pixels.Start(kSize, kSize))
            return false;
        ::Shader* water = m_Pixels.MapShader("Water", "Map/Water");
        ::Shader* unlit = m_Pixels.MapShader("Unlit", "Unlit");
        if (water == nullptr || unlit == nullptr)
            return false;
        InstallCameraRender();
        m_Camera = MakeCamera("Main", true);
        m_Camera->set_backgroundColor({0.0f, 0.0f, 0.0f, 1.0f});
        // Clear mode 2 is a solid colour, so what the scene leaves open is black.
        m_Camera->set_clearFlags(static_cast<VantoEngine::CameraClearFlags>(2));
        // From (0, 4, -6) and pitched down by 35 degrees, the view's axis meets the height 0 at
        // about z = -0.3, in front of the cube at z = 2.
        m_Camera->get_transform()->set_position({0.0f, 4.0f, -6.0f});
        m_Camera->get_transform()->set_eulerAngles({35.0f, 0.0f, 0.0f});

        VantoEngine::Material* waterMaterial = Material(water);
        waterMaterial->SetColor(scriptrt::StringNew(Names::kColourProperty), kWater);
        waterMaterial->SetFloat(scriptrt::StringNew("_WaterAmbient"), kAmbient);
        waterMaterial->SetFloat(scriptrt::StringNew("_ReflectionStrength"), kReflection);
        // Without distortion the reflection is sampled at its true place, which is what the tests
        // compute.
        waterMaterial->SetFloat(scriptrt::StringNew("_WaveDistortion"), 0.0f);
        // The same straight-down light that Lit assumes.
        waterMaterial->SetVector(scriptrt::StringNew(Names::kLightDirProperty), {0.0f, -1.0f, 0.0f, 0.0f});

        VantoEngine::GameObject* sea = MeshObject("Sea");
        // Only the tile is to draw water; the sea object serves as the holder of the components.
        static_cast<VantoEngine::Renderer*>(sea->GetComponent<VantoEngine::Renderer>())->set_enabled(false);
        m_Controller = sea->AddComponent<Game::WaterMaterialController>();
        m_Controller->waterMaterial = waterMaterial;
        m_Controller->detail = static_cast<Game::WaterDetail>(detail);
        m_Controller->softEdges = false;
        m_Mirror = sea->AddComponent<Game::WaterMirrorRenderer>();
        // The mask 1 is layer 0 alone. The tile is put on layer 4 below, so the mirror camera does
        // not draw it.
        m_Mirror->mirrorLayers = VantoEngine::LayerMask{1};
        m_Mirror->clearColour = kMirrorClear;
        // Started once the controller has its material and the mirror its scene data, and before
        // the tile's patch looks the mirror up.
        m_Mirror->Start();
        m_Mirrors.push_back(m_Mirror);

        VantoEngine::GameObject* tile = MeshObject("Tile", sea->get_transform());
        tile->set_layer(Names::kWaterLayer);
        VantoEngine::Mesh* square = Game::Authoring::SeaTileMesh(40.0f);
        m_Assets.push_back(square);
        tile->GetComponent<VantoEngine::MeshFilter>()->set_sharedMesh(square);
        tile->GetComponent<VantoEngine::Renderer>()->set_sharedMaterial(waterMaterial);
        tile->AddComponent<Game::WaterPatch>()->Start();

        VantoEngine::GameObject* cube = MeshObject("Cube");
        VantoEngine::Mesh* cubeMesh = CubeMesh(kCubeSize);
        m_Assets.push_back(cubeMesh);
        cube->GetComponent<VantoEngine::MeshFilter>()->set_sharedMesh(cubeMesh);
        // Unlit, so the cube shows exactly kRed from every side, whatever the light.
        VantoEngine::Material* red = Material(unlit);
        red->SetColor(scriptrt::StringNew("_Color"), kRed);
        cube->GetComponent<VantoEngine::Renderer>()->set_sharedMaterial(red);
        cube->get_transform()->set_position(kCube);

        Game::WaterKeywords::SetPair(Names::kVertexWavesOff, Names::kVertexWavesOn);
        // Called by hand, as Draw only renders and runs no component's update; the controller's
        // settings would otherwise not reach the material before the first draw.
        m_Controller->Update();
        return true;
    }

    // Renders the main camera once. Pending renderer changes are taken in first, so that objects
    // moved or added since the last draw are drawn as they now stand. LateUpdate is not called, so
    // two draws in a row count as one frame for the mirror.
    void Draw()
    {
        ::Renderer::ProcessPendingRenderers(true);
        CameraStandaloneRender(*static_cast<::Camera*>(m_Camera->GetNativePtr()), kCameraRenderSetViewport, nullptr,
                               "");
    }
    // The pixel position of a world point in the main camera's view; the depth is dropped.
    VantoEngine::Vector2 Screen(Vector3 world) const
    {
        const Vector3 screen = m_Camera->WorldToScreenPoint(world);
        return {screen.x, screen.y};
    }

    canvaspixeltests::CanvasPixelDevice m_Pixels;
    std::vector<::Material*> m_NativeMaterials;
    VantoEngine::Camera* m_Camera = nullptr;
    Game::WaterMaterialController* m_Controller = nullptr;
    Game::WaterMirrorRenderer* m_Mirror = nullptr;
};

TEST_F(WaterPixelTest, AMirroredRedCubeShowsInTheTileAtItsMirroredPlaceInTheReflectColour)
{
    if (!Build(static_cast<int32_t>(Game::WaterDetail::Full)))
        GTEST_SKIP() << "no OpenGL ES context";
    Draw();
    // Drawing the main camera made the tile's patch report, and that led to this one mirror
    // render.
    EXPECT_EQ(1, m_Mirror->mirrorRenders);
    // The cube's centre mirrored in the plane y = -0.07.
    const VantoEngine::Vector2 mirrored = Screen({kCube.x, -kCube.y - 0.14f, kCube.z});
    const VantoEngine::Vector2 direct = Screen(kCube);
    // Were the two closer together, the pixel tested for the image might lie on the cube itself
    // and prove nothing.
    ASSERT_GT(direct.y - mirrored.y, 8.0f) << "the cube and its image lie apart on screen";
    m_Pixels.ExpectPixel(static_cast<int>(direct.x), static_cast<int>(direct.y), Pixel(kRed), 1, "the cube");
    m_Pixels.ExpectPixel(static_cast<int>(mirrored.x), static_cast<int>(mirrored.y), Pixel(Reflect(kRed)), 2,
                         "the mirrored cube");
    // A spot to the side of the cube's image, where the mirror texture holds only its clear
    // colour.
    const VantoEngine::Vector2 open = Screen({3.0f, -0.07f, 0.0f});
    m_Pixels.ExpectPixel(static_cast<int>(open.x), static_cast<int>(open.y), Pixel(Reflect(kMirrorClear)), 2,
                         "the mirror's clear beside it");

    // Forgets the served camera; without this the second draw would start no mirror render and the
    // count would stay 1.
    m_Mirror->LateUpdate();
    Draw();
    EXPECT_EQ(2, m_Mirror->mirrorRenders) << "one mirror render a frame";
}

// A tile the mirror camera itself draws (left on a layer the mirror sees) tells the mirror while the mirror renders:
// no mirror render starts inside it; the same camera drawn again in the frame is not served again.
TEST_F(WaterPixelTest, ATileTheMirrorDrawsStartsNoRenderAndASecondDrawInTheFrameIsNotServed)
{
    if (!Build(static_cast<int32_t>(Game::WaterDetail::Full)))
        GTEST_SKIP() << "no OpenGL ES context";
    // A child of the mirror's object, so its patch finds the same mirror renderer on its parent.
    VantoEngine::GameObject* stray = MeshObject("Stray", m_Mirror->get_transform());
    VantoEngine::Mesh* square = Game::Authoring::SeaTileMesh(40.0f);
    m_Assets.push_back(square);
    stray->GetComponent<VantoEngine::MeshFilter>()->set_sharedMesh(square);
    stray->GetComponent<VantoEngine::Renderer>()->set_sharedMaterial(m_Controller->waterMaterial);
    // Set as a world position after parenting, above the water, where it can come into the mirror
    // camera's view.
    stray->get_transform()->set_position({0.0f, 3.0f, 0.0f});
    stray->AddComponent<Game::WaterPatch>()->Start();
    Draw();
    EXPECT_EQ(1, m_Mirror->mirrorRenders);
    // The mark must be taken back when the render ends, or every later request would be refused.
    EXPECT_FALSE(m_Mirror->renderingMirror);
    // No LateUpdate lies between the two draws, so the main camera still counts as served.
    Draw();
    EXPECT_EQ(1, m_Mirror->mirrorRenders) << "served once this frame";
    m_Mirror->LateUpdate();
    Draw();
    EXPECT_EQ(2, m_Mirror->mirrorRenders);
}

TEST_F(WaterPixelTest, AtTheBasicLevelTheTileShowsItsLitColourOnly)
{
    if (!Build(static_cast<int32_t>(Game::WaterDetail::Basic)))
        GTEST_SKIP() << "no OpenGL ES context";
    Draw();
    const VantoEngine::Vector2 mirrored = Screen({kCube.x, -kCube.y - 0.14f, kCube.z});
    // The same pixel shows the red image at the full level; here it must be the plain (0.1, 0.3,
    // 0.5), with nothing of the cube mixed in.
    m_Pixels.ExpectPixel(static_cast<int>(mirrored.x), static_cast<int>(mirrored.y), Pixel(Lit()), 2,
                         "the plain water under the cube");
}
} // namespace waterpixeltests

namespace waterpixeltests
{
// The self-contained surface on the same tile, in its place of the mirror: its reflection camera, cleared as the
// drawing camera is, shows the cube at the same mirrored place through the reflect formula.
TEST_F(WaterPixelTest, AReflectingSurfaceShowsTheCubeAtItsMirroredPlaceInTheReflectColour)
{
    if (!Build(static_cast<int32_t>(Game::WaterDetail::Full)))
        GTEST_SKIP() << "no OpenGL ES context";
    VantoEngine::GameObject* tile = VantoEngine::GameObject::Find(scriptrt::StringNew("Tile"));
    ASSERT_TRUE(VantoEngine::IsAlive(tile));
    // The patch is removed at once, before the draw, so that the tile no longer reports to the
    // mirror and the surface alone supplies the reflection.
    VantoEngine::Object::DestroyImmediate(tile->GetComponent<Game::WaterPatch>());
    auto* surface = tile->AddComponent<Game::WaterSurface>();
    // The surface uses the lower of this mode and the one the shader offers, so no refraction view
    // is made even if the shader has one.
    surface->surfaceMode = Game::WaterSurfaceMode::Reflect;
    Draw();
    EXPECT_EQ(0, m_Mirror->mirrorRenders) << "the mirror is not told";
    const VantoEngine::Vector2 mirrored = Screen({kCube.x, -kCube.y - 0.14f, kCube.z});
    m_Pixels.ExpectPixel(static_cast<int>(mirrored.x), static_cast<int>(mirrored.y), Pixel(Reflect(kRed)), 2,
                         "the mirrored cube");
    const VantoEngine::Vector2 open = Screen({3.0f, -0.07f, 0.0f});
    // The reflection camera copies the drawing camera's black clear, not the mirror's grey, so the
    // formula halves the lit colour to (0.05, 0.15, 0.25).
    m_Pixels.ExpectPixel(static_cast<int>(open.x), static_cast<int>(open.y), Pixel(Reflect({0.0f, 0.0f, 0.0f, 1.0f})),
                         2, "the drawing camera's clear beside it");
    // The surface made its hidden camera and texture itself and they are in none of the fixture's
    // lists, so they are released here while the device still runs.
    surface->ReleaseHiddenViews();
}
} // namespace waterpixeltests
