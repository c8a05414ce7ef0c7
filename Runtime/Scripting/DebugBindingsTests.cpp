/*
 * Drives the logging, line-drawing and unhandled-exception natives the way scripts reach them:
 * each is looked up by its registered name and called through a function pointer. The fixture
 * registers the natives before a test body runs, and the log tests then read back what a
 * LogCapture recorded. Process termination is checked in a death test, while the finaliser case
 * relies on a counter that moves only if the handler returns.
 */
#include "Runtime/Scripting/DebugBindings.h"

#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <thread>

#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingTestSupport.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace
{
using scriptingtests::ScriptingTest;

// The name is the registered class and method joined by "::". The cast checks nothing, so Function
// must match the native's real parameters and return type.
template <class Function> Function DebugBindingNative(const char* name)
{
    return reinterpret_cast<Function>(scriptrt::ResolveInternalCall(name));
}

// A finaliser that reports an unhandled exception to the engine, as the managed catcher does for a
// finaliser's exception, and counts that the process went on.
std::atomic<int> s_DebugBindingsFinalizerSurvived{0};
class DebugBindingsUnhandledInFinalizer final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(DebugBindingsUnhandledInFinalizer)
public:
    // The increment is reached only when the handler returns, which on the main thread needs
    // IsRunningFinalizer() to be true during this call.
    void Finalize() override
    {
        DebugBindingNative<void (*)()>("VantoEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler")();
        ++s_DebugBindingsFinalizerSurvived;
    }
};
SCRIPTRT_CLASS(DebugBindingsUnhandledInFinalizer, "DebugBindingsTests.dll", "Game", "DebugBindingsUnhandledInFinalizer",
               scriptrt::ManagedObject)
{
    c.Finalizer();
}

// In a frame of its own, so that no live stack word keeps them.
__attribute__((noinline)) void DebugBindingsAllocateUnhandledInFinalizer(int count)
{
    // The returned pointers are dropped at once, leaving the objects for a later collection to
    // finalise.
    for (int i = 0; i < count; ++i)
        scriptrt::ObjectNew(DebugBindingsUnhandledInFinalizer::StaticClass());
}

using InternalLogFunction = void (*)(int32_t, ICallString, ScriptingObject*);

class DebugBindingsTest : public ScriptingTest
{
protected:
    void SetUp() override
    {
        ScriptingTest::SetUp();
        RegisterAllInternalCalls();
    }

    static InternalLogFunction InternalLog()
    {
        return DebugBindingNative<InternalLogFunction>("VantoEngine.DebugLogHandler::Internal_Log");
    }
};

TEST_F(DebugBindingsTest, LogTypesMapToLogModes)
{
    // Each mode is the scripting bit 0x4000 joined with the type's own bits: type 3 gives 0x4000 |
    // 0x400 = 0x4400. Types 1, 7 and -1 all take the default branch, 0x4000 | 0x200000 = 0x204000.
    const struct
    {
        int32_t logType;
        int32_t mode;
    } cases[] = {{0, 0x4100}, {1, 0x204000}, {2, 0x4200}, {3, 0x4400}, {4, 0x24000}, {7, 0x204000}, {-1, 0x204000}};
    for (const auto& c : cases)
    {
        // A fresh capture for each case keeps the count at one and makes Messages()[0] this case's
        // message.
        LogCapture log;
        // The bytes c3 a9 are one non-ASCII character in UTF-8, so the text check also covers the
        // conversion to a managed string and back.
        InternalLog()(c.logType, ICallString(CreateScriptingStringFromCString("from a script \xc3\xa9")), nullptr);
        ASSERT_EQ(log.Count(), 1u) << c.logType;
        EXPECT_EQ(log.Messages()[0].text, "from a script \xc3\xa9");
        EXPECT_EQ(log.Messages()[0].mode, c.mode) << c.logType;
        EXPECT_EQ(log.Messages()[0].instanceID, 0);
        EXPECT_EQ(LogModeForScriptingLogType(c.logType), c.mode);
    }
}

