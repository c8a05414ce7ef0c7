// An end-of-frame filter chain of three copy blits at 256 × 256 on llvmpipe: the picture goes from the camera's
// texture to a spare, back, and into the final target, then Finish, so the rasterising counts too. "Pooled" takes
// the camera's texture and the spare from the render-texture pool and gives them back every frame, as the chain
// does; "NewTextures" is the plain way, two render textures made and destroyed every frame for the same blits.

#include <benchmark/benchmark.h>

#include <string>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/Graphics/Blit.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/RenderTexturePool.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"
#include "Shims/OS/GLContext.h"

namespace
{
constexpr int kChainSide = 256;

// The device, the copy shader found by name and the final target; made once for every case.
struct ChainBench
{
    glesbench::SoftwareDevice gles;
    GfxDeviceGLES* device = gles.device;
    ShellScreenManager screen;
    ScriptMapper mapper{kMemDefault};
    BuiltinTextures builtins;
    Shader* shader = nullptr;
    RenderTexture* target = nullptr;

    ChainBench()
    {
        if (device == nullptr)
            return;
        glesbench::SetupScreenBackBuffer(*device, *gles.context, kChainSide, kChainSide);
        screen.SetScreenSize(kChainSide, kChainSide);
        SetScreenManager(&screen);
        RenderTexture::InitializeSurfaceMap();
        if (gShaderPassContext == nullptr)
            ShaderPassContext::CreateGlobal();
        builtins.Create();
        std::string error;
        shader = LoadAuthoredShader("BlitCopy", error);
        if (shader == nullptr || !shader->IsSupported())
        {
            shader = nullptr;
            return;
        }
        mapper.GetShaders().Insert(shader->GetInstanceID(), "Hidden/BlitCopy");
        mapper.GetShaders().RebuildNameIndex();
        SetManagerByIndex(ManagerContext::kScriptMapper, &mapper);
        target = MakeTexture();
    }

    static RenderTexture* MakeTexture(int depthFormat = 0)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::Produce(&TypeOf::RenderTexture, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(kChainSide);
        texture->SetHeight(kChainSide);
        texture->SetDepthFormat(depthFormat);
        texture->AwakeFromLoad(0);
        static_cast<void>(texture->Create());
        return texture;
    }

    // The three filters: picture to spare, spare to picture, picture to the target.
    void RunChain(RenderTexture* picture, RenderTexture* spare)
    {
        ShaderPassContext& context = *gShaderPassContext;
        Graphics::BlitTexture(context, picture, spare);
        Graphics::BlitTexture(context, spare, picture);
        Graphics::BlitTexture(context, picture, target);
        RenderTexture::SetActive(nullptr);
        device->Finish();
    }
};

ChainBench* GetChainBench(benchmark::State& state)
{
    static ChainBench* s_Bench = new ChainBench();
    if (s_Bench->device == nullptr || s_Bench->shader == nullptr)
    {
        state.SkipWithError(("no OpenGL ES device or copy shader: " + osshim::LastGLContextError()).c_str());
        return nullptr;
    }
    return s_Bench;
}

void BM_ImageFilterChainPooled(benchmark::State& state)
{
    ChainBench* bench = GetChainBench(state);
    if (bench == nullptr)
        return;
    RenderTexturePool& pool = GetRenderTexturePool();
    for (auto _ : state)
    {
        RenderTexture* picture = pool.GetTemporary(kChainSide, kChainSide, 2, 0, 0, 0, 0, 1);
        RenderTexture* spare = pool.GetTemporary(kChainSide, kChainSide, 0, 0, 0, 0, 0, 1);
        bench->RunChain(picture, spare);
        pool.ReleaseTemporary(picture);
        pool.ReleaseTemporary(spare);
        pool.GarbageCollect(8);
    }
}
BENCHMARK(BM_ImageFilterChainPooled)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ImageFilterChainNewTextures(benchmark::State& state)
{
    ChainBench* bench = GetChainBench(state);
    if (bench == nullptr)
        return;
    for (auto _ : state)
    {
        RenderTexture* picture = ChainBench::MakeTexture(2);
        RenderTexture* spare = ChainBench::MakeTexture();
        bench->RunChain(picture, spare);
        DestroyAndFreeObject(picture);
        DestroyAndFreeObject(spare);
    }
}
BENCHMARK(BM_ImageFilterChainNewTextures)->Unit(benchmark::kMillisecond)->UseRealTime();
} // namespace
