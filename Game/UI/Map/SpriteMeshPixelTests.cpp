// The map's sprite meshes drawn by an orthographic camera (one unit a pixel) through their mesh renderers with
// the sprite-mesh shader on OpenGL ES (Mesa headless): a filled quad shows its sprite times its tint and, cut
// to half its fill, squeezes the whole sprite into the shorter quad; a label backplate behind it frames the
// quad's bounds with its margin, the border texels in its corner columns and the sprite's middle in its
// centre. Nearest sampling, pixel centres away from edges. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <initializer_list>
#include <vector>

#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/LabelBackplate.h"
#include "Game/UI/Map/SlicedSpritePanel.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace spritemeshpixeltests
{
using uilibrarytests::PixelRGB;
using VantoEngine::Vector3;

constexpr int kSize = 64;
constexpr PixelRGB kLeftTexel{200, 40, 40};
constexpr PixelRGB kRightTexel{40, 200, 40};
constexpr PixelRGB kBorderTexel{230, 230, 60};
constexpr PixelRGB kMiddleTexel{30, 90, 220};

class SpriteMeshPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    SpriteMeshPixelTest() : UIPixelTest("Game.dll", kSize, kSize, VantoEngine::UI::kUIAssembly) {}

    void SetUp() override
    {
        UIPixelTest::SetUp();
        Camera::InitializeClass();
        Renderer::InitializeClass();
        MeshFilter::InitializeClass();
        MeshRenderer::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
    }
    void TearDown() override
    {
        if (m_Pixels.Valid())
        {
            // The renderers leave the material before it goes, while the device is still the current one.
            DestroyGameObjects();
            if (m_Material != nullptr)
                DestroyAndFreeObject(m_Material);
        }
        UIPixelTest::TearDown();
    }

    // The device, the sprite-mesh material and a camera over the frame looking along +z.
    bool StartScene()
    {
        if (!StartDevice())
            return false;
        Shader* shader = m_Pixels.MapShader("SpriteMesh", "Map/SpriteMesh");
        if (shader == nullptr)
            return false;
        m_Material = Material::CreateMaterial(shader, 0);
        ::GameObject& cameraObject = CreateGameObjectWithHideFlags("Camera", true, 0, {"Transform", "Camera"});
        Track(cameraObject);
        m_Camera = static_cast<Camera*>(cameraObject.QueryComponentByType(&TypeOf::Camera));
        m_Camera->SetOrthographic(true);
        m_Camera->SetOrthographicSize(kSize * 0.5f);
        m_Camera->SetAspect(1.0f);
        m_Camera->SetNear(0.5f);
        m_Camera->SetFar(100.0f);
        // The render loop clears the frame to the camera's colour.
        const PixelRGB background = uilibrarytests::kUIPixelBackground;
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor({background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 1.0f});
        cameraObject.QueryTransform()->SetPosition(Vector3f(kSize * 0.5f, kSize * 0.5f, -10.0f));
        return true;
    }

    // An object with a mesh filter and a mesh renderer drawing the sprite-mesh material, at `position`.
    VantoEngine::GameObject* MeshObject(const char* name, Vector3 position, Vector3 scale = {1.0f, 1.0f, 1.0f})
    {
        ::GameObject& native =
            CreateGameObjectWithHideFlags(name, true, 0, {"Transform", "MeshFilter", "MeshRenderer"});
        Track(native);
        auto* renderer = static_cast<MeshRenderer*>(native.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(m_Material->GetInstanceID(), 0);
        auto* gameObject = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
        gameObject->get_transform()->set_position(position);
        gameObject->get_transform()->set_localScale(scale);
        return gameObject;
    }

    // A 32 x 32 quad centred on the frame, showing a 2 x 2 sprite: left column kLeftTexel, right kRightTexel.
    Game::FilledSpriteQuad* CentredQuad()
    {
        VantoEngine::GameObject* holder = MeshObject("Quad", {kSize * 0.5f, kSize * 0.5f, 0.0f}, {32.0f, 32.0f, 1.0f});
        auto* quad = holder->AddComponent<Game::FilledSpriteQuad>();
        quad->meshFilter = holder->GetComponent<VantoEngine::MeshFilter>();
        quad->renderer = holder->GetComponent<VantoEngine::Renderer>();
        quad->SetSprite(MakeSprite(2, [](int x, int) { return x == 0 ? kLeftTexel : kRightTexel; }), false);
        return quad;
    }

    // One frame of the given renderers over the background, as the camera's render loop draws them.
    void Render(std::initializer_list<VantoEngine::Renderer*> renderers)
    {
        GfxDeviceGLES& gfx = m_Pixels.Gles().Device();
        SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
        for (VantoEngine::Renderer* renderer : renderers)
            EXPECT_GE(static_cast<MeshRenderer*>(renderer->GetNativePtr())->AddAsRenderNode(scene->nodeQueue), 0);
        m_Pixels.Clear(uilibrarytests::kUIPixelBackground);
        gfx.SetProjectionMatrix(m_Camera->GetProjectionMatrix());
        gfx.SetViewMatrix(m_Camera->GetWorldToCameraMatrix());
        RenderLoop* loop = CreateRenderLoop(*m_Camera);
        CameraRenderLoop::BeginRender(*m_Camera, *scene, *loop);
        CullResults results;
        ShadowMapCache shadowMaps;
        CameraRenderLoop::Run(*loop, 1, results, shadowMaps, 0);
        CameraRenderLoop::Cleanup(*loop);
        DeleteRenderLoop(loop);
        scene->Release();
    }

    static PixelRGB Tinted(PixelRGB texel, VantoEngine::Color tint)
    {
        auto scale = [](int channel, float by) { return static_cast<int>(static_cast<float>(channel) * by + 0.5f); };
        return {scale(texel.r, tint.r), scale(texel.g, tint.g), scale(texel.b, tint.b)};
    }

    Material* m_Material = nullptr;
    Camera* m_Camera = nullptr;
};

TEST_F(SpriteMeshPixelTest, AFilledQuadShowsItsSpriteTimesItsTintAndSqueezesItIntoItsFill)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartScene());
    Game::FilledSpriteQuad* quad = CentredQuad();
    const VantoEngine::Color tint{1.0f, 0.5f, 1.0f, 1.0f};
    quad->SetTint(tint);

    Render({quad->renderer});
    ExpectPixel(20, 32, Tinted(kLeftTexel, tint), 2, "full fill: the sprite's left column");
    ExpectPixel(44, 32, Tinted(kRightTexel, tint), 2, "full fill: the sprite's right column");
    ExpectPixel(32, 20, Tinted(kRightTexel, tint), 2, "full fill: right of the centre line");
    ExpectPixel(10, 32, uilibrarytests::kUIPixelBackground, 2, "left of the quad");
    ExpectPixel(54, 32, uilibrarytests::kUIPixelBackground, 2, "right of the quad");
    ExpectPixel(32, 52, uilibrarytests::kUIPixelBackground, 2, "above the quad");

    quad->SetFill(0.5f); // x 16..32: the whole sprite in half the width, the left edge where it was
    Render({quad->renderer});
    ExpectPixel(18, 32, Tinted(kLeftTexel, tint), 2, "half fill: the left column in the first quarter");
    ExpectPixel(29, 32, Tinted(kRightTexel, tint), 2, "half fill: the right column in the second quarter");
    ExpectPixel(40, 32, uilibrarytests::kUIPixelBackground, 2, "half fill: the cut-off half shows the background");
}

