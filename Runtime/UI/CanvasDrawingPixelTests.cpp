#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Core/Image/TextureFormat.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/IntermediateRenderer.h"
#include "Runtime/Graphics/MeshIntermediateRenderer.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Platform/DisplayExtents.h"
#include "Runtime/Player/PlayerLoop.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/UI/CanvasDrawing.h"
#include "Runtime/UI/CanvasGeometryTestSupport.h"
#include "Runtime/UI/CanvasMaterials.h"
#include "Runtime/UI/CanvasPixelTestSupport.h"
#include "Shims/OS/Views.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
using UI::Canvas;
using UI::CanvasRenderer;

constexpr int kCanvasPixelSize = 64;

using CanvasRGB = canvaspixeltests::PixelRGB;

constexpr CanvasRGB kCanvasBackground{10, 20, 30};

// Source over destination with the 8-bit alpha the vertex colour carries.
CanvasRGB CanvasBlend(CanvasRGB source, int alpha, CanvasRGB destination)
{
    const float a = float(alpha) / 255.0f;
    const auto mix = [a](int s, int d) { return int(std::lround(float(s) * a + float(d) * (1.0f - a))); };
    return {mix(source.r, destination.r), mix(source.g, destination.g), mix(source.b, destination.b)};
}

// A 64 x 64 OpenGL ES back buffer and screen; "UI/Default" (and "Unlit") baked and found by name.
class CanvasPixelTest : public CanvasGeometryTest
{
protected:
    void SetUp() override
    {
        CanvasGeometryTest::SetUp();
        m_Screen.SetScreenSize(kCanvasPixelSize, kCanvasPixelSize);
        CreateIntermediateRendererPools();
    }
    void TearDown() override
    {
        if (m_Pixels.Valid())
        {
            // Everything made on the device goes while it is the current one.
            DestroyIntermediateRendererPools();
            DestroyCreated();
        }
        m_Pixels.Stop();
        if (m_InstalledCameraRender)
            SetCameraRenderEntry({});
        DestroyIntermediateRendererPools();
        CanvasGeometryTest::TearDown();
    }

    // False (the test skips) without an OpenGL ES context.
    bool StartDevice()
    {
        // The CPU stand-in goes: the OpenGL ES device is made as the only one.
        m_Swap.Restore();
        return m_Pixels.Start(kCanvasPixelSize, kCanvasPixelSize) &&
               m_Pixels.MapShader("UI-Default", "UI/Default") != nullptr;
    }
    Shader* MapShader(const char* fileName, const char* name) { return m_Pixels.MapShader(fileName, name); }

    void Clear(CanvasRGB colour) { m_Pixels.Clear(colour); }
    CanvasRGB Pixel(int x, int y) { return m_Pixels.Pixel(x, y); }
    std::vector<uint32_t> Frame()
    {
        std::vector<uint32_t> pixels;
        for (int y = 0; y < kCanvasPixelSize; ++y)
            for (int x = 0; x < kCanvasPixelSize; ++x)
                pixels.push_back(m_Pixels.Gles().ReadPixel(x, y));
        return pixels;
    }
    void ExpectPixel(int x, int y, CanvasRGB expected, int tolerance, const std::string& what)
    {
        m_Pixels.ExpectPixel(x, y, expected, tolerance, what);
    }

    Material& KeepMaterial(Material& material)
    {
        m_Assets.push_back(&material);
        m_AssetIDs.push_back(material.GetInstanceID());
        return material;
    }
    // A camera at the origin looking down +z over the whole back buffer, clearing it to the background, rendered
    // through the engine's cull and render loops.
    Camera& MakeRenderingCamera()
    {
        InstallCameraRender();
        m_InstalledCameraRender = true;
        GameObject& eye = Track(CreateGameObject("Eye", {"Transform", "Camera"}));
        Camera& camera = *static_cast<Camera*>(eye.QueryComponentByType(&TypeOf::Camera));
        camera.SetClearFlags(Camera::kClearSolidColor);
        camera.SetBackgroundColor(
            ColorRGBAf(kCanvasBackground.r / 255.0f, kCanvasBackground.g / 255.0f, kCanvasBackground.b / 255.0f, 1.0f));
        camera.SetFov(60.0f);
        return camera;
    }

