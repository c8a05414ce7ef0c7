// How long a canvas takes to turn its renderers into batches and buffer contents: a screen canvas with
// 1,000 or 10,000 image elements (quads in a grid, four materials and textures mixed). "Full" re-collects
// every element and rebuilds; "OneChanged" changes one element's colour, which applies that one change
// and rebuilds the batches. Items per second is elements batched per second. Both run the snapshot,
// sort, batch and geometry jobs on the job workers, the geometry written into CPU-side buffers.

#include <benchmark/benchmark.h>

#include <cstring>
#include <map>
#include <vector>

#include "Benchmarks/CanvasBenchDevice.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/RectTransform.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/ObjectUtility/GameObjectUtility.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/GameObjectTestSupport.h"
#include "Runtime/Objects/MessageHandler.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TransformChangeDispatch.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasClassesForTests.h"
#include "Runtime/UI/CanvasManager.h"
#include "Runtime/UI/CanvasModule.h"
#include "Runtime/UI/CanvasRenderer.h"

namespace
{
template <typename T> T* NewAsset()
{
    // The object gets its instance ID here, as assets are made directly and not loaded. The caller
    // owns it; the scene frees its own with DestroyAndFreeObject.
    return static_cast<T*>(Object::AssignNewInstanceID(VANTO_NEW(T, kMemDefault)(kMemDefault)));
}

// Owns everything a case needs, from the device to the elements, and has already built its batches
// once when the constructor returns. Screen and device are members registered globally by address,
// so the destructor clears those registrations.
struct CanvasBenchScene
{
    explicit CanvasBenchScene(int elements)
    {
        InitializeCanvasClassesForTests();
        screen.SetScreenSize(1920, 1080);
        SetScreenManager(&screen);
        SetGfxDevice(&device);
        SetRealGfxDevice(&device);
        UI::RegisterCanvasModule();
        // A worker queue already present is reused; otherwise one is made here, before the first
        // update needs it for the batch jobs.
        if (!HasJobQueue())
            CreateWorkerJobQueue("Bench Jobs", "Worker Thread", -1);

        GameObject& root = CreateGameObjectWithHideFlags("Canvas", false, 0, {"RectTransform"});
        canvas = static_cast<UI::Canvas*>(AddComponent(root, 223, nullptr, nullptr));
        // The render mode is stored before the object is activated and the canvas awakened.
        canvas->SetStoredRenderMode(UI::kScreenSpaceOverlay);
        root.Activate();
        canvas->AwakeFromLoad(0x4);
        rootObject = &root;

        mesh = NewAsset<Mesh>();
        const Vector3f positions[4] = {Vector3f(0, 0, 0), Vector3f(0, 16, 0), Vector3f(16, 16, 0), Vector3f(16, 0, 0)};
        mesh->SetVertices(positions, 4);
        const uint16_t indices[6] = {0, 1, 2, 2, 3, 0};
        mesh->SetIndices16(indices, 6, 0, kPrimitiveTriangles, true);
        for (int i = 0; i < 4; ++i)
        {
            materials.push_back(NewAsset<Material>());
            textures.push_back(NewAsset<Texture2D>());
        }
        for (int i = 0; i < elements; ++i)
        {
            GameObject& element = CreateGameObject("Image", {"RectTransform", "CanvasRenderer"});
            static_cast<void>(element.QueryTransform()->SetParent(root.QueryTransform(), kLocalPositionStays));
            // Rows hold 100 elements. Element 250 is in column 50 of row 2, at (0, -480). Quads
            // are 16 units square, so columns 18 apart leave a gap of 2 while rows 10 apart
            // overlap by 6.
            element.QueryTransform()->SetLocalPosition(
                Vector3f(static_cast<float>((i % 100) * 18 - 900), static_cast<float>((i / 100) * 10 - 500), 0));
            auto* renderer = static_cast<UI::CanvasRenderer*>(element.QueryComponentByType(&TypeOf::CanvasRenderer));
            renderer->SetMesh(mesh);
            renderer->SetMaterialCount(1);
            // Materials change every 7 elements and textures every 3, so the two runs rarely end
            // together. Element 10 gets material 1 and texture 3; element 12 keeps material 1 but
            // gets texture 0.
            renderer->SetMaterial(materials[static_cast<size_t>(i / 7 % 4)], 0);
            renderer->SetTexture(textures[static_cast<size_t>(i / 3 % 4)]);
            renderers.push_back(renderer);
        }
        // The first build happens here, outside the timed loops, so the one-change case starts
        // from a canvas that is already batched.
        Update();
    }
    ~CanvasBenchScene()
    {
        // The elements go before the materials, textures and mesh they use. The module and the job
        // system follow, and the global pointers are cleared before the device and screen members
        // are destroyed.
        DestroyGameObjectHierarchy(*rootObject);
        for (Material* m : materials)
            DestroyAndFreeObject(m);
        for (Texture2D* t : textures)
            DestroyAndFreeObject(t);
        DestroyAndFreeObject(mesh);
        UI::UnregisterCanvasModule();
        DestroyJobSystem();
        SetScreenManager(nullptr);
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        GetMessageHandler().Cleanup();
    }
    void Update()
    {
        UI::GetCanvasManagerPtr()->WillRenderCanvases();
        // Waiting puts the job work inside the measured time, and also means the batch data can be
        // read, or an element changed, once this returns.
        UI::WaitForBatches(canvas->GetBatchData());
    }

    ShellScreenManager screen;
    CanvasBenchDevice device;
    UI::Canvas* canvas = nullptr;
    GameObject* rootObject = nullptr;
    Mesh* mesh = nullptr;
    std::vector<Material*> materials;
    std::vector<Texture2D*> textures;
    std::vector<UI::CanvasRenderer*> renderers;
};

void BM_CanvasBatchFullRebuild(benchmark::State& state)
{
    CanvasBenchScene scene(static_cast<int>(state.range(0)));
    for (auto _ : state)
    {
        // Without the flag nothing would have changed since the last update, and the loop would
        // not measure a full rebuild.
        scene.canvas->FlagForRecollectionAndRebuild();
        scene.Update();
    }
    state.counters["drawCalls"] = scene.canvas->GetBatchData().drawCallCount;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CanvasBatchFullRebuild)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_CanvasBatchOneElementChanged(benchmark::State& state)
{
    CanvasBenchScene scene(static_cast<int>(state.range(0)));
    // The middle element, such as index 500 of 1,000. The reference stays valid because the list
    // is not touched after construction.
    UI::CanvasRenderer& changed = *scene.renderers[scene.renderers.size() / 2];
    float shade = 0.0f;
    for (auto _ : state)
    {
        // Steps by 0.01 until just past 0.9, then returns to 0, so every iteration sets a colour
        // different from the one before and there is always a change to apply.
        shade = shade > 0.9f ? 0.0f : shade + 0.01f;
        changed.SetColor(ColorRGBAf(shade, 1.0f, 1.0f, 1.0f));
        scene.Update();
    }
    state.counters["drawCalls"] = scene.canvas->GetBatchData().drawCallCount;
    // Counts all the elements although only one changed, which keeps the rate comparable with the
    // full rebuild.
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CanvasBatchOneElementChanged)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);
} // namespace
