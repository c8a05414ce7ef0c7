// Application's log events and the screen's current resolution against the engine's own natives: the
// log reporter forwards to CallLogCallback by name, on the thread that logged, with the script stack
// trace StackTraceUtility made.

#include <gtest/gtest.h>

#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingReloadCallbacks.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Logging/Debug.h"
#include "ScriptingAPI/Logging/StackTraceUtility.h"
#include "ScriptingAPI/Settings/Screen.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Testing/LogCapture.h"

namespace applicationtests
{
using scriptrt::String;
using VantoEngine::Application;
using VantoEngine::LogType;

// Handlers append to the list on whichever thread logged, so they take this lock. ResetHandlers
// and the assertions touch the list without it, which holds because the one test with a second
// thread joins it first.
std::mutex s_ApplicationHeardMutex;
std::vector<std::string> s_ApplicationHeard; // "<list>:<text>[:<trace>]"
// Left false, entries hold only list and text, so expected values need no trace. The trace test
// sets it before it logs; handlers read it without changing it.
bool s_ApplicationKeepTraces = false;

// The character is a template argument so that one body yields a distinct function per event, and
// each entry tells which registration heard it: 'm' and "on main" give "m:on main".
template <char kList> void ApplicationHeard(String* text, String* trace, LogType)
{
    const std::lock_guard<std::mutex> lock(s_ApplicationHeardMutex);
    std::string entry = std::string(1, kList) + ":" + scriptrt::StringToUTF8(text);
    if (s_ApplicationKeepTraces)
        entry += ":" + scriptrt::StringToUTF8(trace);
    s_ApplicationHeard.push_back(entry);
}

// A handler that logs while it runs; the reporter drops that message.
void ApplicationLoggingHandler(String* text, String*, LogType)
{
    {
        // The inner scope releases the lock before LogWarning below. std::mutex is not recursive,
        // so if the nested message did reach a handler on this thread, that handler would lock it
        // a second time instead of simply adding an unexpected entry.
        const std::lock_guard<std::mutex> lock(s_ApplicationHeardMutex);
        s_ApplicationHeard.push_back("logger:" + scriptrt::StringToUTF8(text));
    }
    VantoEngine::Debug::LogWarning(scriptrt::StringNew("from inside a handler"));
}

// The delegate is created with the LogCallback class, which is what makes the downcast valid.
// Passing the handler as a template argument gives each handler its own instantiation.
template <auto Function> Application::LogCallback* ApplicationHandler()
{
    return static_cast<Application::LogCallback*>(
        scriptrt::DelegateFromFunction<Function>(Application::LogCallback::StaticClass()));
}

// A script method that logs a warning, called by the engine through the runtime.
class ApplicationLogProbe final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(ApplicationLogProbe)
public:
    static void Speak() { VantoEngine::Debug::LogWarning(scriptrt::StringNew("spoken")); }
    static void Fail() { scriptrt::RaiseCoreException("InvalidOperationException", "no ammunition"); }
    // Calls Fail through the runtime and wraps what it raised.
    static void Wrap()
    {
        scriptrt::ManagedObject* inner = nullptr;
        // The last argument receives what Fail raised, so control comes back here and Wrap can go
        // on to build the outer exception.
        scriptrt::RuntimeInvoke(scriptrt::ClassGetMethodFromName(StaticClass(), "Fail", 0), nullptr, nullptr, &inner);
        auto* outer = static_cast<scriptrt::Exception*>(scriptrt::ExceptionFromNameMessage(
            scriptrt::GetCoreLibraryImage(), "System", "Exception", "reload failed"));
        // This link makes the two exceptions a chain; without it the description could not reach
        // "no ammunition" from the outer exception.
        outer->innerException = static_cast<scriptrt::Exception*>(inner);
        scriptrt::Raise(outer);
    }
};

// The tests look methods up by these strings, and the namespace and class name reappear in the
// expected traces ("Game.ApplicationLogProbe:Speak()"), so a rename here has to be carried into
// them.
SCRIPTRT_CLASS(ApplicationLogProbe, "ApplicationTests.dll", "Game", "ApplicationLogProbe", scriptrt::ManagedObject)
{
    c.AddMethod<&ApplicationLogProbe::Speak>("Speak");
    c.AddMethod<&ApplicationLogProbe::Fail>("Fail");
    c.AddMethod<&ApplicationLogProbe::Wrap>("Wrap");
}