    // A nearest-sampled RGBA texture of `side` x `side` texels.
    Texture2D& MakeTexels(int side, CanvasRGB (*texel)(int x, int y))
    {
        Texture2D& texture = TrackAsset(VANTO_NEW(Texture2D, kMemTest)(kMemTest));
        EXPECT_TRUE(texture.InitTexture(side, side, kTexFormatRGBA32, 0, 1, 1));
        texture.SetFilterMode(0);
        uint8_t* bytes = texture.GetImage()->GetBytes();
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
            {
                const CanvasRGB value = texel(x, y);
                const uint8_t rgba[4] = {uint8_t(value.r), uint8_t(value.g), uint8_t(value.b), 255};
                std::memcpy(bytes + (y * side + x) * 4, rgba, 4);
            }
        texture.Apply(false, false);
        return texture;
    }
    // An image covering the screen pixels (x, y) to (x + w, y + h) of an overlay canvas (its origin is the
    // screen's centre), drawn with the default UI material.
    CanvasRenderer& MakeScreenImage(const char* name, Transform& parent, float x, float y, float w, float h,
                                    Texture2D& texture, bool withGroup = false, Material* material = nullptr)
    {
        GameObject& node = MakeNode(name, parent, true, withGroup);
        CanvasRenderer& renderer = Renderer(node);
        const float half = kCanvasPixelSize * 0.5f;
        renderer.SetMesh(&MakeQuadMesh(x - half, y - half, w, h));
        renderer.SetMaterialCount(1);
        renderer.SetMaterial(material != nullptr ? material : UI::GetDefaultCanvasMaterial(), 0);
        renderer.SetTexture(&texture);
        return renderer;
    }

    canvaspixeltests::CanvasPixelDevice m_Pixels;
    bool m_InstalledCameraRender = false;
};

#define VANTO_START_CANVAS_DEVICE() VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartDevice())

constexpr CanvasRGB kCanvasFlat{200, 100, 50};

CanvasRGB CanvasQuadrantTexel(int x, int y)
{
    return {40 + 150 * x, 60 + 120 * y, 90 + 60 * (x ^ y)};
}

CanvasRGB CanvasFlatTexel(int, int)
{
    return kCanvasFlat;
}

// A: 2 x 2 texels over (8, 8)-(40, 40). B: one colour at group alpha 0.5 over (24, 24)-(56, 56), clipped to
// (24, 24)-(48, 48).
class CanvasOverlayPixelTest : public CanvasPixelTest
{
protected:
    void BuildOverlay()
    {
        Canvas& canvas = MakeCanvas("Overlay");
        Transform& root = *canvas.GetRectTransform();
        MakeScreenImage("A", root, 8, 8, 32, 32, MakeTexels(2, &CanvasQuadrantTexel));
        CanvasRenderer& b = MakeScreenImage("B", root, 24, 24, 32, 32, MakeTexels(2, &CanvasFlatTexel), true);
        static_cast<UI::CanvasGroup*>(b.GetGameObject().QueryComponentByType(&TypeOf::CanvasGroup))->SetAlpha(0.5f);
        const float half = kCanvasPixelSize * 0.5f;
        b.EnableRectClipping(Rectf(24 - half, 24 - half, 24, 24));
    }
    std::vector<uint32_t> Draw()
    {
        for (Canvas* canvas : UI::GetCanvasManagerPtr()->GetCanvases())
            canvas->FlagForRecollectionAndRebuild();
        UpdateCanvases();
        Clear(kCanvasBackground);
        UI::RenderOverlays(0);
        return Frame();
    }
};

TEST_F(CanvasOverlayPixelTest, OpaqueTexelsAreExactTheGroupAlphaBlendsAndNothingLeavesTheClip)
{
    VANTO_START_CANVAS_DEVICE();
    BuildOverlay();
    Draw();
    const int alpha = 128; // 0.5 of the group, as the vertex colour's byte
    const auto texelAt = [](int x, int y) { return CanvasQuadrantTexel((x - 8) / 16, (y - 8) / 16); };
    for (const auto& p : {std::pair{10, 10}, std::pair{38, 10}, std::pair{10, 38}, std::pair{22, 22}})
        ExpectPixel(p.first, p.second, texelAt(p.first, p.second), 0, "A alone");
    for (const auto& p : {std::pair{25, 25}, std::pair{38, 30}, std::pair{30, 38}})
        ExpectPixel(p.first, p.second, CanvasBlend(kCanvasFlat, alpha, texelAt(p.first, p.second)), 1, "B over A");
    for (const auto& p : {std::pair{42, 42}, std::pair{47, 30}, std::pair{30, 47}})
        ExpectPixel(p.first, p.second, CanvasBlend(kCanvasFlat, alpha, kCanvasBackground), 1, "B over nothing");
    for (const auto& p : {std::pair{49, 30}, std::pair{30, 49}, std::pair{54, 54}, std::pair{5, 5}, std::pair{60, 2}})
        ExpectPixel(p.first, p.second, kCanvasBackground, 0, "outside");
}

