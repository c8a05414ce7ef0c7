// StackTraceUtility is pure scripting-side code: the frames of the runtime's call record and of
// hand-built traces, exception chains flattened, and traces cleaned for the console.

#include <gtest/gtest.h>

#include <string>

#include "ScriptingAPI/Logging/StackTraceUtility.h"
#include "ScriptingAPI/ScriptingApiTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace stacktraceutilityfaketests
{
using scriptrt::ManagedObject;
using scriptrt::String;
using VantoEngine::StackTraceUtility;

// A script class whose methods ask for the trace, once through the runtime and once directly.
class TraceProbe final : public ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(TraceProbe)
public:
    // The parameters are unused; they give the trace a parameter list to print.
    static String* Direct(int32_t, String*) { return StackTraceUtility::ExtractStackTrace(); }
    // Looks the method up by name and invokes it as the engine would, so the runtime enters the
    // frame for ExtractStackTrace.
    static String* ThroughInvoke()
    {
        const scriptrt::Method* extract =
            scriptrt::ClassGetMethodFromName(StackTraceUtility::StaticClass(), "ExtractStackTrace", 0);
        ManagedObject* exception = nullptr;
        return static_cast<String*>(scriptrt::RuntimeInvoke(extract, nullptr, nullptr, &exception));
    }
};

// The names given here, and not the C++ namespace, are what the expected traces below show.
SCRIPTRT_CLASS(TraceProbe, "StackTraceUtilityTests.dll", "Game.Probes", "TraceProbe", ManagedObject)
{
    c.AddMethod<&TraceProbe::Direct>("Direct");
    c.AddMethod<&TraceProbe::ThroughInvoke>("ThroughInvoke");
}

std::string TraceText(String* text)
{
    return scriptrt::StringToUTF8(text);
}

// Calls a probe through the runtime, which puts the probe on the call record; a plain C++ call
// would leave it out of the trace. The count -1 accepts any number of parameters, so one helper
// serves both probes.
String* TraceInvoke(const char* name, void** args)
{
    ManagedObject* exception = nullptr;
    ManagedObject* result = scriptrt::RuntimeInvoke(
        scriptrt::ClassGetMethodFromName(TraceProbe::StaticClass(), name, -1), nullptr, args, &exception);
    // With an address for the exception passed in, a raised one is reported there, so it has to be
    // checked before the result is used.
    EXPECT_EQ(nullptr, exception);
    return static_cast<String*>(result);
}

// Writes the trace and the inner exception straight into the object without raising it, so the
// expected text is known exactly. A null trace stands for an exception that was never raised, and
// a null inner one ends the chain.
scriptrt::Exception* TraceException(const char* name, const char* message, const char* trace,
                                    scriptrt::Exception* inner = nullptr)
{
    auto* made = static_cast<scriptrt::Exception*>(
        scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), "System", name, message));
    made->stackTrace = trace != nullptr ? scriptrt::StringNew(trace) : nullptr;
    made->innerException = inner;
    return made;
}

class StackTraceUtilityFakeTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        // The folder is static and outlives a test. It is cleared on both sides so that neither an
        // earlier test nor this one changes how later paths are shortened.
        StackTraceUtility::projectFolder = nullptr;
    }
    void TearDown() override { StackTraceUtility::projectFolder = nullptr; }
};

// The trace leaves out ExtractStackTrace's own frame whether the runtime or C++ called it.
TEST_F(StackTraceUtilityFakeTest, ExtractStackTraceListsTheCallersWithoutItself)
{
    int32_t number = 1;
    // The integer is passed by address and the string as the object itself, here null. Neither
    // value reaches the trace, which names only the parameter types.
    void* args[] = {&number, nullptr};
    EXPECT_EQ("Game.Probes.TraceProbe:Direct(Int32, String)\n", TraceText(TraceInvoke("Direct", args)));
    EXPECT_EQ("Game.Probes.TraceProbe:ThroughInvoke()\n", TraceText(TraceInvoke("ThroughInvoke", nullptr)));
    EXPECT_EQ("", TraceText(StackTraceUtility::ExtractStackTrace())); // no managed caller
}

