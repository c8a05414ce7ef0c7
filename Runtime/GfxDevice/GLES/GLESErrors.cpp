/*
 * Turns GL's queued error codes into log reports and answers whether a framebuffer is complete.
 * CheckGLErrors pulls codes from glGetError one at a time, words each through GLESErrorText and
 * passes it to ReportGLError, which writes the log entry. CheckFramebufferStatus works apart from
 * that path and changes the draw binding just for the length of its query.
 */
#include "Runtime/GfxDevice/GLES/GLESErrors.h"

#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"

namespace
{
const char* GLESErrorText(GLenum error)
{
    switch (error)
    {
    case GL_INVALID_ENUM:
        return "GL_INVALID_ENUM: enum argument out of range";
    case GL_INVALID_VALUE:
        return "GL_INVALID_VALUE: Numeric argument out of range";
    case GL_INVALID_OPERATION:
        return "GL_INVALID_OPERATION: Operation illegal in current state";
    case GL_STACK_OVERFLOW_KHR:
        return "GL_STACK_OVERFLOW_KHR: OpenGL stack overflow";
    case GL_STACK_UNDERFLOW_KHR:
        return "GL_STACK_UNDERFLOW_KHR: OpenGL stack underflow";
    case GL_OUT_OF_MEMORY:
        return "GL_OUT_OF_MEMORY: Not enough memory left to execute command";
    case GL_INVALID_FRAMEBUFFER_OPERATION:
        return "GL_INVALID_FRAMEBUFFER_OPERATION: Framebuffer is not complete or incompatible with command";
    default:
        return "Unknown error";
    }
}

constexpr int kGLESMaxErrorReports = 10;
} // namespace

bool CheckGLErrors(const ApiGLES& api, const char* context, const char* file, int line)
{
    if (api.gl.glGetError == nullptr)
        return true;
    int reported = 0;
    for (;;)
    {
        // Each glGetError call returns one recorded code and clears it, so draining takes repeated
        // calls until GL_NO_ERROR.
        const GLenum error = api.gl.glGetError();
        if (error == GL_NO_ERROR)
            return reported == 0;
        ReportGLError(context, GLESErrorText(error), file, line);
        // Tested after the report and before the increment: the eleventh error finds reported at
        // 10, and 10 > 9 ends the loop. The cap also ends it if glGetError keeps returning errors.
        if (reported > kGLESMaxErrorReports - 1)
        {
            PrintfConsole("GLES: error count exceeds %i, stop reporting errors\n", kGLESMaxErrorReports);
            return false;
        }
        ++reported;
    }
}

void ReportGLError(const char* context, const char* error, const char* file, int line)
{
    EngineString message;
    if (context != nullptr)
    {
        message = context;
        message += ": ";
    }
    message += error;
    ReportLogMessage(message.c_str(), 0, file, line, kLogModeAssert, 0, 0, 0);
}

bool CheckFramebufferStatus(ApiGLES& api, GLESHandle framebuffer)
{
    // Read before the bind below, which would overwrite it.
    const GLESHandle previous = api.GetFramebufferBinding(0);
    api.BindFramebuffer(0, framebuffer);
    const GLenum status = api.gl.glCheckFramebufferStatus(GL_FRAMEBUFFER);
    api.BindFramebuffer(0, previous);
    return status == GL_FRAMEBUFFER_COMPLETE;
}