class ApplicationTestScreen final : public ShellScreenManager
{
public:
    // Three different numbers, so that two fields swapped on the way to the script side would fail
    // the comparison.
    ScreenResolution GetCurrentResolution() const override { return {1334, 750, 59}; }
};

class ApplicationEngineTest : public testing::Test
{
protected:
    void SetUp() override
    {
        scriptrt::Initialize();
        RegisterAllInternalCalls();
        ScriptingImage* engine = scriptrt::OpenAssembly("VantoEngine.dll");
        // A fatal assertion leaves SetUp at once, so a null image is never handed to
        // SetLoadedScriptingImages.
        ASSERT_NE(nullptr, engine);
        SetLoadedScriptingImages(&engine, 1);
        {
            LogCapture missing; // classes of later parts of the API
            CommonScriptingClasses::Create();
        }
        ResetHandlers();
    }
    // Runs the same cleanup for each test, including removal of the stack trace hook that just one
    // of them installs, so that no handler, hook or class table carries over into the next test.
    void TearDown() override
    {
        ResetHandlers();
        Application::SetLogCallbackDefined(false);
        RemoveScriptingStackTraceHook();
        ResetScriptingStackTraceState();
        CommonScriptingClasses::Destroy();
        UnregisterScriptingReloadCallbacks(&CommonScriptingClasses::Create, &CommonScriptingClasses::Destroy);
        ClearLoadedScriptingAssemblies();
    }
    // Clears the static fields directly instead of removing handlers one by one, so it works
    // however many a test added. It runs before and after each test, because the handler fields
    // and the list are static and outlive the fixture object.
    static void ResetHandlers()
    {
        Application::s_MainThreadLogHandlers = nullptr;
        Application::s_AnyThreadLogHandlers = nullptr;
        Application::s_RegisteredLogCallback = nullptr;
        VantoEngine::StackTraceUtility::projectFolder = nullptr;
        s_ApplicationHeard.clear();
        s_ApplicationKeepTraces = false;
    }
};

// The main-thread message passes through both events, with the main-thread list first; the
// worker's message passes only through the any-thread event. That makes three entries from two
// messages.
TEST_F(ApplicationEngineTest, HandlerOnBothEventsHearsMainThreadTwiceAndWorkerOnce)
{
    Application::add_logMessageReceived(ApplicationHandler<&ApplicationHeard<'m'>>());
    Application::add_logMessageReceivedAnyThread(ApplicationHandler<&ApplicationHeard<'a'>>());
    {
        LogCapture quiet;
        WarningString("on main");
        std::thread worker(
            []
            {
                // The handler is script code running on this new thread, so the thread is attached
                // to the runtime before it logs and detached before it ends.
                scriptrt::Thread* attached = scriptrt::ThreadAttach(scriptrt::DomainGet());
                WarningString("on worker");
                scriptrt::ThreadDetach(attached);
            });
        // Joining both fixes the order of the entries and makes the worker's write visible to the
        // unlocked read below.
        worker.join();
    }
    EXPECT_EQ(s_ApplicationHeard, (std::vector<std::string>{"m:on main", "a:on main", "a:on worker"}));
}

TEST_F(ApplicationEngineTest, MessageLoggedByAHandlerReachesNoHandler)
{
    Application::add_logMessageReceived(ApplicationHandler<&ApplicationLoggingHandler>());
    Application::add_logMessageReceivedAnyThread(ApplicationHandler<&ApplicationHeard<'a'>>());
    {
        LogCapture quiet;
        WarningString("outer");
    }
    // Two entries show two things: the nested text is in neither list, and dropping it did not
    // stop the outer message from reaching the second handler.
    EXPECT_EQ(s_ApplicationHeard, (std::vector<std::string>{"logger:outer", "a:outer"}));
}

