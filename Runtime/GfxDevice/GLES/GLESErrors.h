#pragma once

class ApiGLES;
struct GLESHandle;

// Drains and reports the GL error queue, at most eleven reports per call (the rest stay queued).
// True when GL reported no error at all, or when there is no glGetError entry point.
bool CheckGLErrors(const ApiGLES& api, const char* context, const char* file, int line);
// One report: "context: error", or the error text alone without a context.
void ReportGLError(const char* context, const char* error, const char* file, int line);
// Binds the framebuffer for drawing, asks its status and binds the previous one again; reports nothing.
bool CheckFramebufferStatus(ApiGLES& api, GLESHandle framebuffer);
