// A frame of 1000 small mesh renderers of one mesh and material on llvmpipe, through the mesh nodes' batch
// callback three ways: instanced (an ES 3 program reading each world matrix from a uniform block), dynamically
// batched (transformed on the CPU into one shared buffer) and one by one under each node's world matrix. Each frame
// ends with Finish, so the time includes the rasterising; "draws" counts the draw calls a frame.

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/ImmediateDraw.h"
#include "Runtime/Graphics/InstancedDrawing.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Graphics/MeshBatchDrawing.h"
#include "Runtime/Graphics/MeshRenderer.h"
#include "Runtime/Graphics/MeshRendererTestSupport.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
// The world matrix array in the instanced program holds 250 entries, so 1000 nodes cannot go out
// in one instanced draw: it takes at least four.
constexpr int kMeshBatchBenchNodes = 1000;

// Used for both the dynamically batched and the one by one runs, so these two differ in how the
// nodes are submitted and not in their shading.
const char* const kMeshBatchPlainText = R"(#version 100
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

// The matrix index is the draw's base plus gl_InstanceID and has to stay below 250. 250 matrices
// of 64 bytes make 16000 bytes, which fits the 16384 bytes that ES 3 guarantees for a uniform
// block.
const char* const kMeshBatchInstancedText = R"(#version 300 es
#ifdef VERTEX
layout(std140) uniform VantoDrawCallInfo { highp float vanto_BaseInstanceID; };
layout(std140) uniform VantoInstancingTransforms { highp mat4 vanto_ObjectToWorldArray[250]; };
in vec4 in_POSITION0;
in vec4 in_COLOR0;
uniform highp mat4 vanto_MatrixVP;
out lowp vec4 vColor;
void main()
{
    highp mat4 world = vanto_ObjectToWorldArray[int(vanto_BaseInstanceID) + gl_InstanceID];
    gl_Position = vanto_MatrixVP * (world * vec4(in_POSITION0.xyz, 1.0));
    vColor = in_COLOR0;
}
#endif
#ifdef FRAGMENT
precision mediump float;
in lowp vec4 vColor;
out lowp vec4 fragColor;
void main() { fragColor = vColor; }
#endif
)";

// One program bound the way a pass application binds it.
struct MeshBatchProgram
{
    // Creates the program and fills `block` once from an empty property sheet; Bind hands over the
    // same block later. When creation fails, `program` stays null and the fill is skipped, which
    // Ready turns into a skipped benchmark.
    MeshBatchProgram(GfxDeviceGLES& device, const char* text) : device(device)
    {
        const GpuProgramSource source{text, std::strlen(text)};
        program = device.CreateGpuProgram(4, &source, &output);
        ShaderPropertySheet sheet(kMemTempAlloc);
        if (program != nullptr)
            ApplyShaderProperties(device, output.GetOrCreateParams(), &sheet, &sheet, block, 0, nullptr, nullptr);
    }
    // Needs a non-null program, so Ready has to be asked first. Slot 0 stays null and slot 1
    // carries the program, its parameters and its data; the three arrays must use the same slot.
    void Bind()
    {
        GpuProgram* stage[kShaderStageCount] = {nullptr, program};
        const GpuProgramParameters* params[kShaderStageCount] = {nullptr, output.params};
        const uint8_t* data[kShaderStageCount] = {nullptr, block.data()};
        device.SetShadersThreadable(stage, params, data);
    }

    GfxDeviceGLES& device;
    CreateGpuProgramOutput output;
    GpuProgram* program = nullptr;
    AppliedParameterBlock block{kMemTempAlloc};
};

