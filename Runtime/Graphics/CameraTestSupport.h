#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/RenderManager.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/Transform.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Platform/ShellScreenManager.h"

// Capabilities under which render textures of every format and any size up to 2048 pixels can be made.
inline void AllowRenderTexturesForTests(GraphicsCaps& caps)
{
    caps.maxRenderTextureSize = 2048;
    caps.npotRTSupport = 2;
    for (bool& supported : caps.supportsRenderTextureFormat)
        supported = true;
}

// Capabilities under which mip-mapped render textures and cubes of every format up to 4096 pixels can be made.
inline void AllowMipmappedCubeRenderTexturesForTests(GraphicsCaps& caps)
{
    caps.hasMipmappedRenderTextures = true;
    caps.supportsRenderTextures = 1;
    caps.maxRenderTextureSize = caps.maxCubeMapSize = 4096;
    for (bool& supported : caps.supportsRenderTextureFormat)
        supported = true;
}

// Cameras on game objects of their own over an 800x600 screen, destroyed after each test; the
// message handler knows the camera's transform-change handler and the render entry records each
// call as "cull:name" or "render:name".
class CameraTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        EnsureGameObjectClassesInitialized();
        if (TransformChangeDispatch::Get() == nullptr)
            TransformChangeDispatch::InitializeClass();
        MessageHandler& handler = GetMessageHandler();
        handler.Initialize(GetTypeRegistry(), &TypeOf::Object);
        Camera::InitializeClass();
        handler.ResolveCallbacks();
        m_Screen.SetScreenSize(800, 600);
        SetScreenManager(&m_Screen);
        Calls().clear();
        DuringCull() = nullptr;
        SetCameraRenderEntry({&RecordCull, &RecordRender});
    }

    void TearDown() override
    {
        SetCameraRenderEntry({});
        for (int32_t textureID : m_TextureIDs)
            if (Object* texture = FindObjectInRegistry(textureID))
                DestroyAndFreeObject(texture);
        for (size_t i = m_Created.size(); i-- > 0;)
            if (FindObjectInRegistry(m_CreatedIDs[i]) == m_Created[i])
                DestroyGameObjectHierarchy(*m_Created[i]);
        SetScreenManager(nullptr);
        GetMessageHandler().Cleanup();
    }

    Camera& MakeCamera(const char* name, float depth = 0.0f)
    {
        GameObject& gameObject = CreateGameObject(name, {"Transform", "Camera"});
        m_Created.push_back(&gameObject);
        m_CreatedIDs.push_back(gameObject.GetInstanceID());
        Camera& camera = *static_cast<Camera*>(gameObject.QueryComponentByType(&TypeOf::Camera));
        camera.SetDepth(depth);
        return camera;
    }

    // A render texture of that size, described only: no device surfaces until a test creates them.
    RenderTexture& MakeTargetTexture(int width, int height)
    {
        auto* texture = static_cast<RenderTexture*>(
            Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemBaseObject)(kMemBaseObject)));
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        m_TextureIDs.push_back(texture->GetInstanceID());
        return *texture;
    }

    static Transform& TransformOf(Camera& camera) { return *camera.GetGameObject().QueryTransform(); }
    static std::string NameOf(const Camera& camera) { return camera.GetGameObject().GetName(); }

    // Every camera call the render entry saw, in order.
    static std::vector<std::string>& Calls()
    {
        static std::vector<std::string> s_Calls;
        return s_Calls;
    }

    // Runs inside every cull, after it is recorded: what a script's OnPreCull would do.
    static std::function<void(Camera&)>& DuringCull()
    {
        static std::function<void(Camera&)> s_DuringCull;
        return s_DuringCull;
    }

    ShellScreenManager m_Screen;

private:
    static void RecordCull(Camera& camera, CullResults&)
    {
        Calls().push_back("cull:" + NameOf(camera));
        if (DuringCull())
            DuringCull()(camera);
    }
    static void RecordRender(Camera& camera, CullResults&, int flags)
    {
        EXPECT_EQ(4, flags);
        Calls().push_back("render:" + NameOf(camera));
    }

    std::vector<GameObject*> m_Created;
    std::vector<int32_t> m_CreatedIDs;
    std::vector<int32_t> m_TextureIDs;
};
