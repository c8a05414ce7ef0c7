#pragma once

#include <cstdint>
#include <memory>
#include <string>

// The phone OS's GL context object over EGL: an OpenGL ES context for API 2 or 3, optionally sharing
// objects with another context's share group, made current on the calling thread or none. Headless:
// the contexts of the process live on one surfaceless Mesa display and are current without a surface
// (a 1×1 pbuffer when the display cannot do without one). A context is current on one thread at a time.
namespace osshim
{
// The engine's handle of "no current context".
inline constexpr uint64_t kNoNativeGLContext = 0xdeaddeaddeaddeadull;

class GLContext
{
public:
    // Null when EGL gives no display or no context; LastGLContextError tells why.
    static std::unique_ptr<GLContext> Create(int api, const GLContext* shareGroup = nullptr);
    ~GLContext();
    GLContext(const GLContext&) = delete;
    GLContext& operator=(const GLContext&) = delete;

    // Makes `context` current on the calling thread (null: none). False when EGL refuses.
    static bool SetCurrent(GLContext* context);
    // The context this thread made current through SetCurrent, or null.
    static GLContext* Current();

    int API() const { return m_API; }
    uint64_t NativeHandle() const;

private:
    GLContext() = default;

    int m_API = 0;
    void* m_Context = nullptr; // EGLContext
    void* m_Surface = nullptr; // EGLSurface of the pbuffer fallback, else none
};

// The thread's current EGL context as the engine's handle, kNoNativeGLContext when none.
uint64_t GetCurrentNativeGLContext();
// An extension entry point of the GL driver (eglGetProcAddress). Under glvnd any "gl" name yields a
// dispatch stub, so a non-null answer proves nothing: ask only for extensions the context advertises.
void* GetGLExtensionProcAddress(const char* name);
// Why the last Create or SetCurrent failed (empty when it did not).
std::string LastGLContextError();
} // namespace osshim
