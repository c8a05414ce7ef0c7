/*
 * Both benchmarks share one BatchBench, whose constructor creates the program, buffers and vertex
 * declaration and opens the first device frame. Each benchmark checks BatchBenchReady, calls Bind
 * once, and then for each iteration resets the statistics, submits the quads, reads the draw count
 * and calls EndFrame. The batched path reads the CPU arrays of vertices and transforms, while the
 * other path draws from GPU buffers filled from the same vertices, so both submit equal geometry.
 */
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Shims/OS/GLContext.h"

// A frame of 1000 small meshes on llvmpipe, each under its own transform: transformed on the CPU into one
// dynamic batch and drawn with one call, against the same meshes drawn one by one with their world matrix.
// Each frame ends with Finish, so the time includes the rasterising; "draws" counts the draw calls a frame.
namespace
{
constexpr int kBatchBenchMeshes = 1000;

const char* const kBatchBenchProgramText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_COLOR0;
uniform mat4 glstate_matrix_mvp;
varying vec4 vColor;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; vColor = in_COLOR0; }
#endif
#ifdef FRAGMENT
varying lowp vec4 vColor;
void main() { gl_FragColor = vColor; }
#endif
)";

// Twelve bytes of position followed by four of colour, so the stride is 16. The vertex layout and
// the batch source both spell out the colour offset as 12 and must change along with this struct.
struct BatchBenchVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
};

struct BatchBench
{
    glesbench::SoftwareDevice gles;
    // Initialised from gles, so it has to stay declared after it.
    GfxDeviceGLES* device = gles.device;
    CreateGpuProgramOutput output;
    GpuProgram* program = nullptr;
    // Filled once by ApplyShaderProperties and read again by each Bind, which is why it is a
    // member while the property sheet is a local of the constructor.
    AppliedParameterBlock block{kMemTempAlloc};
    std::vector<BatchBenchVertex> vertices;
    std::vector<Matrix4x4f> transforms;
    GfxBuffer* vertexBuffer = nullptr;
    GfxBuffer* indexBuffer = nullptr;
    VertexDeclaration* declaration = nullptr;
    // Two triangles sharing the diagonal 0-2. The indices count from a mesh's own first vertex, so
    // one set serves all the meshes.
    const uint16_t quadIndices[6] = {0, 1, 2, 0, 2, 3};

    BatchBench()
    {
        // Leaves the program and the buffers null; BatchBenchReady turns that into a skipped
        // benchmark.
        if (device == nullptr)
            return;
        const GpuProgramSource source{kBatchBenchProgramText, std::strlen(kBatchBenchProgramText)};
        program = device->CreateGpuProgram(4, &source, &output);
        ShaderPropertySheet sheet(kMemTempAlloc);
        ApplyShaderProperties(*device, output.GetOrCreateParams(), &sheet, &sheet, block, 0, nullptr, nullptr);
        // Quads of about a pixel, spread over the target.
        for (int m = 0; m < kBatchBenchMeshes; ++m)
        {
            // Wraps at 256, so mesh 300 gets shade 44.
            const auto shade = static_cast<uint8_t>(m);
            for (const auto& corner : {std::pair{0.0f, 0.0f}, {0.0f, 0.03f}, {0.03f, 0.03f}, {0.03f, 0.0f}})
                vertices.push_back({corner.first, corner.second, 0, shade, 255, 0, 255});
            Matrix4x4f transform;
            // A grid of 32 columns. Mesh 999 is column 7, row 31, which puts its corner at (-0.58,
            // 0.86); the largest coordinate of a quad is 0.86 + 0.03 = 0.89, so none is clipped.
            transform.SetTranslate(Vector3f(-1.0f + 0.06f * float(m % 32), -1.0f + 0.06f * float(m / 32), 0));
            transforms.push_back(transform);
        }
        vertexBuffer = device->CreateVertexBuffer();
        device->UpdateBuffer(vertexBuffer, 0, 0, vertices.size() * sizeof(vertices[0]), vertices.data(), false);
        indexBuffer = device->CreateIndexBuffer();
        device->UpdateBuffer(indexBuffer, 0, 0, sizeof quadIndices, quadIndices, false);
        ChannelInfoArray layout{};
        layout[kVertexChannelPosition] = {0, 0, 0, 3};
        layout[kVertexChannelColor] = {0, 12, 2, 4};
        declaration = device->GetVertexDeclaration(layout);
        // With projection and view both identity, the world transform alone places a quad in clip
        // space.
        device->SetProjectionMatrix(Matrix4x4f::identity);
        device->SetViewMatrix(Matrix4x4f::identity);
        // Opens the frame that the first EndFrame closes; from then on EndFrame opens the next one
        // itself.
        device->BeginFrame();
    }

