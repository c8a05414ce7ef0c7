#pragma once

// What the water's tests share: the map objects' fixture with the engine's cameras, the global shader state, the
// water shader baked from Shaders/Water.json on a device that draws nothing, a material over it, and cameras made
// through the API (the main one tagged as the engine's main camera).

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "Game/Map/Water/WaterKeywords.h"
#include "Game/Map/Water/WaterMaterialController.h"
#include "Game/Map/Water/WaterMirrorRenderer.h"
#include "Game/Map/Water/WaterNames.h"
#include "Game/UI/Map/MapObjectTestSupport.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"

namespace watertestsupport
{
class WaterTest : public mapobjecttestsupport::MapObjectTest
{
protected:
    void SetUp() override
    {
        MapObjectTest::SetUp();
        // The layer names (the built-in "Water" among them) come from the tag manager.
        m_Tags = VANTO_NEW(TagManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(m_Tags);
        m_PreviousTags = GetManagerByIndex(ManagerContext::kTagManager);
        SetManagerByIndex(ManagerContext::kTagManager, m_Tags);
        ::Camera::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        m_OwnsContext = gShaderPassContext == nullptr;
        if (m_OwnsContext)
            ShaderPassContext::CreateGlobal();
        if (UsesNullDevice())
        {
            m_Swap.emplace(m_Device);
            // The device offers the depth render-texture format unless a test takes it away (the swap restores it).
            GetGraphicsCaps().supportsRenderTextureFormat[Game::WaterMaterialController::kDepthFormat] = true;
        }
        for (const char* keyword :
             {Game::WaterNames::kSoftEdgesOn, Game::WaterNames::kSoftEdgesOff, Game::WaterNames::kVertexWavesOn,
              Game::WaterNames::kVertexWavesOff, Game::WaterNames::kModePlain, Game::WaterNames::kModeReflect,
              Game::WaterNames::kModeRefract})
            VantoEngine::Shader::DisableKeyword(scriptrt::StringNew(keyword));
    }
    // A mirror camera outlives its water (it is found again by name): the test's own go with their textures.
    void DestroyMirrors()
    {
        for (Game::WaterMirrorRenderer* mirror : m_Mirrors)
        {
            VantoEngine::Camera* camera = VantoEngine::IsAlive(mirror) ? mirror->mirrorCamera : nullptr;
            if (!VantoEngine::IsAlive(camera))
                continue;
            VantoEngine::RenderTexture* texture = camera->get_targetTexture();
            VantoEngine::Object::DestroyImmediate(camera->get_gameObject());
            if (VantoEngine::IsAlive(texture))
                VantoEngine::Object::DestroyImmediate(texture);
        }
        m_Mirrors.clear();
    }

    // The pixel tests draw on OpenGL ES instead.
    virtual bool UsesNullDevice() const { return true; }

    void TearDown() override
    {
        DestroyMirrors();
        MapObjectTest::TearDown();
        for (::Material* material : m_Materials)
            DestroyAndFreeObject(material);
        m_Materials.clear();
        if (m_Shader != nullptr)
            DestroyAndFreeObject(m_Shader);
        m_Shader = nullptr;
        m_Swap.reset();
        if (m_OwnsContext)
            ShaderPassContext::DestroyGlobal();
        SetManagerByIndex(ManagerContext::kTagManager, m_PreviousTags);
        DestroyAndFreeObject(m_Tags);
    }

    // The engine adds a required script class only when it has the class's script record, as a player has for the
    // classes its scenes hold: one controller made and dropped gives it that record.
    void RecordControllerScript()
    {
        VantoEngine::GameObject* scratch = VantoEngine::GameObject::New(scriptrt::StringNew("Scratch"));
        scratch->AddComponent<Game::WaterMaterialController>();
        VantoEngine::Object::DestroyImmediate(scratch);
    }

    // A new material over the water shader (baked once per test).
    VantoEngine::Material* WaterMaterial()
    {
        if (m_Shader == nullptr)
        {
            std::string error;
            m_Shader = LoadAuthoredShader("Water", error);
            EXPECT_NE(nullptr, m_Shader) << error;
        }
        ::Material* material = ::Material::CreateMaterial(m_Shader, 0);
        m_Materials.push_back(material);
        return static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(material));
    }
    VantoEngine::Shader* WaterShader() const
    {
        return static_cast<VantoEngine::Shader*>(GetOrCreateScriptingWrapper(m_Shader));
    }

    // An active object with a camera; with `main` tagged as the scene's main camera.
    VantoEngine::Camera* MakeCamera(const char* name, bool main = false)
    {
        VantoEngine::GameObject* holder = Keep(VantoEngine::GameObject::New(scriptrt::StringNew(name)));
        auto* camera = holder->AddComponent<VantoEngine::Camera>();
        if (main)
            static_cast<::GameObject*>(holder->GetNativePtr())->SetTag(kMainCameraTag);
        return camera;
    }
    static int32_t DepthMode(VantoEngine::Camera* camera)
    {
        return static_cast<int32_t>(camera->get_depthTextureMode());
    }
    static bool On(const char* keyword) { return Game::WaterKeywords::IsOn(keyword); }

    static constexpr uint16_t kMainCameraTag = 5;
    NullGfxDevice m_Device;
    std::optional<ScopedGfxDeviceTestSwap> m_Swap;
    ::Shader* m_Shader = nullptr;
    std::vector<::Material*> m_Materials;
    Game::GameList<Game::WaterMirrorRenderer*> m_Mirrors; // whose mirror cameras the test removes
    bool m_OwnsContext = false;
    TagManager* m_Tags = nullptr;
    Object* m_PreviousTags = nullptr;
};
} // namespace watertestsupport
