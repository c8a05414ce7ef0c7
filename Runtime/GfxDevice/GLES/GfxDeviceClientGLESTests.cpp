#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Image/ImageReference.h"
#include "Runtime/GfxDevice/ApplyShaderProperties.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/GlslGpuProgramGLES.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Runtime/GfxDevice/GfxDeviceWorker.h"
#include "Runtime/GfxDevice/GpuProgram.h"
#include "Runtime/GfxDevice/GpuProgramCreation.h"
#include "Runtime/GfxDevice/GpuProgramParameters.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/GfxDevice/ThreadedDisplayList.h"
#include "Testing/GLES/GLESTestDevice.h"

namespace
{
constexpr uint32_t kClientGLESRingSize = 1u << 20;

struct ClientGLESFrame
{
    std::vector<uint8_t> target;     // the 16×8 render texture, RGBA8
    std::vector<uint8_t> backBuffer; // the whole back buffer, RGBA8
};

RenderTargetSetup ClientGLESSetup(RenderSurfaceBase* color, RenderSurfaceBase* depth)
{
    RenderTargetSetup setup;
    setup.color[0] = color;
    setup.colorCount = 1;
    setup.depth = depth;
    setup.cubeFace = -1;
    return setup;
}

// A frame of clears into the back buffer (whole, then under a scissor) and into a render texture, read
// back from both, presented, and the texture destroyed: the same calls for the GLES device and the client.
ClientGLESFrame DriveClientGLESFrame(GfxDevice& gfx, int width, int height)
{
    ClientGLESFrame frame;
    gfx.BeginFrame();
    gfx.SetRenderTargets(ClientGLESSetup(gfx.GetBackBufferColorSurface(), gfx.GetBackBufferDepthSurface()));
    gfx.SetViewport(RectInt{0, 0, width, height});
    const ColorRGBAf red(1.0f, 0.0f, 0.0f, 1.0f);
    gfx.Clear(7, &red, 1.0f, 0);
    gfx.SetScissorRect(RectInt{8, 4, 16, 12});
    const ColorRGBAf green(0.0f, 1.0f, 0.0f, 1.0f);
    gfx.Clear(1, &green, 1.0f, 0);
    gfx.DisableScissor();

    RenderSurfaceBase* target = gfx.CreateRenderColorSurface(gfx.AllocTextureID(), 16, 8, 1, 1, 2, 0, 0);
    RenderSurfaceBase* depth = gfx.CreateRenderDepthSurface(0, 16, 8, 1, 2, 2, 0);
    gfx.SetRenderTargets(ClientGLESSetup(target, depth));
    gfx.SetViewport(RectInt{0, 0, 16, 8});
    const ColorRGBAf blue(0.0f, 0.2f, 1.0f, 0.6f);
    gfx.Clear(7, &blue, 1.0f, 0);
    frame.target.assign(16 * 8 * 4, 0);
    ImageReference image(16, 8, 16 * 4, 4, frame.target.data());
    EXPECT_TRUE(gfx.ReadbackImage(image, 0, 0, 16, 8, 0, 0));

    gfx.SetRenderTargets(ClientGLESSetup(gfx.GetBackBufferColorSurface(), gfx.GetBackBufferDepthSurface()));
    frame.backBuffer.assign(static_cast<size_t>(width * height * 4), 0);
    EXPECT_TRUE(gfx.CaptureScreenshot(0, 0, width, height, frame.backBuffer.data()));
    gfx.EndFrame();
    gfx.PresentFrame();
    gfx.DestroyRenderSurface(target);
    gfx.DestroyRenderSurface(depth);
    return frame;
}

const char* const kClientGLESColourText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
attribute vec4 in_COLOR0;
varying vec4 vColor;
void main() {
  gl_Position = in_POSITION0;
  vColor = in_COLOR0;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 vColor;
void main() { gl_FragColor = vColor; }
#endif
)";

struct ClientGLESVertex
{
    float x, y, z;
    uint8_t r, g, b, a;
};

// The declaration of ClientGLESVertex: a position and a colour in one stream.
VertexDeclaration* ClientGLESDeclaration(GfxDevice& gfx)
{
    ChannelInfoArray layout{};
    layout[kVertexChannelPosition] = {0, 0, 0, 3};
    layout[kVertexChannelColor] = {0, 12, 2, 4};
    return gfx.GetVertexDeclaration(layout);
}

// A program of vertex positions and colours, made and bound on the real device: the client does not
// carry shader state yet, so a threaded client binds it inside an ownership window.
struct ClientGLESProgram
{
    explicit ClientGLESProgram(GfxDeviceGLES& device, const char* text = kClientGLESColourText) : gfx(device)
    {
        const GpuProgramSource source{text, std::strlen(text)};
        program = device.CreateGpuProgram(device.GetBackendLevel() == 1 ? 5 : 4, &source, &output);
    }
    ~ClientGLESProgram()
    {
        gfx.DestroyGpuProgram(program);
        ReleaseCreateGpuProgramOutput(output);
    }
    void Bind()
    {
        block.clear();
        ApplyShaderProperties(gfx, output.GetOrCreateParams(), nullptr, nullptr, block, 0, nullptr, nullptr);
        GpuProgram* programs[kShaderStageCount] = {nullptr, program};
        const GpuProgramParameters* params[kShaderStageCount] = {nullptr, &output.GetOrCreateParams()};
        const uint8_t* data[kShaderStageCount] = {nullptr, block.data()};
        gfx.SetShadersThreadable(programs, params, data);
    }

