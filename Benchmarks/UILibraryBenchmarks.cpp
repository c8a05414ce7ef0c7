// The UI library's per-frame containers and its mesh builder. One rebuild frame of the canvas rebuild
// registry (queue every element for layout and graphics, then the engine's will-render-canvases event
// runs the five phases) with 1k and 10k no-op elements, beside a plain loop that makes the same calls on
// the same elements; the indexed set's removal beside finding and erasing in a vector, at 10k members;
// and 1k quads built through the vertex helper and FillMesh beside the same channels written from reused
// arrays straight into the mesh. The mesh natives there stand in as a byte copy of each channel into
// native storage, the same on both sides; "managed_bytes" is what one rebuild allocated on the managed
// heap.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Mesh.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "UILibrary/Core/CanvasRebuildRegistry.h"
#include "UILibrary/Core/IndexedSet.h"
#include "UILibrary/Graphics/VertexHelper.h"

namespace
{
using VantoEngine::UI::CanvasRebuildRegistry;
using VantoEngine::UI::CanvasUpdatePhase;
using VantoEngine::UI::IndexedSet;
using VantoEngine::UI::IRebuildable;

int64_t s_UILibraryBenchCalls = 0;

// A rebuildable element that does nothing but count: no transform, never destroyed. Its members are
// real calls on both sides (never inlined into the plain loop).
class UIBenchElement final : public scriptrt::ManagedObject, public IRebuildable
{
    SCRIPTRT_MANAGED_CLASS(UIBenchElement)
public:
    __attribute__((noinline)) void Rebuild(CanvasUpdatePhase phase)
    {
        s_UILibraryBenchCalls += static_cast<int32_t>(phase);
    }
    __attribute__((noinline)) VantoEngine::Transform* get_transform() { return nullptr; }
    __attribute__((noinline)) void LayoutRebuildComplete() { ++s_UILibraryBenchCalls; }
    __attribute__((noinline)) void GraphicRebuildComplete() { ++s_UILibraryBenchCalls; }
    __attribute__((noinline)) bool IsDestroyed() { return false; }
};
SCRIPTRT_CLASS(UIBenchElement, "UILibraryBenchmarks.dll", "Bench", "UIBenchElement", scriptrt::ManagedObject)
{
    c.Interface(IRebuildable::StaticClass());
    c.AddMethod<&UIBenchElement::Rebuild>("Rebuild");
    c.AddMethod<&UIBenchElement::get_transform>("get_transform");
    c.AddMethod<&UIBenchElement::LayoutRebuildComplete>("LayoutRebuildComplete");
    c.AddMethod<&UIBenchElement::GraphicRebuildComplete>("GraphicRebuildComplete");
    c.AddMethod<&UIBenchElement::IsDestroyed>("IsDestroyed");
}

// Kept in a managed array so the collector sees them.
scriptrt::TypedArray<UIBenchElement*>* UIBenchElements(int64_t count)
{
    scriptrt::Initialize();
    auto* elements = scriptrt::NewArray<UIBenchElement*>(static_cast<size_t>(count));
    for (size_t i = 0; i < elements->Length(); ++i)
        (*elements)[i] = static_cast<UIBenchElement*>(scriptrt::ObjectNew(UIBenchElement::StaticClass()));
    return elements;
}

void BM_CanvasRebuildRegistryFrame(benchmark::State& state)
{
    scriptrt::TypedArray<UIBenchElement*>* elements = UIBenchElements(state.range(0));
    for (auto _ : state)
    {
        for (size_t i = 0; i < elements->Length(); ++i)
        {
            CanvasRebuildRegistry::QueueLayoutRebuild((*elements)[i]);
            CanvasRebuildRegistry::QueueGraphicRebuild((*elements)[i]);
        }
        VantoEngine::Canvas::SendWillRenderCanvases();
    }
    benchmark::DoNotOptimize(s_UILibraryBenchCalls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_CanvasRebuildRegistryFrame)->Arg(1000)->Arg(10000);

// The same calls on the same elements, in the registry's order, in plain loops.
void BM_PlainRebuildLoop(benchmark::State& state)
{
    scriptrt::TypedArray<UIBenchElement*>* elements = UIBenchElements(state.range(0));
    const auto phases = [elements](int32_t first, int32_t last)
    {
        for (int32_t phase = first; phase <= last; ++phase)
            for (size_t i = 0; i < elements->Length(); ++i)
                (*elements)[i]->Rebuild(static_cast<CanvasUpdatePhase>(phase));
    };
    for (auto _ : state)
    {
        phases(0, 2);
        for (size_t i = 0; i < elements->Length(); ++i)
            (*elements)[i]->LayoutRebuildComplete();
        phases(3, 4);
        for (size_t i = 0; i < elements->Length(); ++i)
            (*elements)[i]->GraphicRebuildComplete();
    }
    benchmark::DoNotOptimize(s_UILibraryBenchCalls);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlainRebuildLoop)->Arg(1000)->Arg(10000);

// Members removed (and added back, so the size stays) in a fixed random order.
std::vector<size_t> UIBenchOrder(size_t count)
{
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    return order;
}

void BM_IndexedSetRemove(benchmark::State& state)
{
    scriptrt::TypedArray<UIBenchElement*>* elements = UIBenchElements(state.range(0));
    auto* set = IndexedSet<UIBenchElement>::New();
    for (size_t i = 0; i < elements->Length(); ++i)
        set->Add((*elements)[i]);
    const std::vector<size_t> order = UIBenchOrder(elements->Length());
    size_t next = 0;
    for (auto _ : state)
    {
        UIBenchElement* member = (*elements)[order[next]];
        next = next + 1 == order.size() ? 0 : next + 1;
        benchmark::DoNotOptimize(set->Remove(member));
        set->Add(member);
    }
}
BENCHMARK(BM_IndexedSetRemove)->Arg(10000);

void BM_VectorFindEraseRemove(benchmark::State& state)
{
    scriptrt::TypedArray<UIBenchElement*>* elements = UIBenchElements(state.range(0));
    std::vector<UIBenchElement*> list(&(*elements)[0], &(*elements)[0] + elements->Length());
    const std::vector<size_t> order = UIBenchOrder(elements->Length());
    size_t next = 0;
    for (auto _ : state)
    {
        UIBenchElement* member = (*elements)[order[next]];
        next = next + 1 == order.size() ? 0 : next + 1;
        const auto found = std::find(list.begin(), list.end(), member);
        benchmark::DoNotOptimize(found != list.end());
        list.erase(found);
        list.push_back(member);
    }
}
BENCHMARK(BM_VectorFindEraseRemove)->Arg(10000);

// ---- The mesh builder ----------------------------------------------------------------------------------

constexpr int32_t kVertexBenchQuads = 1000;
int s_VertexBenchNative = 0;
// The native side of the mesh: each channel's bytes, and the indices, kept at the size they grew to.
std::array<std::vector<uint8_t>, 8> s_VertexBenchChannels;
std::vector<uint8_t> s_VertexBenchIndices;

void VertexBenchCopy(std::vector<uint8_t>& storage, scriptrt::Array* values, size_t bytes)
{
    if (storage.size() < bytes)
        storage.resize(bytes);
    if (bytes != 0)
        std::memcpy(storage.data(), values->Data(), bytes);
}
void VertexBenchCreate(VantoEngine::Mesh* mesh)
{
    mesh->m_NativePtr = &s_VertexBenchNative;
}
void VertexBenchClear(VantoEngine::Mesh*, bool) {}
bool VertexBenchCanAccess(VantoEngine::Mesh*)
{
    return true;
}
int32_t VertexBenchSubMeshCount(VantoEngine::Mesh*)
{
    return 1;
}
void VertexBenchSetChannel(VantoEngine::Mesh*, int32_t channel, int32_t format, int32_t dimension,
                           scriptrt::Array* values, int32_t count)
{
    const size_t elementBytes = format == 2 ? 4 : static_cast<size_t>(dimension) * sizeof(float);
    VertexBenchCopy(s_VertexBenchChannels[static_cast<size_t>(channel)], values,
                    static_cast<size_t>(count) * elementBytes);
}
void VertexBenchSetTriangles(VantoEngine::Mesh*, int32_t, scriptrt::Array* values, int32_t count, bool)
{
    VertexBenchCopy(s_VertexBenchIndices, values, static_cast<size_t>(count) * sizeof(int32_t));
}
void VertexBenchRecalculateBounds(VantoEngine::Mesh*) {}
scriptrt::Array* VertexBenchExtractArrayFromList(scriptrt::ManagedObject* list)
{
    return static_cast<scriptrt::GenericList*>(list)->items;
}

VantoEngine::Mesh* VertexBenchMesh()
{
    scriptrt::Initialize();
    const auto add = [](const char* name, auto function)
    { scriptrt::AddInternalCall(name, reinterpret_cast<void*>(function)); };
    add("VantoEngine.Mesh::Internal_Create", &VertexBenchCreate);
    add("VantoEngine.Mesh::Clear", &VertexBenchClear);
    add("VantoEngine.Mesh::get_canAccess", &VertexBenchCanAccess);
    add("VantoEngine.Mesh::get_subMeshCount", &VertexBenchSubMeshCount);
    add("VantoEngine.Mesh::SetArrayForChannelImpl", &VertexBenchSetChannel);
    add("VantoEngine.Mesh::SetTrianglesImpl", &VertexBenchSetTriangles);
    add("VantoEngine.Mesh::RecalculateBounds", &VertexBenchRecalculateBounds);
    add("VantoEngine.Mesh::ExtractArrayFromList", &VertexBenchExtractArrayFromList);
    return VantoEngine::Mesh::New();
}

// Corner k of quad q, as an image's mesh population makes it.
VantoEngine::Vector3 VertexBenchCorner(int32_t quad, int32_t corner)
{
    const float x = static_cast<float>(quad % 40) * 10.0f + ((corner == 2 || corner == 3) ? 10.0f : 0.0f);
    const float y = static_cast<float>(quad / 40) * 10.0f + ((corner == 1 || corner == 2) ? 10.0f : 0.0f);
    return {x, y, 0.0f};
}
VantoEngine::Vector2 VertexBenchUV(int32_t corner)
{
    return {(corner == 2 || corner == 3) ? 1.0f : 0.0f, (corner == 1 || corner == 2) ? 1.0f : 0.0f};
}

void VertexBenchReport(benchmark::State& state, size_t before)
{
    state.counters["managed_bytes"] =
        static_cast<double>(scriptrt::GetAllocatedBytes() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * kVertexBenchQuads);
}

void BM_VertexHelperQuadsFillMesh(benchmark::State& state)
{
    VantoEngine::Mesh* mesh = VertexBenchMesh();
    auto* helper = VantoEngine::UI::VertexHelper::New();
    const VantoEngine::Color32 white{255, 255, 255, 255};
    const auto rebuild = [&]
    {
        helper->Clear();
        for (int32_t quad = 0; quad < kVertexBenchQuads; ++quad)
        {
            for (int32_t corner = 0; corner < 4; ++corner)
                helper->AddVertex(VertexBenchCorner(quad, corner), white, VertexBenchUV(corner), {},
                                  VantoEngine::UI::VertexHelper::defaultNormal,
                                  VantoEngine::UI::VertexHelper::defaultTangent);
            const int32_t first = quad * 4;
            helper->AddTriangle(first, first + 1, first + 2);
            helper->AddTriangle(first + 2, first + 3, first);
        }
        helper->FillMesh(mesh);
    };
    rebuild(); // the lists grow to their size once
    const size_t before = scriptrt::GetAllocatedBytes();
    for (auto _ : state)
        rebuild();
    VertexBenchReport(state, before);
}
BENCHMARK(BM_VertexHelperQuadsFillMesh);

// The plain code: the same channels written into arrays made once, each set on the mesh.
void BM_ReusedArraysIntoMesh(benchmark::State& state)
{
    VantoEngine::Mesh* mesh = VertexBenchMesh();
    constexpr size_t kVertices = static_cast<size_t>(kVertexBenchQuads) * 4;
    auto* positions = scriptrt::NewArray<VantoEngine::Vector3>(kVertices);
    auto* colors = scriptrt::NewArray<VantoEngine::Color32>(kVertices);
    auto* uv0 = scriptrt::NewArray<VantoEngine::Vector2>(kVertices);
    auto* uv1 = scriptrt::NewArray<VantoEngine::Vector2>(kVertices);
    auto* normals = scriptrt::NewArray<VantoEngine::Vector3>(kVertices);
    auto* tangents = scriptrt::NewArray<VantoEngine::Vector4>(kVertices);
    auto* triangles = scriptrt::NewArray<int32_t>(static_cast<size_t>(kVertexBenchQuads) * 6);
    const VantoEngine::Color32 white{255, 255, 255, 255};
    const size_t before = scriptrt::GetAllocatedBytes();
    for (auto _ : state)
    {
        for (int32_t quad = 0; quad < kVertexBenchQuads; ++quad)
        {
            for (int32_t corner = 0; corner < 4; ++corner)
            {
                const auto v = static_cast<size_t>(quad * 4 + corner);
                (*positions)[v] = VertexBenchCorner(quad, corner);
                (*colors)[v] = white;
                (*uv0)[v] = VertexBenchUV(corner);
                (*uv1)[v] = {};
                (*normals)[v] = VantoEngine::UI::VertexHelper::defaultNormal;
                (*tangents)[v] = VantoEngine::UI::VertexHelper::defaultTangent;
            }
            const int32_t first = quad * 4;
            const int32_t quadIndices[] = {first, first + 1, first + 2, first + 2, first + 3, first};
            std::memcpy(&(*triangles)[static_cast<size_t>(quad) * 6], quadIndices, sizeof quadIndices);
        }
        mesh->Clear();
        mesh->set_vertices(positions);
        mesh->set_colors(colors);
        mesh->set_uv(uv0);
        mesh->set_uv2(uv1);
        mesh->set_normals(normals);
        mesh->set_tangents(tangents);
        mesh->set_triangles(triangles);
        mesh->RecalculateBounds();
    }
    VertexBenchReport(state, before);
}
BENCHMARK(BM_ReusedArraysIntoMesh);
} // namespace
