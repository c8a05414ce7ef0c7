#pragma once

// Managed stack traces. Each thread keeps a record of the managed calls in progress: RuntimeInvoke
// pushes the method it calls for the length of the call, and an entry point the engine calls by name
// pushes its own method when C++ reached it directly. Raise copies the record into the exception's
// stack-trace text; System.Diagnostics.StackTrace reads it as frames. The record knows methods only,
// so frames carry no file or line (a hand-built trace may).

#include <cstddef>
#include <cstdint>
#include <string>

#include "Shims/ScriptRuntime/Metadata.h"

namespace scriptrt
{
// One managed call in progress: a link of the calling thread's record, on the native stack, so a call
// pushes and pops with two stores and no allocation.
struct CallFrame
{
    const Method* method;
    const CallFrame* outer;
};
// The calling thread's innermost call in progress; null when none.
extern constinit thread_local const CallFrame* t_InnermostCallFrame;

// Pushes `method` on the calling thread's record for the scope's life. An entry scope pushes only
// when `method` is not already the innermost call (the runtime's invoke pushed it). The scope holds a
// link of the record, so it never moves: Entry's result initialises the caller's variable in place.
class CallFrameScope
{
public:
    explicit CallFrameScope(const Method* method) noexcept : CallFrameScope(method, false) {}
    static CallFrameScope Entry(const Method* method) noexcept { return CallFrameScope(method, true); }
    CallFrameScope(const CallFrameScope&) = delete;
    CallFrameScope& operator=(const CallFrameScope&) = delete;
    ~CallFrameScope()
    {
        if (m_Pushed)
            t_InnermostCallFrame = m_Frame.outer;
    }

private:
    CallFrameScope(const Method* method, bool onlyWhenNotInnermost) noexcept
        : m_Frame{method, t_InnermostCallFrame},
          m_Pushed(!onlyWhenNotInnermost || m_Frame.outer == nullptr || m_Frame.outer->method != method)
    {
        if (m_Pushed)
            t_InnermostCallFrame = &m_Frame;
    }

    CallFrame m_Frame;
    bool m_Pushed;
};

// The number of managed calls in progress on the calling thread.
size_t CallDepth();

// The text an exception raised here carries: one line per call, innermost first,
// "  at Namespace.Class.Method (Type, Type)", lines separated by '\n'; empty with no call in progress.
std::string FormatCallRecord();

// System.Diagnostics.StackTrace: frames innermost first, each a method (null when unknown) with an
// optional file name and line.
class StackTrace final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StackTrace)
public:
    // The calling thread's calls in progress, less the `skipFrames` innermost ones. The runtime knows
    // no files, so the trace has no file information whatever `needFileInfo` asks.
    static StackTrace* Capture(int32_t skipFrames, bool needFileInfo);
    // A trace of `frameCount` empty frames, filled with SetFrame (hand-built traces).
    static StackTrace* New(int32_t frameCount, bool withFileInfo);
    // `fileName` is ignored by a trace without file information.
    void SetFrame(int32_t index, const Method* method, String* fileName, int32_t lineNumber);

    int32_t GetFrameCount() const;
    const Method* GetFrameMethod(int32_t index) const;
    String* GetFrameFileName(int32_t index) const; // null: no file information
    int32_t GetFrameLineNumber(int32_t index) const;

    TypedArray<void*>* methods = nullptr;     // the Method records
    TypedArray<String*>* fileNames = nullptr; // null for a trace without file information
    TypedArray<int32_t>* lineNumbers = nullptr;
};
} // namespace scriptrt