    GfxDeviceGLES& gfx;
    CreateGpuProgramOutput output;
    GpuProgram* program = nullptr;
    AppliedParameterBlock block{kMemTempAlloc};
};

// Buffers filled whole and by a partial write, an indexed quad and a plain triangle drawn through `gfx`,
// the back buffer read back, the buffers deleted.
std::vector<uint8_t> DriveClientGLESDraws(GfxDevice& gfx, int width, int height)
{
    gfx.BeginFrame();
    gfx.SetRenderTargets(ClientGLESSetup(gfx.GetBackBufferColorSurface(), gfx.GetBackBufferDepthSurface()));
    gfx.SetViewport(RectInt{0, 0, width, height});
    const ColorRGBAf blue(0.0f, 0.0f, 1.0f, 1.0f);
    gfx.Clear(7, &blue, 1.0f, 0);

    // The left half: a quad of two clockwise triangles, red, its lower right corner turned green below.
    const std::vector<ClientGLESVertex> quad = {
        {-1, -1, 0, 255, 0, 0, 255}, {-1, 1, 0, 255, 0, 0, 255}, {0, 1, 0, 255, 0, 0, 255}, {0, -1, 0, 255, 0, 0, 255}};
    GfxBuffer* vertices = gfx.CreateVertexBuffer();
    gfx.UpdateBuffer(vertices, 1, 0, quad.size() * sizeof(ClientGLESVertex), quad.data(), false);
    auto* corner = static_cast<ClientGLESVertex*>(
        gfx.BeginBufferWrite(vertices, 3 * sizeof(ClientGLESVertex), sizeof(ClientGLESVertex)));
    *corner = {0, -1, 0, 0, 255, 0, 255};
    gfx.EndBufferWrite(vertices, sizeof(ClientGLESVertex));
    const uint16_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
    GfxBuffer* indices = gfx.CreateIndexBuffer();
    gfx.UpdateBuffer(indices, 1, 0, sizeof(quadIndices), nullptr, false);
    auto* indexBytes = static_cast<uint16_t*>(gfx.BeginBufferWrite(indices, 0, sizeof(quadIndices)));
    std::memcpy(indexBytes, quadIndices, sizeof(quadIndices));
    gfx.EndBufferWrite(indices, sizeof(quadIndices));

    VertexDeclaration* declaration = ClientGLESDeclaration(gfx);
    const VertexStreamSource stream{vertices, sizeof(ClientGLESVertex)};
    DrawBuffersRange range;
    range.indexCount = 6;
    range.vertexCount = 4;
    gfx.DrawBuffers(indices, &stream, 1, &range, 1, declaration, nullptr);

    // The upper right quarter: one white triangle from a second buffer, drawn without indices.
    const std::vector<ClientGLESVertex> triangle = {
        {0.25f, 0.25f, 0, 255, 255, 255, 255}, {0.25f, 1, 0, 255, 255, 255, 255}, {1, 0.25f, 0, 255, 255, 255, 255}};
    GfxBuffer* second = gfx.CreateVertexBuffer();
    gfx.UpdateBuffer(second, 0, 0, triangle.size() * sizeof(ClientGLESVertex), triangle.data(), false);
    const VertexStreamSource secondStream{second, sizeof(ClientGLESVertex)};
    DrawBuffersRange plain;
    plain.vertexCount = 3;
    gfx.DrawBuffers(nullptr, &secondStream, 1, &plain, 1, declaration, nullptr);

    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0);
    EXPECT_TRUE(gfx.CaptureScreenshot(0, 0, width, height, pixels.data()));
    gfx.EndFrame();
    gfx.DeleteBuffer(vertices);
    gfx.DeleteBuffer(indices);
    gfx.DeleteBuffer(second);
    return pixels;
}

