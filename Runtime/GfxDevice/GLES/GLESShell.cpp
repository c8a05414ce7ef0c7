/*
 * Forwards the GLES device's requests to a replaceable set of shell callbacks.
 * SetGLESShellOperations stores a whole set, and the wrappers read the stored set on each call and
 * supply a default where a callback is null. Detaching the context goes straight to
 * osshim::GLContext instead.
 */
#include "Runtime/GfxDevice/GLES/GLESShell.h"

#include "Shims/OS/GLContext.h"

namespace
{
GLESShellOperations& ShellOperationsGLES()
{
    // Built on first use, so a registration made during static initialisation elsewhere finds it
    // ready.
    static GLESShellOperations operations;
    return operations;
}
} // namespace

GLESShellOperations SetGLESShellOperations(const GLESShellOperations& operations)
{
    // A copy, taken before the assignment below replaces the stored set.
    const GLESShellOperations previous = ShellOperationsGLES();
    ShellOperationsGLES() = operations;
    return previous;
}

bool InitRenderingContextGLES(int api)
{
    const GLESShellOperations& shell = ShellOperationsGLES();
    return shell.initRenderingContext == nullptr || shell.initRenderingContext(api);
}

bool MakeMainContextCurrentGLES()
{
    const GLESShellOperations& shell = ShellOperationsGLES();
    if (shell.makeMainContextCurrent != nullptr)
        shell.makeMainContextCurrent();
    return true;
}

void PresentFrameGLES()
{
    const GLESShellOperations& shell = ShellOperationsGLES();
    if (shell.presentFrame != nullptr)
        shell.presentFrame();
}

bool IsContextLostGLES(bool& lost)
{
    // Set first, so a missing callback answers "not lost".
    lost = false;
    const GLESShellOperations& shell = ShellOperationsGLES();
    return shell.isContextLost == nullptr || shell.isContextLost(lost);
}

void ReleaseBlitterGLES()
{
    const GLESShellOperations& shell = ShellOperationsGLES();
    if (shell.releaseBlitter != nullptr)
        shell.releaseBlitter();
}

void ReleaseCurrentContextGLES()
{
    osshim::GLContext::SetCurrent(nullptr);
}
