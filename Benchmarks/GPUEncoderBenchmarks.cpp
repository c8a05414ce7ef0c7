// What a draw costs the CPU when it is encoded into the phone GPU API's stand-in (the buffer binding and
// draw message a draw sends, recorded into the open pass's command buffer) against the same draw handed
// to the logging device, which records the call as text. Both record one draw of three vertices.

#include <benchmark/benchmark.h>

#include <cstdarg>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/GfxDeviceTestSupport.h"
#include "Runtime/GfxDevice/Metal/MetalTestShell.h"

namespace
{
constexpr int kEncoderBenchBatch = 4096; // draws per command buffer before it is committed

bool EncoderBenchQuiet(int, const char*, va_list)
{
    return false;
}

void BM_GPUEncoderDraw(benchmark::State& state)
{
    const ConsolePrintOverride saved = SetConsolePrintOverride(&EncoderBenchQuiet);
    {
        MetalTestShell shell;
        GPUAutoreleasePool pool;
        ScopedMetalDevice scoped(shell);
        GfxDeviceMetal& device = *scoped.device;
        GPUBuffer* vertices = shell.device->newBufferWithLength(256, 0);
        device.EnsureRenderPass();
        int inBatch = 0;
        for (auto _ : state)
        {
            GPURenderCommandEncoder* encoder = device.GetCommandState().renderEncoder;
            encoder->setVertexBuffer(vertices, 0, 0);
            encoder->drawPrimitives(3, 0, 3);
            if (++inBatch == kEncoderBenchBatch)
            {
                state.PauseTiming();
                device.EndActiveRenderPass();
                device.GetCommandState().Commit(false);
                {
                    GPUAutoreleasePool batchPool;
                    device.GetCommandState().NewCommandBuffer(shell.queue);
                    device.EnsureRenderPass();
                }
                inBatch = 0;
                state.ResumeTiming();
            }
        }
        state.SetItemsProcessed(state.iterations());
        device.EndActiveRenderPass();
        vertices->release();
    }
    SetConsolePrintOverride(saved);
}
BENCHMARK(BM_GPUEncoderDraw);

void BM_LoggingDeviceDraw(benchmark::State& state)
{
    LoggingGfxDevice device;
    GfxBuffer* buffer = device.CreateVertexBuffer();
    const VertexStreamSource stream{buffer, 12};
    DrawBuffersRange range;
    range.vertexCount = 3;
    int inBatch = 0;
    for (auto _ : state)
    {
        device.DrawBuffers(nullptr, &stream, 1, &range, 1, nullptr, nullptr);
        if (++inBatch == kEncoderBenchBatch)
        {
            state.PauseTiming();
            device.ClearCalls();
            inBatch = 0;
            state.ResumeTiming();
        }
    }
    state.SetItemsProcessed(state.iterations());
    device.DeleteBuffer(buffer);
}
BENCHMARK(BM_LoggingDeviceDraw);
} // namespace
