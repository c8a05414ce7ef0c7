// A frame of the map (the sample's grid of 40 provinces under the built camera rig, 256 x 256 on Mesa's software
// rasteriser, the behaviours' passes and the camera's render finished with glFinish) with the sea's water at each
// detail level, beside the same frame without water; the mirror renders of a frame are counted.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "Benchmarks/GLESBenchDevice.h"
#include "Benchmarks/GameSessionBenchEngine.h"
#include "Benchmarks/MapGridBenchWorld.h"
#include "Game/Map/Water/WaterMirrorRenderer.h"
#include "Game/Rules/Map/MapCameraController.h"
#include "Runtime/Camera/CameraRender.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/Material.h"

namespace
{
constexpr int kColumns = 8;
constexpr int kRows = 5;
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
        grid = std::make_unique<MapGridBenchWorld>(kColumns, kRows);
        InstallCameraRender();

        ::Material* provinces = ::Material::CreateMaterial(provinceShader, 0);
        ::Material* water = ::Material::CreateMaterial(waterShader, 0);
        materials = {provinces, water};
        grid->built = Game::Authoring::MapBuilder::Build(
            grid->map->get_transform(), static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(provinces)),
            nullptr, nullptr, nullptr,
            detail == kNoWater ? nullptr : static_cast<VantoEngine::Material*>(GetOrCreateScriptingWrapper(water)),
            detail == kNoWater ? 2 : detail);
        grid->OwnBuiltMap();
        if (grid->built.sea != nullptr)
            mirror = grid->built.sea->GetComponent<Game::WaterMirrorRenderer>();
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
        grid.reset();
        for (::Material* material : materials)
            DestroyAndFreeObject(material);
        DestroyAndFreeObject(provinceShader);
        DestroyAndFreeObject(waterShader);
        SetCameraRenderEntry({});
    }
    // The behaviours' passes (the controller's update, the mirror's late update), the physics step, the camera's
    // render, finished.
    void Frame()
    {
        engine->PlayerFrame(0.02);
        grid->physics->FixedUpdate();
        ::Renderer::ProcessPendingRenderers(true);
        auto* camera = static_cast<::Camera*>(grid->built.camera->GetCamera()->GetNativePtr());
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
    std::unique_ptr<MapGridBenchWorld> grid;
    Game::WaterMirrorRenderer* mirror = nullptr;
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
