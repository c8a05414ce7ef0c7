// A frame of 1,000 or 10,000 UI library images on one screen canvas, as the player runs it: the canvas
// rebuild (each changed image rebuilds its quad in the shared vertex helper and hands it to its canvas
// renderer) and then the canvas's batch build. "OneChanged" changes one image's colour a frame, "AllChanged"
// every image's. Beside each, the plain way of the canvas benchmark: the same quads (the same vertices,
// colours, uvs and indices) written into one mesh per element and handed straight to the same canvas
// renderers, then the same batch build. Items per second is elements changed per second. The batch and
// geometry jobs run on the job workers, into CPU-side buffers, so times are wall-clock.

#include <benchmark/benchmark.h>

#include <map>
#include <vector>

#include "Benchmarks/CanvasBenchDevice.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Platform/ScreenManager.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasBatching.h"
#include "Runtime/UI/CanvasClassesForTests.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasMaterials.h"
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Graphics/Image.h"
#include "UILibrary/UIAssembly.h"

namespace
{
using VantoEngine::UI::Image;

constexpr float kUIGraphicBenchSide = 16.0f;

// The engine with the scripting manager over the API and the UI library, the canvas module, one screen
// canvas, and `count` elements in a grid: images of the library, or bare canvas renderers with a mesh each.
struct UIGraphicBenchScene
{
    UIGraphicBenchScene(int count, bool images)
    {
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
        InitializeCanvasClassesForTests();
        scriptrt::Initialize();
        NovaBehaviour::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        RegisterAllInternalCalls();
        manager =
            static_cast<NovaManager*>(Object::Produce(&TypeOf::NovaManager, 0, kMemDefault, kCreateObjectDefault));
        manager->GetAssemblyNames() = {EngineString("VantoEngine.dll"), EngineString(VantoEngine::UI::kUIAssembly)};
        manager->AwakeFromLoad(0);
        screen.SetScreenSize(1920, 1080);
        SetScreenManager(&screen);
        UI::RegisterCanvasModule();
        if (!HasJobQueue())
            CreateWorkerJobQueue("Bench Jobs", "Worker Thread", -1);

        root = &CreateGameObjectWithHideFlags("Canvas", false, 0, {"RectTransform"});
        canvas = static_cast<UI::Canvas*>(AddComponent(*root, 223, nullptr, nullptr));
        canvas->SetStoredRenderMode(UI::kScreenSpaceOverlay);
        root->Activate();
        canvas->AwakeFromLoad(0x4);
        material = UI::GetDefaultCanvasMaterial();
        for (int i = 0; i < count; ++i)
        {
            GameObject& element = images ? CreateGameObject("Element", {"RectTransform"})
                                         : CreateGameObject("Element", {"RectTransform", "CanvasRenderer"});
            static_cast<void>(element.QueryTransform()->SetParent(root->QueryTransform(), kLocalPositionStays));
            element.QueryTransform()->SetLocalPosition(
                Vector3f(static_cast<float>((i % 100) * 18 - 900), static_cast<float>((i / 100) * 10 - 500), 0));
            static_cast<RectTransform*>(element.QueryTransform())
                ->SetSizeDelta(Vector2f(kUIGraphicBenchSide, kUIGraphicBenchSide));
            if (images)
            {
                auto* managed = static_cast<VantoEngine::GameObject*>(GetOrCreateScriptingWrapper(&element));
                this->images.push_back(managed->AddComponent<Image>());
            }
            else
            {
                auto* renderer =
                    static_cast<UI::CanvasRenderer*>(element.QueryComponentByType(&TypeOf::CanvasRenderer));
                renderers.push_back(renderer);
                meshes.push_back(
                    static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemDefault)(kMemDefault))));
                WriteQuad(*meshes.back(), ColorRGBA32(255, 255, 255, 255));
                renderer->SetMesh(meshes.back());
                renderer->SetMaterialCount(1);
                renderer->SetMaterial(material, 0);
            }
        }
        Update();
    }
    ~UIGraphicBenchScene()
    {
        DestroyGameObjectHierarchy(*root);
        for (Mesh* mesh : meshes)
            DestroyAndFreeObject(mesh);
        if (Material* made = UI::GetDefaultCanvasMaterial())
            DestroyAndFreeObject(made);
        UI::UnregisterCanvasModule();
        DestroyAndFreeObject(manager);
        scriptrt::CollectFull();
        ClearLoadedScriptingAssemblies();
        DestroyJobSystem();
        SetScreenManager(nullptr);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        GetMessageHandler().Cleanup();
    }

    // The quad the image builds: a 16 x 16 rectangle about its centre, uvs 0 to 1, in one colour.
    static void WriteQuad(Mesh& mesh, ColorRGBA32 colour)
    {
        const float h = kUIGraphicBenchSide * 0.5f;
        const Vector3f positions[4] = {Vector3f(-h, -h, 0), Vector3f(-h, h, 0), Vector3f(h, h, 0), Vector3f(h, -h, 0)};
        const float uvs[8] = {0, 0, 0, 1, 1, 1, 1, 0};
        const ColorRGBA32 colours[4] = {colour, colour, colour, colour};
        const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
        mesh.Clear(true);
        mesh.SetVertices(positions, 4);
        mesh.SetColors32(reinterpret_cast<const uint8_t*>(colours), 4);
        mesh.SetUv(0, uvs, 2, 4);
        mesh.SetIndices16(indices, 6, 0, kPrimitiveTriangles, true);
    }
    void Update()
    {
        UI::GetCanvasManagerPtr()->WillRenderCanvases();
        UI::WaitForBatches(canvas->GetBatchData());
    }

    CanvasBenchDevice device;
    ScreenManager screen;
    NovaManager* manager = nullptr;
    GameObject* root = nullptr;
    UI::Canvas* canvas = nullptr;
    Material* material = nullptr;
    std::vector<Image*> images;
    std::vector<UI::CanvasRenderer*> renderers;
    std::vector<Mesh*> meshes;
};