// A geometry job's item: one triangle of the upper right quarter, white.
struct ClientGLESTriangleJob
{
    DynamicVBOGeometryJobData data;
    DynamicVBOGeometryJobItem item;
};

void FillClientGLESTriangle(void* data, unsigned)
{
    auto* job = static_cast<ClientGLESTriangleJob*>(data);
    const ClientGLESVertex triangle[3] = {
        {0.25f, 0.25f, 0, 255, 255, 255, 255}, {0.25f, 1, 0, 255, 255, 255, 255}, {1, 0.25f, 0, 255, 255, 255, 255}};
    if (job->item.vertexPointer != nullptr)
        std::memcpy(job->item.vertexPointer, triangle, sizeof triangle);
}

// The draws of DriveClientGLESDraws from dynamic-buffer chunks: the red quad written by the caller (indexed, its
// corner green), the white triangle by a geometry job; the back buffer read back.
std::vector<uint8_t> DriveClientGLESChunks(GfxDevice& gfx, int width, int height)
{
    gfx.EndDynamicVBOFrame(DynamicVBO::BeginFrame());
    gfx.BeginFrame();
    gfx.SetRenderTargets(ClientGLESSetup(gfx.GetBackBufferColorSurface(), gfx.GetBackBufferDepthSurface()));
    gfx.SetViewport(RectInt{0, 0, width, height});
    const ColorRGBAf blue(0.0f, 0.0f, 1.0f, 1.0f);
    gfx.Clear(7, &blue, 1.0f, 0);
    VertexDeclaration* declaration = ClientGLESDeclaration(gfx);
    const uint32_t channels = 0;

    DynamicVBO* vbo = gfx.GetDynamicVBO();
    DynamicVBOChunkHandle quad;
    EXPECT_TRUE(vbo->GetChunk(sizeof(ClientGLESVertex), 4, 6, kPrimitiveTriangles, quad));
    auto* vertices = static_cast<ClientGLESVertex*>(quad.vertexPointer);
    vertices[0] = {-1, -1, 0, 255, 0, 0, 255};
    vertices[1] = {-1, 1, 0, 255, 0, 0, 255};
    vertices[2] = {0, 1, 0, 255, 0, 0, 255};
    vertices[3] = {0, -1, 0, 0, 255, 0, 255};
    const uint16_t quadIndices[6] = {0, 1, 2, 0, 2, 3};
    std::memcpy(quad.indexPointer, quadIndices, sizeof quadIndices);
    vbo->ReleaseChunk(quad, 4, 6);
    vbo->DrawChunk(quad, &channels, 0, declaration, nullptr, 0);

    ClientGLESTriangleJob job;
    job.data.items = &job.item;
    job.data.jobHandle = gfx.AllocateGeometryJobHandle();
    job.item = {nullptr, nullptr, 3, 0, sizeof(ClientGLESVertex), 0};
    DynamicVBOChunkHandle triangle;
    gfx.ScheduleDynamicVBOGeometryJobs(FillClientGLESTriangle, nullptr, &job, 1, kPrimitiveTriangles, &triangle);
    gfx.EndGeometryJob(job.data.jobHandle);
    const DynamicVBOChunkRange range{sizeof(ClientGLESVertex), 0, 3, 0, 0};
    vbo->DrawChunk(triangle, &channels, 0, declaration, &range, 1);

    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0);
    EXPECT_TRUE(gfx.CaptureScreenshot(0, 0, width, height, pixels.data()));
    gfx.EndFrame();
    gfx.EndGeometryJobFrame();
    return pixels;
}

