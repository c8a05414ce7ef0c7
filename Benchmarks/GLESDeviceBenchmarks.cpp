/*
 * Times the device's own paths for buffers, framebuffers, draws and uploads on a software context,
 * mostly beside the equivalent GL calls made by hand. All cases share one device, created on first
 * use, and each returns early when it could not be created. The draw cases build their programs
 * and vertex buffer for themselves and destroy them on the way out. Cases that call GL behind the
 * device's back end with InvalidateState, since the device's record of the bound state no longer
 * holds and the next case would rely on it.
 */
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"

#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GLESShell.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/Mesh/Mesh.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Shims/OS/GLContext.h"

// The OpenGL ES device's two recycling paths against what they save: pooled GL buffers against
// creating and deleting a buffer of the same size, and cached framebuffer objects against building a
// framebuffer for every target switch.
namespace
{
// Sizes in bytes; 1000 is the one that is not a power of two. The two buffer cases count four
// items per iteration, so a change in the number of sizes has to be made there too.
constexpr int kGLESDeviceBenchSizes[4] = {256, 1000, 4096, 65536};

// Holds the device and two 64 x 64 colour targets that share one depth surface, so switching
// between the two setups changes the colour attachment alone. The software device is declared
// first because the device pointer is copied from it.
struct GLESDeviceBenchContext
{
    glesbench::SoftwareDevice gles;
    GfxDeviceGLES* device = gles.device;
    RenderSurfaceBase* colors[2] = {};
    RenderSurfaceBase* depth = nullptr;
    RenderTargetSetup setups[2];

    GLESDeviceBenchContext()
    {
        // The surfaces stay null without a device; GLESDeviceBenchReady keeps the cases from
        // reaching them.
        if (device == nullptr)
            return;
        depth = device->CreateRenderDepthSurface(0, 64, 64, 1, 2, 2, 0);
        for (int i = 0; i < 2; ++i)
        {
            colors[i] = device->CreateRenderColorSurface(device->AllocTextureID(), 64, 64, 1, 1, 2, 0, 0);
            InitRenderPassSetupGLES(setups[i], colors[i], depth);
            // Set after InitRenderPassSetupGLES has filled the setup, so the initialisation cannot
            // overwrite it.
            setups[i].flags = kRenderTargetApplyNow;
        }
    }
};

GLESDeviceBenchContext& GetGLESDeviceBenchContext()
{
    // Built by the first case that asks and kept for the rest of the process. That first call
    // comes from the readiness check, before any timed loop, so the start-up cost is in no figure.
    static GLESDeviceBenchContext s_Context;
    return s_Context;
}

// When this returns false the case is already marked as skipped with an error, and the caller has
// to return without entering its loop.
bool GLESDeviceBenchReady(benchmark::State& state)
{
    if (GetGLESDeviceBenchContext().device != nullptr)
        return true;
    state.SkipWithError(("no OpenGL ES device: " + osshim::LastGLContextError()).c_str());
    return false;
}

void BM_GLESBufferPoolAcquireRelease(benchmark::State& state)
{
    if (!GLESDeviceBenchReady(state))
        return;
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    for (auto _ : state)
        for (int size : kGLESDeviceBenchSizes)
        {
            DataBufferGLES* buffer = pool.AcquireBuffer(size, kDataDynamicVertex);
            buffer->EnsureSize(size);
            benchmark::DoNotOptimize(buffer->GetName());
            // Hands the buffer back within the same step, so a later request for this size can be
            // met from the pool instead of by a new GL buffer.
            buffer->Release();
        }
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_GLESBufferPoolAcquireRelease);

void BM_GLESBufferGenDataDelete(benchmark::State& state)
{
    if (!GLESDeviceBenchReady(state))
        return;
    const GLESEntryPoints& gl = GetGLESDeviceBenchContext().device->GetApi().gl;
    for (auto _ : state)
        for (int size : kGLESDeviceBenchSizes)
        {
            GLuint name = 0;
            gl.glGenBuffers(1, &name);
            gl.glBindBuffer(GL_COPY_WRITE_BUFFER, name);
            // A null pointer reserves storage without copying data, so the figure is for creating
            // and sizing the buffer, not for a transfer.
            gl.glBufferData(GL_COPY_WRITE_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
            benchmark::DoNotOptimize(name);
            gl.glDeleteBuffers(1, &name);
        }
    gl.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
    // The bindings above went straight to GL, so the device has to forget what it believes is
    // bound.
    GetGLESDeviceBenchContext().device->InvalidateState();
    state.SetItemsProcessed(state.iterations() * 4);
}
BENCHMARK(BM_GLESBufferGenDataDelete);

void BM_GLESFramebufferSwitchCached(benchmark::State& state)
{
    if (!GLESDeviceBenchReady(state))
        return;
    GLESDeviceBenchContext& bench = GetGLESDeviceBenchContext();
    for (auto _ : state)
    {
        // Each iteration ends on the second setup, so the first call of the next one is a real
        // change of target as well.
        bench.device->SetRenderTargets(bench.setups[0]);
        bench.device->SetRenderTargets(bench.setups[1]);
    }
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_GLESFramebufferSwitchCached);

void BM_GLESFramebufferSwitchFresh(benchmark::State& state)
{
    if (!GLESDeviceBenchReady(state))
        return;
    GLESDeviceBenchContext& bench = GetGLESDeviceBenchContext();
    const GLESEntryPoints& gl = bench.device->GetApi().gl;
    GLuint textures[2] = {};
    // Takes the GL names of the very surfaces the cached case switches between, so both cases
    // attach the same images.
    for (int i = 0; i < 2; ++i)
        textures[i] = QueryTextureGLES(bench.colors[i]->textureID)->name;
    const GLuint depth = AsGLES(bench.depth)->buffer;
    for (auto _ : state)
        for (GLuint texture : textures)
        {
            GLuint framebuffer = 0;
            gl.glGenFramebuffers(1, &framebuffer);
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, framebuffer);
            gl.glFramebufferTexture2D(GL_DRAW_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
            // The same renderbuffer goes to the depth and the stencil attachment, as it holds both
            // in one packed format.
            gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
            const GLenum buffer = GL_COLOR_ATTACHMENT0;
            gl.glDrawBuffers(1, &buffer);
            gl.glViewport(0, 0, 64, 64);
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            gl.glDeleteFramebuffers(1, &framebuffer);
        }
    // The loop leaves framebuffer 0 bound and the viewport changed without the device knowing.
    bench.device->InvalidateState();
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_GLESFramebufferSwitchFresh);
} // namespace

// Draw calls on llvmpipe, one-pixel triangles so that rasterising costs little: the device's draw path
// with nothing changed between draws, with a uniform changed per draw, and with the program changed
// per draw, against the same draws issued to GL directly (program bound once, the same uniform call).
namespace
{
// One text holds both stages, and the VERTEX and FRAGMENT defines select the part to compile. The
// version directive has to come first in a GLSL source, so the raw string opens straight onto it
// with no line break.
const char* const kGLESDrawBenchText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }
#endif
#ifdef FRAGMENT
uniform lowp vec4 uBenchColor;
void main() { gl_FragColor = uBenchColor; }
#endif
)";

