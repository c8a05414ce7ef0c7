/*
 * Answers four GL queries from the fields of a GLESFakeQueries instead of a driver. The
 * constructor saves the table and puts the fake functions in; the destructor puts the saved table
 * back. The functions read the live fake through a file-wide pointer at each call, so a test may
 * change the fields after installing it.
 */
#include "Testing/GLES/GLESFakeQueries.h"

namespace
{
GLESFakeQueries* s_GLESFakeQueries = nullptr;

const GLubyte* GL_APIENTRY GLESFakeGetString(GLenum name)
{
    GLESFakeQueries& fake = *s_GLESFakeQueries;
    const std::string* text = nullptr;
    switch (name)
    {
    case GL_VENDOR:
        text = &fake.vendor;
        break;
    case GL_RENDERER:
        text = &fake.renderer;
        break;
    case GL_VERSION:
        text = &fake.version;
        break;
    // The joined text is kept in the fake because the returned pointer must outlive this call. It
    // is rebuilt per query, so {"A", "B"} gives "A B" and an earlier pointer may no longer be
    // valid.
    case GL_EXTENSIONS:
        fake.joinedExtensions.clear();
        for (const std::string& extension : fake.extensions)
            fake.joinedExtensions += (fake.joinedExtensions.empty() ? "" : " ") + extension;
        text = &fake.joinedExtensions;
        break;
    default:
        return nullptr;
    }
    return reinterpret_cast<const GLubyte*>(text->c_str());
}

const GLubyte* GL_APIENTRY GLESFakeGetStringi(GLenum name, GLuint index)
{
    GLESFakeQueries& fake = *s_GLESFakeQueries;
    if (name != GL_EXTENSIONS || index >= fake.extensions.size())
        return nullptr;
    return reinterpret_cast<const GLubyte*>(fake.extensions[index].c_str());
}

void GL_APIENTRY GLESFakeGetIntegerv(GLenum name, GLint* value)
{
    GLESFakeQueries& fake = *s_GLESFakeQueries;
    if (name == GL_NUM_EXTENSIONS)
    {
        *value = static_cast<GLint>(fake.extensions.size());
        return;
    }
    // A name that is not in the map leaves *value untouched, so the caller's initial value stands.
    auto found = fake.integers.find(name);
    if (found != fake.integers.end())
        *value = found->second;
}

void GL_APIENTRY GLESFakeGetShaderPrecisionFormat(GLenum, GLenum, GLint* range, GLint* precision)
{
    // Every shader type and precision gets the same answer: 23 gives the range 127, 127, while 0
    // leaves the range 0, 0 as well.
    range[0] = range[1] = 0;
    *precision = s_GLESFakeQueries->highFloatPrecision;
    if (*precision != 0)
        range[0] = range[1] = 127;
}
} // namespace

// Needs no instance to hand out the functions, but calling them does.
void* GLESFakeQueries::Entry(const char* name)
{
    const std::string text = name;
    if (text == "glGetString")
        return reinterpret_cast<void*>(&GLESFakeGetString);
    if (text == "glGetStringi")
        return reinterpret_cast<void*>(&GLESFakeGetStringi);
    if (text == "glGetIntegerv")
        return reinterpret_cast<void*>(&GLESFakeGetIntegerv);
    if (text == "glGetShaderPrecisionFormat")
        return reinterpret_cast<void*>(&GLESFakeGetShaderPrecisionFormat);
    return nullptr;
}

GLESFakeQueries::GLESFakeQueries(ApiGLES& api) : m_Api(api), m_Saved(api.gl)
{
    s_GLESFakeQueries = this;
    api.gl.glGetString = &GLESFakeGetString;
    api.gl.glGetStringi = &GLESFakeGetStringi;
    api.gl.glGetIntegerv = &GLESFakeGetIntegerv;
    api.gl.glGetShaderPrecisionFormat = &GLESFakeGetShaderPrecisionFormat;
}

GLESFakeQueries::~GLESFakeQueries()
{
    m_Api.gl = m_Saved;
    s_GLESFakeQueries = nullptr;
}