uint32_t ClientGLESPixel(const std::vector<uint8_t>& pixels, int width, int x, int y)
{
    const size_t at = static_cast<size_t>((y * width + x) * 4);
    return uint32_t(pixels[at]) | uint32_t(pixels[at + 1]) << 8 | uint32_t(pixels[at + 2]) << 16 |
           uint32_t(pixels[at + 3]) << 24;
}
} // namespace

TEST(GfxDeviceClientGLES, FramesBehindTheClientMatchDirectFramesPixelForPixel)
{
    ClientGLESFrame direct;
    {
        GLESTestDevice device;
        VANTO_REQUIRE_GLES_DEVICE(device);
        direct = DriveClientGLESFrame(device.Device(), device.Width(), device.Height());
    }
    // Readbacks hold what the clears made: they returned only after the work was done.
    EXPECT_EQ(0xFF0000FFu, ClientGLESPixel(direct.backBuffer, 64, 2, 2));
    EXPECT_EQ(0xFF00FF00u, ClientGLESPixel(direct.backBuffer, 64, 10, 6));
    EXPECT_EQ(0x99FF3300u, ClientGLESPixel(direct.target, 16, 3, 3));

    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    const int presentsBefore = GLESTestDevice::PresentCalls();
    {
        GfxDeviceClient client(true, 0, kClientGLESRingSize);
        client.AttachRealDevice(&device.Device(), false);
        for (int frame = 0; frame < 3; ++frame)
        {
            const ClientGLESFrame threaded = DriveClientGLESFrame(client, device.Width(), device.Height());
            EXPECT_EQ(direct.backBuffer, threaded.backBuffer) << frame;
            EXPECT_EQ(direct.target, threaded.target) << frame;
        }
    }
    EXPECT_EQ(3, GLESTestDevice::PresentCalls() - presentsBefore);
    // The device came back to this thread with the client's end.
    EXPECT_EQ(0xFF00FF00u, device.ReadPixel(10, 6));
}

TEST(GfxDeviceClientGLES, BuffersAndDrawsBehindTheClientGiveTheDirectPixels)
{
    std::vector<uint8_t> direct;
    {
        GLESTestDevice device;
        VANTO_REQUIRE_GLES_DEVICE(device);
        ClientGLESProgram program(device.Device());
        ASSERT_NE(nullptr, program.program);
        program.Bind();
        direct = DriveClientGLESDraws(device.Device(), device.Width(), device.Height());
    }
    EXPECT_EQ(0xFF0000FFu, ClientGLESPixel(direct, 64, 2, 60));                        // the red quad
    EXPECT_EQ(0xFFFF0000u, ClientGLESPixel(direct, 64, 40, 10));                       // the clear
    EXPECT_EQ(0xFFFFFFFFu, ClientGLESPixel(direct, 64, 42, 42));                       // the white triangle
    EXPECT_NE(ClientGLESPixel(direct, 64, 2, 60), ClientGLESPixel(direct, 64, 30, 1)); // the green corner

    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ClientGLESProgram program(device.Device());
    ASSERT_NE(nullptr, program.program);
    {
        GfxDeviceClient client(true, 0, kClientGLESRingSize);
        client.AttachRealDevice(&device.Device(), false);
        client.AcquireThreadOwnership();
        program.Bind();
        client.ReleaseThreadOwnership();
        for (int frame = 0; frame < 2; ++frame)
            EXPECT_EQ(direct, DriveClientGLESDraws(client, device.Width(), device.Height())) << frame;
    }
}

TEST(GfxDeviceClientGLES, DynamicBufferChunksAndTheirJobsBehindTheClientGiveTheDirectPixels)
{
    std::vector<uint8_t> direct;
    {
        GLESTestDevice device;
        VANTO_REQUIRE_GLES_DEVICE(device);
        ClientGLESProgram program(device.Device());
        ASSERT_NE(nullptr, program.program);
        program.Bind();
        direct = DriveClientGLESChunks(device.Device(), device.Width(), device.Height());
        // The same picture as from plain buffers.
        EXPECT_EQ(DriveClientGLESDraws(device.Device(), device.Width(), device.Height()), direct);
    }
    EXPECT_EQ(0xFF0000FFu, ClientGLESPixel(direct, 64, 2, 60));
    EXPECT_EQ(0xFFFFFFFFu, ClientGLESPixel(direct, 64, 42, 42));

    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ClientGLESProgram program(device.Device());
    ASSERT_NE(nullptr, program.program);
    {
        GfxDeviceClient client(true, 0, kClientGLESRingSize);
        client.AttachRealDevice(&device.Device(), false);
        client.AcquireThreadOwnership();
        program.Bind();
        client.ReleaseThreadOwnership();
        for (int frame = 0; frame < 2; ++frame)
            EXPECT_EQ(direct, DriveClientGLESChunks(client, device.Width(), device.Height())) << frame;
    }
}