// Two programs made from the same text, each with its own property sheet and parameter block, and
// the one-pixel triangle they draw. Bind chooses a program and Draw issues one draw with whatever
// is bound. It keeps a reference to the device, which has to outlive it.
struct GLESDrawBench
{
    GfxDeviceGLES& device;
    CreateGpuProgramOutput outputs[2];
    GpuProgram* programs[2] = {};
    AppliedParameterBlock blocks[2]{AppliedParameterBlock(kMemTempAlloc), AppliedParameterBlock(kMemTempAlloc)};
    ShaderPropertySheet sheets[2]{ShaderPropertySheet(kMemTempAlloc), ShaderPropertySheet(kMemTempAlloc)};
    GfxBuffer* vertices = nullptr;
    VertexStreamSource stream;
    VertexDeclaration* declaration = nullptr;
    DrawBuffersRange range;

    explicit GLESDrawBench(GfxDeviceGLES& gfx) : device(gfx)
    {
        const GpuProgramSource source{kGLESDrawBenchText, std::strlen(kGLESDrawBenchText)};
        for (int i = 0; i < 2; ++i)
        {
            programs[i] = device.CreateGpuProgram(4, &source, &outputs[i]);
            // Program 0 gets red (1, 0, 0, 1) and program 1 yellow (1, 1, 0, 1), so changing
            // between them changes the uniform's value too.
            sheets[i].SetVector(FastPropertyName("uBenchColor"), {1.0f, static_cast<float>(i), 0.0f, 1.0f}, 0);
            // Packs the sheet into the block by the program's parameter layout, so it has to
            // follow both the program's creation and SetVector. Done once here, it leaves Bind
            // with only pointers to pass.
            ApplyShaderProperties(device, outputs[i].GetOrCreateParams(), &sheets[i], &sheets[i], blocks[i], 0, nullptr,
                                  nullptr);
        }
        // One pixel in the lower left corner of a 64×64 target, wound clockwise.
        const float triangle[9] = {-1.0f, -1.0f, 0.0f, -1.0f, -0.96f, 0.0f, -0.96f, -1.0f, 0.0f};
        // On 64 pixels a side, 0.04 in clip space is 0.04 * 32 = 1.28 pixels. The centre of the
        // corner pixel, 0.5 + 0.5 = 1.0, lies inside the slanted edge, and that of its neighbour,
        // 1.5 + 0.5 = 2.0, outside.
        vertices = device.CreateVertexBuffer();
        device.UpdateBuffer(vertices, 0, 0, sizeof triangle, triangle, false);
        // The stride of 12 bytes is three floats, the position alone; the other channels of the
        // layout stay zeroed.
        stream = {vertices, 12};
        ChannelInfoArray layout{};
        layout[kVertexChannelPosition] = {0, 0, 0, 3};
        declaration = device.GetVertexDeclaration(layout);
        range.vertexCount = 3;
        device.SetProjectionMatrix(Matrix4x4f::identity);
        device.SetViewMatrix(Matrix4x4f::identity);
    }
    ~GLESDrawBench()
    {
        // Unbinds the shaders first, so the device is not left pointing at programs and parameter
        // blocks that are about to go.
        device.SetShadersThreadable(nullptr, nullptr, nullptr);
        device.DeleteBuffer(vertices);
        for (int i = 0; i < 2; ++i)
        {
            device.DestroyGpuProgram(programs[i]);
            ReleaseCreateGpuProgramOutput(outputs[i]);
        }
    }
    void Bind(int i)
    {
        // Only slot 1 is filled and the remaining slots are null: the program is built from a text
        // with both stages, so one object serves for the two.
        GpuProgram* stage[kShaderStageCount] = {nullptr, programs[i]};
        const GpuProgramParameters* params[kShaderStageCount] = {nullptr, outputs[i].params};
        const uint8_t* data[kShaderStageCount] = {nullptr, blocks[i].data()};
        device.SetShadersThreadable(stage, params, data);
    }
    void Draw() { device.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, nullptr); }
};

