/*
 * Turns call stacks and exception chains into text with one line per frame, and tidies such text
 * afterwards. The two methods that capture the current stack first enter a frame for themselves
 * and then skip it, and every captured or given trace goes through the same formatter. Text is
 * handled as UTF-8 and converted from and to runtime strings at the edges. The project folder is
 * the only state kept between calls: it is stored with forward slashes, so each path has its
 * backslashes converted before the folder is looked for. The class registration at the end
 * supplies the method entries that the capturing methods look up by name.
 */
#include "ScriptingAPI/Logging/StackTraceUtility.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::String;

// The fixed texts of the trace format.
constexpr std::string_view kTraceNamespaceSeparator = ".";
constexpr std::string_view kTraceMethodSeparator = ":"; // also between file and line
constexpr std::string_view kTraceOpenParenthesis = "(";
constexpr std::string_view kTraceCloseParenthesis = ")";
constexpr std::string_view kTraceParameterSeparator = ", ";
constexpr std::string_view kTraceLocationPrefix = " (at ";
constexpr std::string_view kTraceLineBreak = "\n";
constexpr std::string_view kTraceMessageSeparator = ": ";
constexpr std::string_view kTraceRethrowPrefix = "Rethrow as ";
constexpr std::string_view kTraceBackslash = "\\";
constexpr std::string_view kTraceSlash = "/";

// Frames of the runtime and of this API's log path: a reader wants the code that logged.
constexpr std::array<std::string_view, 6> kTraceSystemPrefixes = {
    "System.",
    "VantoEngine.Debug:",
    "VantoEngine.Logger:",
    "VantoEngine.DebugLogHandler:",
    "VantoEngine.StackTraceUtility:",
    "VantoEngine.Application:CallLogCallback",
};

// PostprocessStacktrace's filters, by role.
constexpr std::string_view kTraceConsoleTrailer = "(Filename: ";        // the console's long-form trailer line
constexpr std::string_view kTraceStopAt = "VantoEngine.SetupCoroutine"; // outer frames are the engine's own
// Looked for anywhere in a line and dropped whether or not the caller asks for stripping, unlike
// the system prefixes, which count only at the start of a line.
constexpr std::array<std::string_view, 3> kTraceDroppedFrames = {
    "VantoEngine.StackTraceUtility:",
    "VantoEngine.DebugLogHandler:Internal_Log",
    "VantoEngine.Application:CallLogCallback",
};
constexpr std::string_view kTraceEngineTrailerOpen = "["; // the engine's "[file line N]" line
// The leading space belongs to the marker, so cutting the offset leaves no double space behind.
constexpr std::string_view kTraceBracketOpen = " [0x";
constexpr std::string_view kTraceBracketClose = "]";
constexpr std::string_view kTraceAtWord = "at ";
constexpr std::string_view kTraceRemovedNamespace = "System.Runtime.CompilerServices.";
constexpr std::string_view kTraceInMarker = " in: ";

std::string TraceUtf8(const String* text)
{
    return scriptrt::StringToUTF8(text);
}

String* TraceString(const std::string& text)
{
    return scriptrt::StringNewLen(text.data(), text.size());
}

// The length of the white-space character (as the runtime's Trim counts it) at `at`, or 0.
size_t TraceWhiteSpaceLength(std::string_view text, size_t at)
{
    // Reading past the end gives 0, which matches none of the sequences below, so a character cut
    // off at the end of the text counts as no white space.
    const auto byte = [&](size_t i) { return i < text.size() ? static_cast<unsigned char>(text[i]) : 0u; };
    const unsigned first = byte(at);
    if (first == ' ' || (first >= 0x09 && first <= 0x0D))
        return 1;
    // U+0085 and the no-break space U+00A0, as UTF-8.
    if (first == 0xC2 && (byte(at + 1) == 0x85 || byte(at + 1) == 0xA0))
        return 2;
    // U+1680.
    if (first == 0xE1 && byte(at + 1) == 0x9A && byte(at + 2) == 0x80)
        return 3;
    if (first == 0xE2 && byte(at + 1) == 0x80)
    {
        // Third bytes 80 to 8A cover U+2000 to U+200A; A8, A9 and AF are U+2028, U+2029 and
        // U+202F.
        const unsigned third = byte(at + 2);
        if ((third >= 0x80 && third <= 0x8A) || third == 0xA8 || third == 0xA9 || third == 0xAF)
            return 3;
    }
    // U+205F here, and U+3000 in the next test.
    if (first == 0xE2 && byte(at + 1) == 0x81 && byte(at + 2) == 0x9F)
        return 3;
    if (first == 0xE3 && byte(at + 1) == 0x80 && byte(at + 2) == 0x80)
        return 3;
    return 0;
}

