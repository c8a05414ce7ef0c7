#pragma once

// What the OpenGL ES device asks of the application shell, which owns the main display's GL context
// and its drawing surface. The shell registers its answers once at start-up (tests register theirs);
// without a registration the answers are those of a shell whose context is already current and never
// lost.
struct GLESShellOperations
{
    // Initialises the main display's rendering for GL API 2 or 3 and makes its context current;
    // answers whether the shell already held a rendering context (without one the device cannot start).
    bool (*initRenderingContext)(int api) = nullptr;
    bool (*makeMainContextCurrent)() = nullptr;
    void (*presentFrame)() = nullptr;
    // Sets `lost` and answers whether the query worked.
    bool (*isContextLost)(bool& lost) = nullptr;
    void (*releaseBlitter)() = nullptr;
};

// Answers the operations it replaces.
GLESShellOperations SetGLESShellOperations(const GLESShellOperations& operations);

bool InitRenderingContextGLES(int api);
bool MakeMainContextCurrentGLES();
void PresentFrameGLES();
bool IsContextLostGLES(bool& lost);
void ReleaseBlitterGLES();
// Detaches the current GL context from the calling thread.
void ReleaseCurrentContextGLES();
