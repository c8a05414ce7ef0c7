// A sprite sheet drawn by an orthographic camera (one unit a pixel) on a quad with the sprite-mesh shader on
// OpenGL ES (Mesa headless): a 4 x 4 sheet of one texel a tile, started, shows its frame 4 (the top row's
// first tile) over the whole quad, and its next frame the tile beside it. Nearest sampling, pixel centres
// away from edges. The tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include "Game/UI/Map/FilledSpriteQuad.h"
#include "Game/UI/Map/SpriteSheetAnimation.h"
#include "Runtime/Camera/RenderLoops/CameraRenderLoop.h"
#include "Runtime/Camera/ShadowMapCache.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/RendererScene.h"
#include "Runtime/Shaders/Material.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "UILibrary/UIAssembly.h"
#include "UILibrary/UILibraryPixelTestSupport.h"

namespace spritesheetpixeltests
{
using uilibrarytests::PixelRGB;
using VantoEngine::Vector3;

constexpr int kSize = 64;

// Each texel its own colour: red by column, green by row.
PixelRGB SheetTexel(int x, int y)
{
    return {40 + 60 * x, 40 + 60 * y, 90};
}

class SpriteSheetPixelTest : public uilibrarytests::UIPixelTest
{
protected:
    SpriteSheetPixelTest() : UIPixelTest("Game.dll", kSize, kSize, VantoEngine::UI::kUIAssembly) {}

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
            DestroyGameObjects();
            if (m_Material != nullptr)
                DestroyAndFreeObject(m_Material);
        }
        UIPixelTest::TearDown();
    }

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

    // A 32 x 32 quad in the frame's middle over the whole 4 x 4 sheet, animated from its start.
    Game::SpriteSheetAnimation* SheetQuad()
    {
        ::GameObject& native =
            CreateGameObjectWithHideFlags("Sheet", true, 0, {"Transform", "MeshFilter", "MeshRenderer"});
        Track(native);
        auto* renderer = static_cast<MeshRenderer*>(native.QueryComponentByType(&TypeOf::MeshRenderer));
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(m_Material->GetInstanceID(), 0);
        auto* holder = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&native));
        holder->get_transform()->set_position({kSize * 0.5f, kSize * 0.5f, 0.0f});
        holder->get_transform()->set_localScale({32.0f, 32.0f, 1.0f});
        auto* quad = holder->AddComponent<Game::FilledSpriteQuad>();
        quad->meshFilter = holder->GetComponent<VantoEngine::MeshFilter>();
        quad->renderer = holder->GetComponent<VantoEngine::Renderer>();
        quad->SetSprite(MakeSprite(4, SheetTexel), false);
        holder->SetActive(false);
        auto* sheet = holder->AddComponent<Game::SpriteSheetAnimation>();
        sheet->playOnStart = true;
        holder->SetActive(true);
        sheet->Start();
        return sheet;
    }

    void Render(VantoEngine::Renderer* renderer)
    {
        GfxDeviceGLES& gfx = m_Pixels.Gles().Device();
        SharedRendererScene* scene = VANTO_NEW(SharedRendererScene, kMemTempJobAlloc)(kMemTempJobAlloc);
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

    Material* m_Material = nullptr;
    Camera* m_Camera = nullptr;
};

TEST_F(SpriteSheetPixelTest, FrameFourShowsTheTopRowsFirstTileOverTheQuad)
{
    VANTO_START_CANVAS_PIXEL_DEVICE(m_Pixels, StartScene());
    Game::SpriteSheetAnimation* sheet = SheetQuad();
    ASSERT_EQ(4, sheet->frame);
    Render(sheet->renderer);
    ExpectPixel(32, 32, SheetTexel(0, 3), 2, "the quad's centre: column 0 of the top row");
    ExpectPixel(20, 44, SheetTexel(0, 3), 2, "the whole quad shows the one tile");
    ExpectPixel(8, 32, uilibrarytests::kUIPixelBackground, 2, "beside the quad");

    sheet->StepFrame();
    Render(sheet->renderer);
    ExpectPixel(32, 32, SheetTexel(1, 3), 2, "frame 5: the next tile of the top row");
}
} // namespace spritesheetpixeltests