TEST_F(CanvasOverlayPixelTest, AnyWorkerCountDrawsTheSameImage)
{
    VANTO_START_CANVAS_DEVICE();
    BuildOverlay();
    const std::vector<uint32_t> inline_ = Draw();
    for (int workers : {1, 3})
    {
        CreateWorkerJobQueue("Canvas Jobs", "Worker Thread", workers);
        const std::vector<uint32_t> threaded = Draw();
        DestroyJobSystem();
        EXPECT_TRUE(inline_ == threaded) << workers << " workers";
    }
}

// Three overlapping quads, the middle one from a nested canvas: each covers the one before it, drawn by the overlay
// step and by a camera alike. Each quad has a material of its own, made in the quads' order: objects made at run time
// take ever lower identifiers, so a draw order by material identifier would reverse the three.
TEST_F(CanvasPixelTest, ANestedCanvasIsDrawnAtItsMarkerBetweenItsParentsBatchesOnBothRoads)
{
    VANTO_START_CANVAS_DEVICE();
    static CanvasRGB s_Colours[3];
    s_Colours[0] = {250, 0, 0};
    s_Colours[1] = {0, 250, 0};
    s_Colours[2] = {0, 0, 250};
    Material* materials[3];
    for (int i = 0; i < 3; ++i)
        materials[i] = &KeepMaterial(*Material::CreateMaterial(UI::GetDefaultCanvasMaterial()->GetShader(), 0));
    Texture2D* textures[3] = {&MakeTexels(1, [](int, int) { return s_Colours[0]; }),
                              &MakeTexels(1, [](int, int) { return s_Colours[1]; }),
                              &MakeTexels(1, [](int, int) { return s_Colours[2]; })};
    Camera& camera = MakeRenderingCamera();
    for (const UI::RenderMode mode : {UI::kScreenSpaceOverlay, UI::kScreenSpaceCamera})
    {
        const std::string road = mode == UI::kScreenSpaceOverlay ? "overlay" : "camera";
        Canvas& canvas = MakeCanvas("Root", mode);
        if (mode == UI::kScreenSpaceCamera)
        {
            canvas.SetPlaneDistance(10.0f);
            canvas.SetWorldCamera(camera.GetInstanceID());
        }
        Transform& root = *canvas.GetRectTransform();
        MakeScreenImage("First", root, 8, 8, 24, 24, *textures[0], false, materials[0]);
        Canvas& nested = MakeCanvas("Nested", UI::kScreenSpaceOverlay, &root);
        MakeScreenImage("Second", *nested.GetRectTransform(), 16, 16, 24, 24, *textures[1], false, materials[1]);
        MakeScreenImage("Third", root, 24, 24, 24, 24, *textures[2], false, materials[2]);
        UpdateCanvases();
        ASSERT_EQ(&canvas, nested.GetParentCanvas());
        Clear(kCanvasBackground);
        if (mode == UI::kScreenSpaceOverlay)
            UI::RenderOverlays(0);
        else
            CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
        ExpectPixel(10, 10, s_Colours[0], 0, road + ": first alone");
        ExpectPixel(20, 20, s_Colours[1], 0, road + ": second over first");
        ExpectPixel(30, 30, s_Colours[2], 0, road + ": third over both");
        ExpectPixel(36, 20, s_Colours[1], 0, road + ": second alone");
        DestroyGameObjectHierarchy(canvas.GetGameObject());
    }
}

