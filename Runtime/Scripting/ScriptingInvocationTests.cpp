/*
 * Runs native-to-managed calls against small classes defined here in C++ and registered with the
 * script runtime as if they came from two assemblies. The registrations bind method names to C++
 * members or hand-written invokers, and the tests find them by those names. The fixture loads the
 * game assembly alone by default; tests of exception text and stack traces reload it behind the
 * helper assembly. Static switches on the helper make it raise on demand, and a log capture shows
 * what was reported.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Objects/AllTypesForTests.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/StackTrace.h"
#include "Testing/LogCapture.h"

namespace invocationtests
{
// The registrations below and the fixture's OpenAssembly calls both use these names, so classes
// and images stay matched.
constexpr const char* kGameAssembly = "InvocationTests.dll";
constexpr const char* kHelperAssembly = "InvocationEngine.dll";

// Fast is 7, not 1, so that a value that arrives intact differs clearly from the default 0.
enum class Mode : int32_t
{
    Off = 0,
    Fast = 7,
};

// A value type: its method works on the bare three floats, which lets a test pass the address of a
// local as receiver.
struct Vec
{
    SCRIPTRT_MANAGED_CLASS(Vec)
    float x = 0;
    float y = 0;
    float z = 0;
    void Scale(float k)
    {
        x *= k;
        y *= k;
        z *= k;
    }
};

// Records what it was called with.
class Target : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(Target)
public:
    // The starting values differ from what the test passes for each argument, so one that fails to
    // arrive shows up.
    bool b = false;
    int32_t i = 0;
    float f = 0;
    scriptrt::String* s = nullptr;
    scriptrt::ManagedObject* o = nullptr;
    Vec v;
    scriptrt::TypedArray<int32_t>* a = nullptr;
    Mode e = Mode::Off;
    int64_t l = 0;
    scriptrt::IntPtr p{0};
    int32_t calls = 0;

    void TakeAll(bool b_, int32_t i_, float f_, scriptrt::String* s_, scriptrt::ManagedObject* o_, Vec v_,
                 scriptrt::TypedArray<int32_t>* a_, Mode e_, int64_t l_, scriptrt::IntPtr p_)
    {
        // References are stored as they come, which lets the test compare them by identity; the
        // struct is copied.
        b = b_, i = i_, f = f_, s = s_, o = o_, v = v_, a = a_, e = e_, l = l_, p = p_;
        ++calls;
    }
    void NoArguments() { ++calls; }
    int32_t Twice(int32_t value) { return 2 * value; }
    bool IsPositive(int32_t value) { return value > 0; }
    void Throw() { scriptrt::RaiseCoreException("InvalidOperationException", "broken"); }
    // The true after the raise is not reached, so a false from InvokeReturnBool can only stem from
    // its exception path.
    bool ThrowBool()
    {
        Throw();
        return true;
    }
    // Calls itself through the engine's invocation down to 0, which invokes Throw; the sum of the levels.
    int32_t Reenter(int32_t level);
    // Call depth seen at level 0 before Throw is invoked, and the exception that invocation handed
    // back.
    size_t depthAtBottom = 0;
    scriptrt::ManagedObject* bottomException = nullptr;
};

// A derived class: lookups by name search the bases.
class DerivedTarget : public Target
{
    SCRIPTRT_MANAGED_CLASS(DerivedTarget)
};

// Fills its out argument (the runtime's metadata has no by-reference parameters, so the invoker is
// written by hand).
scriptrt::ManagedObject* FillOut(const scriptrt::Method*, void*, void** args)
{
    *static_cast<scriptrt::ManagedObject**>(args[0]) = scriptrt::StringNew("filled");
    // The result travels through the out variable; the return value is null as for a void method.
    return nullptr;
}

// The engine assembly's stack-trace helper, steered by the tests.
class StackTraceUtility : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(StackTraceUtility)
public:
    // These are static and outlive a test, so SetUp puts them back to their starting values.
    static bool s_RaiseInExtract;
    static bool s_RaiseInPostprocess;
    static int s_ProjectFolderCalls;

    static scriptrt::String* ExtractStackTrace() { return scriptrt::StringNew("at Game.Update ()"); }
    static scriptrt::String* PostprocessStacktrace(scriptrt::String* trace, bool)
    {
        if (s_RaiseInPostprocess)
            scriptrt::RaiseCoreException("InvalidOperationException", "no");
        // The added prefix lets a test tell a trace that passed through the helper from a raw one.
        return scriptrt::StringNew(("processed: " + scriptrt::StringToUTF8(trace)).c_str());
    }
    // Counts calls and ignores the path, as the test asks only how often the folder is sent.
    static void SetProjectFolder(scriptrt::String*) { ++s_ProjectFolderCalls; }
};
bool StackTraceUtility::s_RaiseInExtract = false;
bool StackTraceUtility::s_RaiseInPostprocess = false;
int StackTraceUtility::s_ProjectFolderCalls = 0;

// Slot 0 holds the exception; slots 1 and 2 hold the addresses of the variables that receive its
// text and its trace.
scriptrt::ManagedObject* ExtractExceptionText(const scriptrt::Method*, void*, void** args)
{
    // Raises before either out variable is written, so the caller gets no partial description.
    if (StackTraceUtility::s_RaiseInExtract)
        scriptrt::RaiseCoreException("ArgumentException", "bad exception");
    // The untyped slot is first turned back into the base object pointer and only then cast down
    // to the exception type.
    auto* exception = static_cast<scriptrt::Exception*>(static_cast<scriptrt::ManagedObject*>(args[0]));
    const std::string text = "Exception: " + scriptrt::StringToUTF8(exception->message);
    *static_cast<scriptrt::ManagedObject**>(args[1]) = scriptrt::StringNew(text.c_str());
    *static_cast<scriptrt::ManagedObject**>(args[2]) = scriptrt::StringNew("at Target.Throw ()");
    return nullptr;
}
// Each level adds its own number to the result of the level below: starting at 3 this gives 3 + 2
// + 1 + 0 = 6.
int32_t Target::Reenter(int32_t level)
{
    ScriptingObject* exception = nullptr;
    if (level == 0)
    {
        // Read before the invocation below, so Throw's own call is not part of the number.
        depthAtBottom = scriptrt::CallDepth();
        ScriptingInvocation::ScriptingInvocationWithTarget(this,
                                                           ScriptingClassGetMethodByName(StaticClass(), "Throw", 0))
            .Invoke(&exception);
        // Kept on the target because the local is gone by the time the test looks at it.
        bottomException = exception;
        // Returning normally ends the exception's effect here: the levels above see a plain 0 and
        // go on adding.
        return 0;
    }
    ScriptingInvocation inner = ScriptingInvocation::ScriptingInvocationWithTarget(
        this, ScriptingClassGetMethodByName(StaticClass(), "Reenter", 1));
    // The argument shrinks by one per level, so a start at 0 or above reaches the branch that ends
    // the recursion.
    inner.arguments.AddInt(level - 1);
    return level + inner.InvokeReturnInt(&exception);
}
} // namespace invocationtests

SCRIPTRT_ENUM_CLASS_OF(invocationtests::Mode)
SCRIPTRT_ENUM(invocationtests::Mode, InvocationTestsMode, invocationtests::kGameAssembly, "Game", "Mode")
{
    // Names and numbers are spelled out by hand and must follow the C++ enumerators.
    c.EnumValue("Off", 0);
    c.EnumValue("Fast", 7);
}

namespace invocationtests
{
SCRIPTRT_VALUE_TYPE(Vec, kGameAssembly, "Game", "Vec")
{
    c.AddField("x", &Vec::x);
    c.AddField("y", &Vec::y);
    c.AddField("z", &Vec::z);
    // The value receiver test looks this method up by name with one argument.
    c.AddMethod<&Vec::Scale>("Scale");
}

SCRIPTRT_CLASS(Target, kGameAssembly, "Game", "Target", scriptrt::ManagedObject)
{
    // The tests look methods up by these strings, and no name occurs twice, so a lookup with any
    // argument count has one candidate.
    c.AddMethod<&Target::TakeAll>("TakeAll");
    c.AddMethod<&Target::NoArguments>("NoArguments");
    c.AddMethod<&Target::Twice>("Twice");
    c.AddMethod<&Target::IsPositive>("IsPositive");
    c.AddMethod<&Target::Throw>("Throw");
    c.AddMethod<&Target::ThrowBool>("ThrowBool");
    c.AddMethod<&Target::Reenter>("Reenter");
    scriptrt::Method& fill = c.AddMethod("Fill", &FillOut, scriptrt::kMethodPublic);
    // The hand-written invoker comes with no parameter list, so the single entry is added here; it
    // makes the parameter count 1, equal to the one out argument the test passes.
    fill.parameters.push_back(&scriptrt::ClassFor<scriptrt::String*>()->byValue);
}

// Registers no methods of its own, so whatever a lookup on this class finds has come from Target.
SCRIPTRT_CLASS(DerivedTarget, kGameAssembly, "Game", "DerivedTarget", Target) {}

SCRIPTRT_CLASS(StackTraceUtility, kHelperAssembly, "VantoEngine", "StackTraceUtility", scriptrt::ManagedObject)
{
    c.AddMethod<&StackTraceUtility::ExtractStackTrace>("ExtractStackTrace");
    c.AddMethod<&StackTraceUtility::PostprocessStacktrace>("PostprocessStacktrace");
    c.AddMethod<&StackTraceUtility::SetProjectFolder>("SetProjectFolder");
    // Registered as static, hence the invoker ignores its receiver.
    scriptrt::Method& extract = c.AddMethod("ExtractStringFromExceptionInternal", &ExtractExceptionText,
                                            scriptrt::kMethodPublic | scriptrt::kMethodStatic);
    scriptrt::Type* objectType = &scriptrt::ClassFor<scriptrt::ManagedObject*>()->byValue;
    // Three parameters for the three slots the invoker reads; the two out variables are declared
    // as plain objects too.
    extract.parameters = {objectType, objectType, objectType};
}

// Gives each test freshly reset helper switches and stack-trace state, with the game assembly
// loaded alone.
class ScriptingInvocationTest : public testing::Test
{
protected:
    void SetUp() override
    {
        EnsureAllTypesInitialized();
        scriptrt::Initialize();
        StackTraceUtility::s_RaiseInExtract = false;
        StackTraceUtility::s_RaiseInPostprocess = false;
        StackTraceUtility::s_ProjectFolderCalls = 0;
        ResetScriptingStackTraceState();
        // Without the helper a logged exception reads as class name and message; tests that want
        // the helper's text call LoadEngine(true) themselves.
        LoadEngine(false);
    }
    void TearDown() override
    {
        // The loaded images are shared state, so they are dropped here rather than left to the
        // next test.
        ClearLoadedScriptingAssemblies();
        ResetScriptingStackTraceState();
    }

    // The game assembly alone, or behind the helper assembly standing in for the engine assembly.
    void LoadEngine(bool withHelper)
    {
        // The helper has to stay first: the branch without it skips one element and passes a count
        // of 1.
        ScriptingImage* images[] = {scriptrt::OpenAssembly(kHelperAssembly), scriptrt::OpenAssembly(kGameAssembly)};
        // A fatal assertion leaves only this function, so after a failure here the calling test
        // body would still run on.
        ASSERT_NE(images[0], nullptr);
        ASSERT_NE(images[1], nullptr);
        if (withHelper)
            SetLoadedScriptingImages(images, 2);
        else
            SetLoadedScriptingImages(images + 1, 1);
    }

    static Target* NewTarget() { return static_cast<Target*>(scriptrt::ObjectNew(Target::StaticClass())); }
    // Accepts any argument count, so tests can look up a method first and then give it a wrong
    // number of arguments.
    static ScriptingMethod MethodOf(const char* name)
    {
        return ScriptingClassGetMethodByName(Target::StaticClass(), name, -1);
    }
};

TEST_F(ScriptingInvocationTest, ArgumentsKeepValuesInTheirSlotsAndObjectsAsThemselves)
{
    // No call is made in this test: it looks only at how the list is laid out.
    ScriptingArguments arguments;
    EXPECT_EQ(0, arguments.GetCount());
    ScriptingObject* out = nullptr;
    Vec value;
    arguments.AddBoolean(true);
    arguments.AddEnum(7);
    arguments.AddInt64(-5);
    ScriptingString* text = arguments.AddString("hi");
    arguments.AddStruct(&value);
    arguments.AddOutArgument(&out);
    ASSERT_EQ(6, arguments.GetCount());

    // Written as bare numbers rather than enumerators, so that renumbering a kind makes the test
    // fail.
    const int32_t kinds[] = {0, 8, 9, 4, 6, 12};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(kinds[i], arguments.kinds[i]) << i;
    // A true bool is one byte 1; the rest of its slot is clear.
    EXPECT_EQ(1, *static_cast<const uint8_t*>(arguments.arguments[0]));
    // Reads the bool's slot as 64 bits: the result is 1 only if the other seven bytes are zero and
    // the low byte comes first in memory.
    EXPECT_EQ(1, arguments.values[0].int64Value);
    // A by-value argument is passed as the address of its own slot, at the same index.
    EXPECT_EQ(&arguments.values[1], arguments.arguments[1]);
    EXPECT_EQ(7, arguments.values[1].intValue);
    EXPECT_EQ(-5, *static_cast<const int64_t*>(arguments.arguments[2]));
    // The string is passed as the object itself; its value slot at index 3 is not used.
    EXPECT_EQ(text, arguments.arguments[3]);
    EXPECT_EQ("hi", ScriptingStringToUTF8(text));
    // Structs and out arguments keep the caller's address, with no copy made in the list.
    EXPECT_EQ(&value, arguments.arguments[4]);
    EXPECT_EQ(&out, arguments.arguments[5]);
}

// A slot beyond the arguments given is never passed as the missing one, whatever it held before.
TEST_F(ScriptingInvocationTest, AValueArgumentLeftOutIsRefusedNotReadFromAStaleSlot)
{
    LogCapture log;
    Target* target = NewTarget();
    ScriptingInvocation twice = ScriptingInvocation::ScriptingInvocationWithTarget(target, MethodOf("Twice"));
    twice.arguments.AddInt(21);
    // Slot 0 still holds 21 and its pointer is still set. With a count of 0 against one parameter,
    // Invoke nulls that pointer, so Twice can't return a stale 42.
    twice.arguments.count = 0;
    ScriptingObject* exception = nullptr;
    EXPECT_EQ(nullptr, twice.Invoke(&exception));
    ASSERT_NE(nullptr, exception);
    EXPECT_STREQ("ArgumentException", ScriptingClassGetName(ScriptingObjectGetClass(exception)));
    EXPECT_EQ("Argument 0 of Twice is missing",
              ScriptingStringToUTF8(static_cast<scriptrt::Exception*>(exception)->message));
    // The refusal comes back as an ordinary managed exception and so is logged like one.
    ASSERT_EQ(1u, log.Messages().size());
}

TEST_F(ScriptingInvocationTest, EveryArgumentKindReachesTheCallee)
{
    Target* target = NewTarget();
    // A second object, distinct from the receiver, so that mixing up receiver and argument would
    // be noticed.
    ScriptingObject* object = scriptrt::ObjectNew(Target::StaticClass());
    auto* array = scriptrt::NewArray<int32_t>(3);
    Vec vec{};
    vec.x = 1, vec.y = 2, vec.z = 3;
    int marker = 0;

    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(target, MethodOf("TakeAll"));
    // The order follows TakeAll's parameters; the list does not check kinds against the signature.
    invocation.arguments.AddBoolean(true);
    invocation.arguments.AddInt(-42);
    invocation.arguments.AddFloat(2.5f);
    invocation.arguments.AddString("text");
    invocation.arguments.AddObject(object);
    invocation.arguments.AddStruct(&vec);
    invocation.arguments.AddArray(array);
    invocation.arguments.AddEnum(static_cast<int32_t>(Mode::Fast));
    // Bit 40 lies beyond 32 bits, so a value cut down to an int on the way would arrive as 0.
    invocation.arguments.AddInt64(int64_t{1} << 40);
    invocation.arguments.AddIntPtr(&marker);
    ScriptingObject* exception = nullptr;
    // The null result is that of a void method; the null exception below is what shows success.
    EXPECT_EQ(nullptr, invocation.Invoke(&exception));
    EXPECT_EQ(nullptr, exception);

    // Shows the method ran once; the checks that follow then concern that call's arguments.
    EXPECT_EQ(1, target->calls);
    EXPECT_TRUE(target->b);
    EXPECT_EQ(-42, target->i);
    EXPECT_EQ(2.5f, target->f);
    EXPECT_EQ("text", scriptrt::StringToUTF8(target->s));
    EXPECT_EQ(object, target->o);
    EXPECT_EQ(3.0f, target->v.z);
    EXPECT_EQ(array, target->a);
    EXPECT_EQ(Mode::Fast, target->e);
    EXPECT_EQ(int64_t{1} << 40, target->l);
    EXPECT_EQ(reinterpret_cast<intptr_t>(&marker), target->p.value);
}

TEST_F(ScriptingInvocationTest, OutArgumentIsFilledByTheCallee)
{
    ScriptingObject* out = nullptr;
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(NewTarget(), MethodOf("Fill"));
    // FillOut receives the address of this local in slot 0 and writes the new string through it.
    invocation.arguments.AddOutArgument(&out);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ("filled", ScriptingStringToUTF8(static_cast<ScriptingString*>(out)));
}

TEST_F(ScriptingInvocationTest, ResultsComeBackBoxedAndAsBoolOrInt)
{
    Target* target = NewTarget();
    ScriptingObject* exception = nullptr;

    ScriptingInvocation twice = ScriptingInvocation::ScriptingInvocationWithTarget(target, MethodOf("Twice"));
    twice.arguments.AddInt(21);
    EXPECT_EQ(42, twice.InvokeReturnInt(&exception));
    // The same invocation runs a second time: the arguments stay in the list after a call, so 21
    // gives 42 again.
    ScriptingObject* boxed = twice.Invoke(&exception);
    ASSERT_NE(nullptr, boxed);
    // The int result comes back as an object and has to be unboxed to be read.
    EXPECT_EQ(42, *static_cast<int32_t*>(ScriptingObjectUnbox(boxed)));

    ScriptingInvocation positive = ScriptingInvocation::ScriptingInvocationWithTarget(target, MethodOf("IsPositive"));
    positive.arguments.AddInt(3);
    EXPECT_TRUE(positive.InvokeReturnBool(&exception));
    EXPECT_EQ(nullptr, exception);
}

TEST_F(ScriptingInvocationTest, ExceptionIsCaughtLoggedOnceWithTheInstanceIDAndHandedBack)
{
    LogCapture log;
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(NewTarget(), MethodOf("Throw"));
    // Set by hand, as the invocation does not derive it from the target; it is checked again in
    // the log entry.
    invocation.instanceID = 1234;
    ScriptingObject* exception = nullptr;
    EXPECT_EQ(nullptr, invocation.Invoke(&exception));
    ASSERT_NE(nullptr, exception);
    EXPECT_STREQ("InvalidOperationException", ScriptingClassGetName(ScriptingObjectGetClass(exception)));

    const std::vector<LogCapture::Message> messages = log.Messages();
    ASSERT_EQ(1u, messages.size());
    // Without the engine's helper the entry names the class and the message.
    EXPECT_EQ("System.InvalidOperationException: broken", messages[0].text);
    EXPECT_EQ(0x20104, messages[0].mode);
    EXPECT_EQ(1234, messages[0].instanceID);
}

// Invocations nested inside a callee each push and pop their call; an exception deep inside is caught
// at its own boundary, carries every call it was raised through and leaves the outer calls running.
TEST_F(ScriptingInvocationTest, ReentrantInvocationsKeepTheCallRecordAndCatchAtTheirOwnBoundary)
{
    LogCapture log;
    Target* target = NewTarget();
    ScriptingInvocation outer = ScriptingInvocation::ScriptingInvocationWithTarget(target, MethodOf("Reenter"));
    outer.arguments.AddInt(3);
    ScriptingObject* exception = nullptr;
    // Levels 3, 2, 1 and 0 add up to 6, so the exception at the bottom has cut none of them short.
    EXPECT_EQ(6, outer.InvokeReturnInt(&exception));
    EXPECT_EQ(nullptr, exception);
    // Back to zero once the outer call returns: the calls that ended by exception were popped as
    // well.
    EXPECT_EQ(0u, scriptrt::CallDepth());
    // One call for each of the levels 3 to 0, with Throw not yet invoked.
    EXPECT_EQ(4u, target->depthAtBottom);

    ASSERT_NE(nullptr, target->bottomException);
    // Innermost call first: Throw, then the four Reenter levels it was raised through.
    EXPECT_EQ("  at Game.Target.Throw ()\n  at Game.Target.Reenter (Int32)\n  at Game.Target.Reenter (Int32)\n"
              "  at Game.Target.Reenter (Int32)\n  at Game.Target.Reenter (Int32)",
              scriptrt::StringToUTF8(static_cast<scriptrt::Exception*>(target->bottomException)->stackTrace));
    // Only the invocation of Throw logs; the outer ones returned normally and have nothing to
    // report.
    ASSERT_EQ(1u, log.Messages().size());
    EXPECT_EQ("System.InvalidOperationException: broken", log.Messages()[0].text);
}

TEST_F(ScriptingInvocationTest, ExceptionIsNotLoggedWhenTheCallerHandlesIt)
{
    LogCapture log;
    ScriptingInvocation invocation =
        ScriptingInvocation::ScriptingInvocationWithTarget(NewTarget(), MethodOf("ThrowBool"));
    // Only the logging is turned off; the exception must still come back.
    invocation.logExceptions = false;
    ScriptingObject* exception = nullptr;
    EXPECT_FALSE(invocation.InvokeReturnBool(&exception));
    EXPECT_NE(nullptr, exception);
    ScriptingInvocation asInt = ScriptingInvocation::ScriptingInvocationWithTarget(NewTarget(), MethodOf("Throw"));
    asInt.logExceptions = false;
    // The failed call yields 0, with no result to unbox.
    EXPECT_EQ(0, asInt.InvokeReturnInt(&exception));
    EXPECT_NE(nullptr, exception);
    // Covers both invocations above, the bool one and the int one.
    EXPECT_EQ(0u, log.Count());
}

TEST_F(ScriptingInvocationTest, ExceptionTextComesFromTheEngineHelperWhenPresent)
{
    // Replaces the game-only set of images that SetUp loaded.
    LoadEngine(true);
    LogCapture log;
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(NewTarget(), MethodOf("Throw"));
    invocation.instanceID = 77;
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
    ASSERT_EQ(1u, log.Count());
    const LogCapture::Message message = log.Messages()[0];
    // The first line is built by ExtractExceptionText; the second is its trace after
    // PostprocessStacktrace has put the prefix in front.
    EXPECT_EQ("Exception: broken\nprocessed: at Target.Throw ()", message.text);
    EXPECT_EQ(77, message.instanceID);
    // The project folder goes to the helper once.
    invocation.Invoke(&exception);
    // Two exceptions have been logged by now, so a count of 1 shows that the second did not send
    // the folder again.
    EXPECT_EQ(1, StackTraceUtility::s_ProjectFolderCalls);
}

TEST_F(ScriptingInvocationTest, ExceptionWhoseDescriptionFailsIsReportedAsThatFailure)
{
    LoadEngine(true);
    // Makes the helper fail while it describes the first exception, so a second one arises during
    // reporting.
    StackTraceUtility::s_RaiseInExtract = true;
    LogCapture log;
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(NewTarget(), MethodOf("Throw"));
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
    const std::vector<LogCapture::Message> messages = log.Messages();
    ASSERT_EQ(1u, messages.size());
    // The text names the class of the second exception, not the one Throw raised, and there is
    // still a single entry.
    EXPECT_EQ("Couldn't extract exception string from exception (another exception of class 'ArgumentException' was "
              "thrown while processing the stack trace)",
              messages[0].text);
}

TEST_F(ScriptingInvocationTest, LoggedExceptionTakesThePrefixBeforeItsMessage)
{
    LoadEngine(true);
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(NewTarget(), MethodOf("Throw"));
    // Keeps the invocation itself silent, so the exception can be logged by a direct call below.
    invocation.logExceptions = false;
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
    ASSERT_NE(nullptr, exception);
    LogCapture log;
    // The prefix goes in front of the whole text once; the trace line below it has none.
    LogScriptingException(exception, 5, "Prefix: ");
    ASSERT_EQ(1u, log.Count());
    EXPECT_EQ("Prefix: Exception: broken\nprocessed: at Target.Throw ()", log.Messages()[0].text);
}

TEST_F(ScriptingInvocationTest, ArgumentCountMismatchIsNotCalled)
{
    Target* target = NewTarget();
    ScriptingInvocation invocation =
        ScriptingInvocation::ScriptingInvocationWithTarget(target, MethodOf("NoArguments"));
    // One argument for a method without parameters creates the mismatch.
    invocation.arguments.AddInt(1);
    ScriptingObject* exception = nullptr;
    EXPECT_EQ(nullptr, invocation.InvokeIfArgumentCountMatches(&exception));
    // Leaving the exception pointer out is allowed here, as the method falls back on a local one.
    EXPECT_EQ(nullptr, invocation.InvokeIfArgumentCountMatches());
    // A void method gives null as well, so this counter is what proves the call was not made.
    EXPECT_EQ(0, target->calls);

    // Dropping the surplus argument brings the counts to 0 and 0, and the next attempt goes
    // through.
    EXPECT_EQ(0, invocation.AdjustArgumentCount());
    EXPECT_EQ(0, invocation.arguments.GetCount());
    invocation.InvokeIfArgumentCountMatches();
    EXPECT_EQ(1, target->calls);

    ScriptingInvocation twice = ScriptingInvocation::ScriptingInvocationWithTarget(target, MethodOf("Twice"));
    twice.arguments.AddInt(4);
    twice.arguments.AddInt(9);
    EXPECT_EQ(1, twice.AdjustArgumentCount());
    EXPECT_EQ(1, twice.arguments.GetCount());
    // The 9 was dropped and the 4 kept, so the result is 2 * 4 = 8.
    EXPECT_EQ(8, twice.InvokeReturnInt(&exception));
}

TEST_F(ScriptingInvocationTest, ValueReceiverIsTheValueItselfNotABox)
{
    Vec value;
    value.x = 1, value.y = -2, value.z = 3;
    // Passes the address of the local, so Scale changes it in place; working on a boxed copy would
    // leave 1, -2 and 3 behind.
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationOnValue(
        &value, ScriptingClassGetMethodByName(Vec::StaticClass(), "Scale", 1));
    invocation.arguments.AddFloat(2);
    ScriptingObject* exception = nullptr;
    invocation.Invoke(&exception);
    EXPECT_EQ(nullptr, exception);
    EXPECT_EQ(2.0f, value.x);
    EXPECT_EQ(-4.0f, value.y);
    EXPECT_EQ(6.0f, value.z);
}

TEST_F(ScriptingInvocationTest, ByNameLookupsSearchBasesAndLeaveMissingMethodsNull)
{
    // The pointer type is Target but the object is a DerivedTarget, and the lookup starts from the
    // object's own class.
    auto* derived = static_cast<Target*>(scriptrt::ObjectNew(DerivedTarget::StaticClass()));
    ScriptingInvocation byName = ScriptingInvocation::ScriptingInvocationByName(derived, "Twice");
    // Stops the test on a failed lookup, since Invoke must not be reached with a null method.
    ASSERT_FALSE(byName.method.IsNull());
    byName.arguments.AddInt(5);
    ScriptingObject* exception = nullptr;
    EXPECT_EQ(10, byName.InvokeReturnInt(&exception));

    EXPECT_FALSE(
        ScriptingInvocation::ScriptingInvocationForClass(DerivedTarget::StaticClass(), "NoArguments").method.IsNull());
    EXPECT_FALSE(
        ScriptingInvocation::ScriptingInvocationInAssembly(kGameAssembly, "Game", "Target", "Twice").method.IsNull());
    // A failed lookup gives an invocation with a null method, which the caller can test without
    // calling it.
    EXPECT_TRUE(ScriptingInvocation::ScriptingInvocationByName(derived, "Missing").method.IsNull());
    EXPECT_TRUE(
        ScriptingInvocation::ScriptingInvocationInAssembly("Absent.dll", "Game", "Target", "Twice").method.IsNull());
}

// The log reporter's hook: skipped for entries that ask for no trace, file and line appended unless
// the entry says otherwise.
TEST_F(ScriptingInvocationTest, StackTraceHookFollowsTheEntryFlags)
{
    LoadEngine(true);
    struct Case
    {
        int mode;
        const char* raw;
        const char* processed;
    };
    // The first entry expects no text at all, the second a trace without the file line, the third
    // the same trace followed by the file and line. The raw text stays free of the helper's prefix
    // in each case.
    const Case cases[] = {
        {0x40000 | kLogModeError, "", ""},
        {0x4000 | kLogModeError, "at Game.Update ()", "processed: at Game.Update ()"},
        {kLogModeError, "at Game.Update ()\n[Game.cs line 12]", "processed: at Game.Update ()\n[Game.cs line 12]"},
    };
    for (const Case& c : cases)
    {
        // New strings for each case, so text from an earlier one can't satisfy the checks.
        EngineString stripped;
        EngineString raw;
        EngineString file("Game.cs");
        int line = 12;
        ExtractScriptingStackTrace("message", stripped, raw, 0, file, &line, c.mode, 0);
        EXPECT_EQ(c.raw, raw) << c.mode;
        EXPECT_EQ(c.processed, stripped) << c.mode;
    }
}

TEST_F(ScriptingInvocationTest, FailingPostprocessLeavesTheRawTrace)
{
    LoadEngine(true);
    StackTraceUtility::s_RaiseInPostprocess = true;
    // The helper raises instead of returning a text, and the caller gets its input back unchanged
    // rather than an empty trace.
    EXPECT_EQ("raw trace", PostprocessScriptingStackTrace("raw trace"));
}
} // namespace invocationtests