TEST_F(DebugBindingsTest, ContextIdentifiesTheObjectOnlyOnTheMainThreadAndWhileItLives)
{
    scriptingtests::NativeTestObject* object = MakeObject();
    ScriptingObject* context = WrapperOf(object);
    const int32_t instanceID = object->GetInstanceID();
    ScriptingString* message = CreateScriptingStringFromCString("warned");
    LogCapture log;

    InternalLog()(2, ICallString(message), context);
    std::thread worker([&] { InternalLog()(2, ICallString(message), context); });
    // Joining before the object is destroyed fixes the message order and means the second
    // identifier is 0 because of the thread alone.
    worker.join();
    DestroyObject(object);
    // The wrapper is still passed here, but its native object is gone, so the identifier falls
    // back to 0.
    InternalLog()(2, ICallString(message), context);

    ASSERT_EQ(log.Count(), 3u);
    EXPECT_EQ(log.Messages()[0].instanceID, instanceID);
    EXPECT_EQ(log.Messages()[0].mode, 0x4200);
    EXPECT_EQ(log.Messages()[1].instanceID, 0);
    EXPECT_EQ(log.Messages()[2].instanceID, 0);
}

TEST_F(DebugBindingsTest, LogExceptionReportsTheExceptionWithTheContext)
{
    scriptingtests::NativeTestObject* object = MakeObject();
    ScriptingObject* exception = scriptrt::ExceptionFromNameMessage(scriptrt::GetCoreLibraryImage(), "System",
                                                                    "InvalidOperationException", "not now");
    LogCapture log;

    DebugBindingNative<void (*)(ScriptingObject*, ScriptingObject*)>(
        "VantoEngine.DebugLogHandler::Internal_LogException")(exception, WrapperOf(object));

    ASSERT_EQ(log.Count(), 1u);
    EXPECT_EQ(log.Messages()[0].text, "System.InvalidOperationException: not now");
    // The 0x4000 bit is absent because this native goes through LogScriptingException and not
    // LogModeForScriptingLogType, which would give 0x24000 for type 4.
    EXPECT_EQ(log.Messages()[0].mode, 0x20104);
    EXPECT_EQ(log.Messages()[0].instanceID, object->GetInstanceID());
}

TEST_F(DebugBindingsTest, DrawLineDoesNothing)
{
    // Plain float arrays stand in for the native's vector and colour structs, which are three and
    // four consecutive floats.
    const float start[3] = {0, 0, 0};
    const float end[3] = {1, 1, 1};
    const float colour[4] = {1, 0, 0, 1};
    LogCapture log;
    DebugBindingNative<void (*)(const float*, const float*, const float*, float, bool)>(
        "VantoEngine.Debug::INTERNAL_CALL_DrawLine")(start, end, colour, 1.0f, true);
    EXPECT_EQ(log.Count(), 0u);
}

TEST_F(DebugBindingsTest, UnhandledExceptionEndsTheProcessOnlyOnTheMainThread)
{
    auto handler =
        DebugBindingNative<void (*)()>("VantoEngine.UnhandledExceptionHandler::NativeUnhandledExceptionHandler");

    std::thread worker(handler);
    worker.join(); // returns: only that thread's work is lost

    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The handler runs in a child process, so the abort does not end the test run; a handler that
    // returned would fail the check.
    EXPECT_EXIT(handler(), testing::KilledBySignal(SIGABRT), "");
}

// Finalisers run on the main thread in place of a finaliser thread: an exception one raised ends only
// that finaliser's work.
TEST_F(DebugBindingsTest, UnhandledExceptionInAFinaliserLetsTheProcessGoOn)
{
    if (!scriptrt::CollectionEnabled())
        GTEST_SKIP() << "collection is off in this build, so no finaliser runs";
    // The counter is shared by the whole process, so a repeated run would otherwise start with the
    // earlier total.
    s_DebugBindingsFinalizerSurvived = 0;
    DebugBindingsAllocateUnhandledInFinalizer(20);
    scriptrt::CollectFull();
    scriptrt::CollectFull();
    // One survivor is enough: the test does not depend on all 20 objects being collected.
    EXPECT_GT(s_DebugBindingsFinalizerSurvived.load(), 0);
}
} // namespace
