// What the canvas renderer's vertex-stream natives cost a UI mesh builder: 4,000 vertex records split into the
// six attribute lists and the index list, then made back into records from those lists by the indices, with
// every index checked against every stream; beside the same bytes moved by plain loops between C++ vectors.
// The lists are warm (their storage long enough), so the natives allocate nothing managed: the counter
// "managedBytes" is the collector's growth per iteration.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "Runtime/Scripting/NativeBindings.h"
#include "ScriptingAPI/Math/UIVertex.h"
#include "ScriptingAPI/UI/CanvasRenderer.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using scriptrt::List;
using VantoEngine::CanvasRenderer;
using VantoEngine::Color32;
using VantoEngine::UIVertex;
using VantoEngine::Vector2;
using VantoEngine::Vector3;
using VantoEngine::Vector4;

constexpr int kUIVertexStreamCount = 4000;

UIVertex UIVertexStreamVertex(int i)
{
    const float f = float(i);
    return {Vector3{f, f * 0.5f, 0.0f}, Vector3{0.0f, 0.0f, -1.0f}, Color32{uint8_t(i), 10, 20, 255},
            Vector2{f, 1.0f},           Vector2{0.0f, f},           Vector4{1.0f, 0.0f, 0.0f, -1.0f}};
}

void BM_UIVertexStreamsSplitAndCreate(benchmark::State& state)
{
    scriptrt::Initialize();
    RegisterAllInternalCalls();
    auto* verts = List<UIVertex>::New();
    auto* positions = List<Vector3>::New();
    auto* colors = List<Color32>::New();
    auto* uv0 = List<Vector2>::New();
    auto* uv1 = List<Vector2>::New();
    auto* normals = List<Vector3>::New();
    auto* tangents = List<Vector4>::New();
    auto* indices = List<int32_t>::New();
    for (int i = 0; i < kUIVertexStreamCount; ++i)
        verts->Add(UIVertexStreamVertex(i));
    // Warm: every list has grown to its length once.
    CanvasRenderer::SplitUIVertexStreams(verts, positions, colors, uv0, uv1, normals, tangents, indices);
    CanvasRenderer::CreateUIVertexStream(verts, positions, colors, uv0, uv1, normals, tangents, indices);
    const size_t before = scriptrt::GetAllocatedBytes();
    for (auto _ : state)
    {
        CanvasRenderer::SplitUIVertexStreams(verts, positions, colors, uv0, uv1, normals, tangents, indices);
        CanvasRenderer::CreateUIVertexStream(verts, positions, colors, uv0, uv1, normals, tangents, indices);
        benchmark::DoNotOptimize(verts->items);
    }
    state.counters["managedBytes"] =
        benchmark::Counter(double(scriptrt::GetAllocatedBytes() - before), benchmark::Counter::kAvgIterations);
    state.SetItemsProcessed(state.iterations() * kUIVertexStreamCount);
}
BENCHMARK(BM_UIVertexStreamsSplitAndCreate);

// The same split and expansion over reserved C++ vectors, no checks.
void BM_UIVertexStreamsPlainCopy(benchmark::State& state)
{
    std::vector<UIVertex> verts;
    for (int i = 0; i < kUIVertexStreamCount; ++i)
        verts.push_back(UIVertexStreamVertex(i));
    std::vector<Vector3> positions(verts.size()), normals(verts.size());
    std::vector<Color32> colors(verts.size());
    std::vector<Vector2> uv0(verts.size()), uv1(verts.size());
    std::vector<Vector4> tangents(verts.size());
    std::vector<int32_t> indices(verts.size());
    for (auto _ : state)
    {
        for (size_t i = 0; i < verts.size(); ++i)
        {
            positions[i] = verts[i].position;
            colors[i] = verts[i].color;
            uv0[i] = verts[i].uv0;
            uv1[i] = verts[i].uv1;
            normals[i] = verts[i].normal;
            tangents[i] = verts[i].tangent;
            indices[i] = int32_t(i);
        }
        benchmark::ClobberMemory();
        for (size_t i = 0; i < indices.size(); ++i)
        {
            const auto v = size_t(indices[i]);
            verts[i] = {positions[v], normals[v], colors[v], uv0[v], uv1[v], tangents[v]};
        }
        benchmark::DoNotOptimize(verts.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kUIVertexStreamCount);
}
BENCHMARK(BM_UIVertexStreamsPlainCopy);
} // namespace
