// One mip level of a reflection cube's convolution at 128 × 128 and 256 × 256 on llvmpipe: the six faces of mip m
// blurred from mip m − 1 (the 27-tap mean the blur shader's header states), then Finish, so the rasterising counts.
// "Plain" is what a user would otherwise write: the same kernel on the CPU, over the cube's pixels held in memory
// (nearest texel of the face a direction hits), with no transfers counted.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/CubemapUtilities.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Objects/ManagerTable.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/TestData/AuthoredShaderTestSupport.h"

namespace
{
// The device, the copy and blur shaders found by name; made once for every case.
struct ConvolutionBench
{
    glesbench::SoftwareDevice gles;
    GfxDeviceGLES* device = gles.device;
    ShellScreenManager screen;
    ScriptMapper mapper{kMemDefault};
    BuiltinTextures builtins;
    bool ready = false;

    ConvolutionBench()
    {
        if (device == nullptr)
            return;
        glesbench::SetupScreenBackBuffer(*device, *gles.context, 64, 64);
        screen.SetScreenSize(64, 64);
        SetScreenManager(&screen);
        RenderTexture::InitializeSurfaceMap();
        if (gShaderPassContext == nullptr)
            ShaderPassContext::CreateGlobal();
        builtins.Create();
        for (const char* file : {"CubeCopy", "CubeBlur"})
        {
            std::string error;
            Shader* shader = LoadAuthoredShader(file, error);
            if (shader == nullptr || !shader->IsSupported())
                return;
            mapper.GetShaders().Insert(shader->GetInstanceID(), shader->GetName());
        }
        mapper.GetShaders().RebuildNameIndex();
        SetManagerByIndex(ManagerContext::kScriptMapper, &mapper);
        ready = GetGraphicsCaps().hasMipmappedRenderTextures;
    }

    static RenderTexture* MakeCube(int side)
    {
        auto* texture =
            static_cast<RenderTexture*>(Object::Produce(&TypeOf::RenderTexture, 0, kMemTexture, kCreateObjectDefault));
        texture->Reset();
        texture->SetWidth(side);
        texture->SetHeight(side);
        texture->SetDepthFormat(0);
        texture->SetDimension(kTexDimCube);
        texture->SetMipMap(true);
        texture->SetGenerateMips(false);
        texture->AwakeFromLoad(0);
        static_cast<void>(texture->Create());
        return texture;
    }
};

// Kept to the end of the process: the engine's registries go before static objects would.
ConvolutionBench& Bench()
{
    static ConvolutionBench* s_Bench = new ConvolutionBench();
    return *s_Bench;
}

// Arguments: face size, mip level blurred (1 = half size).
void BM_CubemapConvolutionMip(benchmark::State& state)
{
    ConvolutionBench& bench = Bench();
    if (!bench.ready)
    {
        state.SkipWithError("no GLES device with mip-mapped render textures");
        return;
    }
    const int side = static_cast<int>(state.range(0));
    const int mip = static_cast<int>(state.range(1));
    RenderTexture* a = ConvolutionBench::MakeCube(side);
    RenderTexture* b = ConvolutionBench::MakeCube(side);
    const GLESEntryPoints& gl = bench.device->GetApi().gl;
    // The programs are linked on first use: not part of the figure.
    ConvolveCubemap(a, b, true, 63, mip, static_cast<uint32_t>(mip), false);
    gl.glFinish();
    for (auto _ : state)
    {
        benchmark::DoNotOptimize(ConvolveCubemap(a, b, true, 63, mip, static_cast<uint32_t>(mip), false));
        gl.glFinish();
    }
    state.counters["texels"] =
        benchmark::Counter(6.0 * (side >> mip) * (side >> mip), benchmark::Counter::kIsIterationInvariantRate);
    DestroyAndFreeObject(a);
    DestroyAndFreeObject(b);
}
BENCHMARK(BM_CubemapConvolutionMip)->ArgsProduct({{128, 256}, {1, 2, 3}})->Unit(benchmark::kMicrosecond)->UseRealTime();

// A cube held on the CPU: six faces of side × side RGBA floats, faces in +X, −X, +Y, −Y, +Z, −Z order.
struct CpuCube
{
    int side = 0;
    std::vector<float> texels;