TEST_F(StackTraceUtilityFakeTest, HandBuiltFramesFormatTheirLocations)
{
    // Set with backslashes to show that they are converted on storing. The folder has no final
    // slash, which is why the first expected location starts with "/Scripts".
    StackTraceUtility::SetProjectFolder(scriptrt::StringNew("C:\\Work\\Game"));
    EXPECT_EQ("C:/Work/Game", TraceText(StackTraceUtility::projectFolder));
    const scriptrt::Method* direct = scriptrt::ClassGetMethodFromName(TraceProbe::StaticClass(), "Direct", 2);
    const scriptrt::Method* extract =
        scriptrt::ClassGetMethodFromName(StackTraceUtility::StaticClass(), "ExtractStackTrace", 0);
    // Five slots, one for each frame set below. Only four lines are expected, because the frame
    // without a method gives none.
    scriptrt::StackTrace* trace = scriptrt::StackTrace::New(5, true);
    trace->SetFrame(0, direct, scriptrt::StringNew("C:\\Work\\Game\\Scripts\\Probe.cpp"), 12);
    trace->SetFrame(1, nullptr, scriptrt::StringNew("lost.cpp"), 1);     // no method: no line at all
    trace->SetFrame(2, direct, nullptr, 0);                              // no file: ends after ')'
    trace->SetFrame(3, extract, scriptrt::StringNew("Utility.cpp"), 40); // the log path's own: no location
    // A path outside the project folder is printed whole.
    trace->SetFrame(4, direct, scriptrt::StringNew("/elsewhere/A.cpp"), 7);

    EXPECT_EQ("Game.Probes.TraceProbe:Direct(Int32, String) (at /Scripts/Probe.cpp:12)\n"
              "Game.Probes.TraceProbe:Direct(Int32, String)\n"
              "VantoEngine.StackTraceUtility:ExtractStackTrace()\n"
              "Game.Probes.TraceProbe:Direct(Int32, String) (at /elsewhere/A.cpp:7)\n",
              TraceText(StackTraceUtility::ExtractFormattedStackTrace(trace)));
}

TEST_F(StackTraceUtilityFakeTest, NestedExceptionsGiveRethrowLinesAndTheInnermostMessage)
{
    // Built from the inside out, since each exception needs its inner one at creation. The call
    // below gets the outermost.
    scriptrt::Exception* inner = TraceException("FormatException", "bad digit", "  at Inner.Parse ()");
    scriptrt::Exception* middle =
        TraceException("InvalidOperationException", "  ", "  at Middle.Load ()", inner); // blank message
    scriptrt::Exception* outer = TraceException("Exception", "load failed", "  at Outer.Start ()", middle);
    String* message = nullptr;
    String* trace = nullptr;
    // No managed code calls this test, so the current stack adds no lines and the trace ends right
    // after the outermost exception's text.
    StackTraceUtility::ExtractStringFromExceptionInternal(outer, &message, &trace);

    EXPECT_EQ("FormatException: bad digit", TraceText(message));
    // Each rethrow line names the exception whose trace follows it. The middle one has a blank
    // message, so its line ends after the type name without a colon.
    EXPECT_EQ("  at Inner.Parse ()\n"
              "Rethrow as InvalidOperationException\n"
              "  at Middle.Load ()\n"
              "Rethrow as Exception: load failed\n"
              "  at Outer.Start ()\n",
              TraceText(trace));

    // A blank message leaves the type name alone; an exception never raised has no trace text.
    StackTraceUtility::ExtractStringFromExceptionInternal(TraceException("InvalidCastException", " \t\n", nullptr),
                                                          &message, &trace);
    EXPECT_EQ("InvalidCastException", TraceText(message));
    // The line break that always follows the chain's text is all that remains when both that text
    // and the current stack are empty.
    EXPECT_EQ("\n", TraceText(trace));
}

