#include "Shims/ScriptRuntime/StackTrace.h"

#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptrt
{
namespace
{
Class* g_StackTraceClass = nullptr;

// Innermost call last. Method records are never freed, so the record holds no managed reference.
std::vector<const Method*>& ThreadCallRecord()
{
    thread_local std::vector<const Method*> record = []
    {
        std::vector<const Method*> made;
        made.reserve(64);
        return made;
    }();
    return record;
}

// A nested class's namespace is its outermost declaring class's.
const std::string& StackTraceNamespaceOf(const Class* klass)
{
    while (klass->declaringType != nullptr)
        klass = klass->declaringType;
    return klass->nameSpace;
}

[[noreturn]] void RaiseFrameIndexOutOfRange()
{
    RaiseCoreException("ArgumentOutOfRangeException", "The frame index is out of range.");
}
} // namespace

CallFrameScope::CallFrameScope(const Method* method) : CallFrameScope(method, false) {}

CallFrameScope CallFrameScope::Entry(const Method* method)
{
    return CallFrameScope(method, true);
}

CallFrameScope::CallFrameScope(const Method* method, bool onlyWhenNotInnermost) : m_Pushed(false)
{
    std::vector<const Method*>& record = ThreadCallRecord();
    if (onlyWhenNotInnermost && !record.empty() && record.back() == method)
        return;
    record.push_back(method);
    m_Pushed = true;
}

CallFrameScope::~CallFrameScope()
{
    if (m_Pushed)
        ThreadCallRecord().pop_back();
}

size_t CallDepth()
{
    return ThreadCallRecord().size();
}

std::string FormatCallRecord()
{
    const std::vector<const Method*>& record = ThreadCallRecord();
    std::string text;
    for (size_t i = record.size(); i-- > 0;)
    {
        const Method* method = record[i];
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
    const std::vector<const Method*>& record = ThreadCallRecord();
    const size_t skip = skipFrames > 0 ? static_cast<size_t>(skipFrames) : 0;
    const size_t count = record.size() > skip ? record.size() - skip : 0;
    // Copied before allocating: the collector may run, but nothing it does touches the record.
    std::vector<const Method*> innermostFirst(record.rbegin() + static_cast<ptrdiff_t>(record.size() - count),
                                              record.rend());
    StackTrace* trace = New(static_cast<int32_t>(count), false);
    for (size_t i = 0; i < count; ++i)
        (*trace->methods)[i] = const_cast<Method*>(innermostFirst[i]);
    return trace;
}

StackTrace* StackTrace::New(int32_t frameCount, bool withFileInfo)
{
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
    if (trace->methods == nullptr || (withFileInfo && (trace->fileNames == nullptr || trace->lineNumbers == nullptr)))
        RaiseCoreException("OutOfMemoryException", "Out of memory making a stack trace.");
    return trace;
}

void StackTrace::SetFrame(int32_t index, const Method* method, String* fileName, int32_t lineNumber)
{
    if (index < 0 || index >= GetFrameCount())
        RaiseFrameIndexOutOfRange();
    (*methods)[static_cast<size_t>(index)] = const_cast<Method*>(method);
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