// Two displays, the second 48 x 40 and named by the shell's display records.
class CanvasDisplayPixelTest : public CanvasPixelTest
{
protected:
    void SetUp() override
    {
        CanvasPixelTest::SetUp();
        osshim::Screen second;
        second.bounds = {0.0, 0.0, 48.0, 40.0};
        second.scale = 1.0;
        m_Second = osshim::ConnectScreen(second);
    }
    void TearDown() override
    {
        SetDisplayExtentsHandlers(DisplayExtentsHandlers());
        osshim::DisconnectScreen(m_Second);
        CanvasPixelTest::TearDown();
    }
    void UseTwoDisplays()
    {
        DisplayExtentsHandlers handlers;
        handlers.displayCount = [] { return int32_t(2); };
        handlers.renderingExtents = [](void* display, int32_t* width, int32_t* height)
        {
            const bool second = display != nullptr && display != osshim::GetScreenAt(0);
            *width = second ? 48 : kCanvasPixelSize;
            *height = second ? 40 : kCanvasPixelSize;
        };
        SetDisplayExtentsHandlers(handlers);
    }

    osshim::Screen* m_Second = nullptr;
};

TEST_F(CanvasDisplayPixelTest, AnOverlayOfDisplayOneIsDrawnOnlyInThatDisplaysStep)
{
    VANTO_START_CANVAS_DEVICE();
    Canvas& canvas = MakeCanvas("OnSecond");
    canvas.SetStoredTargetDisplay(1);
    canvas.AwakeFromLoad(0x4);
    MakeScreenImage("Image", *canvas.GetRectTransform(), 0, 0, 64, 64, MakeTexels(1, &CanvasFlatTexel));
    UpdateCanvases();

    // One display: the frame's overlay step is display 0's, and the canvas is laid out on the screen.
    Clear(kCanvasBackground);
    GetPlayerLoopSlots().canvasRenderOverlays(0);
    ExpectPixel(32, 32, kCanvasBackground, 0, "one display");
    EXPECT_EQ(Vector2f(64, 64), canvas.GetRectTransform()->GetSizeDelta());

    UseTwoDisplays();
    Canvas::UpdateCanvasRectTransform(canvas, false);
    EXPECT_EQ(Vector2f(48, 40), canvas.GetRectTransform()->GetSizeDelta()) << "laid out on its display";
    Clear(kCanvasBackground);
    UI::RenderOverlays(0);
    ExpectPixel(32, 32, kCanvasBackground, 0, "display 0's step");
    Clear(kCanvasBackground);
    UI::RenderOverlays(1);
    // The display's 48 x 40 pixels are the viewport; the image covers them from the canvas centre (24, 20).
    ExpectPixel(2, 2, kCanvasFlat, 0, "display 1's step");
    ExpectPixel(46, 38, kCanvasFlat, 0, "display 1's step");
    ExpectPixel(50, 20, kCanvasBackground, 0, "past the display's width");
    ExpectPixel(20, 42, kCanvasBackground, 0, "past the display's height");
}

