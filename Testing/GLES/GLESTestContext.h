#pragma once

#include <memory>
#include <string>

#include "Runtime/GfxDevice/GLES/ApiGLES.h"

namespace osshim
{
class GLContext;
}

// A surfaceless OpenGL ES context of API 2 or 3, current on the calling thread while alive, with a
// back-buffer framebuffer (RGBA8 colour, D24S8 depth-stencil renderbuffers) as its default framebuffer.
// Without a context Reason() tells why; tests skip with it, or fail when CI=true (the packages of
// scripts/install-deps give every machine one).
class GLESTestContext
{
public:
    explicit GLESTestContext(int api = 3, int width = 64, int height = 64);
    ~GLESTestContext();
    GLESTestContext(const GLESTestContext&) = delete;
    GLESTestContext& operator=(const GLESTestContext&) = delete;

    bool Valid() const { return m_Context != nullptr; }
    const std::string& Reason() const { return m_Reason; }
    // The record ApiGLES::ResetState takes: the back buffer as default framebuffer.
    GLESContextRecord Record() const { return m_Record; }
    uint64_t NativeHandle() const;
    // Makes the context current on the calling thread again.
    bool MakeCurrent();
    // The raw entry points (by name over the process), for reading state back behind the wrapper.
    const GLESEntryPoints& Raw() const { return m_Raw; }

    // The Mesa environment every test machine rasterises alike in: llvmpipe, no shader cache.
    static void SetEnvironment();

private:
    std::unique_ptr<osshim::GLContext> m_Context;
    std::string m_Reason;
    GLESEntryPoints m_Raw;
    GLESContextRecord m_Record;
    GLuint m_Renderbuffers[2] = {};
};

// Skips the test (or fails it under CI=true) when the context could not be made.
#define VANTO_REQUIRE_GLES_CONTEXT(context)                                                                            \
    do                                                                                                                 \
    {                                                                                                                  \
        if (!(context).Valid())                                                                                        \
        {                                                                                                              \
            const char* ci = std::getenv("CI");                                                                        \
            if (ci != nullptr && std::string(ci) == "true")                                                            \
                FAIL() << "no OpenGL ES context: " << (context).Reason();                                              \
            GTEST_SKIP() << "no OpenGL ES context: " << (context).Reason();                                            \
        }                                                                                                              \
    } while (false)