// UTF-8 can't be read backwards directly, so this tries the last one, two and three bytes and
// accepts a width only if the character found there fills it exactly. For a trailing U+00A0, width
// 1 sees the lone byte A0 and fails, then width 2 sees C2 A0 and matches. This way no character is
// cut in half.
bool TraceEndsWithWhiteSpace(std::string_view text, size_t& length)
{
    for (size_t width = 1; width <= 3 && width <= text.size(); ++width)
        if (TraceWhiteSpaceLength(text, text.size() - width) == width)
        {
            length = width;
            return true;
        }
    return false;
}

// The result is a view into the caller's text and is valid only as long as that text lives
// unchanged.
std::string_view TraceTrim(std::string_view text)
{
    size_t length = 0;
    while (!text.empty() && (length = TraceWhiteSpaceLength(text, 0)) != 0)
        text.remove_prefix(length);
    while (!text.empty() && TraceEndsWithWhiteSpace(text, length))
        text.remove_suffix(length);
    return text;
}

void TraceReplaceAll(std::string& text, std::string_view from, std::string_view to)
{
    // An empty search text is found at every position, so the loop below would not end. This
    // happens in practice while no project folder is set.
    if (from.empty())
        return;
    // The search goes on behind the inserted text, so a replacement is not scanned again: removing
    // "ab" from "aabb" gives "ab".
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

// A nested class's namespace is its outermost declaring class's.
const std::string& TraceNamespaceOf(const scriptrt::Class* klass)
{
    while (klass->declaringType != nullptr)
        klass = klass->declaringType;
    return klass->nameSpace;
}

// The log path's own frames keep no location: it would name this API, not the code that logged.
bool TraceIsLogPathLocation(const scriptrt::Method* method, const scriptrt::Class* type)
{
    const std::string& nameSpace = TraceNamespaceOf(type);
    if (nameSpace != "VantoEngine")
        return false;
    if (type->name == "Debug" || type->name == "Logger" || type->name == "DebugLogHandler" ||
        type->name == "StackTraceUtility")
        return true;
    return method->name == "CallLogCallback" && type->name == "Application";
}

// The match is on the very start of the line, so indentation hides a prefix. PostprocessStacktrace
// passes lines already trimmed.
bool TraceIsSystemLine(std::string_view line)
{
    for (std::string_view prefix : kTraceSystemPrefixes)
        if (line.starts_with(prefix))
            return true;
    return false;
}

// The name and argument count must agree with the registration at the end, or the lookup won't
// find the method.
const scriptrt::Method* TraceEntryMethod(const char* name, int argumentCount)
{
    return scriptrt::ClassGetMethodFromName(StackTraceUtility::StaticClass(), name, argumentCount);
}

std::string TraceFormat(const scriptrt::StackTrace* trace, const std::string& folder)
{
    std::string text;
    text.reserve(255);
    const int32_t count = trace->GetFrameCount();
    for (int32_t i = 0; i < count; ++i)
    {
        const scriptrt::Method* method = trace->GetFrameMethod(i);
        // Without a method and its class there is nothing to name, so the frame gives no line at
        // all, not even an empty one.
        if (method == nullptr || method->klass == nullptr)
            continue;
        const scriptrt::Class* type = method->klass;
        // Only the namespace is taken from the outermost class. The names of the declaring classes
        // are not added to the type's own name.
        const std::string& nameSpace = TraceNamespaceOf(type);
        if (!nameSpace.empty())
        {
            text += nameSpace;
            text += kTraceNamespaceSeparator;
        }
        text += type->name;
        text += kTraceMethodSeparator;
        text += method->name;
        text += kTraceOpenParenthesis;
        for (size_t p = 0; p < method->parameters.size(); ++p)
        {
            if (p > 0)
                text += kTraceParameterSeparator;
            // A parameter without a class prints nothing, but its separator stays, so the number
            // of parameters can still be read.
            const scriptrt::Type* parameter = method->parameters[p];
            if (parameter != nullptr && parameter->klass != nullptr)
                text += parameter->klass->name;
        }
        text += kTraceCloseParenthesis;
        const String* file = trace->GetFrameFileName(i);
        if (file != nullptr && !TraceIsLogPathLocation(method, type))
        {
            std::string path = TraceUtf8(file);
            // Must come before the folder test, since the stored folder has only forward slashes.
            TraceReplaceAll(path, kTraceBackslash, kTraceSlash);
            // Only a leading folder is cut. With "C:/Work/Game", the path
            // "C:/Work/Game/Scripts/Probe.cpp" becomes "/Scripts/Probe.cpp", and an empty folder
            // cuts nothing.
            if (path.starts_with(folder))
                path.erase(0, folder.size());
            text += kTraceLocationPrefix;
            text += path;
            text += kTraceMethodSeparator;
            text += std::to_string(trace->GetFrameLineNumber(i));
            text += kTraceCloseParenthesis;
        }
        text += kTraceLineBreak;
    }
    return text;
}

// The first entry is the exception object itself; the other two are addresses of string slots,
// which the call fills. Null is returned because the method has no result.
scriptrt::ManagedObject* InvokeExtractStringFromException(const scriptrt::Method*, void*, void** args)
{
    StackTraceUtility::ExtractStringFromExceptionInternal(
        static_cast<scriptrt::ManagedObject*>(args[0]), static_cast<String**>(args[1]), static_cast<String**>(args[2]));
    return nullptr;
}
} // namespace