// A camera 10 units from its canvas and 5 from an opaque quad over the left half of its view; an overlay image
// over the middle row of pixels.
TEST_F(CanvasPixelTest, ACameraCanvasHidesBehindANearerMeshAndAnOverlayCanvasDoesNot)
{
    VANTO_START_CANVAS_DEVICE();
    Shader* unlit = MapShader("Unlit", "Unlit");
    ASSERT_NE(nullptr, unlit);
    Camera& camera = MakeRenderingCamera();

    Canvas& onCamera = MakeCanvas("OnCamera", UI::kScreenSpaceCamera);
    onCamera.SetPlaneDistance(10.0f);
    onCamera.SetWorldCamera(camera.GetInstanceID());
    MakeScreenImage("Backdrop", *onCamera.GetRectTransform(), 0, 0, 64, 64, MakeTexels(1, &CanvasFlatTexel));
    Canvas& overlay = MakeCanvas("Overlay");
    static constexpr CanvasRGB kOverlayColour{0, 240, 120};
    MakeScreenImage("Band", *overlay.GetRectTransform(), 0, 28, 64, 8,
                    MakeTexels(1, [](int, int) { return kOverlayColour; }));

    // The quad at depth 5: x from -5 to 0 reaches past the left edge of the view (half width 2.89 there).
    Mesh& quad = TrackAsset(VANTO_NEW(Mesh, kMemTest)(kMemTest));
    const Vector3f corners[4] = {{-5, -5, 5}, {-5, 5, 5}, {0, 5, 5}, {0, -5, 5}};
    quad.SetVertices(corners, 4);
    const uint16_t bothWindings[12] = {0, 1, 2, 2, 3, 0, 0, 2, 1, 2, 0, 3};
    quad.SetIndices16(bothWindings, 12, 0, kPrimitiveTriangles, true);
    Material& grey = KeepMaterial(*Material::CreateMaterial(unlit, 0));
    constexpr CanvasRGB kQuadColour{128, 128, 128};
    grey.SetColor(FastPropertyName("_Color"), ColorRGBAf(128 / 255.0f, 128 / 255.0f, 128 / 255.0f, 1.0f));

    UpdateCanvases();
    // A script renders the camera by hand: its canvases come with it; then the overlay step.
    ASSERT_NE(nullptr, MeshIntermediateRenderer::Create(Matrix4x4f::identity, &quad, grey.GetInstanceID(), 0, 0, false,
                                                        0, &camera));
    CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
    ExpectPixel(48, 10, kCanvasFlat, 0, "the camera canvas where nothing is nearer");
    ExpectPixel(10, 10, kQuadColour, 1, "the quad in front of the camera canvas");
    EXPECT_EQ(UI::kCanvasZTestCamera,
              gShaderPassContext->properties.GetFloatAt(gShaderPassContext->properties.FindPropertyIndex(
                  FastPropertyName(UI::kCanvasZTestModeName), kShaderPropFloat)));
    UI::RenderOverlays(0);
    ExpectPixel(10, 31, kOverlayColour, 0, "the overlay over the quad");
    ExpectPixel(48, 31, kOverlayColour, 0, "the overlay over the camera canvas");
    ExpectPixel(10, 10, kQuadColour, 1, "the quad outside the overlay");
}
} // namespace

namespace
{
// A second camera rendered by hand from inside the will-render step of the first camera's culling, once.
Camera* s_NestedCamera = nullptr;
int s_NestedRenders = 0;

void RenderNestedCameraOnce(BaseRenderer* const*, int, Camera* camera, const Matrix4x4f&)
{
    if (s_NestedCamera == nullptr || camera == s_NestedCamera || s_NestedRenders != 0)
        return;
    ++s_NestedRenders;
    CameraStandaloneRender(*s_NestedCamera, kCameraRenderSetViewport, nullptr, "");
}
} // namespace

// A world-space canvas in front of the camera; while the camera culls, a second camera (drawing into a texture)
// is rendered by hand, as a mirror is: the outer camera still draws the canvas it was handed.
TEST_F(CanvasPixelTest, ACameraRenderedInsideAnotherCamerasCullingLeavesTheOuterCamerasCanvasesDrawn)
{
    VANTO_START_CANVAS_DEVICE();
    Camera& camera = MakeRenderingCamera();
    Canvas& world = MakeCanvas("World", UI::kWorldSpace);
    world.GetRectTransform()->SetPosition(Vector3f(0, 0, 10));
    MakeImage("Backdrop", *world.GetRectTransform(), MakeQuadMesh(-20, -20, 40, 40), *UI::GetDefaultCanvasMaterial(),
              &MakeTexels(1, &CanvasFlatTexel));
    UpdateCanvases();

    GameObject& mirrorObject = Track(CreateGameObject("Mirror", {"Transform", "Camera"}));
    Camera& mirror = *static_cast<Camera*>(mirrorObject.QueryComponentByType(&TypeOf::Camera));
    mirror.SetEnabled(false);
    auto& texture = TrackAsset(VANTO_NEW(RenderTexture, kMemTest)(kMemTest));
    texture.SetWidth(16);
    texture.SetHeight(16);
    mirror.SetTargetTexture(&texture);

    s_NestedCamera = &mirror;
    s_NestedRenders = 0;
    BaseRenderer::RegisterWillRenderCallback(kRendererKindIntermediate, &RenderNestedCameraOnce);
    for (const bool nested : {false, true})
    {
        s_NestedRenders = nested ? 0 : 1;
        Clear(kCanvasBackground);
        CameraStandaloneRender(camera, kCameraRenderSetViewport, nullptr, "");
        EXPECT_EQ(1, s_NestedRenders);
        ExpectPixel(32, 32, kCanvasFlat, 0, nested ? "with a nested render" : "alone");
    }
    BaseRenderer::UnregisterWillRenderCallback(kRendererKindIntermediate, &RenderNestedCameraOnce);
    s_NestedCamera = nullptr;
}
