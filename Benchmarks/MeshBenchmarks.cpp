// What a per-frame mesh builder pays to hand 1,000 positions to the engine: Mesh.SetVertices from a
// reused list (its backing array and count go over, nothing is allocated) beside `vertices` set from
// an array, fresh each frame as a builder without the list form makes it, and reused. The natives are
// fakes that read only the count, so only the scripting side is measured; "managed_bytes" is what one
// call allocated on the managed heap.

#include <benchmark/benchmark.h>

#include <algorithm>

#include "ScriptingAPI/Graphics/Mesh.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using VantoEngine::Mesh;
using VantoEngine::Vector3;

constexpr int32_t kMeshBenchVertexCount = 1000;
int64_t s_MeshBenchCountSum = 0;
int s_MeshBenchNative = 0;

void MeshBenchCreate(Mesh* mesh)
{
    mesh->m_NativePtr = &s_MeshBenchNative;
}
bool MeshBenchCanAccess(Mesh*)
{
    return true;
}
void MeshBenchSetArray(Mesh*, int32_t, int32_t, int32_t, scriptrt::Array*, int32_t count)
{
    s_MeshBenchCountSum += count;
}
scriptrt::Array* MeshBenchExtractArrayFromList(scriptrt::ManagedObject* list)
{
    return static_cast<scriptrt::GenericList*>(list)->items;
}

Mesh* MeshBenchMesh()
{
    scriptrt::Initialize();
    const auto add = [](const char* name, auto function)
    { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
    add("VantoEngine.Mesh::Internal_Create", &MeshBenchCreate);
    add("VantoEngine.Mesh::get_canAccess", &MeshBenchCanAccess);
    add("VantoEngine.Mesh::SetArrayForChannelImpl", &MeshBenchSetArray);
    add("VantoEngine.Mesh::ExtractArrayFromList", &MeshBenchExtractArrayFromList);
    return Mesh::New();
}

void MeshBenchReportAllocation(benchmark::State& state, size_t before)
{
    state.counters["managed_bytes"] =
        static_cast<double>(scriptrt::GetAllocatedBytes() - before) / static_cast<double>(state.iterations());
    benchmark::DoNotOptimize(s_MeshBenchCountSum);
}

void BM_MeshSetVerticesFromReusedList(benchmark::State& state)
{
    Mesh* mesh = MeshBenchMesh();
    auto* positions = scriptrt::List<Vector3>::New();
    for (int32_t i = 0; i < kMeshBenchVertexCount; ++i)
        positions->Add({static_cast<float>(i), 0.0f, 0.0f});
    const size_t before = scriptrt::GetAllocatedBytes();
    for (auto _ : state)
        mesh->SetVertices(positions);
    MeshBenchReportAllocation(state, before);
}
BENCHMARK(BM_MeshSetVerticesFromReusedList);

void BM_MeshSetVerticesFromFreshArray(benchmark::State& state)
{
    Mesh* mesh = MeshBenchMesh();
    auto* source = scriptrt::NewArray<Vector3>(kMeshBenchVertexCount);
    const size_t before = scriptrt::GetAllocatedBytes();
    for (auto _ : state)
    {
        auto* vertices = scriptrt::NewArray<Vector3>(kMeshBenchVertexCount);
        std::copy_n(&(*source)[0], kMeshBenchVertexCount, &(*vertices)[0]);
        mesh->set_vertices(vertices);
    }
    MeshBenchReportAllocation(state, before);
}
BENCHMARK(BM_MeshSetVerticesFromFreshArray);

void BM_MeshSetVerticesFromReusedArray(benchmark::State& state)
{
    Mesh* mesh = MeshBenchMesh();
    auto* vertices = scriptrt::NewArray<Vector3>(kMeshBenchVertexCount);
    const size_t before = scriptrt::GetAllocatedBytes();
    for (auto _ : state)
        mesh->set_vertices(vertices);
    MeshBenchReportAllocation(state, before);
}
BENCHMARK(BM_MeshSetVerticesFromReusedArray);
} // namespace
