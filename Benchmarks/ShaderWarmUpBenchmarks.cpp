// Shader-variant warm-up on llvmpipe: a shader whose forward-base pass has eight keyword variants beyond the one made
// at load, each a GL program of its own.
//   WarmUp: the start-up warm-up of a collection listing the eight (per variant: one link and one degenerate draw).
//   FirstFrameWithoutWarmUp: the first frame that draws each variant once over the target, each program linked on
//   its first draw, as it is without warm-up.
//   FirstFrameAfterWarmUp: the same frame after the warm-up ran.
// Each case loads the shader afresh outside its timing and finishes the device inside it, so the rasteriser's work
// counts. There is no outside implementation to run beside it: the figures asked for are the ratios between cases.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderVariantCollection.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Runtime/Shaders/TestData/WarmUpShader.h"
#include "Shims/OS/GLContext.h"

namespace
{
constexpr int kWarmUpBenchVariants = 8;

// The device, inside a frame for every case.
struct WarmUpBench
{
    glesbench::SoftwareDevice gles;
    GfxDeviceGLES* device = gles.device;

    WarmUpBench()
    {
        if (device == nullptr)
            return;
        SetGfxDevice(device);
        EnsureAllTypesInitialized();
        StaticVertexFormat::ResolveAll();
        if (gShaderPassContext == nullptr)
            ShaderPassContext::CreateGlobal();
        device->BeginFrame();
    }
};

WarmUpBench& GetWarmUpBench()
{
    static WarmUpBench bench;
    return bench;
}

// A freshly loaded shader with a collection listing its eight keyword variants, both destroyed with the holder.
struct WarmUpBenchShader
{
    Shader* shader = nullptr;
    ShaderVariantCollection* collection = nullptr;

    WarmUpBenchShader()
    {
        std::string error;
        shader = LoadBakedShader(WarmUpShader::Description(kWarmUpBenchVariants),
                                 WarmUpShader::Text(kWarmUpBenchVariants), error);
        collection = static_cast<ShaderVariantCollection*>(
            Object::Produce(&TypeOf::ShaderVariantCollection, 0, kMemDefault, kCreateObjectDefault));
        if (shader == nullptr)
            return;
        ShaderVariantCollection::VariantList& variants = collection->GetShaders()[shader->GetInstanceID()];
        for (int i = 0; i < kWarmUpBenchVariants; ++i)
            variants.push_back({WarmUpShader::Keyword(i).c_str(), 4});
    }
    ~WarmUpBenchShader()
    {
        DestroyAndFreeObject(collection);
        if (shader != nullptr)
            DestroyAndFreeObject(shader);
    }
    void DrawFrame(GfxDevice& device)
    {
        for (int i = 0; i < kWarmUpBenchVariants; ++i)
            WarmUpShader::DrawQuad(device, *shader, WarmUpShader::Keyword(i));
    }
};

// Per iteration: a freshly loaded shader and `prepare` outside the timing, then `timed` and the device's Finish.
template <class Prepare, class Timed> void RunWarmUpBench(benchmark::State& state, Prepare prepare, Timed timed)
{
    GfxDeviceGLES* device = GetWarmUpBench().device;
    if (!glesbench::DeviceReady(device, state))
        return;
    for (auto _ : state)
    {
        state.PauseTiming();
        auto loaded = std::make_unique<WarmUpBenchShader>();
        prepare(*loaded);
        device->Finish();
        state.ResumeTiming();
        timed(*loaded, *device);
        device->Finish();
        state.PauseTiming();
        loaded.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kWarmUpBenchVariants);
}

void BM_ShaderWarmUp_WarmUp(benchmark::State& state)
{
    RunWarmUpBench(
        state, [](WarmUpBenchShader&) {}, [](WarmUpBenchShader& loaded, GfxDevice&) { loaded.collection->WarmUp(); });
}
BENCHMARK(BM_ShaderWarmUp_WarmUp)->Unit(benchmark::kMillisecond);

void BM_ShaderWarmUp_FirstFrameWithoutWarmUp(benchmark::State& state)
{
    RunWarmUpBench(
        state, [](WarmUpBenchShader&) {},
        [](WarmUpBenchShader& loaded, GfxDevice& device) { loaded.DrawFrame(device); });
}
BENCHMARK(BM_ShaderWarmUp_FirstFrameWithoutWarmUp)->Unit(benchmark::kMillisecond);

void BM_ShaderWarmUp_FirstFrameAfterWarmUp(benchmark::State& state)
{
    RunWarmUpBench(
        state, [](WarmUpBenchShader& loaded) { loaded.collection->WarmUp(); },
        [](WarmUpBenchShader& loaded, GfxDevice& device) { loaded.DrawFrame(device); });
}
BENCHMARK(BM_ShaderWarmUp_FirstFrameAfterWarmUp)->Unit(benchmark::kMillisecond);
} // namespace