String* StackTraceUtility::projectFolder = nullptr;

String* StackTraceUtility::ExtractStackTrace()
{
    static const scriptrt::Method* const self = TraceEntryMethod("ExtractStackTrace", 0);
    // The scope stays open until the return, so this method is on the call record while the stack
    // is captured. That makes skipping one frame right for direct C++ calls too; without the scope
    // the caller itself would be skipped.
    const scriptrt::CallFrameScope frame = scriptrt::CallFrameScope::Entry(self);
    return ExtractFormattedStackTrace(scriptrt::StackTrace::Capture(1, true));
}

String* StackTraceUtility::ExtractFormattedStackTrace(scriptrt::StackTrace* stackTrace)
{
    if (stackTrace == nullptr)
        RaiseNullReference();
    return TraceString(TraceFormat(stackTrace, TraceUtf8(projectFolder)));
}

void StackTraceUtility::ExtractStringFromExceptionInternal(scriptrt::ManagedObject* exceptionObject, String** message,
                                                           String** stackTrace)
{
    static const scriptrt::Method* const self = TraceEntryMethod("ExtractStringFromExceptionInternal", 3);
    const scriptrt::CallFrameScope frame = scriptrt::CallFrameScope::Entry(self);
    if (exceptionObject == nullptr)
        scriptrt::RaiseCoreException("ArgumentException",
                                     "ExtractStringFromExceptionInternal called with null exception");
    if (!scriptrt::ClassIsSubclassOf(scriptrt::ObjectGetClass(exceptionObject), scriptrt::Exception::StaticClass(),
                                     false))
        scriptrt::RaiseCoreException(
            "ArgumentException", "ExtractStringFromExceptionInternal called with an object that is not an exception");
    // Valid only after the subclass check above, as the cast itself checks nothing.
    auto* exception = static_cast<scriptrt::Exception*>(exceptionObject);

    std::string text;
    text.reserve(exception->stackTrace != nullptr ? 2 * static_cast<size_t>(exception->stackTrace->Length()) : 512);
    std::string name;
    std::string accumulated;
    std::string current;
    for (scriptrt::Exception* e = exception; e != nullptr; e = e->innerException)
    {
        current = TraceUtf8(e->stackTrace);
        if (!accumulated.empty())
            current = current + std::string(kTraceLineBreak) + accumulated;
        name = scriptrt::ObjectGetClass(e)->name;
        const std::string eMessage = TraceUtf8(e->message);
        // Trimming only decides whether the message is blank. A message that has text is added
        // with its own spaces.
        if (!TraceTrim(eMessage).empty())
            name = name + std::string(kTraceMessageSeparator) + eMessage;
        // The innermost exception gets no rethrow line, because its name is handed out through the
        // message.
        if (e->innerException != nullptr)
        {
            current = std::string(kTraceRethrowPrefix) + name + std::string(kTraceLineBreak) + current;
            accumulated = current;
        }
    }
    text += current;
    text += kTraceLineBreak;
    // The chain's own text is followed by the stack of whoever called this method, with this
    // method's frame skipped.
    text += TraceFormat(scriptrt::StackTrace::Capture(1, true), TraceUtf8(projectFolder));
    *message = TraceString(name);
    *stackTrace = TraceString(text);
}

