#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "Runtime/GfxDevice/GLES/GLESShell.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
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
    std::unique_ptr<osshim::GLContext> context;
    GfxDevice* device = nullptr;

    static RTPoolBenchContext* s_Current;
    static bool MakeCurrent() { return osshim::GLContext::SetCurrent(s_Current->context.get()); }
    static bool Init(int) { return !MakeCurrent(); }

    RTPoolBenchContext()
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        EnsureAllTypesInitialized();
        context = osshim::GLContext::Create(3);
        if (context == nullptr)
            return;
        s_Current = this;
        GLESShellOperations shell;
        shell.initRenderingContext = &Init;
        shell.makeMainContextCurrent = &MakeCurrent;
        SetGLESShellOperations(shell);
        RegisterGfxDeviceGLES();
        SetRenderingApiAlias(3);
        device = CreateGfxDevice(0);
        if (device == nullptr)
            return;
        RenderTexture::InitializeSurfaceMap();
        RenderTexture::SetActive(nullptr);
    }
};
RTPoolBenchContext* RTPoolBenchContext::s_Current = nullptr;

bool RTPoolBenchReady(benchmark::State& state)
{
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
        pool.GarbageCollect(15);
    }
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
