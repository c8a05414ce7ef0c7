/*
 * Creates a GL context with no window and builds an off-screen framebuffer to stand in for the
 * back buffer. The entry points are loaded into a table of their own, which the constructor and
 * destructor use directly. The framebuffer's name is kept only in the record, from which the
 * destructor deletes it.
 */
#include "Testing/GLES/GLESTestContext.h"

#include <cstdlib>

#include "Shims/OS/GLContext.h"

// Overwrites values already set, and runs before the context is created because Mesa reads them
// while loading its driver.
void GLESTestContext::SetEnvironment()
{
    setenv("LIBGL_ALWAYS_SOFTWARE", "1", 1);
    setenv("GALLIUM_DRIVER", "llvmpipe", 1);
    setenv("MESA_SHADER_CACHE_DISABLE", "true", 1);
}

GLESTestContext::GLESTestContext(int api, int width, int height)
{
    SetEnvironment();
    m_Context = osshim::GLContext::Create(api);
    if (m_Context == nullptr || !osshim::GLContext::SetCurrent(m_Context.get()))
    {
        m_Reason = osshim::LastGLContextError();
        // Dropping a context that could not be made current makes Valid() false and the destructor
        // return early.
        m_Context.reset();
        return;
    }
    const GLESSymbolLookup lookup = GetProcessGLESSymbolLookup();
    ForEachGLESEntryPoint(
        m_Raw, [&lookup](const char* name, auto& entry)
        { entry = reinterpret_cast<std::remove_reference_t<decltype(entry)>>(lookup.symbol(name, lookup.userData)); });
    m_Raw.glGenRenderbuffers(2, m_Renderbuffers);
    m_Raw.glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[0]);
    m_Raw.glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    m_Raw.glBindRenderbuffer(GL_RENDERBUFFER, m_Renderbuffers[1]);
    m_Raw.glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, width, height);
    m_Raw.glBindRenderbuffer(GL_RENDERBUFFER, 0);
    GLuint framebuffer = 0;
    m_Raw.glGenFramebuffers(1, &framebuffer);
    m_Raw.glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    m_Raw.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, m_Renderbuffers[0]);
    m_Raw.glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, m_Renderbuffers[1]);
    m_Raw.glBindFramebuffer(GL_FRAMEBUFFER, 0);
    m_Record.defaultFramebuffer = {framebuffer, NativeHandle()};
    m_Record.defaultVertexArray = {0, NativeHandle()};
}

GLESTestContext::~GLESTestContext()
{
    if (m_Context == nullptr)
        return;
    // The deletes act on whichever context is current, so this one must be current on the
    // destroying thread. It is released only afterwards, before m_Context is destroyed.
    m_Raw.glDeleteFramebuffers(1, &m_Record.defaultFramebuffer.name);
    m_Raw.glDeleteRenderbuffers(2, m_Renderbuffers);
    osshim::GLContext::SetCurrent(nullptr);
}

uint64_t GLESTestContext::NativeHandle() const
{
    return m_Context != nullptr ? m_Context->NativeHandle() : kGLESNoContext;
}

bool GLESTestContext::MakeCurrent()
{
    return m_Context != nullptr && osshim::GLContext::SetCurrent(m_Context.get());
}
