#pragma once

// The map's sprite-mesh pixel tests' fixture: an orthographic camera (one unit a pixel) over a 64 x 64 frame,
// the sprite-mesh material on OpenGL ES (Mesa headless), objects drawing it through mesh renderers, and one
// frame of chosen renderers as the camera's render loop draws them. Tests skip without an OpenGL ES context.

#include <gtest/gtest.h>

#include <initializer_list>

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

namespace spritemeshpixeltestsupport
{
constexpr int kSize = 64;

class SpriteMeshPixelFixture : public uilibrarytests::UIPixelTest
{
protected:
    SpriteMeshPixelFixture() : UIPixelTest("Game.dll", kSize, kSize, VantoEngine::UI::kUIAssembly) {}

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
        const uilibrarytests::PixelRGB background = uilibrarytests::kUIPixelBackground;
        m_Camera->SetClearFlags(Camera::kClearSolidColor);
        m_Camera->SetBackgroundColor({background.r / 255.0f, background.g / 255.0f, background.b / 255.0f, 1.0f});
        cameraObject.QueryTransform()->SetPosition(Vector3f(kSize * 0.5f, kSize * 0.5f, -10.0f));
        return true;
    }

    // An object with a mesh filter and a mesh renderer drawing the sprite-mesh material, at `position`.
    VantoEngine::GameObject* MeshObject(const char* name, VantoEngine::Vector3 position,
                                        VantoEngine::Vector3 scale = {1.0f, 1.0f, 1.0f})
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

    Material* m_Material = nullptr;
    Camera* m_Camera = nullptr;
};
} // namespace spritemeshpixeltestsupport