    explicit CpuCube(int s) : side(s), texels(static_cast<size_t>(6 * s * s * 4), 0.5f) {}

    // The nearest texel of the face the direction hits (the usual major-axis rule).
    const float* Sample(float x, float y, float z) const
    {
        const float ax = std::fabs(x), ay = std::fabs(y), az = std::fabs(z);
        int face;
        float sc, tc, ma;
        if (ax >= ay && ax >= az)
        {
            face = x > 0 ? 0 : 1;
            sc = x > 0 ? -z : z;
            tc = -y;
            ma = ax;
        }
        else if (ay >= az)
        {
            face = y > 0 ? 2 : 3;
            sc = x;
            tc = y > 0 ? z : -z;
            ma = ay;
        }
        else
        {
            face = z > 0 ? 4 : 5;
            sc = z > 0 ? x : -x;
            tc = -y;
            ma = az;
        }
        const float u = 0.5f * (sc / ma + 1.0f), v = 0.5f * (tc / ma + 1.0f);
        const int i = std::clamp(static_cast<int>(u * static_cast<float>(side)), 0, side - 1);
        const int j = std::clamp(static_cast<int>(v * static_cast<float>(side)), 0, side - 1);
        return &texels[((static_cast<size_t>(face) * side + j) * side + i) * 4];
    }
};

// The face's direction at texel (i, j) of a side × side face, scaled so that its largest component is ±1.
void FaceDirection(int face, float u, float v, float& x, float& y, float& z)
{
    const float s = 2.0f * u - 1.0f, t = 2.0f * v - 1.0f;
    switch (face)
    {
    case 0:
        x = 1, y = -t, z = -s;
        break;
    case 1:
        x = -1, y = -t, z = s;
        break;
    case 2:
        x = s, y = 1, z = t;
        break;
    case 3:
        x = s, y = -1, z = -t;
        break;
    case 4:
        x = s, y = -t, z = 1;
        break;
    default:
        x = -s, y = -t, z = -1;
        break;
    }
}

void BM_CubemapConvolutionMipPlain(benchmark::State& state)
{
    const int side = static_cast<int>(state.range(0));
    const int mip = static_cast<int>(state.range(1));
    const CpuCube source(side >> (mip - 1));
    CpuCube destination(side >> mip);
    // The shader's tap spacing: texel × scale × radius / 3 with texel = 1 / (side >> mip), scale 1, radius 3.
    const float step = 1.0f / static_cast<float>(destination.side);
    for (auto _ : state)
    {
        const int n = destination.side;
        for (int face = 0; face < 6; ++face)
            for (int j = 0; j < n; ++j)
                for (int i = 0; i < n; ++i)
                {
                    float dx, dy, dz;
                    FaceDirection(face, (static_cast<float>(i) + 0.5f) / static_cast<float>(n),
                                  (static_cast<float>(j) + 0.5f) / static_cast<float>(n), dx, dy, dz);
                    // Nudged off the cube's corners, as the shader's taps are.
                    dx *= 1.0001f;
                    dy *= 1.0001f;
                    dz *= 1.0001f;
                    float sum[4] = {};
                    for (int a = -1; a <= 1; ++a)
                        for (int b = -1; b <= 1; ++b)
                            for (int c = -1; c <= 1; ++c)
                            {
                                const float* t =
                                    source.Sample(dx + static_cast<float>(a) * step, dy + static_cast<float>(b) * step,
                                                  dz + static_cast<float>(c) * step);
                                for (int k = 0; k < 4; ++k)
                                    sum[k] += t[k];
                            }
                    float* out = &destination.texels[((static_cast<size_t>(face) * n + j) * n + i) * 4];
                    for (int k = 0; k < 4; ++k)
                        out[k] = sum[k] / 27.0f;
                }
        benchmark::DoNotOptimize(destination.texels.data());
        benchmark::ClobberMemory();
    }
    state.counters["texels"] =
        benchmark::Counter(6.0 * (side >> mip) * (side >> mip), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CubemapConvolutionMipPlain)
    ->ArgsProduct({{128, 256}, {1, 2, 3}})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
} // namespace
