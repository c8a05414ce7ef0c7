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
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
    return osshim::GLContext::Create(api, share);
}

#define GLCONTEXT_REQUIRE(context)                                                                                     \
    if ((context) == nullptr)                                                                                          \
    {                                                                                                                  \
        const char* ci = std::getenv("CI");                                                                            \
        if (ci != nullptr && std::string(ci) == "true")                                                                \
            FAIL() << "no OpenGL ES context: " << osshim::LastGLContextError();                                        \
        GTEST_SKIP() << "no OpenGL ES context: " << osshim::LastGLContextError();                                      \
    }

template <typename F> F GLContextSymbol(const char* name)
{
    return reinterpret_cast<F>(dlsym(RTLD_DEFAULT, name));
}

TEST(GLContext, CurrentOrNoneOnTheCallingThread)
{
    auto context = MakeGLContextForTest(2);
    GLCONTEXT_REQUIRE(context);
    EXPECT_EQ(2, context->API());
    EXPECT_EQ(osshim::kNoNativeGLContext, osshim::GetCurrentNativeGLContext());
    ASSERT_TRUE(osshim::GLContext::SetCurrent(context.get()));
    EXPECT_EQ(context.get(), osshim::GLContext::Current());
    EXPECT_EQ(context->NativeHandle(), osshim::GetCurrentNativeGLContext());
    // The GL library is loaded globally: its entry points resolve over the process image.
    auto getString = GLContextSymbol<GLContextGetString>("glGetString");
    ASSERT_NE(nullptr, getString);
    EXPECT_EQ(0, std::string(reinterpret_cast<const char*>(getString(0x1F02))).rfind("OpenGL ES 3", 0));
    ASSERT_TRUE(osshim::GLContext::SetCurrent(nullptr));
    EXPECT_EQ(nullptr, osshim::GLContext::Current());
    EXPECT_EQ(osshim::kNoNativeGLContext, osshim::GetCurrentNativeGLContext());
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
    GLContextSymbol<GLContextBindBuffer>("glBindBuffer")(0x8892, buffer);
    ASSERT_TRUE(osshim::GLContext::SetCurrent(nullptr));

    auto isBuffer = GLContextSymbol<GLContextIsBuffer>("glIsBuffer");
    bool sharedSees = false;
    bool aloneSees = true;
    std::thread worker(
        [&]
        {
            osshim::GLContext::SetCurrent(shared.get());
            sharedSees = isBuffer(buffer) != 0;
            osshim::GLContext::SetCurrent(alone.get());
            aloneSees = isBuffer(buffer) != 0;
            osshim::GLContext::SetCurrent(nullptr);
        });
    worker.join();
    EXPECT_TRUE(sharedSees);
    EXPECT_FALSE(aloneSees);
}
} // namespace
