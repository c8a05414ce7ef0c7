/*
 * Compares two ways of getting a render texture each frame: borrowing it from the pool, and
 * building and destroying one. Both benchmarks first go through RTPoolBenchReady, which sets up
 * one shared device and skips the run when there is none.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Shims/OS/GLContext.h"

// A frame's temporary render texture taken from the pool and given back, against creating and destroying
// the same render texture (surfaces included) every frame, on the OpenGL ES device over llvmpipe.
namespace
{
struct RTPoolBenchContext
{
    glesbench::SoftwareDevice gles;
    // Declared after gles because members are initialised in declaration order and this one reads
    // it.
    GfxDevice* device = gles.device;

    RTPoolBenchContext()
    {
        EnsureAllTypesInitialized();
        if (device == nullptr)
            return;
        RenderTexture::InitializeSurfaceMap();
        RenderTexture::SetActive(nullptr);
    }
};

bool RTPoolBenchReady(benchmark::State& state)
{
    // Built on the first call and kept for the whole process, so a failed start is not retried and
    // each later benchmark is skipped too.
    static RTPoolBenchContext s_Context;
    if (s_Context.device != nullptr)
        return true;
    state.SkipWithError(("no OpenGL ES device: " + osshim::LastGLContextError()).c_str());
    return false;
}

void BM_RenderTexturePoolRequestRelease(benchmark::State& state)
{
    if (!RTPoolBenchReady(state))
        return;
    const int size = static_cast<int>(state.range(0));
    RenderTexturePool& pool = GetRenderTexturePool();
    for (auto _ : state)
    {
        RenderTexture* texture = pool.GetTemporary(size, size, 2, 0, 0, 0, 0, 1);
        benchmark::DoNotOptimize(texture->GetColorSurface());
        pool.ReleaseTemporary(texture);
        // Kept inside the timed loop, so the pool's housekeeping counts towards the cost of a
        // frame.
        pool.GarbageCollect(15);
    }
    // Empties the pool after timing, so that textures of one size are not left over for the next
    // run.
    pool.DestroyAll();
}
BENCHMARK(BM_RenderTexturePoolRequestRelease)->Arg(256)->Arg(1024);

void BM_RenderTextureCreateDestroy(benchmark::State& state)
{
    if (!RTPoolBenchReady(state))
        return;
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state)
    {
        // The object is set up from scratch in each iteration: size and depth format go in before
        // Create, and the destruction at the end is timed too.
        auto* texture = static_cast<RenderTexture*>(
            Object::AssignNewInstanceID(VANTO_NEW(RenderTexture, kMemTexture)(kMemTexture)));
        texture->Reset();
        texture->SetWidth(size);
        texture->SetHeight(size);
        texture->SetDepthFormat(2);
        texture->AwakeFromLoad(0);
        texture->Create();
        benchmark::DoNotOptimize(texture->GetColorSurface());
        DestroyAndFreeObject(texture);
    }
}
BENCHMARK(BM_RenderTextureCreateDestroy)->Arg(256)->Arg(1024);
} // namespace