namespace
{
// What the render-target holders saw of a reload: how often, and whether on the test's own thread.
std::atomic<int> s_ClientGLESReloads{0};
std::atomic<bool> s_ClientGLESReloadOffThread{false};
std::thread::id s_ClientGLESMainThread;
GfxDeviceGLES* s_ClientGLESReloadingDevice = nullptr;

void CountClientGLESReload()
{
    s_ClientGLESReloads.fetch_add(1);
    if (std::this_thread::get_id() != s_ClientGLESMainThread)
        s_ClientGLESReloadOffThread.store(true);
}

// Run by the worker: a resource reload as a context loss makes it.
void ReloadOnTheWorker(int)
{
    s_ClientGLESReloadingDevice->ReloadResources();
}

struct ClientGLESReloadListener
{
    ClientGLESReloadListener()
    {
        s_ClientGLESReloads.store(0);
        s_ClientGLESReloadOffThread.store(false);
        s_ClientGLESMainThread = std::this_thread::get_id();
        GetGfxDeviceRenderTargetsReloadCallbacks().Register(&CountClientGLESReload);
    }
    ~ClientGLESReloadListener()
    {
        GetGfxDeviceRenderTargetsReloadCallbacks().Unregister(&CountClientGLESReload);
        (void)RunRequestedGfxDeviceResourceReload();
        RunGfxDeviceFrameEndCallbacks();
    }
};
} // namespace

TEST(GfxDeviceClientGLES, AReloadOnTheWorkerLetsTheMainThreadReleaseTheRenderTargets)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    ClientGLESReloadListener listener;
    s_ClientGLESReloadingDevice = &device.Device();
    {
        GfxDeviceClient client(true, 0, kClientGLESRingSize);
        client.AttachRealDevice(&device.Device(), false);
        // The client is the engine's current device, as when rendering is threaded.
        GfxDevice* const current = GetUncheckedGfxDevice();
        SetGfxDevice(&client);
        client.InvokePluginCallback(&ReloadOnTheWorker, 0);
        client.Finish();
        // Not on the worker, and not yet: the main thread is owed it.
        EXPECT_EQ(0, s_ClientGLESReloads.load());
        RunGfxDeviceFrameEndCallbacks();
        EXPECT_EQ(1, s_ClientGLESReloads.load());
        RunGfxDeviceFrameEndCallbacks();
        EXPECT_EQ(1, s_ClientGLESReloads.load()); // once per reload

        // A reload made inside the main thread's ownership window runs the list before the window's caller goes on.
        client.AcquireThreadOwnership();
        device.Device().ReloadResources();
        client.ReleaseThreadOwnership();
        EXPECT_TRUE(RunRequestedGfxDeviceResourceReload());
        EXPECT_EQ(2, s_ClientGLESReloads.load());
        // The dynamic buffer the reload made on this thread is not the one the worker fills the next chunks of.
        DynamicVBOChunkHandle chunk;
        const bool got = client.GetDynamicVBO()->GetChunk(sizeof(ClientGLESVertex), 3, 0, kPrimitiveTriangles, chunk);
        EXPECT_TRUE(got);
        if (got)
            std::memset(chunk.vertexPointer, 0, 3 * sizeof(ClientGLESVertex));
        client.GetDynamicVBO()->ReleaseChunk(chunk, 3, 0);
        client.Finish();
        EXPECT_TRUE(device.Device().GetDynamicVBO()->IsOffMainThread());
        SetGfxDevice(current);
    }
    EXPECT_FALSE(s_ClientGLESReloadOffThread.load());
}

