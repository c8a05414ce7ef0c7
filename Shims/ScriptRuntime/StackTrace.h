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
// Pushes `method` on the calling thread's record for the scope's life. An entry scope pushes only
// when `method` is not already the innermost call (the runtime's invoke pushed it).
class CallFrameScope
{
public:
    explicit CallFrameScope(const Method* method);
    static CallFrameScope Entry(const Method* method);
    CallFrameScope(CallFrameScope&& other) noexcept : m_Pushed(other.m_Pushed) { other.m_Pushed = false; }
    CallFrameScope(const CallFrameScope&) = delete;
    CallFrameScope& operator=(const CallFrameScope&) = delete;
    CallFrameScope& operator=(CallFrameScope&&) = delete;
    ~CallFrameScope();

private:
    CallFrameScope(const Method* method, bool onlyWhenNotInnermost);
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
