/*
 * Walks a thread-local linked list of call frames, innermost first, to count them, print them as
 * text or copy them into a stack trace object. A trace holds parallel arrays indexed by frame:
 * methods, plus file names and line numbers when it was created with file info. Capturing stores
 * methods alone, while a trace with file info is created at a fixed length and then filled frame
 * by frame. Allocation needs the class object that registration stores, so it is fetched through
 * an accessor that first calls EnsureCoreLibrary.
 */
#include "Shims/ScriptRuntime/StackTrace.h"

#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptrt
{
namespace
{
// Null until RegisterStackTraces assigns it.
Class* g_StackTraceClass = nullptr;

// A nested class's namespace is its outermost declaring class's.
const std::string& StackTraceNamespaceOf(const Class* klass)
{
    // Needs a non-null class, which FormatCallRecord checks before calling.
    while (klass->declaringType != nullptr)
        klass = klass->declaringType;
    return klass->nameSpace;
}

[[noreturn]] void RaiseFrameIndexOutOfRange()
{
    RaiseCoreException("ArgumentOutOfRangeException", "The frame index is out of range.");
}
} // namespace

// Head of this thread's chain, linked through outer; null means no frames are recorded.
constinit thread_local const CallFrame* t_InnermostCallFrame = nullptr;

size_t CallDepth()
{
    size_t depth = 0;
    for (const CallFrame* frame = t_InnermostCallFrame; frame != nullptr; frame = frame->outer)
        ++depth;
    return depth;
}

std::string FormatCallRecord()
{
    std::string text;
    for (const CallFrame* frame = t_InnermostCallFrame; frame != nullptr; frame = frame->outer)
    {
        const Method* method = frame->method;
        // Text is empty only before the first frame, so newlines fall between frames and none
        // trails.
        if (!text.empty())
            text += '\n';
        text += "  at ";
        if (method->klass != nullptr)
        {
            const std::string& nameSpace = StackTraceNamespaceOf(method->klass);
            if (!nameSpace.empty())
                text += nameSpace + '.';
            text += method->klass->name + '.';
        }
        text += method->name + " (";
        for (size_t p = 0; p < method->parameters.size(); ++p)
        {
            if (p > 0)
                text += ", ";
            const Type* parameter = method->parameters[p];
            text += parameter != nullptr && parameter->klass != nullptr ? parameter->klass->name : "?";
        }
        text += ')';
    }
    return text;
}

StackTrace* StackTrace::Capture(int32_t skipFrames, bool)
{
    // A negative skip counts as 0. With 5 frames, a skip of 2 keeps indices 2 to 4, and a skip of
    // 7 yields a trace of length 0.
    const size_t skip = skipFrames > 0 ? static_cast<size_t>(skipFrames) : 0;
    // Copied before allocating: the collector may run, but nothing it does touches the record.
    std::vector<const Method*> innermostFirst;
    size_t index = 0;
    for (const CallFrame* frame = t_InnermostCallFrame; frame != nullptr; frame = frame->outer, ++index)
        if (index >= skip)
            innermostFirst.push_back(frame->method);
    const size_t count = innermostFirst.size();
    StackTrace* trace = New(static_cast<int32_t>(count), false);
    for (size_t i = 0; i < count; ++i)
        (*trace->methods)[i] = const_cast<Method*>(innermostFirst[i]);
    return trace;
}

StackTrace* StackTrace::New(int32_t frameCount, bool withFileInfo)
{
    // A negative count becomes 0, giving empty arrays.
    const size_t count = frameCount > 0 ? static_cast<size_t>(frameCount) : 0;
    auto* trace = static_cast<StackTrace*>(ObjectNew(StaticClass()));
    if (trace == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory making a stack trace.");
    trace->methods = NewArray<void*>(count);
    if (withFileInfo)
    {
        trace->fileNames = NewArray<String*>(count);
        trace->lineNumbers = NewArray<int32_t>(count);
    }
    // The file arrays are checked only if requested, since otherwise null is their normal state.
    if (trace->methods == nullptr || (withFileInfo && (trace->fileNames == nullptr || trace->lineNumbers == nullptr)))
        RaiseCoreException("OutOfMemoryException", "Out of memory making a stack trace.");
    return trace;
}

void StackTrace::SetFrame(int32_t index, const Method* method, String* fileName, int32_t lineNumber)
{
    // A null methods array counts as length 0, so this check also rejects every index before the
    // array is dereferenced.
    if (index < 0 || index >= GetFrameCount())
        RaiseFrameIndexOutOfRange();
    (*methods)[static_cast<size_t>(index)] = const_cast<Method*>(method);
    // One test covers both arrays because New creates them together or raises. Without them, the
    // file name and line number passed in are dropped.
    if (fileNames != nullptr)
    {
        (*fileNames)[static_cast<size_t>(index)] = fileName;
        (*lineNumbers)[static_cast<size_t>(index)] = lineNumber;
    }
}

int32_t StackTrace::GetFrameCount() const
{
    return methods != nullptr ? static_cast<int32_t>(methods->Length()) : 0;
}

const Method* StackTrace::GetFrameMethod(int32_t index) const
{
    if (index < 0 || index >= GetFrameCount())
        RaiseFrameIndexOutOfRange();
    return static_cast<const Method*>((*methods)[static_cast<size_t>(index)]);
}

String* StackTrace::GetFrameFileName(int32_t index) const
{
    if (index < 0 || index >= GetFrameCount())
        RaiseFrameIndexOutOfRange();
    // Bounds come from methods, which New makes the same length as the file arrays. A trace
    // without file info answers null here, and 0 for the line number.
    return fileNames != nullptr ? (*fileNames)[static_cast<size_t>(index)] : nullptr;
}

int32_t StackTrace::GetFrameLineNumber(int32_t index) const
{
    if (index < 0 || index >= GetFrameCount())
        RaiseFrameIndexOutOfRange();
    return lineNumbers != nullptr ? (*lineNumbers)[static_cast<size_t>(index)] : 0;
}

Class* StackTrace::StaticClass()
{
    // Must come before the read, which would otherwise return whatever was stored earlier,
    // possibly null.
    EnsureCoreLibrary();
    return g_StackTraceClass;
}

void RegisterStackTraces()
{
    g_StackTraceClass =
        RegisterClass({"mscorlib.dll", "System.Diagnostics", "StackTrace", ClassFor<ManagedObject*>(),
                       ClassKind::Object, sizeof(StackTrace), &ConstructObject<StackTrace>, true, nullptr},
                      [](ClassBuilder& c)
                      {
                          c.AddField("methods", &StackTrace::methods, kFieldPrivate);
                          c.AddField("fileNames", &StackTrace::fileNames, kFieldPrivate);
                          c.AddField("lineNumbers", &StackTrace::lineNumbers, kFieldPrivate);
                          c.Flags(kTypePublic);
                      });
}
} // namespace scriptrt
