/*
 * Times the same block of GL state requests by two routes and reports the rate in draws. Both
 * benchmarks take one shared context object, which creates a GL context, makes it current, then
 * initialises and resets ApiGLES before timing begins. One loop goes through the ApiGLES methods,
 * the other through the function table that the same object holds. No geometry is submitted: a
 * draw here is only its state requests.
 */
#include <benchmark/benchmark.h>

#include <memory>

#include "Benchmarks/GLESBenchDevice.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"
#include "Shims/OS/GLContext.h"

// One frame's worth of typical state requests, most of them already in place: through the wrapper's
// shadow, against issuing the same GL calls directly through the entry table.
namespace
{
struct GLESStateBenchContext
{
    // Declared first, so it is destroyed last: the GL context outlives the wrapper and the record.
    std::unique_ptr<osshim::GLContext> context;
    ApiGLES api;
    GLESContextRecord record;

    GLESStateBenchContext()
    {
        context = glesbench::CreateSoftwareContext(3);
        if (context == nullptr || !osshim::GLContext::SetCurrent(context.get()))
            return;
        int32_t level = 2;
        api.Init(level);
        record.defaultFramebuffer = {0, context->NativeHandle()};
        api.ResetState(record);
    }
};

GLESStateBenchContext& GetGLESStateBenchContext()
{
    // Built on the first call and shared by both benchmarks, so set-up is paid once and outside
    // the timed loops.
    static GLESStateBenchContext s_Context;
    return s_Context;
}

constexpr int kGLESStateBenchDraws = 16;

void BM_GLESStateThroughShadow(benchmark::State& state)
{
    GLESStateBenchContext& bench = GetGLESStateBenchContext();
    if (bench.context == nullptr)
    {
        state.SkipWithError(("no OpenGL ES context: " + osshim::LastGLContextError()).c_str());
        return;
    }
    ApiGLES& api = bench.api;
    for (auto _ : state)
        for (int draw = 0; draw < kGLESStateBenchDraws; ++draw)
        {
            api.BindFramebuffer(0, bench.record.defaultFramebuffer);
            api.UseProgram(0, false);
            api.Enable(kGLESCapBlend);
            api.Disable(kGLESCapStencilTest);
            api.SetCullMode(2);
            api.ActiveTextureAndBind(0, 0, 2);
            api.ActiveTextureAndBind(1, 0, 2);
            api.BindUniformBuffer(0, 0);
        }
    // One item is one draw: 100 iterations count as 1,600 items.
    state.SetItemsProcessed(state.iterations() * kGLESStateBenchDraws);
}
BENCHMARK(BM_GLESStateThroughShadow);

void BM_GLESStateRawCalls(benchmark::State& state)
{
    GLESStateBenchContext& bench = GetGLESStateBenchContext();
    if (bench.context == nullptr)
    {
        state.SkipWithError(("no OpenGL ES context: " + osshim::LastGLContextError()).c_str());
        return;
    }
    const GLESEntryPoints& gl = bench.api.gl;
    for (auto _ : state)
        for (int draw = 0; draw < kGLESStateBenchDraws; ++draw)
        {
            // Eleven raw calls stand against eight wrapper calls, because the cull mode and each
            // texture bind take two here.
            gl.glBindFramebuffer(GL_FRAMEBUFFER, 0);
            gl.glUseProgram(0);
            gl.glEnable(GL_BLEND);
            gl.glDisable(GL_STENCIL_TEST);
            gl.glCullFace(GL_BACK);
            gl.glEnable(GL_CULL_FACE);
            gl.glActiveTexture(GL_TEXTURE0);
            gl.glBindTexture(GL_TEXTURE_2D, 0);
            gl.glActiveTexture(GL_TEXTURE1);
            gl.glBindTexture(GL_TEXTURE_2D, 0);
            gl.glBindBufferBase(GL_UNIFORM_BUFFER, 0, 0);
        }
    state.SetItemsProcessed(state.iterations() * kGLESStateBenchDraws);
}
BENCHMARK(BM_GLESStateRawCalls);
} // namespace
