// The map's mesh batcher combining the scenery of a map: the sample's 40 province meshes and 2,000
// generated ones (cells of 7 to 13 vertices, each on its own object of a grid), beside the plain code a
// user would write for the same result: the combine list cut by hand below the 16-bit vertex limit and
// one CombineMeshes call per batch on a new object with a filter and a renderer. The made batches are
// destroyed outside the timing.

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "Benchmarks/GameSessionBenchEngine.h"
#include "Game/UI/Map/MeshBatcher.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/Renderer.h"
#include "ScriptingAPI/Core/CombineInstance.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
constexpr int kSampleProvinces = 40;
// Added to kSampleProvinces as the bound of a single loop: 2040 cells in all, made by the same
// generator.
constexpr int kGeneratedProvinces = 2000;
constexpr int kColumns = 50;

struct Scenery
{
    // Cells cycle through 7 to 13 vertices, 70 for seven cells. 2040 cells are 291 full cycles and
    // three more cells of 7, 8 and 9, so 20394 vertices in all, fewer than the 65536 that 16-bit
    // indices can address.
    Scenery()
    {
        ::Renderer::InitializeClass();
        ::MeshFilter::InitializeClass();
        ::MeshRenderer::InitializeClass();
        GetMessageHandler().ResolveCallbacks();
        for (int i = 0; i < kSampleProvinces + kGeneratedProvinces; ++i)
        {
            // A fan of 6 to 12 rim vertices round a centre.
            const int rim = 6 + i % 7;
            // One more than the rim, for the centre. Entry 0 is not written below, so the centre
            // relies on the new array being zeroed.
            auto* vertices = scriptrt::NewArray<VantoEngine::Vector3>(static_cast<size_t>(rim + 1));
            auto* triangles = scriptrt::NewArray<int32_t>(static_cast<size_t>(rim * 3));
            for (int k = 0; k < rim; ++k)
            {
                // The last triangle closes the fan through the modulo: with a rim of 6, k = 5
                // gives corners 0, 6 and 1.
                const float angle = 6.2831853f * static_cast<float>(k) / static_cast<float>(rim);
                (*vertices)[static_cast<size_t>(k + 1)] = {std::cos(angle), 0.0f, std::sin(angle)};
                (*triangles)[static_cast<size_t>(k * 3)] = 0;
                (*triangles)[static_cast<size_t>(k * 3 + 1)] = k + 1;
                (*triangles)[static_cast<size_t>(k * 3 + 2)] = (k + 1) % rim + 1;
            }
            VantoEngine::Mesh* mesh = VantoEngine::Mesh::New();
            mesh->set_vertices(vertices);
            mesh->set_triangles(triangles);
            meshes.push_back(mesh);
            VantoEngine::GameObject* place = VantoEngine::GameObject::New(scriptrt::StringNew("Province"));
            // Cells have a radius of 1 and stand 2 apart, so neighbours meet at their rims without
            // overlapping. Cell 51 lands at (2, 0, 2).
            place->get_transform()->set_position(
                {2.0f * static_cast<float>(i % kColumns), 0.0f, 2.0f * static_cast<float>(i / kColumns)});
            // Places are not parented to `holder`, whose children are therefore just the batches
            // that DestroyBatches removes.
            places.push_back(place);
        }
        holder = VantoEngine::GameObject::New(scriptrt::StringNew("Scenery"));
    }
    // Batches go first because they are found through `holder`, which is destroyed last.
    ~Scenery()
    {
        DestroyBatches();
        for (VantoEngine::GameObject* place : places)
            VantoEngine::Object::DestroyImmediate(place);
        for (VantoEngine::Mesh* mesh : meshes)
            VantoEngine::Object::DestroyImmediate(mesh);
        VantoEngine::Object::DestroyImmediate(holder);
    }
    // The batch objects and their combined meshes.
    void DestroyBatches()
    {
        VantoEngine::Transform* parent = holder->get_transform();
        // Takes child 0 until none is left, which relies on DestroyImmediate detaching the child
        // at once; otherwise the loop would not end. Each child must carry a MeshFilter.
        while (parent->get_childCount() > 0)
        {
            VantoEngine::GameObject* batch = parent->GetChild(0)->get_gameObject();
            // The combined mesh is reached through the batch's filter, so it has to go before the
            // batch object.
            VantoEngine::Object::DestroyImmediate(batch->GetComponent<VantoEngine::MeshFilter>()->get_sharedMesh());
            VantoEngine::Object::DestroyImmediate(batch);
        }
    }