TEST_F(StackTraceUtilityFakeTest, ExceptionTextRefusesNullAndNonExceptions)
{
    String* message = nullptr;
    String* trace = nullptr;
    const std::string nullRaised = scriptingapitests::Raised(
        [&] { StackTraceUtility::ExtractStringFromExceptionInternal(nullptr, &message, &trace); });
    // Position 0 and not merely found: the raised text has to begin with the full type name.
    EXPECT_EQ(0u, nullRaised.find("System.ArgumentException")) << nullRaised;
    const std::string objectRaised = scriptingapitests::Raised(
        [&] { StackTraceUtility::ExtractStringFromExceptionInternal(scriptrt::StringNew("x"), &message, &trace); });
    EXPECT_EQ(0u, objectRaised.find("System.ArgumentException")) << objectRaised;
    // Both cases raise the same type, so only their messages tell them apart.
    EXPECT_NE(nullRaised, objectRaised);
}

// The engine calls it through the runtime with two out arguments.
TEST_F(StackTraceUtilityFakeTest, ExceptionTextThroughTheRuntimesInvokeFillsBothOutArguments)
{
    const scriptrt::Method* extract =
        scriptrt::ClassGetMethodFromName(StackTraceUtility::StaticClass(), "ExtractStringFromExceptionInternal", 3);
    ManagedObject* message = nullptr;
    ManagedObject* trace = nullptr;
    // The exception goes in as the object itself, while the two results are given as addresses
    // that the invoker writes through.
    void* args[] = {TraceException("FormatException", "x", "  at A.B ()"), &message, &trace};
    ManagedObject* exception = nullptr;
    scriptrt::RuntimeInvoke(extract, nullptr, args, &exception);
    ASSERT_EQ(nullptr, exception);
    EXPECT_EQ("FormatException: x", TraceText(static_cast<String*>(message)));
    EXPECT_EQ("  at A.B ()\n", TraceText(static_cast<String*>(trace))); // the invoke's own frame is skipped
}

TEST_F(StackTraceUtilityFakeTest, PostprocessOfNothingIsEmpty)
{
    EXPECT_EQ("", TraceText(StackTraceUtility::PostprocessStacktrace(nullptr, true)));
    // Every piece, including the lone carriage return, trims to nothing, so no line is written and
    // no line break either.
    EXPECT_EQ("", TraceText(StackTraceUtility::PostprocessStacktrace(scriptrt::StringNew(" \n\t\n\r\n  "), false)));
    EXPECT_EQ("", TraceText(StackTraceUtility::PostprocessStacktrace(scriptrt::StringNew(""), true)));
}