void BM_GLESDrawSameState(benchmark::State& state)
{
    if (!GLESDeviceBenchReady(state))
        return;
    GLESDrawBench bench(*GetGLESDeviceBenchContext().device);
    bench.Bind(0);
    for (auto _ : state)
        bench.Draw();
    // Waits after the timed loop, so draining the outstanding draws is not counted, and before the
    // bench deletes the buffer they read.
    bench.device.Finish();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GLESDrawSameState);

void BM_GLESDrawUniformChange(benchmark::State& state)
{
    if (!GLESDeviceBenchReady(state))
        return;
    GLESDrawBench bench(*GetGLESDeviceBenchContext().device);
    bench.Bind(0);
    int next = 0;
    for (auto _ : state)
    {
        // Gives 1, 0, 1 and so on. Program 0 was bound with colour 0, so even the first draw
        // brings a new value.
        next ^= 1;
        bench.device.SetShaderPropertiesCopied(bench.sheets[next]);
        bench.Draw();
    }
    bench.device.Finish();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GLESDrawUniformChange);

void BM_GLESDrawProgramChange(benchmark::State& state)
{
    if (!GLESDeviceBenchReady(state))
        return;
    GLESDrawBench bench(*GetGLESDeviceBenchContext().device);
    int next = 0;
    for (auto _ : state)
    {
        next ^= 1;
        // The programs are separate objects despite their equal text, so every draw follows a real
        // program switch together with its parameter block.
        bench.Bind(next);
        bench.Draw();
    }
    bench.device.Finish();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GLESDrawProgramChange);

// The reference: the same draws sent to GL by hand, with the program and attribute set up once;
// arg 1 also sends the colour uniform before each draw.
void BM_GLESDrawDirectGL(benchmark::State& state)
{
    if (!GLESDeviceBenchReady(state))
        return;
    GLESDrawBench bench(*GetGLESDeviceBenchContext().device);
    bench.Bind(0);
    // One draw through the device puts the program, vertex buffer and attribute in place in GL.
    // The bare glDrawArrays calls below depend on that state, so nothing may rebind it in between.
    bench.Draw();
    const GLESEntryPoints& gl = bench.device.GetApi().gl;
    const GLuint program = static_cast<GlslGpuProgramGLES*>(bench.programs[0])->GetGLProgram();
    const GLint color = gl.glGetUniformLocation(program, "uBenchColor");
    // The same two colours as in the property sheets, so the uniform variant sends what the
    // device's uniform case sends.
    const float colors[2][4] = {{1, 0, 0, 1}, {1, 1, 0, 1}};
    int next = 0;
    for (auto _ : state)
    {
        // Tested inside the loop for both arguments, so the branch costs the same in each.
        if (state.range(0) != 0)
        {
            next ^= 1;
            gl.glUniform4fv(color, 1, colors[next]);
        }
        gl.glDrawArrays(GL_TRIANGLES, 0, 3);
    }
    bench.device.Finish();
    bench.device.InvalidateState();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GLESDrawDirectGL)->Arg(0)->Arg(1);

