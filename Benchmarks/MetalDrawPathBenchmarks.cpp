// Two costs of a phone GPU draw on the CPU. The constant block: every draw takes a block of the constant ring
// (layout, end-of-buffer check, the copy carried to the next draw) against a plain bump pointer through one
// buffer; both write the same 256 bytes of values per draw and start a new frame every 1000 draws. The pipeline:
// a warm lookup of the draw's pipeline key in the cache against building the pipeline state for every draw.

#include <benchmark/benchmark.h>

#include <cstdarg>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/Metal/ConstantBufferRingMetal.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"

namespace
{
constexpr int kDrawsPerFrame = 1000;
constexpr uint32_t kValueBytes = 256;

bool DrawPathBenchQuiet(int, const char*, va_list)
{
    return false;
}

// Frames complete as soon as they end, as on an idle GPU.
void EndBenchFrame()
{
    MetalLastCompletedFrame().store(MetalFrameCounter().fetch_add(1));
}

void BM_ConstantRingBlockPerDraw(benchmark::State& state)
{
    GPUDevice device;
    ConstantBufferRing ring;
    ring.SetDevice(&device);
    ring.NextBuffer();
    float values[kValueBytes / 4] = {};
    int draws = 0;
    for (auto _ : state)
    {
        ring.BeginBlock();
        ring.AddConstantBuffer(1, kValueBytes, 0);
        ring.FinishLayout();
        values[0] = static_cast<float>(draws);
        std::memcpy(ring.BlockData(1, 0), values, kValueBytes);
        benchmark::DoNotOptimize(ring.BufferOffset(1, 0));
        ring.CloseBlock();
        if (++draws == kDrawsPerFrame)
        {
            ring.FrameMaintenance();
            EndBenchFrame();
            ring.NextBuffer();
            draws = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ConstantRingBlockPerDraw);

void BM_BumpPointerBlockPerDraw(benchmark::State& state)
{
    GPUDevice device;
    GPUBuffer* buffer = device.newBufferWithLength(ConstantBufferRing::kBufferSize, 0);
    auto* base = static_cast<uint8_t*>(buffer->contents());
    float values[kValueBytes / 4] = {};
    uint32_t used = 0;
    int draws = 0;
    for (auto _ : state)
    {
        if (used + kValueBytes > ConstantBufferRing::kBufferSize)
            used = 0;
        values[0] = static_cast<float>(draws);
        std::memcpy(base + used, values, kValueBytes);
        benchmark::DoNotOptimize(used);
        used += kValueBytes;
        if (++draws == kDrawsPerFrame)
        {
            EndBenchFrame();
            used = 0;
            draws = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
    buffer->release();
}
BENCHMARK(BM_BumpPointerBlockPerDraw);

const char kBenchSource[] =
    "vertex float4 vmain() { return float4(0); }\nfragment half4 fmain() { return half4(0); }\n";

// A draw's pipeline key on the shell's back buffer: two programs, a position-only declaration.
struct PipelineBench
{
    PipelineBench()
    {
        device.BeginFrame();
        vertex.LoadProgram(1, kBenchSource, sizeof(kBenchSource) - 1, "vmain");
        fragment.LoadProgram(2, kBenchSource, sizeof(kBenchSource) - 1, "fmain");
        fragment.SetName("Bench");
        const int32_t inputs[GpuProgram::kVertexChannelCount] = {0, -1, -1, -1, -1, -1, -1, -1};
        vertex.SetChannelInputs(inputs);
        ChannelInfoArray layout{};
        layout[kVertexChannelPosition] = {0, 0, 0, 3};
        std::memset(&key, 0, sizeof(key));
        key.vertexProgram = &vertex;
        key.fragmentProgram = &fragment;
        key.vertexDeclaration = static_cast<VertexDeclarationMetal*>(device.GetVertexDeclaration(layout));
        key.channelMask = 1;
        key.streamStrides[0] = 12;
        key.colorPixelFormats[0] = kGPUPixelFormatBGRA8Unorm;
        key.depthPixelFormat = kGPUPixelFormatDepth32Float_Stencil8;
        key.sampleCount = 1;
    }
    ~PipelineBench() { device.EvictPipelinesOf(&fragment); }

    MetalTestShell shell;
    GPUAutoreleasePool pool;
    ScopedMetalDevice scoped{shell};
    GfxDeviceMetal& device = *scoped.device;
    GpuProgramMetal vertex, fragment;
    MetalPipelineKey key;
};

void BM_PipelineLookupWarm(benchmark::State& state)
{
    const ConsolePrintOverride saved = SetConsolePrintOverride(&DrawPathBenchQuiet);
    {
        PipelineBench bench;
        benchmark::DoNotOptimize(bench.device.GetPipelineState(bench.key));
        for (auto _ : state)
            benchmark::DoNotOptimize(bench.device.GetPipelineState(bench.key));
        state.SetItemsProcessed(state.iterations());
    }
    SetConsolePrintOverride(saved);
}
BENCHMARK(BM_PipelineLookupWarm);

void BM_PipelineRebuildPerDraw(benchmark::State& state)
{
    const ConsolePrintOverride saved = SetConsolePrintOverride(&DrawPathBenchQuiet);
    {
        PipelineBench bench;
        for (auto _ : state)
        {
            benchmark::DoNotOptimize(bench.device.GetPipelineState(bench.key));
            bench.device.EvictPipelinesOf(&bench.fragment); // no cache: the next draw builds again
        }
        state.SetItemsProcessed(state.iterations());
    }
    SetConsolePrintOverride(saved);
}
BENCHMARK(BM_PipelineRebuildPerDraw);
} // namespace