TEST(GfxDeviceClientGLES, OwnershipLendsTheContextToTheCallingThread)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    GfxDeviceClient client(true, 0, kClientGLESRingSize);
    client.AttachRealDevice(&device.Device(), false);
    const ColorRGBAf cyan(0.0f, 1.0f, 1.0f, 1.0f);
    client.Clear(1, &cyan, 1.0f, 0);
    client.AcquireThreadOwnership();
    // Direct GL on this thread now sees the worker's clear.
    EXPECT_EQ(0xFFFFFF00u, device.ReadPixel(5, 5));
    const ColorRGBAf yellow(1.0f, 1.0f, 0.0f, 1.0f);
    client.Clear(1, &yellow, 1.0f, 0);
    client.ReleaseThreadOwnership();
    uint8_t pixel[4] = {};
    ASSERT_TRUE(client.CaptureScreenshot(5, 5, 1, 1, pixel));
    EXPECT_EQ(255, pixel[0]);
    EXPECT_EQ(255, pixel[1]);
    EXPECT_EQ(0, pixel[2]);
}

TEST(GfxDeviceClientGLES, TeardownWithWorkInFlightHandsTheContextBack)
{
    GLESTestDevice device;
    VANTO_REQUIRE_GLES_DEVICE(device);
    {
        GfxDeviceClient client(true, 0, kClientGLESRingSize);
        client.AttachRealDevice(&device.Device(), false);
        const ColorRGBAf white(1.0f, 1.0f, 1.0f, 1.0f);
        client.BeginFrame();
        for (int i = 0; i < 100; ++i)
            client.Clear(1, &white, 1.0f, 0);
        client.InsertCPUFence();
        client.InsertCPUFence();
        client.PresentFrame();
    }
    EXPECT_EQ(0xFFFFFFFFu, device.ReadPixel(1, 1));
}

namespace
{
// Positions moved by a context offset, coloured by the material's colour times the context's tint.
const char* const kClientGLESPropertyText = R"(#version 100
#ifdef VERTEX
attribute vec4 in_POSITION0;
uniform vec4 _ClientGLESOffset;
uniform vec4 _ClientGLESColor;
uniform vec4 _ClientGLESTint;
varying vec4 vColor;
void main() {
  gl_Position = in_POSITION0 + _ClientGLESOffset;
  vColor = _ClientGLESColor * _ClientGLESTint;
}
#endif
#ifdef FRAGMENT
varying lowp vec4 vColor;
void main() { gl_FragColor = vColor; }
#endif
)";

// The program as a pass hands it over: a sub-program in the vertex slot.
struct ClientGLESSubProgram final : SubProgram
{
    explicit ClientGLESSubProgram(GfxDeviceGLES& device) : compiled(device, kClientGLESPropertyText)
    {
        stages[kShaderStageVertex] = this;
    }
    GpuProgram* GetGpuProgram() const override { return program; }
    const GpuProgramParameters& GetParameters() const override { return parameters; }

    ClientGLESProgram compiled;
    GpuProgram* const program = compiled.program;
    const GpuProgramParameters& parameters = compiled.output.GetOrCreateParams();
    SubProgram* stages[kShaderStageCount] = {};
};

// The material's colour and two contexts: the left one in place and tinted green, the right one moved by one
// half of the target and tinted blue.
struct ClientGLESSheets
{
    ClientGLESSheets()
    {
        local.SetVector(FastPropertyName("_ClientGLESColor"), {1.0f, 0.5f, 1.0f, 1.0f}, 0);
        left.SetVector(FastPropertyName("_ClientGLESTint"), {0.0f, 1.0f, 0.0f, 1.0f}, 0);
        left.SetVector(FastPropertyName("_ClientGLESOffset"), {0.0f, 0.0f, 0.0f, 0.0f}, 0);
        right.SetVector(FastPropertyName("_ClientGLESTint"), {0.0f, 0.0f, 1.0f, 1.0f}, 0);
        right.SetVector(FastPropertyName("_ClientGLESOffset"), {1.0f, 0.0f, 0.0f, 0.0f}, 0);
    }
    ShaderPropertySheet local{kMemTempAlloc};
    ShaderPropertySheet left{kMemTempAlloc};
    ShaderPropertySheet right{kMemTempAlloc};
};