// A mesh's upload (65535 vertices of position, normal and UV0: 2 MB in one stream) against one glBufferData of
// the same bytes. "bytes_per_second" is the vertex bytes sent.
constexpr uint32_t kGLESMeshBenchVertices = 65535;

void BM_GLESMeshUpload(benchmark::State& state)
{
    if (!GLESDeviceBenchReady(state))
        return;
    Mesh* mesh = static_cast<Mesh*>(Object::AssignNewInstanceID(VANTO_NEW(Mesh, kMemDefault)(kMemDefault)));
    std::vector<Vector3f> positions(kGLESMeshBenchVertices, Vector3f(0.5f, 0.25f, 0.0f));
    std::vector<float> uv(size_t(kGLESMeshBenchVertices) * 2, 0.5f);
    mesh->SetVertices(positions.data(), kGLESMeshBenchVertices);
    // The positions serve as normals too, since only the amount of data matters here.
    mesh->SetNormals(positions.data(), kGLESMeshBenchVertices);
    mesh->SetUv(0, uv.data(), 2, kGLESMeshBenchVertices);
    for (auto _ : state)
    {
        // Marks the vertex data as changed before each upload; otherwise the passes after the
        // first would have nothing new to send.
        mesh->SetChannelsDirty(1, false);
        mesh->UploadToDevice();
    }
    // Asks the mesh for its real data size, so this has to come before the mesh is destroyed.
    state.SetBytesProcessed(int64_t(state.iterations()) * mesh->GetVertexData().GetDataSize());
    DestroyAndFreeObject(mesh);
    GetGLESDeviceBenchContext().device->InvalidateState();
}
BENCHMARK(BM_GLESMeshUpload);

void BM_GLESBufferDataSameBytes(benchmark::State& state)
{
    if (!GLESDeviceBenchReady(state))
        return;
    const GLESEntryPoints& gl = GetGLESDeviceBenchContext().device->GetApi().gl;
    // 32 bytes a vertex: 12 for the position, 12 for the normal and 8 for the UV, 2,097,120 bytes
    // in all. It has to follow any change to the channels set in BM_GLESMeshUpload.
    std::vector<uint8_t> bytes(size_t(kGLESMeshBenchVertices) * 32, 1);
    GLuint name = 0;
    gl.glGenBuffers(1, &name);
    // Bound once, so the loop respecifies the storage of one buffer and times nothing but
    // glBufferData.
    gl.glBindBuffer(GL_ARRAY_BUFFER, name);
    for (auto _ : state)
        gl.glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes.size()), bytes.data(), GL_STATIC_DRAW);
    gl.glDeleteBuffers(1, &name);
    GetGLESDeviceBenchContext().device->InvalidateState();
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_GLESBufferDataSameBytes);
} // namespace

// A 512 × 512 texture upload in RGBA32 (sent as it is) against RGB24 (converted on the way); MB/s of
// pixels, counted at 4 bytes each for both so the figures compare.
void BM_GLESUploadTexture2D(benchmark::State& state)
{
    if (!GLESDeviceBenchReady(state))
        return;
    constexpr int kEdge = 512;
    const int format = static_cast<int>(state.range(0));
    // Format 3 takes three bytes a pixel, 786,432 in all, and format 4 takes four, 1,048,576 in
    // all.
    const size_t bytes = static_cast<size_t>(kEdge) * kEdge * (format == 3 ? 3 : 4);
    std::unique_ptr<uint8_t[]> pixels(new uint8_t[bytes]);
    for (size_t i = 0; i < bytes; ++i)
        pixels[i] = static_cast<uint8_t>(i * 13);
    GfxDeviceGLES& device = *GetGLESDeviceBenchContext().device;
    // A new texture each time, as a texture's first upload does; glFinish waits for the driver's copy.
    for (auto _ : state)
    {
        const TextureID texture = device.AllocTextureID();
        device.UploadTexture2D(texture, 2, pixels.get(), bytes, kEdge, kEdge, format, 1, 0, 0, 0);
        device.GetApi().gl.glFinish();
        // Deleting inside the loop keeps textures from piling up over the iterations; its cost is
        // part of the figure for both formats.
        device.DeleteTexture(texture);
    }
    state.SetBytesProcessed(state.iterations() * int64_t{kEdge} * kEdge * 4);
}
BENCHMARK(BM_GLESUploadTexture2D)->Arg(4)->Arg(3);