String* StackTraceUtility::PostprocessStacktrace(String* oldString, bool strip)
{
    if (oldString == nullptr)
        return scriptrt::StringNew("");
    // The line views below point into this string, so it must outlive them and stay unmodified.
    const std::string old = TraceUtf8(oldString);
    std::vector<std::string_view> lines;
    // Splits at line feeds; the part after the last one counts as a line too. Trimming also takes
    // the carriage return of a CR LF ending.
    for (size_t start = 0;;)
    {
        const size_t end = old.find('\n', start);
        lines.push_back(TraceTrim(std::string_view(old).substr(start, end == std::string::npos ? end : end - start)));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    const std::string folder = TraceUtf8(projectFolder);
    std::string text;
    text.reserve(old.size());
    std::string line;
    for (size_t j = 0; j < lines.size(); ++j)
    {
        // Edits go to a copy, so the look-ahead to the next line sees unedited text.
        line.assign(lines[j]);
        if (line.empty() || line.starts_with(kTraceConsoleTrailer))
            continue;
        if (strip)
        {
            // Ends the whole loop: this line and everything after it are left out.
            if (line.starts_with(kTraceStopAt))
                break;
            // Of several system lines in a row only the last is kept, as the call that leads to
            // the code behind it, and it loses its location. A system line at the very end has no
            // successor and is not touched here.
            if (j + 1 < lines.size() && TraceIsSystemLine(line))
            {
                if (TraceIsSystemLine(lines[j + 1]))
                    continue;
                const size_t location = line.find(kTraceLocationPrefix);
                if (location != std::string::npos)
                    line.erase(location);
            }
        }
        bool dropped = false;
        for (std::string_view filter : kTraceDroppedFrames)
            dropped = dropped || line.find(filter) != std::string::npos;
        if (dropped)
            continue;
        if (strip && line.starts_with(kTraceEngineTrailerOpen) && line.ends_with(kTraceBracketClose))
            continue;
        if (line.starts_with(kTraceAtWord))
            line.erase(0, kTraceAtWord.size());
        const size_t open = line.find(kTraceBracketOpen);
        if (open != std::string::npos)
        {
            // Searching from the opening marker keeps an earlier bracket, such as that of an array
            // type, from being taken as the end. "A.B () [0x0001a] in: x" becomes "A.B () in: x".
            const size_t close = line.find(kTraceBracketClose, open);
            if (close != std::string::npos && close > open)
                line.erase(open, close + kTraceBracketClose.size() - open);
        }
        TraceReplaceAll(line, kTraceRemovedNamespace, "");
        // Slashes are converted before the folder is removed, or a path with backslashes would not
        // match it.
        TraceReplaceAll(line, kTraceBackslash, kTraceSlash);
        TraceReplaceAll(line, folder, ""); // an empty folder removes nothing
        // Taken from the right, so the last marker starts the location. "A.B () in: A.cpp:7"
        // becomes "A.B () (at A.cpp:7)", with the closing parenthesis added at the end of the
        // line.
        const size_t in = line.rfind(kTraceInMarker);
        if (in != std::string::npos)
        {
            line.replace(in, kTraceInMarker.size(), kTraceLocationPrefix);
            line += kTraceCloseParenthesis;
        }
        text += line;
        text += kTraceLineBreak;
    }
    return TraceString(text);
}

void StackTraceUtility::SetProjectFolder(String* folder)
{
    if (folder == nullptr)
        RaiseNullReference();
    std::string text = TraceUtf8(folder);
    // A final slash is kept as given and decides how shortened paths begin: "/proj/" leaves
    // "Scripts/A.cpp", while "/proj" leaves "/Scripts/A.cpp".
    TraceReplaceAll(text, kTraceBackslash, kTraceSlash);
    projectFolder = TraceString(text);
}

bool StackTraceUtility::IsSystemStacktraceType(scriptrt::ManagedObject* name)
{
    if (name == nullptr)
        RaiseNullReference();
    auto* text = static_cast<String*>(CheckedCast(name, scriptrt::ClassFor<String*>()));
    return TraceIsSystemLine(TraceUtf8(text));
}

SCRIPTRT_CLASS(StackTraceUtility, "VantoEngine.dll", "VantoEngine", "StackTraceUtility", scriptrt::ManagedObject)
{
    // Sealed and abstract together are how the runtime's metadata marks a static class.
    c.Sealed().Abstract();
    c.AddStaticField("projectFolder", &StackTraceUtility::projectFolder, scriptrt::kFieldPrivate);
    c.AddMethod<&StackTraceUtility::ExtractStackTrace>("ExtractStackTrace");
    c.AddMethod<&StackTraceUtility::ExtractFormattedStackTrace>("ExtractFormattedStackTrace");
    // By hand: the runtime's metadata has no by-reference parameters, so the invoker writes through them.
    scriptrt::Method& extract = c.AddMethod("ExtractStringFromExceptionInternal", &InvokeExtractStringFromException,
                                            scriptrt::kMethodPublic | scriptrt::kMethodStatic);
    // Three entries, so that a lookup with an argument count of 3 finds the method. The two
    // strings are listed by value although the invoker receives their addresses.
    extract.parameters = {&scriptrt::ClassFor<scriptrt::ManagedObject*>()->byValue,
                          &scriptrt::ClassFor<String*>()->byValue, &scriptrt::ClassFor<String*>()->byValue};
    extract.returnType = &scriptrt::ClassFor<void>()->byValue;
    c.AddMethod<&StackTraceUtility::PostprocessStacktrace>("PostprocessStacktrace");
    c.AddMethod<&StackTraceUtility::SetProjectFolder>("SetProjectFolder");
    c.AddMethod<&StackTraceUtility::IsSystemStacktraceType>("IsSystemStacktraceType");
}
} // namespace VantoEngine
