#pragma once

#include <string>
#include <vector>

#include "Runtime/GfxDevice/GLES/ApiGLES.h"

enum GLESEntryIndex : int
{
#define VANTO_GLES_ENTRY_INDEX(name, type) kGLESEntry_##name,
    VANTO_GLES_ENTRY_POINTS(VANTO_GLES_ENTRY_INDEX)
#undef VANTO_GLES_ENTRY_INDEX
        kGLESEntryCount
};

// Swaps every loaded entry of a wrapper's table for one that counts calls per name, can log the name
// with its arguments, checks glGetError after the call (recording "name: 0x0502") and forwards. One
// counter at a time; the table is restored when it goes.
class GLESCallCounter
{
public:
    explicit GLESCallCounter(ApiGLES& api);
    ~GLESCallCounter();
    GLESCallCounter(const GLESCallCounter&) = delete;
    GLESCallCounter& operator=(const GLESCallCounter&) = delete;

    // A name that is no entry point asserts: a misspelt name would otherwise count nothing unseen.
    int Count(const char* name) const;
    int Total() const;
    // Every draw entry point, plain, instanced, base-vertex and indirect.
    int DrawCalls() const;
    void Reset();
    void SetLogging(bool on) { m_Logging = on; }
    // "glBindFramebuffer(36160, 3)" per call while logging.
    const std::vector<std::string>& Log() const { return m_Log; }
    const std::vector<std::string>& Errors() const { return m_Errors; }

    // Called by the wrappers.
    void Record(int index, std::string arguments);
    void CheckError(int index);
    void* Original(int index) const { return m_Original[index]; }
    bool Logging() const { return m_Logging; }

private:
    ApiGLES& m_Api;
    GLESEntryPoints m_Saved;
    void* m_Original[kGLESEntryCount] = {};
    int m_Counts[kGLESEntryCount] = {};
    bool m_Logging = false;
    std::vector<std::string> m_Log;
    std::vector<std::string> m_Errors;
};