TEST_F(SpriteMeshPixelTest, ALabelBackplateFramesItsSourceWithTheBorderAndShowsTheSpritesMiddleInItsCentre)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartScene());
    Game::FilledSpriteQuad* quad = CentredQuad(); // bounds 32 x 32 around the frame's centre

    // An 8 x 8 sprite whose two outer rings of texels are its border; corners of 4 units each side.
    VantoEngine::GameObject* plateObject = MeshObject("Plate", {0.0f, 0.0f, 0.0f});
    auto* panel = plateObject->AddComponent<Game::SlicedSpritePanel>();
    panel->sprite = MakeSprite(
        8, [](int x, int y) { return x < 2 || x > 5 || y < 2 || y > 5 ? kBorderTexel : kMiddleTexel; }, 2.0f);
    panel->meshFilter = plateObject->GetComponent<VantoEngine::MeshFilter>();
    panel->renderer = plateObject->GetComponent<VantoEngine::Renderer>();
    panel->leftSize = panel->rightSize = panel->topSize = panel->bottomSize = 4.0f;
    VantoEngine::GameObject* labelObject = MakeRectObject("Backplate");
    auto* plate = labelObject->AddComponent<Game::LabelBackplate>();
    plate->sourceRenderer = quad->renderer;
    plate->panel = panel;
    plate->margin = {8.0f, 8.0f, 0.0f};
    plate->depthOffset = 1.0f; // behind the quad, seen from the camera
    plate->Update();

    // The plate spans 12..52 both ways: the quad over its middle, its corner columns and rows around it.
    Render({quad->renderer, panel->renderer});
    ExpectPixel(20, 32, kLeftTexel, 2, "the quad in front of the plate");
    ExpectPixel(44, 32, kRightTexel, 2, "the quad in front of the plate");
    ExpectPixel(14, 32, kBorderTexel, 2, "the plate's left column");
    ExpectPixel(50, 32, kBorderTexel, 2, "the plate's right column");
    ExpectPixel(32, 50, kBorderTexel, 2, "the plate's top row");
    ExpectPixel(32, 13, kBorderTexel, 2, "the plate's bottom row");
    ExpectPixel(9, 32, uilibrarytests::kUIPixelBackground, 2, "beyond the margin");
    ExpectPixel(32, 56, uilibrarytests::kUIPixelBackground, 2, "beyond the margin");

    Render({panel->renderer});
    ExpectPixel(32, 32, kMiddleTexel, 2, "the plate's centre shows the sprite's middle");
    ExpectPixel(18, 46, kMiddleTexel, 2, "the middle stretches to the corners' inner edges");
}
} // namespace spritemeshpixeltests
