/*
 * Runs real OpenGL ES contexts on Mesa's software renderer to check which context is current, what
 * a share group sees across threads, and that presenting holds back when frames pile up. GL
 * functions are found by name in the process image, which works because creating a context loads
 * the library globally. Where no context can be made, the tests skip, or fail when CI is "true".
 */
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>
#include <string>
#include <thread>

#include "Shims/OS/GLContext.h"

namespace
{
using GLContextGenBuffers = void (*)(int, unsigned*);
using GLContextBindBuffer = void (*)(unsigned, unsigned);
using GLContextIsBuffer = unsigned char (*)(unsigned);
using GLContextGetString = const unsigned char* (*)(unsigned);

// Creates a context of `api`, skipping the test (failing it under CI=true) when EGL gives none.
std::unique_ptr<osshim::GLContext> MakeGLContextForTest(int api, const osshim::GLContext* share = nullptr)
{
    // The display is opened once per process, so these settings have to be in place before the
    // first Create call.
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return osshim::GLContext::Create(api, share);
}

// A macro and not a function, because FAIL and GTEST_SKIP return from the function they stand in,
// which has to be the test body itself.
#define GLCONTEXT_REQUIRE(context)                                                                                     \
    if ((context) == nullptr)                                                                                          \
    {                                                                                                                  \
        const char* ci = std::getenv("CI");                                                                            \
        if (ci != nullptr && std::string(ci) == "true")                                                                \
            FAIL() << "no OpenGL ES context: " << osshim::LastGLContextError();                                        \
        GTEST_SKIP() << "no OpenGL ES context: " << osshim::LastGLContextError();                                      \
    }

// Use it only once a context exists, since that is what loads the GL library.
template <typename F> F GLContextSymbol(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

TEST(GLContext, CurrentOrNoneOnTheCallingThread)
{
    auto context = MakeGLContextForTest(2);
    GLCONTEXT_REQUIRE(context);
    EXPECT_EQ(2, context->API());
    // Creating a context does not make it current.
    EXPECT_EQ(osshim::kNoNativeGLContext, osshim::GetCurrentNativeGLContext());
    ASSERT_TRUE(osshim::GLContext::SetCurrent(context.get()));
    EXPECT_EQ(context.get(), osshim::GLContext::Current());
    EXPECT_EQ(context->NativeHandle(), osshim::GetCurrentNativeGLContext());
    // The GL library is loaded globally: its entry points resolve over the process image.
    auto getString = GLContextSymbol<GLContextGetString>("glGetString");
    ASSERT_NE(nullptr, getString);
    // Searching backwards from position 0 is a prefix test, with 0 meaning that the text starts
    // this way. The context was asked for API 2, yet the driver gives a version 3 one.
    EXPECT_EQ(0, std::string(reinterpret_cast<const char*>(getString(0x1F02))).rfind("OpenGL ES 3", 0));
    ASSERT_TRUE(osshim::GLContext::SetCurrent(nullptr));
    EXPECT_EQ(nullptr, osshim::GLContext::Current());
    EXPECT_EQ(osshim::kNoNativeGLContext, osshim::GetCurrentNativeGLContext());
    // An API other than 2 or 3 is refused before any context is requested from EGL.
    EXPECT_EQ(nullptr, osshim::GLContext::Create(4));
    EXPECT_NE("", osshim::LastGLContextError());
}

TEST(GLContext, ShareGroupSeesTheOthersObjectsAndMovesBetweenThreads)
{
    auto first = MakeGLContextForTest(3);
    GLCONTEXT_REQUIRE(first);
    auto shared = osshim::GLContext::Create(3, first.get());
    auto alone = osshim::GLContext::Create(3);
    ASSERT_NE(nullptr, shared);
    ASSERT_NE(nullptr, alone);
    ASSERT_TRUE(osshim::GLContext::SetCurrent(first.get()));
    unsigned buffer = 0;
    GLContextSymbol<GLContextGenBuffers>("glGenBuffers")(1, &buffer);
    // A generated name becomes a buffer object only when first bound; without this, glIsBuffer
    // would say no in every context.
    GLContextSymbol<GLContextBindBuffer>("glBindBuffer")(0x8892, buffer);
    ASSERT_TRUE(osshim::GLContext::SetCurrent(nullptr));

    auto isBuffer = GLContextSymbol<GLContextIsBuffer>("glIsBuffer");
    // Both start at the opposite of what is expected, so a worker that never asked could not pass
    // the test.
    bool sharedSees = false;
    bool aloneSees = true;
    std::thread worker(
        [&]
        {
            osshim::GLContext::SetCurrent(shared.get());
            sharedSees = isBuffer(buffer) != 0;
            osshim::GLContext::SetCurrent(alone.get());
            aloneSees = isBuffer(buffer) != 0;
            // Released before the thread ends, so neither context is still current elsewhere when
            // the test destroys it.
            osshim::GLContext::SetCurrent(nullptr);
        });
    // The results are plain variables written by the worker, so they may be read only after the
    // join.
    worker.join();
    EXPECT_TRUE(sharedSees);
    EXPECT_FALSE(aloneSees);
}
// The GPU work of each frame takes longer than making it: without a bound the frames queue up
// behind the rasteriser's threads. After frame N is presented, frame N - kMaxFramesInFlight is done.
TEST(GLContext, PresentingWaitsWhileTheLayerHasMoreFramesInFlightThanItsDrawables)
{
    auto context = MakeGLContextForTest(3);
    GLCONTEXT_REQUIRE(context);
    ASSERT_TRUE(osshim::GLContext::SetCurrent(context.get()));
    using GenObjects = void (*)(int, unsigned*);
    using BindObject = void (*)(unsigned, unsigned);
    const auto genFramebuffers = GLContextSymbol<GenObjects>("glGenFramebuffers");
    const auto genRenderbuffers = GLContextSymbol<GenObjects>("glGenRenderbuffers");
    const auto bindFramebuffer = GLContextSymbol<BindObject>("glBindFramebuffer");
    const auto bindRenderbuffer = GLContextSymbol<BindObject>("glBindRenderbuffer");
    const auto framebufferRenderbuffer =
        GLContextSymbol<void (*)(unsigned, unsigned, unsigned, unsigned)>("glFramebufferRenderbuffer");
    const auto enable = GLContextSymbol<void (*)(unsigned)>("glEnable");
    const auto scissor = GLContextSymbol<void (*)(int, int, int, int)>("glScissor");
    const auto clearColor = GLContextSymbol<void (*)(float, float, float, float)>("glClearColor");
    const auto clear = GLContextSymbol<void (*)(unsigned)>("glClear");
    const auto fenceSync = GLContextSymbol<void* (*)(unsigned, unsigned)>("glFenceSync");
    const auto getSynciv = GLContextSymbol<void (*)(void*, unsigned, int, int*, int*)>("glGetSynciv");
    const auto deleteSync = GLContextSymbol<void (*)(void*)>("glDeleteSync");
    const auto finish = GLContextSymbol<void (*)()>("glFinish");

    // Declared after the context, so the layer and its remaining fences are destroyed first.
    osshim::GLLayer layer;
    // A large target makes each clear slow enough for frames to queue up if nothing held them
    // back.
    layer.drawableWidth = 2048;
    layer.drawableHeight = 2048;
    unsigned framebuffer = 0;
    unsigned renderbuffer = 0;
    genFramebuffers(1, &framebuffer);
    genRenderbuffers(1, &renderbuffer);
    bindRenderbuffer(0x8D41, renderbuffer); // GL_RENDERBUFFER
    // Sizes whichever renderbuffer is bound, so the bind above has to come first.
    ASSERT_TRUE(osshim::RenderbufferStorageFromLayer(&layer));
    bindFramebuffer(0x8D40, framebuffer); // GL_FRAMEBUFFER
    framebufferRenderbuffer(0x8D40, 0x8CE0, 0x8D41, renderbuffer);
    enable(0x0C11); // GL_SCISSOR_TEST

    constexpr int kFrames = 12;
    void* frameDone[kFrames] = {};
    int unfinishedBehind = 0;
    for (int frame = 0; frame < kFrames; ++frame)
    {
        // Clears of overlapping scissored rectangles: each one a pass of the rasteriser over them.
        for (int pass = 0; pass < 24; ++pass)
        {
            // The rectangle shrinks by one pixel on each side per pass: pass 0 covers 2048 by
            // 2048, and pass 23 starts at 23 and covers 2002 by 2002.
            scissor(pass, pass, 2048 - 2 * pass, 2048 - 2 * pass);
            clearColor(static_cast<float>(pass % 2), 0.5f, static_cast<float>(frame % 2), 1.0f);
            clear(0x4000); // GL_COLOR_BUFFER_BIT
        }
        // Placed before the layer's own fence in the same command stream, so once the layer's
        // fence for this frame is signalled, this one is too.
        frameDone[frame] = fenceSync(0x9117, 0); // GL_SYNC_GPU_COMMANDS_COMPLETE
        ASSERT_TRUE(osshim::PresentRenderbuffer(&layer));
        EXPECT_LE(layer.framesInFlightCount, osshim::kMaxFramesInFlight);
        // The first two frames have no frame far enough behind them; frames 2 to 11 make ten
        // checks.
        if (frame >= osshim::kMaxFramesInFlight)
        {
            int status = 0;
            // Reads the state without waiting, so a signalled result shows that presenting did the
            // waiting. At frame 2 this looks at frame 0, whose fence PresentRenderbuffer has just
            // waited for.
            getSynciv(frameDone[frame - osshim::kMaxFramesInFlight], 0x9114, 1, nullptr, &status); // GL_SYNC_STATUS
            unfinishedBehind += status != 0x9119 ? 1 : 0;                                          // GL_SIGNALED
        }
    }
    EXPECT_EQ(0, unfinishedBehind);
    finish();
    for (void* done : frameDone)
        deleteSync(done);
    ASSERT_TRUE(osshim::GLContext::SetCurrent(nullptr));
}
} // namespace