// The left half's triangle drawn with each context in turn (a display list recorded with the first and played
// with the second, when one is given), the back buffer read back.
std::vector<uint8_t> DriveClientGLESProperties(GfxDevice& gfx, int width, int height, ClientGLESSubProgram& pass,
                                               const ClientGLESSheets& sheets, GfxDeviceClient* recorder)
{
    gfx.BeginFrame();
    gfx.SetRenderTargets(ClientGLESSetup(gfx.GetBackBufferColorSurface(), gfx.GetBackBufferDepthSurface()));
    gfx.SetViewport(RectInt{0, 0, width, height});
    const ColorRGBAf black(0.0f, 0.0f, 0.0f, 1.0f);
    gfx.Clear(7, &black, 1.0f, 0);
    const std::vector<ClientGLESVertex> triangle = {
        {-1, -1, 0, 0, 0, 0, 255}, {-1, 1, 0, 0, 0, 0, 255}, {0, -1, 0, 0, 0, 0, 255}};
    GfxBuffer* vertices = gfx.CreateVertexBuffer();
    gfx.UpdateBuffer(vertices, 0, 0, triangle.size() * sizeof(ClientGLESVertex), triangle.data(), false);
    VertexDeclaration* declaration = ClientGLESDeclaration(gfx);
    const VertexStreamSource stream{vertices, sizeof(ClientGLESVertex)};
    DrawBuffersRange range;
    range.vertexCount = 3;
    if (recorder != nullptr)
    {
        EXPECT_TRUE(recorder->BeginRecording());
        HandShadersToDevice(gfx, pass.stages, &sheets.local, &sheets.left);
        gfx.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, nullptr);
        GfxDisplayList* list = nullptr;
        EXPECT_TRUE(recorder->EndRecording(&list, &sheets.left));
        if (list != nullptr)
        {
            list->Call(&sheets.right);
            list->Release();
        }
    }
    else
    {
        for (const ShaderPropertySheet* context : {&sheets.left, &sheets.right})
        {
            HandShadersToDevice(gfx, pass.stages, &sheets.local, context);
            gfx.DrawBuffers(nullptr, &stream, 1, &range, 1, declaration, nullptr);
        }
    }
    std::vector<uint8_t> pixels(static_cast<size_t>(width * height * 4), 0);
    EXPECT_TRUE(gfx.CaptureScreenshot(0, 0, width, height, pixels.data()));
    gfx.EndFrame();
    gfx.DeleteBuffer(vertices);
    return pixels;
}
} // namespace

TEST(GfxDeviceClientGLES, ShaderPropertiesAndListsPlayedWithOtherPropertiesGiveTheDirectPixels)
{
    const ClientGLESSheets sheets;
    std::vector<uint8_t> direct;
    {
        GLESTestDevice device;
        VANTO_REQUIRE_GLES_DEVICE(device);
        ClientGLESSubProgram pass(device.Device());
        ASSERT_NE(nullptr, pass.program);
        direct = DriveClientGLESProperties(device.Device(), device.Width(), device.Height(), pass, sheets, nullptr);
    }
    EXPECT_EQ(0xFF008000u, ClientGLESPixel(direct, 64, 4, 32));  // the left context: half green
    EXPECT_EQ(0xFFFF0000u, ClientGLESPixel(direct, 64, 36, 32)); // the right one: blue, moved
    EXPECT_EQ(0xFF000000u, ClientGLESPixel(direct, 64, 60, 60)); // the clear

    for (bool threaded : {false, true})
    {
        GLESTestDevice device;
        VANTO_REQUIRE_GLES_DEVICE(device);
        ClientGLESSubProgram pass(device.Device());
        ASSERT_NE(nullptr, pass.program);
        GfxDeviceClient client(threaded, 0, kClientGLESRingSize);
        client.AttachRealDevice(&device.Device(), false);
        for (int frame = 0; frame < 2; ++frame)
            EXPECT_EQ(direct, DriveClientGLESProperties(client, device.Width(), device.Height(), pass, sheets, nullptr))
                << "threaded " << threaded << " frame " << frame;
        // A list records draws only when threaded.
        if (threaded)
        {
            EXPECT_EQ(direct,
                      DriveClientGLESProperties(client, device.Width(), device.Height(), pass, sheets, &client));
        }
    }
}