TEST_F(StackTraceUtilityFakeTest, PostprocessDropsTheLogPathAndTheProjectFolder)
{
    // With the final slash included, shortened paths come out relative, as in
    // "Scripts/Player.cpp".
    StackTraceUtility::SetProjectFolder(scriptrt::StringNew("/proj/"));
    struct Case
    {
        const char* input;
        bool strip;
        const char* expected;
    };
    // In the first row, ExtractStackTrace is a system line followed by another one and goes.
    // Debug:Log is followed by game code and stays. The player's line loses "/proj/", and the
    // console trailer is dropped. Each kept line ends with a line break, even where the input had
    // none at its end.
    const Case cases[] = {
        // The log path's inner frames and the console trailer go; the call the caller made stays.
        {"VantoEngine.StackTraceUtility:ExtractStackTrace()\nVantoEngine.Debug:Log(Object)\n"
         "Game.Player:Update() (at /proj/Scripts/Player.cpp:10)\n(Filename: x Line: 1)",
         true, "VantoEngine.Debug:Log(Object)\nGame.Player:Update() (at Scripts/Player.cpp:10)\n"},
        {"Game.A:B()\nVantoEngine.Application:CallLogCallback(String, String, LogType, Boolean)", false,
         "Game.A:B()\n"},
        // A system frame before the caller loses its location; two in a row: the first goes.
        {"VantoEngine.Logger:Log(LogType, Object) (at Logger.cpp:3)\nGame.A:B()", true,
         "VantoEngine.Logger:Log(LogType, Object)\nGame.A:B()\n"},
        {"System.Foo:Bar()\nSystem.Foo:Baz() (at x:1)\nGame.A:B()", true, "System.Foo:Baz()\nGame.A:B()\n"},
        // Without strip, system frames and the engine's trailer stay.
        {"System.Foo:Bar()\nSystem.Foo:Baz()\n[a.cpp line 3]", false,
         "System.Foo:Bar()\nSystem.Foo:Baz()\n[a.cpp line 3]\n"},
        {"Game.A:B()\n[a.cpp line 3]", true, "Game.A:B()\n"},
        // The coroutine driver ends the trace when stripping.
        {"Game.A:Run()\nVantoEngine.SetupCoroutine:InvokeMoveNext(IEnumerator, IntPtr)\nGame.Outer:X()", true,
         "Game.A:Run()\n"},
        // The runtime's exception lines: "at " and the offset go, the location is rewritten.
        {"  at Game.A.B () [0x0001a] in: \\proj\\Scripts\\A.cpp:7\n", false, "Game.A.B () (at Scripts/A.cpp:7)\n"},
        {"at System.Runtime.CompilerServices.CoroutineEnumerator.MoveNext ()", false,
         "CoroutineEnumerator.MoveNext ()\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.expected,
                  TraceText(StackTraceUtility::PostprocessStacktrace(scriptrt::StringNew(c.input), c.strip)))
            << c.input;
}

TEST_F(StackTraceUtilityFakeTest, PostprocessWithoutAProjectFolderKeepsPaths)
{
    // The fixture left the folder null, so the path stays whole even with stripping on.
    EXPECT_EQ("Game.A:B() (at /proj/A.cpp:1)\n", TraceText(StackTraceUtility::PostprocessStacktrace(
                                                     scriptrt::StringNew("Game.A:B() (at /proj/A.cpp:1)"), true)));
}

TEST_F(StackTraceUtilityFakeTest, SystemTypeTestTakesOnlyStrings)
{
    EXPECT_TRUE(StackTraceUtility::IsSystemStacktraceType(scriptrt::StringNew("System.Collections.Stack:Pop()")));
    EXPECT_TRUE(StackTraceUtility::IsSystemStacktraceType(scriptrt::StringNew("VantoEngine.Debug:Log(Object)")));
    // The prefixes include the namespace, so a class named Debug elsewhere is not taken for the
    // engine's.
    EXPECT_FALSE(StackTraceUtility::IsSystemStacktraceType(scriptrt::StringNew("Game.Debug:Log()")));
    int32_t number = 3;
    // A boxed number is a real object, so it gets past the null check and fails at the cast, which
    // is the error expected here.
    ManagedObject* boxed = scriptrt::ValueBox(scriptrt::ClassFor<int32_t>(), &number);
    const std::string cast = scriptingapitests::Raised([&] { StackTraceUtility::IsSystemStacktraceType(boxed); });
    EXPECT_EQ(0u, cast.find("System.InvalidCastException")) << cast;
    const std::string null = scriptingapitests::Raised([] { StackTraceUtility::IsSystemStacktraceType(nullptr); });
    EXPECT_EQ(0u, null.find("System.NullReferenceException")) << null;
    // Null is refused here and not taken as a way to clear the folder.
    const std::string folder = scriptingapitests::Raised([] { StackTraceUtility::SetProjectFolder(nullptr); });
    EXPECT_EQ(0u, folder.find("System.NullReferenceException")) << folder;
}
} // namespace stacktraceutilityfaketests
