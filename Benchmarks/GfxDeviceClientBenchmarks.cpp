#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/Metal/MetalSampleFrame.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"
#include "Runtime/GfxDevice/NullGfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/TextureIdMap.h"

namespace
{
constexpr int kClientBenchBatch = 4096;

// A threaded client over the logging device, replaying on its worker thread.
struct ClientBenchRig
{
    LoggingGfxDevice real;
    GfxDeviceClient client{true, 0, kGfxClientCommandBufferSize};

    ClientBenchRig() { client.AttachRealDevice(&real, false); }

    // Between batches, with the timer paused: the worker catches up and the log is emptied.
    void Drain(benchmark::State& state)
    {
        state.PauseTiming();
        client.Finish();
        real.ClearCalls();
        state.ResumeTiming();
    }

    // Times `call` once an iteration, given its place in the batch, draining after every batch; counts the
    // iterations as items.
    template <typename Call> void Run(benchmark::State& state, Call call)
    {
        int i = 0;
        for (auto _ : state)
        {
            call(i);
            if (++i == kClientBenchBatch)
            {
                Drain(state);
                i = 0;
            }
        }
        state.SetItemsProcessed(state.iterations());
    }
};

// Main-thread cost of a state call recorded for the worker.
void BM_GfxClientRecordedCall(benchmark::State& state)
{
    ClientBenchRig rig;
    rig.Run(state, [&](int i) { rig.client.SetViewport(RectInt{i & 63, 0, 64, 64}); });
}
BENCHMARK(BM_GfxClientRecordedCall);

// The same call made on the logging device directly.
void BM_GfxClientDirectLoggingCall(benchmark::State& state)
{
    LoggingGfxDevice device;
    int i = 0;
    for (auto _ : state)
    {
        device.SetViewport(RectInt{i & 63, 0, 64, 64});
        if (++i == kClientBenchBatch)
        {
            state.PauseTiming();
            device.ClearCalls();
            state.ResumeTiming();
            i = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GfxClientDirectLoggingCall);

// The same call on the null device, whose setter only stores the rectangle: the floor of a direct call.
void BM_GfxClientDirectNullCall(benchmark::State& state)
{
    NullGfxDevice device;
    int i = 0;
    for (auto _ : state)
    {
        device.SetViewport(RectInt{i & 63, 0, 64, 64});
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GfxClientDirectNullCall);

// Texture bytes from the main thread to the worker's device: blocks up to half the ring travel inline,
// larger ones in 4 KiB chunks. Each batch ends when the worker has executed it.
void BM_GfxClientStreamPayload(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    const int blocksPerBatch = static_cast<int>(std::max<size_t>(1, (64u << 20) / size));
    ClientBenchRig rig;
    std::vector<uint8_t> pixels(size, 5);
    for (auto _ : state)
    {
        for (int block = 0; block < blocksPerBatch; ++block)
            rig.client.UploadTexture2D(1, 2, pixels.data(), size, 1, 1, 4, 1, 0, 0, 0);
        rig.client.Finish();
        state.PauseTiming();
        rig.real.ClearCalls();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * blocksPerBatch * static_cast<int64_t>(size));
}
BENCHMARK(BM_GfxClientStreamPayload)
    ->Arg(16 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);

// memcpy of the same bytes on one thread, for scale.
void BM_GfxClientStreamMemcpy(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    const int blocksPerBatch = static_cast<int>(std::max<size_t>(1, (64u << 20) / size));
    std::vector<uint8_t> source(size, 5);
    std::vector<uint8_t> destination(size);
    for (auto _ : state)
    {
        for (int block = 0; block < blocksPerBatch; ++block)
        {
            std::memcpy(destination.data(), source.data(), size);
            benchmark::DoNotOptimize(destination.data());
            benchmark::ClobberMemory();
        }
    }
    state.SetBytesProcessed(state.iterations() * blocksPerBatch * static_cast<int64_t>(size));
}
BENCHMARK(BM_GfxClientStreamMemcpy)
    ->Arg(16 << 10)
    ->Arg(1 << 20)
    ->Arg(16 << 20)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
// Main-thread cost of a recorded draw of one buffer: proxies and ranges copied into the stream.
void BM_GfxClientRecordedDraw(benchmark::State& state)
{
    ClientBenchRig rig;
    GfxBuffer* buffer = rig.client.CreateVertexBuffer();
    rig.client.UpdateBuffer(buffer, 1, 0, 256, nullptr, false);
    ChannelInfoArray layout{};
    layout[kVertexChannelPosition] = {0, 0, 0, 3};
    VertexDeclaration* declaration = rig.client.GetVertexDeclaration(layout);
    const VertexStreamSource stream{buffer, 12};
    DrawBuffersRange range;
    range.vertexCount = 3;
    rig.Run(state, [&](int) { rig.client.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, nullptr); });
    rig.client.DeleteBuffer(buffer);
    rig.client.Finish();
}
BENCHMARK(BM_GfxClientRecordedDraw);

// The same draw on the null device: the floor of a direct call.
void BM_GfxClientDirectNullDraw(benchmark::State& state)
{
    NullGfxDevice device;
    GfxBuffer* buffer = device.CreateVertexBuffer();
    const VertexStreamSource stream{buffer, 12};
    DrawBuffersRange range;
    range.vertexCount = 3;
    for (auto _ : state)
    {
        device.DrawBuffers(nullptr, &stream, 1, &range, 1, nullptr, nullptr);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations());
    device.DeleteBuffer(buffer);
}
BENCHMARK(BM_GfxClientDirectNullDraw);

// A pass's shaders: one program of every stage reading a float and a colour of the material, a colour and a
// matrix of the context, and a texture.
class ClientBenchSubProgram final : public SubProgram
{
public:
    ClientBenchSubProgram()
    {
        m_Parameters.AddVectorParam("_BenchFloat", 0, 0, 0, 1, -1, nullptr);
        m_Parameters.AddVectorParam("_BenchColor", 1, 0, 0, 4, -1, nullptr);
        m_Parameters.AddVectorParam("_BenchTint", 2, 0, 0, 4, -1, nullptr);
        m_Parameters.AddMatrixParam("_BenchMatrix", 3, 0, 0, 4, 4, -1, nullptr);
        m_Parameters.AddTextureParam("_BenchTex", 0, -1, kTexDim2D, nullptr);
        m_Parameters.MakeReady();
        stages[kShaderStageVertex] = this;
        local.SetFloat(FastPropertyName("_BenchFloat"), 0, 0.5f);
        local.SetVector(FastPropertyName("_BenchColor"), {1, 0.5f, 0.25f, 1}, 0);
        context.SetVector(FastPropertyName("_BenchTint"), {0.5f, 0.5f, 0.5f, 1}, 0);
        context.SetMatrix(FastPropertyName("_BenchMatrix"), Matrix4x4f::identity, 0);
        context.SetTextureProperty(FastPropertyName("_BenchTex"), 7, kTexDim2D, 0);
    }
    GpuProgram* GetGpuProgram() const override { return const_cast<Program*>(&m_Program); }
    const GpuProgramParameters& GetParameters() const override { return m_Parameters; }

    SubProgram* stages[kShaderStageCount] = {};
    ShaderPropertySheet local{kMemTempAlloc};
    ShaderPropertySheet context{kMemTempAlloc};

private:
    struct Program final : GpuProgram
    {
        Program() { m_Stage = kGpuProgramStageAll; }
    };
    Program m_Program;
    GpuProgramParameters m_Parameters;
};

// Main-thread cost of setting a pass's shaders behind the client: the values are applied into the stream.
void BM_GfxClientRecordedSetShaders(benchmark::State& state)
{
    ClientBenchRig rig;
    ClientBenchSubProgram pass;
    rig.Run(state, [&](int) { rig.client.SetShadersMainThread(pass.stages, &pass.local, &pass.context); });
}
BENCHMARK(BM_GfxClientRecordedSetShaders);

// The same on the logging device directly, as a pass does with a threadable device: applied into a temporary
// block, then handed over.
void BM_GfxClientDirectLoggingSetShaders(benchmark::State& state)
{
    LoggingGfxDevice device;
    ClientBenchSubProgram pass;
    int i = 0;
    for (auto _ : state)
    {
        AppliedParameterBlock block(kMemTempAlloc);
        GpuProgram* programs[kShaderStageCount];
        const GpuProgramParameters* parameters[kShaderStageCount];
        const uint8_t* data[kShaderStageCount];
        ApplyPropertiesToPrograms(device, block, programs, parameters, data, pass.stages, &pass.local, &pass.context);
        device.SetShadersThreadable(programs, parameters, data);
        if (++i == kClientBenchBatch)
        {
            state.PauseTiming();
            device.ClearCalls();
            state.ResumeTiming();
            i = 0;
        }
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GfxClientDirectLoggingSetShaders);
} // namespace

namespace
{
// The sample frame over the stand-in GPU device, through a client with a worker thread (the main thread's cost
// of recording it, paced by the worker) or without one (the frame made on the device at once): the client's
// per-frame overhead. Every frame is ended and presented.
void RunClientSampleFrame(benchmark::State& state, bool threaded)
{
    const bool ownsTextureMap = !TextureIdMap::IsCreated();
    if (ownsTextureMap)
        TextureIdMap::Create();
    {
        MetalTestShell shell;
        GPUAutoreleasePool pool;
        ScopedMetalDevice scoped(shell);
        MetalSampleFrame frame;
        GfxDeviceClient client(threaded, 0, kGfxClientCommandBufferSize);
        client.AttachRealDevice(scoped.device, false);
        for (auto _ : state)
        {
            GPUAutoreleasePool framePool;
            frame.Drive(client);
            client.EndFrame();
            client.PresentFrame();
        }
        client.Finish();
        state.SetItemsProcessed(state.iterations());
        frame.DestroyPrograms(client);
        client.Finish();
    }
    if (ownsTextureMap)
        TextureIdMap::Destroy();
}

void BM_GfxClientSampleFrameThreaded(benchmark::State& state)
{
    RunClientSampleFrame(state, true);
}
BENCHMARK(BM_GfxClientSampleFrameThreaded)->UseRealTime();

void BM_GfxClientSampleFrameDirect(benchmark::State& state)
{
    RunClientSampleFrame(state, false);
}
BENCHMARK(BM_GfxClientSampleFrameDirect)->UseRealTime();
} // namespace