    std::vector<VantoEngine::Mesh*> meshes;
    std::vector<VantoEngine::GameObject*> places;
    VantoEngine::GameObject* holder = nullptr;
};

void BM_MeshBatcherSampleAnd2000Provinces(benchmark::State& state)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    // Declared after the engine, so its objects are destroyed while the engine is still alive.
    Scenery scenery;
    // Added once, outside the timing, and reused by the iterations, each of which hands it the
    // full list again before Finish.
    auto* batcher = scenery.holder->AddComponent<Game::MeshBatcher>();
    for (auto _ : state)
    {
        for (size_t i = 0; i < scenery.meshes.size(); ++i)
            batcher->Add(scenery.meshes[i], scenery.places[i]->get_transform());
        batcher->Finish();
        state.PauseTiming();
        benchmark::DoNotOptimize(scenery.holder->get_transform()->get_childCount());
        // Empties the holder, so the next iteration does not start with the batches of this one.
        scenery.DestroyBatches();
        state.ResumeTiming();
    }
    state.counters["meshes"] = static_cast<double>(scenery.meshes.size());
}
BENCHMARK(BM_MeshBatcherSampleAnd2000Provinces)->Unit(benchmark::kMillisecond);

// The same batches made by hand: the combine list cut below the limit, one CombineMeshes call each.
void BM_CombineMeshesPerBatchSampleAnd2000ProvincesReference(benchmark::State& state)
{
    GameSessionBenchEngine engine(/*withScreens*/ true);
    if (!engine.ready)
    {
        state.SkipWithError("the engine did not start");
        return;
    }
    Scenery scenery;
    // Turns the list into one batch object under `holder` and empties the list, so the caller can
    // go on filling it. The caller resets its own vertex total.
    const auto flush = [&](std::vector<VantoEngine::CombineInstance>& batch)
    {
        // CombineMeshes takes a managed array, so the entries are copied over; this copy is part
        // of the measured cost.
        auto* combine = scriptrt::NewArray<VantoEngine::CombineInstance>(batch.size());
        for (size_t i = 0; i < batch.size(); ++i)
            (*combine)[i] = batch[i];
        VantoEngine::GameObject* made = VantoEngine::GameObject::New(scriptrt::StringNew("Batch"));
        // Parented to `holder` so that DestroyBatches finds it. The holder is never moved, which
        // suits vertices combined with world matrices.
        made->get_transform()->SetParent(scenery.holder->get_transform(), false);
        auto* filter = made->AddComponent<VantoEngine::MeshFilter>();
        made->AddComponent<VantoEngine::MeshRenderer>();
        VantoEngine::Mesh* mesh = VantoEngine::Mesh::New();
        mesh->CombineMeshes(combine, true, true);
        filter->set_sharedMesh(mesh);
        batch.clear();
    };
    for (auto _ : state)
    {
        std::vector<VantoEngine::CombineInstance> batch;
        int32_t total = 0;
        for (size_t i = 0; i < scenery.meshes.size(); ++i)
        {
            const int32_t count = scenery.meshes[i]->get_vertexCount();
            // Tested before the mesh is added, and with >=, so a batch stays strictly below the
            // limit. At 10 below it, a mesh of 9 vertices still fits, while one of 10 starts a new
            // batch.
            if (total + count >= Game::MeshBatcher::kVertexLimit)
            {
                flush(batch);
                total = 0;
            }
            VantoEngine::CombineInstance entry;
            entry.set_mesh(scenery.meshes[i]);
            // The place's world matrix moves the cell from its own origin to its spot in the grid.
            entry.set_transform(scenery.places[i]->get_transform()->get_localToWorldMatrix());
            batch.push_back(entry);
            total += count;
        }
        // Builds the last, partly filled batch, which the limit test inside the loop does not
        // flush.
        if (!batch.empty())
            flush(batch);
        state.PauseTiming();
        benchmark::DoNotOptimize(scenery.holder->get_transform()->get_childCount());
        scenery.DestroyBatches();
        state.ResumeTiming();
    }
    state.counters["meshes"] = static_cast<double>(scenery.meshes.size());
}
BENCHMARK(BM_CombineMeshesPerBatchSampleAnd2000ProvincesReference)->Unit(benchmark::kMillisecond);
} // namespace
