// Choosing a program variant and applying a pass, the per-draw work of the shader code.
//   FindSubProgram: a warm variant cache (one XXH64 of the 32-byte set and a probe) against a cold one
//   (cleared each time, so every request scores the variants), beside a std::unordered_map keyed by the
//   same sets and hashed the same way, the container a user would otherwise reach for.
//   Pass::Apply on the null device: state objects taken from the cache by state key against rebuilt for
//   each apply (a pass whose state reads an undeclared property).

#include <benchmark/benchmark.h>

#include <cstring>
#include <unordered_map>
#include <vector>

#include <xxhash.h>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Shaders/ShaderPass.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderProgram.h"

namespace
{
constexpr int kBenchVariantCount = 32;
constexpr int kBenchRequestCount = 64;

ShaderKeywordSet BenchKeywordSet(int seed)
{
    ShaderKeywordSet set;
    set.Enable(30 + seed % 8);
    set.Enable(40 + (seed / 8) % 4);
    if (seed % 3 == 0)
        set.Enable(50);
    return set;
}

// The null device as the current device while the object lives.
struct BenchNullDevice
{
    BenchNullDevice() { SetGfxDevice(&device); }
    ~BenchNullDevice() { SetGfxDevice(nullptr); }
    NullGfxDevice device;
};

struct BenchProgram
{
    BenchProgram() : program(VANTO_NEW(ShaderLab::Program, kMemShader)(kBenchVariantCount, 1))
    {
        for (int i = 0; i < kBenchVariantCount; ++i)
            program->AddSubProgram(new ShaderLab::SubProgram("Bench", 4, nullptr, 0, nullptr, BenchKeywordSet(i)));
        for (int i = 0; i < kBenchRequestCount; ++i)
            requests.push_back(BenchKeywordSet(i * 5 + 1));
    }
    ~BenchProgram() { program->Release(); }
    ShaderLab::Program* program;
    std::vector<ShaderKeywordSet> requests;
};

void BM_FindSubProgram_WarmCache(benchmark::State& state)
{
    BenchNullDevice device;
    BenchProgram bench;
    int status = 0;
    for (const ShaderKeywordSet& request : bench.requests)
        bench.program->FindSubProgram(request, nullptr, status);
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(bench.program->FindSubProgram(bench.requests[i], nullptr, status));
        i = (i + 1) % bench.requests.size();
    }
}
BENCHMARK(BM_FindSubProgram_WarmCache);

void BM_FindSubProgram_ColdCache(benchmark::State& state)
{
    BenchNullDevice device;
    BenchProgram bench;
    const ShaderLab::KeywordSetList nothing(kMemTempAlloc);
    int status = 0;
    size_t i = 0;
    for (auto _ : state)
    {
        // Removes no variant; only clears the cache.
        bench.program->RemoveSubProgramsWith(nothing);
        benchmark::DoNotOptimize(bench.program->FindSubProgram(bench.requests[i], nullptr, status));
        i = (i + 1) % bench.requests.size();
    }
}
BENCHMARK(BM_FindSubProgram_ColdCache);

struct BenchKeywordSetHash
{
    size_t operator()(const ShaderKeywordSet& set) const { return XXH64(set.words, sizeof(set.words), 0x9747B287u); }
};

void BM_UnorderedMapLookup_Reference(benchmark::State& state)
{
    BenchNullDevice device;
    BenchProgram bench;
    std::unordered_map<ShaderKeywordSet, ShaderLab::SubProgram*, BenchKeywordSetHash> map;
    for (const ShaderKeywordSet& request : bench.requests)
        map.emplace(request, bench.program->BestMatch(request));
    size_t i = 0;
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(map.find(bench.requests[i])->second);
        i = (i + 1) % bench.requests.size();
    }
}
BENCHMARK(BM_UnorderedMapLookup_Reference);

// A pass of one variant whose blend source factor and depth write read properties.
struct BenchPass
{
    explicit BenchPass(bool undeclared)
    {
        ShaderLab::PassState& passState = pass.GetState();
        const int32_t src = FastPropertyName("_BenchSrcBlend").index;
        const int32_t zWrite = FastPropertyName("_BenchZWrite").index;
        passState.blend[0][ShaderLab::kShaderBlendSrc] = {0, src};
        passState.blend[0][ShaderLab::kShaderBlendWriteMask] = {15, -1};
        passState.zWrite = {0, zWrite};
        ShaderLab::Program* vertex = VANTO_NEW(ShaderLab::Program, kMemShader)(1, 1);
        vertex->AddSubProgram(new ShaderLab::SubProgram("Bench", 4, nullptr, 0, nullptr, {}));
        passState.SetProgram(1, vertex);
        vertex->Release();
        sheet.SetFloat(FastPropertyName("_BenchSrcBlend"), 0, 5);
        sheet.SetFloat(FastPropertyName("_BenchZWrite"), 0, 1);
        if (!undeclared)
            defaults.CopyFrom(sheet);
        dynamic_array<int32_t> shaderList(kMemTempAlloc);
        passState.CollectStateProperties(defaults, shaderList);
        passState.PrepareStateObjects(0, nullptr, &context.properties);
        key = ShaderLab::ComputeStateKey(passState.GetStateProperties(), &sheet, &context.properties);
        passState.PrepareStateObjects(key, &sheet, &context.properties);
    }
    ShaderLab::Pass pass{kSerializedPassNormal};
    ShaderPropertySheet sheet{kMemTempAlloc};
    ShaderPropertySheet defaults{kMemTempAlloc};
    ShaderPassContext context;
    uint32_t key = 0;
};

void BM_PassApply_CachedStateKey(benchmark::State& state)
{
    BenchNullDevice device;
    BenchPass bench(false);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.pass.Apply(bench.key, &bench.sheet, bench.context, 0, nullptr));
}
BENCHMARK(BM_PassApply_CachedStateKey);

void BM_PassApply_RebuiltStateObjects(benchmark::State& state)
{
    BenchNullDevice device;
    BenchPass bench(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(bench.pass.Apply(bench.key, &bench.sheet, bench.context, 0, nullptr));
}
BENCHMARK(BM_PassApply_RebuiltStateObjects);
} // namespace