// 1000 nodes of one quad of about a pixel, spread over the target.
struct MeshBatchBench
{
    // Builds everything the three runs share, outside their timed loops, and leaves the device
    // inside an open frame.
    MeshBatchBench()
    {
        // Leaves both program pointers null; Ready tests the device first and so does not
        // dereference them.
        if (gles.device == nullptr)
            return;
        GfxDeviceGLES& device = *gles.device;
        glesbench::SetupScreenBackBuffer(device, *gles.context, 256, 256);
        InitializeMeshRendererClassesForTests();
        plain = std::make_unique<MeshBatchProgram>(device, kMeshBatchPlainText);
        instanced = std::make_unique<MeshBatchProgram>(device, kMeshBatchInstancedText);
        if (instanced->program != nullptr)
        {
            // The parameters sit in slot 1, the slot in which Bind places the program.
            const GpuProgramParameters* stages[InstancingLayout::kStageCount] = {
                nullptr, &instanced->output.GetOrCreateParams()};
            layout.Build(stages);
        }
        mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemDefault)(kMemDefault)));
        // View and projection are identity, so these are clip units: 0.03 of a range of 2 over 256
        // pixels is 3.84 pixels a side.
        const Vector3f positions[4] = {{0, 0, 0}, {0, 0.03f, 0}, {0.03f, 0.03f, 0}, {0.03f, 0, 0}};
        const uint8_t colours[16] = {200, 255, 0, 255, 200, 255, 0, 255, 200, 255, 0, 255, 200, 255, 0, 255};
        mesh->SetVertices(positions, 4);
        mesh->SetColors32(colours, 4);
        const uint32_t quad[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetIndices(quad, 6, 0, kPrimitiveTriangles, true);
        MeshDrawBuffers uploaded;
        // The returned buffers are not used. The request carries the channel mask that DrawFrame
        // draws with and is made before a timed frame runs.
        mesh->GetMeshBuffers(uploaded, channels[0]);
        // Both vectors get their full size before the loop because each node stores the address of
        // its handles; growing `handles` later would leave customData dangling.
        handles.resize(kMeshBatchBenchNodes);
        nodes.resize(kMeshBatchBenchNodes);
        for (int i = 0; i < kMeshBatchBenchNodes; ++i)
        {
            SharedMeshHandles::Acquire(handles[size_t(i)], *mesh, nullptr, 0);
            RenderNode& node = nodes[size_t(i)];
            // 32 columns, 0.06 apart, leave a gap of 0.03 between quads. Node 999 is in column 7,
            // row 31, at (-0.58, 0.86), and its top edge at 0.89 is still inside the target.
            node.worldMatrix.SetTranslate(Vector3f(-1.0f + 0.06f * float(i % 32), -1.0f + 0.06f * float(i / 32), 0));
            node.customData = &handles[size_t(i)];
            node.meshID = mesh->GetInstanceID();
            node.drawCallback = &DrawMeshRenderNode;
            items.push_back({uint32_t(i), 0});
        }
        device.SetProjectionMatrix(Matrix4x4f::identity);
        device.SetViewMatrix(Matrix4x4f::identity);
        // Opens the first frame; DrawFrame closes the open frame and begins the next one.
        device.BeginFrame();
    }

    bool Ready(benchmark::State& state, bool instancedProgram) const
    {
        // The instanced program and its layout count just for the instanced run, so the other two
        // can still run where that program was not created.
        if (gles.device != nullptr && plain->program != nullptr &&
            (!instancedProgram || (instanced->program != nullptr && layout.maxInstances != 0)))
            return true;
        state.SkipWithError(("no OpenGL ES device or program: " + osshim::LastGLContextError()).c_str());
        return false;
    }

    // One frame through the batch callback; returns its draw calls.
    int DrawFrame(bool dynamicBatching, const InstancingLayout* instancing)
    {
        GfxDeviceGLES& device = *gles.device;
        // Zeroes the counters so that the number read after DrawMeshBatch belongs to this frame
        // alone.
        device.ResetFrameStats();
        RenderNodeBatch batch;
        batch.items = items.data();
        batch.count = int(items.size());
        // The callers pass three combinations: a layout without dynamic batching, dynamic batching
        // without a layout, and neither, which gives the one by one run.
        batch.dynamicBatching = dynamicBatching;
        batch.instancing = instancing;
        DrawMeshBatch(nodes.data(), batch, channels);
        const int draws = device.GetFrameStats().draws.calls;
        device.Finish();
        device.EndFrame();
        device.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
        device.BeginFrame();
        return draws;
    }

    // Declared before the programs, which keep a reference to its device: members are destroyed in
    // reverse order, so the device outlives them.
    glesbench::SoftwareDevice gles;
    std::unique_ptr<MeshBatchProgram> plain;
    std::unique_ptr<MeshBatchProgram> instanced;
    InstancingLayout layout;
    Mesh* mesh = nullptr;
    std::vector<SharedMeshHandles> handles;
    std::vector<RenderNode> nodes;
    std::vector<RenderNodeReference> items;
    // The mask matches the two attributes that both programs read, position and colour.
    const uint32_t channels[1] = {(1u << kVertexChannelPosition) | (1u << kVertexChannelColor)};
};

// Built on the first call and kept until the process exits, so the runs share one device, mesh and
// node list.
MeshBatchBench& GetMeshBatchBench()
{
    static MeshBatchBench s_Bench;
    return s_Bench;
}

// The program is bound on each run because the previous benchmark may have left the other one on
// the shared device.
void RunMeshBatchFrames(benchmark::State& state, bool dynamicBatching, bool instanced)
{
    MeshBatchBench& bench = GetMeshBatchBench();
    if (!bench.Ready(state, instanced))
        return;
    (instanced ? bench.instanced : bench.plain)->Bind();
    int draws = 0;
    for (auto _ : state)
        draws = bench.DrawFrame(dynamicBatching, instanced ? &bench.layout : nullptr);
    // The count of the last frame, not a sum over the iterations.
    state.counters["draws"] = draws;
    // Items are nodes, not draw calls, so the rates of the three ways compare directly.
    state.SetItemsProcessed(state.iterations() * kMeshBatchBenchNodes);
}

void BM_MeshBatchInstanced1k(benchmark::State& state)
{
    RunMeshBatchFrames(state, false, true);
}
BENCHMARK(BM_MeshBatchInstanced1k)->Unit(benchmark::kMicrosecond);

void BM_MeshBatchDynamic1k(benchmark::State& state)
{
    RunMeshBatchFrames(state, true, false);
}
BENCHMARK(BM_MeshBatchDynamic1k)->Unit(benchmark::kMicrosecond);

void BM_MeshBatchOneByOne1k(benchmark::State& state)
{
    RunMeshBatchFrames(state, false, false);
}
BENCHMARK(BM_MeshBatchOneByOne1k)->Unit(benchmark::kMicrosecond);
} // namespace
