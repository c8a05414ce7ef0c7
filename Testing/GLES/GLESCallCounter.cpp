/*
 * Puts a counting function in front of each loaded GL entry of one ApiGLES table.
 * GLESCountingEntry::Call finds the counter through a file-wide pointer, records the call, runs
 * the original and then collects its GL errors. One macro list yields the indices, names and
 * wrappers, so an index fits all the arrays. The destructor clears the pointer, so a table copied
 * while the counter lives must not be called afterwards.
 */
#include "Testing/GLES/GLESCallCounter.h"

#include <cstdio>
#include <cstring>
#include <sstream>
#include <type_traits>

#include "Runtime/Core/Assert.h"

namespace
{
GLESCallCounter* s_GLESCallCounterActive = nullptr;

const char* const kGLESEntryNames[kGLESEntryCount] = {
#define VANTO_GLES_ENTRY_NAME(name, type) #name,
    VANTO_GLES_ENTRY_POINTS(VANTO_GLES_ENTRY_NAME)
#undef VANTO_GLES_ENTRY_NAME
};

// Pointers are logged only as null or ptr, so addresses never make two logs differ. Integers are
// widened because a GLboolean is an unsigned char and would print as a character.
template <typename T> void AppendGLESArgument(std::ostringstream& out, T value)
{
    if constexpr (std::is_pointer_v<T>)
        out << (value == nullptr ? "null" : "ptr");
    else if constexpr (std::is_floating_point_v<T>)
        out << value;
    else
        out << static_cast<long long>(value);
}

template <typename... A> std::string FormatGLESArguments(A... args)
{
    std::ostringstream out;
    bool first = true;
    ((out << (first ? "" : ", "), AppendGLESArgument(out, args), first = false), ...);
    return out.str();
}

template <int Index, typename Fn> struct GLESCountingEntry;
// GL functions carry no user data, so the index is part of the type: each entry gets its own Call
// with the signature of the function it replaces.
template <int Index, typename R, typename... A> struct GLESCountingEntry<Index, R(GL_APIENTRY*)(A...)>
{
    static R GL_APIENTRY Call(A... args)
    {
        GLESCallCounter& counter = *s_GLESCallCounterActive;
        counter.Record(Index, counter.Logging() ? FormatGLESArguments(args...) : std::string());
        auto original = reinterpret_cast<R(GL_APIENTRY*)(A...)>(counter.Original(Index));
        if constexpr (std::is_void_v<R>)
        {
            original(args...);
            counter.CheckError(Index);
        }
        else
        {
            R result = original(args...);
            counter.CheckError(Index);
            return result;
        }
    }
};
} // namespace

GLESCallCounter::GLESCallCounter(ApiGLES& api) : m_Api(api), m_Saved(api.gl)
{
    s_GLESCallCounterActive = this;
// A null entry stays null, so code that tests for a function's presence gets the same answer as
// before.
#define VANTO_GLES_ENTRY_WRAP(name, type)                                                                              \
    m_Original[kGLESEntry_##name] = reinterpret_cast<void*>(api.gl.name);                                              \
    if (api.gl.name != nullptr)                                                                                        \
        api.gl.name = &GLESCountingEntry<kGLESEntry_##name, type>::Call;
    VANTO_GLES_ENTRY_POINTS(VANTO_GLES_ENTRY_WRAP)
#undef VANTO_GLES_ENTRY_WRAP
}

GLESCallCounter::~GLESCallCounter()
{
    m_Api.gl = m_Saved;
    s_GLESCallCounterActive = nullptr;
}

int GLESCallCounter::Count(const char* name) const
{
    for (int i = 0; i < kGLESEntryCount; ++i)
        if (std::strcmp(kGLESEntryNames[i], name) == 0)
            return m_Counts[i];
    VANTO_ASSERT(!"GLESCallCounter::Count: no GL entry point has this name");
    return 0;
}

int GLESCallCounter::DrawCalls() const
{
    int draws = 0;
    for (const char* draw : {"glDrawArrays", "glDrawElements", "glDrawArraysInstanced", "glDrawElementsInstanced",
                             "glDrawElementsBaseVertex", "glDrawElementsInstancedBaseVertex", "glDrawArraysIndirect",
                             "glDrawElementsIndirect"})
        draws += Count(draw);
    return draws;
}

int GLESCallCounter::Total() const
{
    int total = 0;
    for (int count : m_Counts)
        total += count;
    return total;
}

void GLESCallCounter::Reset()
{
    for (int& count : m_Counts)
        count = 0;
    m_Log.clear();
    m_Errors.clear();
}

void GLESCallCounter::Record(int index, std::string arguments)
{
    ++m_Counts[index];
    if (m_Logging)
        m_Log.push_back(std::string(kGLESEntryNames[index]) + "(" + arguments + ")");
}

void GLESCallCounter::CheckError(int index)
{
    // Asking glGetError after glGetError would take the caller's next error.
    auto getError = reinterpret_cast<PFNGLGETERRORPROC>(m_Original[kGLESEntry_glGetError]);
    if (index == kGLESEntry_glGetError || getError == nullptr)
        return;
    // GL can hold several error flags and returns one per query, hence the loop. It goes through
    // the saved function, which keeps these queries out of the counts; a later glGetError by the
    // caller no longer finds these errors.
    for (GLenum error = getError(); error != GL_NO_ERROR; error = getError())
    {
        char text[96];
        std::snprintf(text, sizeof(text), "%s: 0x%04x", kGLESEntryNames[index], error);
        m_Errors.push_back(text);
    }
}
