// A frame of the map (the sample's grid of 40 provinces under the built camera rig, 256 x 256 on Mesa's software
// rasteriser, the behaviours' passes and the camera's render finished with glFinish) with the sea's water at each
// detail level, beside the same frame without water; the mirror renders of a frame are counted.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/GLESBenchDevice.h"
#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/Map/Water/WaterMirrorRenderer.h"
#include "Game/Model/Definitions/DefinitionDatabase.h"
#include "Game/Model/Definitions/ProvinceInfo.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Provinces/Province.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/World/WorldIndex.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Game/Rules/Map/ProvinceView.h"
#include "Game/UI/Map/MapBuilder.h"
#include "Game/UI/Map/MapNames.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Core/Interfaces/ModuleInterfaceSlots.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/TagManager.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/MeshCollider.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PhysicsModule.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int kColumns = 8;
constexpr int kRows = 5;
constexpr float kCell = 2.0f;
constexpr int kSize = 256;
constexpr int kNoWater = -1;

// One software device for the process: a second context after the first one goes does not start.
glesbench::SoftwareDevice& SharedDevice()
{
    static glesbench::SoftwareDevice device;
    return device;
}

// The engine with the screens, the software device, the tags and physics, and the map built over a grid of owned
// provinces drawn with the province shader, with the sea's water at `detail` (none for kNoWater).
struct WaterBenchScene
{
    explicit WaterBenchScene(int detail)
    {
        if (gles.device == nullptr)
            return;
        glesbench::SetupScreenBackBuffer(*gles.device, *gles.context, kSize, kSize);
        SetGfxDevice(gles.device);
        engine = std::make_unique<GameSessionBenchEngine>(/*withScreens*/ true);
        if (!engine->ready)
            return;
        screen.SetScreenSize(kSize, kSize);
        SetScreenManager(&screen);
        if (gShaderPassContext == nullptr)
            ShaderPassContext::CreateGlobal();
        builtins = std::make_unique<BuiltinTextures>();
        builtins->Create();
        std::string error;
        provinceShader = LoadAuthoredShader("Province", error);
        waterShader = LoadAuthoredShader("Water", error);
        if (provinceShader == nullptr || waterShader == nullptr)
            return;
        ::Renderer::InitializeClass();
        ::MeshRenderer::InitializeClass();
        ::Camera::InitializeClass();
        input = std::make_unique<InputManager>(kMemDefault);
        SetManagerByIndex(ManagerContext::kInputManager, input.get());
        tags = VANTO_NEW(TagManager, kMemBaseObject)(kMemBaseObject);
        Object::AssignNewInstanceID(tags);
        SetManagerByIndex(ManagerContext::kTagManager, tags);
        tags->RegisterTag(TagManager::kFirstUserTag, Game::MapNames::kProvinceTag);
        tags->RegisterTag(TagManager::kFirstUserTag + 1, Game::MapNames::kPointerTargetTag);
        ::Collider::InitializeClass();
        ::MeshCollider::InitializeClass();
        ::Rigidbody::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        PhysicsManager::InitializeClass();
        physics = static_cast<PhysicsManager*>(
            Object::Produce(&TypeOf::PhysicsManager, 0, kMemDefault, kCreateObjectDefault));
        SetManagerByIndex(ManagerContext::kPhysicsManager, physics);
        physics->AwakeFromLoad(kDefaultAwakeFromLoad);
        savedPhysics = GetIPhysics();
        SetIPhysics(nullptr);
        PhysicsModule::Initialize();
        InstallCameraRender();

        session = Made("Session")->AddComponent<Game::GameSession>();
        session->MakeCurrent();
        session->SetGameState(Game::GameSession::kStatePlaying);
        auto* database =
            static_cast<Game::DefinitionDatabase*>(scriptrt::ObjectNew(Game::DefinitionDatabase::StaticClass()));
        database->Awake();
        map = Made("Map");
        for (int row = 0; row < kRows; ++row)
            for (int column = 0; column < kColumns; ++column)
            {
                const std::string key = "p" + std::to_string(row) + "_" + std::to_string(column);
                auto* info = static_cast<Game::ProvinceInfo*>(scriptrt::ObjectNew(Game::ProvinceInfo::StaticClass()));
                info->key = scriptrt::StringNew(key.c_str());
                database->provinces->Add(info);
                VantoEngine::GameObject* holder = VantoEngine::GameObject::New(scriptrt::StringNew(key.c_str()));
                holder->get_transform()->SetParent(map->get_transform(), false);
                auto* view = holder->AddComponent<Game::ProvinceView>();
                view->key = scriptrt::StringNew(key.c_str());
                view->gridColumn = column;
                view->gridRow = row;
                view->boundsCentre = {(static_cast<float>(column) - (kColumns - 1) * 0.5f) * kCell, 0.0f,
                                      ((kRows - 1) * 0.5f - static_cast<float>(row)) * kCell};
            }
        world = Game::WorldIndex::New({database, nullptr, nullptr, nullptr, nullptr});
        ::Material* provinces = ::Material::CreateMaterial(provinceShader, 0);
        ::Material* water = ::Material::CreateMaterial(waterShader, 0);
        materials = {provinces, water};
        built = Game::Authoring::MapBuilder::Build(
            map->get_transform(), static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(provinces)), nullptr,
            nullptr, nullptr,
            detail == kNoWater ? nullptr : static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(water)),
            detail == kNoWater ? 2 : detail);
        built.Activate();
        world->CreateProvinces(1);
        owner = Made("Owner")->AddComponent<Game::Nation>();
        for (Game::ProvinceView* view : built.views)
            view->GetProvince()->SetOwner(owner);
        if (built.sea != nullptr)
            mirror = built.sea->GetComponent<Game::WaterMirrorRenderer>();
        ready = true;
    }
    ~WaterBenchScene()
    {
        if (!ready)
            return;
        if (mirror != nullptr && VantoEngine::IsAlive(mirror->mirrorCamera))
        {
            VantoEngine::RenderTexture* texture = mirror->mirrorCamera->get_targetTexture();
            VantoEngine::Object::DestroyImmediate(mirror->mirrorCamera->get_gameObject());
            if (VantoEngine::IsAlive(texture))
                VantoEngine::Object::DestroyImmediate(texture);
        }
        built.Destroy();
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            if (VantoEngine::IsAlive(*it))
                VantoEngine::Object::DestroyImmediate(*it);
        for (::Material* material : materials)
            DestroyAndFreeObject(material);
        DestroyAndFreeObject(provinceShader);
        DestroyAndFreeObject(waterShader);
        SetCameraRenderEntry({});
        SetManagerByIndex(ManagerContext::kPhysicsManager, nullptr);
        DestroyAndFreeObject(physics);
        PhysicsModule::Cleanup();
        SetIPhysics(savedPhysics);
        PhysicsManager::CleanupClass();
        SetManagerByIndex(ManagerContext::kTagManager, nullptr);
        DestroyAndFreeObject(tags);
        SetManagerByIndex(ManagerContext::kInputManager, nullptr);
    }
    VantoEngine::GameObject* Made(const char* name)
    {
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew(name));
        made->SetActive(false);
        objects.push_back(made);
        return made;
    }
    // The behaviours' passes (the controller's update, the mirror's late update), the physics step, the camera's
    // render, finished.
    void Frame()
    {
        engine->PlayerFrame(0.02);
        physics->FixedUpdate();
        ::Renderer::ProcessPendingRenderers(true);
        auto* camera = static_cast<::Camera*>(built.camera->GetCamera()->GetNativePtr());
        CameraStandaloneRender(*camera, kCameraRenderSetViewport, nullptr, "");
        gles.device->GetApi().gl.glFinish();
    }

    glesbench::SoftwareDevice& gles = SharedDevice();
    std::unique_ptr<GameSessionBenchEngine> engine;
    ShellScreenManager screen;
    std::unique_ptr<BuiltinTextures> builtins;
    ::Shader* provinceShader = nullptr;
    ::Shader* waterShader = nullptr;
    std::vector<::Material*> materials;
    std::unique_ptr<InputManager> input;
    TagManager* tags = nullptr;
    PhysicsManager* physics = nullptr;
    IPhysics* savedPhysics = nullptr;
    Game::GameSession* session = nullptr;
    Game::WorldIndex* world = nullptr;
    Game::Nation* owner = nullptr;
    VantoEngine::GameObject* map = nullptr;
    Game::Authoring::MapObjects built;
    Game::WaterMirrorRenderer* mirror = nullptr;
    std::vector<VantoEngine::GameObject*> objects;
    bool ready = false;
};

void MapFrame(benchmark::State& state, int detail)
{
    WaterBenchScene scene(detail);
    if (!glesbench::DeviceReady(scene.gles.device, state))
        return;
    if (!scene.ready)
    {
        state.SkipWithError("the engine, the shaders or the map did not start");
        return;
    }
    for (int i = 0; i < 3; ++i)
        scene.Frame();
    const int32_t before = scene.mirror != nullptr ? scene.mirror->mirrorRenders : 0;
    int64_t frames = 0;
    for (auto _ : state)
    {
        scene.Frame();
        ++frames;
    }
    const int32_t after = scene.mirror != nullptr ? scene.mirror->mirrorRenders : 0;
    state.counters["mirrorRendersPerFrame"] =
        frames > 0 ? static_cast<double>(after - before) / static_cast<double>(frames) : 0.0;
}

void BM_MapFrameWithoutWater(benchmark::State& state)
{
    MapFrame(state, kNoWater);
}
void BM_MapFrameWithWater(benchmark::State& state)
{
    MapFrame(state, static_cast<int>(state.range(0)));
}
} // namespace

BENCHMARK(BM_MapFrameWithoutWater)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFrameWithWater)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
