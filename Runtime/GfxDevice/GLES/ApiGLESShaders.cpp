/*
 * Compiles GLSL stages, links them into programs and disposes of both. CompileShader and the link
 * calls only start the work; CheckShader and CheckProgram then read the result, and on failure log
 * it, delete the object and overwrite the caller's name with kGLESInvalidName. The delete methods
 * skip 0 and kGLESInvalidName, so a name that has already been deleted through the same variable
 * can be passed again.
 */
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/GfxDevice/GLES/ApiGLES.h"

GLuint ApiGLES::CompileShader(int stage, const char* source)
{
    // The stage indexes kGLESShaderStage directly, so it must be a valid entry.
    const GLuint shader = gl.glCreateShader(kGLESShaderStage[stage]);
    // The null length array makes GL read the source up to its terminating zero.
    gl.glShaderSource(shader, 1, &source, nullptr);
    gl.glCompileShader(shader);
    return shader;
}

bool ApiGLES::CheckShader(GLuint& shader)
{
    GLint status = GL_FALSE;
    gl.glGetShaderiv(shader, GL_COMPILE_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    GLint logLength = 0;
    gl.glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 0)
    {
        // The extra zeroed byte keeps the text terminated even if GL writes nothing into it.
        std::vector<char> log(static_cast<size_t>(logLength) + 1, '\0');
        gl.glGetShaderInfoLog(shader, logLength, nullptr, log.data());
        GLint sourceLength = 0;
        gl.glGetShaderiv(shader, GL_SHADER_SOURCE_LENGTH, &sourceLength);
        if (sourceLength > 0)
        {
            // The source is read back from GL because only the shader name is at hand here.
            std::vector<char> source(static_cast<size_t>(sourceLength) + 1, '\0');
            gl.glGetShaderSource(shader, sourceLength, nullptr, source.data());
            GLint type = 0;
            gl.glGetShaderiv(shader, GL_SHADER_TYPE, &type);
            const uint32_t stage = GetGLESShaderStageIndex(static_cast<GLenum>(type));
            PrintfConsole("-------- Shader compilation failed\n");
            PrintConsoleLines(source.data(), -1);
            PrintfConsole("-------- failed compiling:\n");
            PrintfConsole("%s\n", stage < 6 ? kGLESShaderStageName[stage] : "");
        }
        PrintfConsole("%s\n", log.data());
    }
    else
    {
        ReportLogMessage("GLSL compilation failed, no infolog provided", 0, "", 686, kLogModeError, 0, 0, 0);
    }
    DeleteShader(shader);
    return false;
}

void ApiGLES::DeleteShader(GLuint& shader)
{
    if (shader == 0 || shader == kGLESInvalidName)
        return;
    gl.glDeleteShader(shader);
    shader = kGLESInvalidName;
}

GLuint ApiGLES::CreateProgram(GLuint vertex, GLuint control, GLuint evaluation, GLuint geometry, GLuint fragment)
{
    const GLuint program = gl.glCreateProgram();
    // A 0 marks an absent stage: vertex 3 and fragment 4 with zeros between give two attachments.
    // Linking is left to LinkProgram, whereas CreateComputeProgram links at once.
    for (GLuint stage : {vertex, control, evaluation, geometry, fragment})
        if (stage != 0)
            gl.glAttachShader(program, stage);
    return program;
}

GLuint ApiGLES::CreateComputeProgram(GLuint compute)
{
    const GLuint program = gl.glCreateProgram();
    gl.glAttachShader(program, compute);
    gl.glLinkProgram(program);
    return program;
}

GLuint ApiGLES::CreateProgramObject()
{
    return gl.glCreateProgram();
}

void ApiGLES::LinkProgram(GLuint program)
{
    gl.glLinkProgram(program);
}

bool ApiGLES::CheckProgram(GLuint& program)
{
    GLint status = GL_FALSE;
    gl.glGetProgramiv(program, GL_LINK_STATUS, &status);
    if (status == GL_TRUE)
        return true;
    GLint logLength = 0;
    gl.glGetProgramiv(program, GL_INFO_LOG_LENGTH, &logLength);
    if (logLength > 0)
    {
        std::vector<char> log(static_cast<size_t>(logLength) + 1, '\0');
        gl.glGetProgramInfoLog(program, logLength, nullptr, log.data());
        ReportLogMessage(Format("-------- GLSL link error: %s\n\n", log.data()).c_str(), 0, "", 746, kLogModeError, 0,
                         0, 0);
    }
    else
    {
        ReportLogMessage("-------- GLSL link failed, no info log provided.", 0, "", 749, kLogModeError, 0, 0, 0);
    }
    DeleteProgram(program);
    return false;
}

void ApiGLES::DeleteProgram(GLuint& program)
{
    if (program == 0 || program == kGLESInvalidName)
        return;
    // GL keeps a program alive while it is current, so it is released first. Clearing the record
    // also stops UseProgram from taking a later program with the same name as already bound.
    if (m_Program == program)
    {
        m_Program = 0;
        gl.glUseProgram(0);
    }
    gl.glDeleteProgram(program);
    program = kGLESInvalidName;
}