// Red off in even rounds, on in odd ones: the elements start white, so every change is a real one.
bool UIGraphicBenchRed(int64_t round)
{
    return round % 2 == 1;
}
VantoEngine::Color UIGraphicBenchColour(int64_t round)
{
    return VantoEngine::Color{UIGraphicBenchRed(round) ? 1.0f : 0.0f, 1.0f, 1.0f, 1.0f};
}
ColorRGBA32 UIGraphicBenchColour32(int64_t round)
{
    return ColorRGBA32(UIGraphicBenchRed(round) ? 255 : 0, 255, 255, 255);
}

void BM_UIImagesOneChanged(benchmark::State& state)
{
    UIGraphicBenchScene scene(static_cast<int>(state.range(0)), true);
    int64_t frame = 0;
    for (auto _ : state)
    {
        ++frame;
        const int64_t count = static_cast<int64_t>(scene.images.size());
        // Image (frame mod count), its colour flipped each round through the images.
        scene.images[static_cast<size_t>(frame % count)]->set_color(UIGraphicBenchColour(frame / count));
        scene.Update();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UIImagesOneChanged)->Arg(1000)->Arg(10000)->UseRealTime()->Iterations(100)->Unit(benchmark::kMicrosecond);

void BM_CanvasRenderersOneChanged(benchmark::State& state)
{
    UIGraphicBenchScene scene(static_cast<int>(state.range(0)), false);
    int64_t frame = 0;
    for (auto _ : state)
    {
        ++frame;
        const int64_t count = static_cast<int64_t>(scene.renderers.size());
        const size_t i = static_cast<size_t>(frame % count);
        UIGraphicBenchScene::WriteQuad(*scene.meshes[i], UIGraphicBenchColour32(frame / count));
        scene.renderers[i]->SetMesh(scene.meshes[i]);
        scene.Update();
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_CanvasRenderersOneChanged)
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Iterations(100)
    ->Unit(benchmark::kMicrosecond);

void BM_UIImagesAllChanged(benchmark::State& state)
{
    UIGraphicBenchScene scene(static_cast<int>(state.range(0)), true);
    int64_t frame = 0;
    for (auto _ : state)
    {
        ++frame;
        for (Image* image : scene.images)
            image->set_color(UIGraphicBenchColour(frame - 1));
        scene.Update();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_UIImagesAllChanged)->Arg(1000)->Arg(10000)->UseRealTime()->Iterations(100)->Unit(benchmark::kMillisecond);

void BM_CanvasRenderersAllChanged(benchmark::State& state)
{
    UIGraphicBenchScene scene(static_cast<int>(state.range(0)), false);
    int64_t frame = 0;
    for (auto _ : state)
    {
        ++frame;
        const ColorRGBA32 colour = UIGraphicBenchColour32(frame - 1);
        for (size_t i = 0; i < scene.renderers.size(); ++i)
        {
            UIGraphicBenchScene::WriteQuad(*scene.meshes[i], colour);
            scene.renderers[i]->SetMesh(scene.meshes[i]);
        }
        scene.Update();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CanvasRenderersAllChanged)
    ->Arg(1000)
    ->Arg(10000)
    ->UseRealTime()
    ->Iterations(100)
    ->Unit(benchmark::kMillisecond);
} // namespace
