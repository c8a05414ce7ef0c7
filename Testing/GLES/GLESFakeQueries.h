#pragma once

#include <map>
#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/ApiGLES.h"

// A device described by its answers: the strings, the extension list and integer limits that
// glGetString, glGetStringi, glGetIntegerv and glGetShaderPrecisionFormat give. Installed into a
// wrapper's table (the other entries stay as they are), one fake at a time, for the capability
// rules. Unlisted integers answer 0; GL_NUM_EXTENSIONS is the list's size.
struct GLESFakeQueries
{
    std::string vendor = "Fake";
    std::string renderer = "Fake Renderer";
    std::string version = "OpenGL ES 3.0 Fake 1.0";
    std::vector<std::string> extensions;
    std::map<GLenum, GLint> integers;
    GLint highFloatPrecision = 23;

    explicit GLESFakeQueries(ApiGLES& api);
    ~GLESFakeQueries();
    GLESFakeQueries(const GLESFakeQueries&) = delete;
    GLESFakeQueries& operator=(const GLESFakeQueries&) = delete;

    std::string joinedExtensions;

    // The fake's query entry for a GL name ("glGetString", ...), null for the others: lets a test's
    // symbol lookup hand the fake to ApiGLES::LoadEntryPoints.
    static void* Entry(const char* name);

private:
    ApiGLES& m_Api;
    GLESEntryPoints m_Saved;
};
