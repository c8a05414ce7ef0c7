// Geometry rebuilt every frame through the dynamic vertex buffer (fill a chunk, draw it) against the same bytes
// kept in a static vertex buffer and drawn as often, on the OpenGL ES device over Mesa's software rasteriser.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Shims/OS/GLContext.h"

namespace
{
const char* const kDynamicVBOBenchShader = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(1.0); }
#endif
)";

constexpr uint32_t kStride = 12;
const uint32_t kChannels[1] = {1};

// One device, target and program for every case; the geometry is tiny triangles in one corner, so the
// rasteriser's share stays small and the figures are about moving and submitting the bytes.
struct DynamicVBOBench
{
    glesbench::SoftwareDevice gles;
    GfxDeviceGLES* device = gles.device;
    RenderSurfaceBase* color = nullptr;
    RenderSurfaceBase* depth = nullptr;
    CreateGpuProgramOutput output;
    GpuProgram* program = nullptr;
    AppliedParameterBlock block{kMemTempAlloc};
    ShaderPropertySheet sheet{kMemTempAlloc};
    VertexDeclaration* declaration = nullptr;

    DynamicVBOBench()
    {
        if (device == nullptr)
            return;
        depth = device->CreateRenderDepthSurface(0, 64, 64, 1, 2, 2, 0);
        color = device->CreateRenderColorSurface(device->AllocTextureID(), 64, 64, 1, 1, 2, 0, 0);
        RenderTargetSetup setup;
        InitRenderPassSetupGLES(setup, color, depth);
        setup.flags = kRenderTargetApplyNow;
        device->SetRenderTargets(setup);
        const GpuProgramSource source{kDynamicVBOBenchShader, std::strlen(kDynamicVBOBenchShader)};
        program = device->CreateGpuProgram(4, &source, &output);
        ApplyShaderProperties(*device, output.GetOrCreateParams(), &sheet, &sheet, block, 0, nullptr, nullptr);
        GpuProgram* stage[kShaderStageCount] = {nullptr, program};
        const GpuProgramParameters* params[kShaderStageCount] = {nullptr, output.params};
        const uint8_t* data[kShaderStageCount] = {nullptr, block.data()};
        device->SetShadersThreadable(stage, params, data);
        ChannelInfoArray layout{};
        layout[kVertexChannelPosition] = {0, 0, 0, 3};
        declaration = device->GetVertexDeclaration(layout);
        device->SetProjectionMatrix(Matrix4x4f::identity);
        device->SetViewMatrix(Matrix4x4f::identity);
    }
};

DynamicVBOBench& GetBench()
{
    static DynamicVBOBench s_Bench;
    return s_Bench;
}

// Degenerate-free tiny triangles filling `bytes`.
std::vector<float> MakeVertices(size_t bytes)
{
    std::vector<float> vertices(bytes / sizeof(float));
    for (size_t v = 0; v + 9 <= vertices.size(); v += 9)
    {
        const float corner[9] = {-1.0f, -1.0f, 0.0f, -1.0f, -0.99f, 0.0f, -0.99f, -1.0f, 0.0f};
        std::memcpy(&vertices[v], corner, sizeof corner);
    }
    return vertices;
}

uint32_t VertexCountFor(size_t bytes)
{
    return static_cast<uint32_t>(bytes / kStride / 3 * 3);
}

void BM_DynamicVBOFillAndDraw(benchmark::State& state)
{
    DynamicVBOBench& bench = GetBench();
    if (bench.device == nullptr)
    {
        state.SkipWithError(("no OpenGL ES device: " + osshim::LastGLContextError()).c_str());
        return;
    }
    const size_t bytes = static_cast<size_t>(state.range(0));
    const std::vector<float> vertices = MakeVertices(bytes);
    const uint32_t count = VertexCountFor(bytes);
    DynamicVBO& vbo = *bench.device->GetDynamicVBO();
    DynamicVBOChunkHandle handle;
    // The first draw sets up the device's state for this layout; it is not part of the figure.
    if (vbo.GetChunk(kStride, count, 0, kPrimitiveTriangles, handle))
    {
        std::memcpy(handle.vertexPointer, vertices.data(), size_t(count) * kStride);
        vbo.ReleaseChunk(handle, count, 0);
        vbo.DrawChunk(handle, kChannels, 1, bench.declaration, nullptr, 0);
    }
    bench.device->EndDynamicVBOFrame(DynamicVBO::BeginFrame());
    bench.device->EndFrame();
    bench.device->Finish();
    for (auto _ : state)
    {
        if (!vbo.GetChunk(kStride, count, 0, kPrimitiveTriangles, handle))
        {
            state.SkipWithError("chunk refused");
            break;
        }
        std::memcpy(handle.vertexPointer, vertices.data(), size_t(count) * kStride);
        vbo.ReleaseChunk(handle, count, 0);
        vbo.DrawChunk(handle, kChannels, 1, bench.declaration, nullptr, 0);
        // One chunk a frame, as a per-frame geometry user sees it. The device's frame ends too, as the frame
        // renderer ends it: without that the buffer pool never learns the GPU finished a store, and every fill
        // takes a fresh one.
        bench.device->EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        bench.device->EndFrame();
    }
    bench.device->Finish();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count) * kStride);
}
BENCHMARK(BM_DynamicVBOFillAndDraw)->Arg(4096)->Arg(65536)->Arg(1 << 20);

void BM_StaticMeshDraw(benchmark::State& state)
{
    DynamicVBOBench& bench = GetBench();
    if (bench.device == nullptr)
    {
        state.SkipWithError(("no OpenGL ES device: " + osshim::LastGLContextError()).c_str());
        return;
    }
    const size_t bytes = static_cast<size_t>(state.range(0));
    const std::vector<float> vertices = MakeVertices(bytes);
    const uint32_t count = VertexCountFor(bytes);
    GfxBuffer* buffer = bench.device->CreateVertexBuffer();
    bench.device->UpdateBuffer(buffer, 0, 0, size_t(count) * kStride, vertices.data(), false);
    const VertexStreamSource stream{buffer, kStride};
    DrawBuffersRange range;
    range.vertexCount = count;
    for (auto _ : state)
    {
        bench.device->DrawBuffers(nullptr, &stream, 1, &range, 1, bench.declaration, nullptr);
        // The same frame end as the dynamic case, so the two differ only in the fill.
        bench.device->EndFrame();
    }
    bench.device->Finish();
    bench.device->DeleteBuffer(buffer);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(count) * kStride);
}
BENCHMARK(BM_StaticMeshDraw)->Arg(4096)->Arg(65536)->Arg(1 << 20);
} // namespace