// The trace a handler receives names the script method that logged, not the log path.
TEST_F(ApplicationEngineTest, HandlerReceivesTheScriptTraceOfTheLoggingMethod)
{
    // Installed before anything is logged, since the trace is made at the time of the message.
    InstallScriptingStackTraceHook();
    s_ApplicationKeepTraces = true;
    Application::add_logMessageReceived(ApplicationHandler<&ApplicationHeard<'m'>>());
    const scriptrt::Method* speak = scriptrt::ClassGetMethodFromName(ApplicationLogProbe::StaticClass(), "Speak", 0);
    scriptrt::ManagedObject* exception = nullptr;
    {
        LogCapture quiet;
        scriptrt::RuntimeInvoke(speak, nullptr, nullptr, &exception);
    }
    ASSERT_EQ(nullptr, exception);
    // Fatal, because the next line indexes the first entry.
    ASSERT_EQ(1u, s_ApplicationHeard.size());
    EXPECT_EQ("m:spoken:Game.ApplicationLogProbe:Speak()\n", s_ApplicationHeard[0]);
}

// The engine describes an escaped exception chain through the API: the innermost message, and the
// frames each exception was raised through.
TEST_F(ApplicationEngineTest, EscapedExceptionChainIsDescribedWithItsFrames)
{
    const scriptrt::Method* wrap = scriptrt::ClassGetMethodFromName(ApplicationLogProbe::StaticClass(), "Wrap", 0);
    scriptrt::ManagedObject* exception = nullptr;
    scriptrt::RuntimeInvoke(wrap, nullptr, nullptr, &exception);
    ASSERT_NE(nullptr, exception);
    ScriptingExceptionDescription description;
    ASSERT_TRUE(DescribeScriptingException(exception, description));
    EXPECT_EQ("InvalidOperationException: no ammunition", std::string(description.message.c_str()));
    // The first two lines belong to the inner exception: raised in Fail, then passed through Wrap.
    // The "Rethrow as" line introduces the outer one, raised in Wrap itself, which is why Wrap is
    // listed twice.
    EXPECT_EQ("  at Game.ApplicationLogProbe.Fail ()\n"
              "  at Game.ApplicationLogProbe.Wrap ()\n"
              "Rethrow as Exception: reload failed\n"
              "  at Game.ApplicationLogProbe.Wrap ()\n",
              std::string(description.stackTrace.c_str()));
}

// The engine finds the API's entry points and the resolution record it builds arrays of.
TEST_F(ApplicationEngineTest, EngineEntriesAreTheApisOwn)
{
    const CommonScriptingClasses* table = GetCommonScriptingClasses();
    EXPECT_EQ(scriptrt::ClassGetMethodFromName(Application::StaticClass(), "CallLogCallback", 4),
              table->applicationCallLogCallback.method);
    for (const ScriptingMethod* entry :
         {&table->stackTraceUtilityExtractStackTrace, &table->stackTraceUtilityPostprocessStacktrace,
          &table->stackTraceUtilityExtractStringFromExceptionInternal, &table->stackTraceUtilitySetProjectFolder})
    {
        // Checked fatally before the next line reads the method's class through the pointer.
        ASSERT_FALSE(entry->IsNull());
        EXPECT_EQ(VantoEngine::StackTraceUtility::StaticClass(), entry->method->klass);
    }
    EXPECT_EQ(VantoEngine::Resolution::StaticClass(), table->resolution);
    ScreenManager* saved = GetScreenManagerPtr();
    ApplicationTestScreen screen;
    SetScreenManager(&screen);
    scriptrt::TypedArray<VantoEngine::Resolution>* resolutions = VantoEngine::Screen::get_resolutions();
    // Restored before the assertions: a fatal one returns from the test, and the global pointer
    // would then still refer to the local screen after its lifetime.
    SetScreenManager(saved);
    ASSERT_NE(nullptr, resolutions);
    EXPECT_EQ(VantoEngine::Resolution::StaticClass(), scriptrt::ObjectGetClass(resolutions)->elementClass);
}

TEST_F(ApplicationEngineTest, CurrentResolutionCarriesAllThreeFieldsByValue)
{
    ScreenManager* saved = GetScreenManagerPtr();
    ApplicationTestScreen screen;
    SetScreenManager(&screen);
    // The record is a copy, so its getters still answer 1334, 750 and 59 after the previous
    // manager is back in place.
    const VantoEngine::Resolution current = VantoEngine::Screen::get_currentResolution();
    SetScreenManager(saved);
    EXPECT_EQ(1334, current.get_width());
    EXPECT_EQ(750, current.get_height());
    EXPECT_EQ(59, current.get_refreshRate());
}
} // namespace applicationtests