    void Bind()
    {
        // The one program holds both the vertex and the fragment text and sits in slot 1. The
        // three arrays are parallel, so its parameters and its value block must use the same slot.
        GpuProgram* stage[kShaderStageCount] = {nullptr, program};
        const GpuProgramParameters* params[kShaderStageCount] = {nullptr, output.params};
        const uint8_t* data[kShaderStageCount] = {nullptr, block.data()};
        device->SetShadersThreadable(stage, params, data);
    }

    // What the frame loop does between frames: the device ends its frame, so buffers the finished frame drew
    // from go back to the pool instead of counting as in flight for ever (which made every frame's dynamic
    // buffer a fresh allocation), and the dynamic vertex buffer starts over.
    void EndFrame()
    {
        // Blocks until the GPU work is complete, so by the time the device ends the frame its
        // buffers are idle.
        device->Finish();
        device->EndFrame();
        device->EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        device->BeginFrame();
    }
};

// Built on the first call, so the set-up cost falls outside the timed loops and is paid once for
// both benchmarks.
BatchBench& GetBatchBench()
{
    static BatchBench s_Bench;
    return s_Bench;
}

// Has to pass before Bind or a draw, and the caller must return on false, because SkipWithError
// only marks the run as failed.
bool BatchBenchReady(benchmark::State& state)
{
    if (GetBatchBench().device != nullptr && GetBatchBench().program != nullptr)
        return true;
    state.SkipWithError(("no OpenGL ES device: " + osshim::LastGLContextError()).c_str());
    return false;
}

void BM_DynamicBatch1kMeshes(benchmark::State& state)
{
    if (!BatchBenchReady(state))
        return;
    BatchBench& bench = GetBatchBench();
    GfxDeviceGLES& device = *bench.device;
    bench.Bind();
    const ChannelAssignments channels{0x5};
    int draws = 0;
    for (auto _ : state)
    {
        device.ResetFrameStats();
        // Room for the whole frame: 4000 vertices and 6000 indices, exactly what the loop below
        // adds.
        device.BeginDynamicBatching(&channels, 0x5, sizeof(BatchBenchVertex), bench.declaration, 4 * kBatchBenchMeshes,
                                    6 * kBatchBenchMeshes, kPrimitiveTriangles);
        for (int m = 0; m < kBatchBenchMeshes; ++m)
        {
            VertexDataSource source;
            // Points at the mesh's own first vertex (mesh 10 starts at vertex 40), so the shared
            // indices 0 to 3 fit without an offset.
            source.vertices = &bench.vertices[4 * size_t(m)];
            source.stride = sizeof(BatchBenchVertex);
            source.extraOffset = 12;
            source.extraBytes = 4;
            device.DynamicBatchAddMesh(bench.transforms[size_t(m)], source, 0, 4, bench.quadIndices, 6, 0);
        }
        device.EndDynamicBatching(0);
        // Overwritten rather than summed: the statistics are reset at the start of each frame, so
        // the counter shows the last frame's draws.
        draws = device.GetFrameStats().draws.calls;
        bench.EndFrame();
    }
    state.counters["draws"] = draws;
    state.SetItemsProcessed(state.iterations() * kBatchBenchMeshes);
}
BENCHMARK(BM_DynamicBatch1kMeshes)->Unit(benchmark::kMicrosecond);

void BM_OneByOne1kMeshes(benchmark::State& state)
{
    if (!BatchBenchReady(state))
        return;
    BatchBench& bench = GetBatchBench();
    GfxDeviceGLES& device = *bench.device;
    bench.Bind();
    const VertexStreamSource stream{bench.vertexBuffer, sizeof(BatchBenchVertex)};
    int draws = 0;
    for (auto _ : state)
    {
        device.ResetFrameStats();
        for (int m = 0; m < kBatchBenchMeshes; ++m)
        {
            // Must come before the mesh's draw. This change of state for each mesh is part of what
            // the batched path avoids.
            device.SetWorldMatrix(bench.transforms[size_t(m)]);
            DrawBuffersRange range;
            range.topology = kPrimitiveTriangles;
            range.indexCount = 6;
            // Added to each index, so mesh 250 reads vertices 1000 to 1003 through the same six
            // indices.
            range.baseVertex = 4 * m;
            range.vertexCount = 4;
            device.DrawBuffers(bench.indexBuffer, &stream, 1, &range, 1, bench.declaration, nullptr);
        }
        draws = device.GetFrameStats().draws.calls;
        bench.EndFrame();
    }
    state.counters["draws"] = draws;
    state.SetItemsProcessed(state.iterations() * kBatchBenchMeshes);
}
BENCHMARK(BM_OneByOne1kMeshes)->Unit(benchmark::kMicrosecond);
} // namespace
