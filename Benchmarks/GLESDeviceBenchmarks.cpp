#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GLESShell.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GLES/RenderSurfaceGLES.h"
#include "Runtime/GfxDevice/GLES/TextureGLES.h"
#include "Runtime/GfxDevice/GfxDeviceCreation.h"
#include "Shims/OS/GLContext.h"

// The OpenGL ES device's two recycling paths against what they save: pooled GL buffers against
// creating and deleting a buffer of the same size, and cached framebuffer objects against building a
// framebuffer for every target switch.
namespace
{
constexpr int kGLESDeviceBenchSizes[4] = {256, 1000, 4096, 65536};

struct GLESDeviceBenchContext
{
    std::unique_ptr<osshim::GLContext> context;
    GfxDeviceGLES* device = nullptr;
    RenderSurfaceBase* colors[2] = {};
    RenderSurfaceBase* depth = nullptr;
    RenderTargetSetup setups[2];

    static GLESDeviceBenchContext* s_Current;
    static bool MakeCurrent() { return osshim::GLContext::SetCurrent(s_Current->context.get()); }
    static bool Init(int) { return !MakeCurrent(); }

    GLESDeviceBenchContext()
    {
        setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
        setenv("GALLIUM_DRIVER", "llvmpipe", 1);
        setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
        context = osshim::GLContext::Create(3);
        if (context == nullptr)
            return;
        s_Current = this;
        GLESShellOperations shell;
        shell.initRenderingContext = &Init;
        shell.makeMainContextCurrent = &MakeCurrent;
        SetGLESShellOperations(shell);
        RegisterGfxDeviceGLES();
        SetRenderingApiAlias(3);
        device = static_cast<GfxDeviceGLES*>(CreateGfxDevice(0));
        if (device == nullptr)
            return;
        depth = device->CreateRenderDepthSurface(0, 64, 64, 1, 2, 2, 0);
        for (int i = 0; i < 2; ++i)
        {
            colors[i] = device->CreateRenderColorSurface(device->AllocTextureID(), 64, 64, 1, 1, 2, 0, 0);
            InitRenderPassSetupGLES(setups[i], colors[i], depth);
            setups[i].flags = kRenderTargetApplyNow;
        }
    }
};
GLESDeviceBenchContext* GLESDeviceBenchContext::s_Current = nullptr;

GLESDeviceBenchContext& GetGLESDeviceBenchContext()
{
    static GLESDeviceBenchContext s_Context;
    return s_Context;
}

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
            gl.glBufferData(GL_COPY_WRITE_BUFFER, size, nullptr, GL_DYNAMIC_DRAW);
            benchmark::DoNotOptimize(name);
            gl.glDeleteBuffers(1, &name);
        }
    gl.glBindBuffer(GL_COPY_WRITE_BUFFER, 0);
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
            gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
            gl.glFramebufferRenderbuffer(GL_DRAW_FRAMEBUFFER, GL_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
            const GLenum buffer = GL_COLOR_ATTACHMENT0;
            gl.glDrawBuffers(1, &buffer);
            gl.glViewport(0, 0, 64, 64);
            gl.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
            gl.glDeleteFramebuffers(1, &framebuffer);
        }
    bench.device->InvalidateState();
    state.SetItemsProcessed(state.iterations() * 2);
}
BENCHMARK(BM_GLESFramebufferSwitchFresh);
} // namespace
