// Application's log events over a fake engine: dispatch order by thread, forwarding that stays on,
// the registered handler that replaces the one before, a throwing handler, and readers on worker
// threads while the main thread changes the handlers.

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/ScriptingApiFakeEngine.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
using scriptrt::String;
using VantoEngine::Application;
using VantoEngine::LogType;

// Held by the recording handlers while they append; the counting handler further down uses an
// atomic instead.
std::mutex s_AppFakeMutex;
std::vector<std::string> s_AppFakeHeard; // "<handler>:<text>:<type>", in call order
std::vector<bool> s_AppFakeDefined;      // every SetLogCallbackDefined argument
std::string s_AppFakeAdvertising;

// Takes no lock: it is reached through the add methods, which the tests call on the main thread
// only.
void AppFakeSetLogCallbackDefined(bool defined)
{
    s_AppFakeDefined.push_back(defined);
}

// The letter is a template parameter so that each one yields a separate function, and so a
// delegate that can be told from the others without carrying state.
template <char kName> void AppFakeHandler(String* text, String*, LogType type)
{
    const std::lock_guard<std::mutex> lock(s_AppFakeMutex);
    // Handler m hearing the warning "main" records "m:main:2".
    s_AppFakeHeard.push_back(std::string(1, kName) + ":" + scriptrt::StringToUTF8(text) + ":" +
                             std::to_string(static_cast<int>(type)));
}

void AppFakeThrowingHandler(String*, String*, LogType)
{
    scriptrt::RaiseCoreException("InvalidOperationException", "handler failed");
}

void AppFakeAdvertisingCallback(String* identifier, bool tracking, String* error)
{
    // A null error is written bare and any other text in quotes, so the two cannot be confused.
    s_AppFakeAdvertising = scriptrt::StringToUTF8(identifier) + (tracking ? "|on|" : "|off|") +
                           (error == nullptr ? "null" : "'" + scriptrt::StringToUTF8(error) + "'");
}

template <char kName> Application::LogCallback* AppFakeCallback()
{
    return static_cast<Application::LogCallback*>(
        scriptrt::DelegateFromFunction<&AppFakeHandler<kName>>(Application::LogCallback::StaticClass()));
}

// Relaxed counting is enough, because the total is read after the workers are joined, and the join
// supplies the ordering. Reset leaves this counter alone, so the test that uses it sets it to zero
// itself.
std::atomic<int> s_AppFakeWorkerCalls{0};
void AppFakeCountingHandler(String*, String*, LogType)
{
    s_AppFakeWorkerCalls.fetch_add(1, std::memory_order_relaxed);
}

// The handler fields are process-wide statics, so they are cleared both before and after each
// test; otherwise a handler left by one test would hear the messages of the next.
class ApplicationFakeTest : public scriptingapifakes::ScriptingApiFakeTest
{
protected:
    void SetUp() override
    {
        ScriptingApiFakeTest::SetUp();
        // Registered without the parameter list that the binding spells out. The checks on
        // s_AppFakeDefined depend on the call still landing here.
        scriptrt::AddInternalCall("VantoEngine.Application::SetLogCallbackDefined",
                                  reinterpret_cast<void*>(&AppFakeSetLogCallbackDefined));
        Reset();
    }
    void TearDown() override
    {
        Reset();
        ScriptingApiFakeTest::TearDown();
    }
    // Writes the fields directly rather than through the remove methods, so it need not know which
    // handlers are set. These are plain stores, so no worker may be dispatching at the time.
    static void Reset()
    {
        Application::s_MainThreadLogHandlers = nullptr;
        Application::s_AnyThreadLogHandlers = nullptr;
        Application::s_RegisteredLogCallback = nullptr;
        Application::s_AdvertisingIdentifierCallback = nullptr;
        s_AppFakeHeard.clear();
        s_AppFakeDefined.clear();
        s_AppFakeAdvertising.clear();
    }
    static void Log(const char* text, bool mainThread)
    {
        // Plays the engine's part by calling the entry point directly. Warning is the 2 at the end
        // of the expected records.
        Application::CallLogCallback(scriptrt::StringNew(text), scriptrt::StringNew(""), LogType::Warning, mainThread);
    }
};

TEST_F(ApplicationFakeTest, HandlerOnBothEventsHearsMainThreadMessagesTwiceMainListFirst)
{
    Application::add_logMessageReceived(AppFakeCallback<'m'>());
    Application::add_logMessageReceivedAnyThread(AppFakeCallback<'a'>());
    Application::add_logMessageReceived(AppFakeCallback<'b'>()); // combined after 'm', called after it

    Log("main", true);
    Log("worker", false);

    // The main-thread message passes through both lists and gives three records; the worker
    // message reaches the any-thread list alone and gives one.
    EXPECT_EQ(s_AppFakeHeard, (std::vector<std::string>{"m:main:2", "b:main:2", "a:main:2", "a:worker:2"}));
    // One entry for each of the three adds, as the flag is sent again even when forwarding is
    // already on.
    EXPECT_EQ(s_AppFakeDefined, (std::vector<bool>{true, true, true}));
}

TEST_F(ApplicationFakeTest, RemovingTheLastHandlerLeavesForwardingOnAndDropsMessages)
{
    Application::LogCallback* handler = AppFakeCallback<'m'>();
    Application::add_logMessageReceived(handler);
    Application::remove_logMessageReceived(handler);
    EXPECT_EQ(nullptr, Application::s_MainThreadLogHandlers);
    Log("dropped", true);
    EXPECT_TRUE(s_AppFakeHeard.empty());
    EXPECT_EQ(s_AppFakeDefined, std::vector<bool>{true}); // never switched off

    // Removing what was never added changes nothing.
    Application::add_logMessageReceived(handler);
    // The same pointer is expected afterwards, not merely an equal chain.
    scriptrt::Delegate* before = Application::s_MainThreadLogHandlers;
    Application::remove_logMessageReceived(AppFakeCallback<'x'>());
    Application::remove_logMessageReceived(nullptr);
    EXPECT_EQ(before, Application::s_MainThreadLogHandlers);
}

TEST_F(ApplicationFakeTest, RegisteredHandlerReplacesThePreviousOneAndLeavesDirectHandlers)
{
    Application::add_logMessageReceived(AppFakeCallback<'d'>());
    Application::RegisterLogCallback(AppFakeCallback<'a'>());
    // Handler a leaves the main-thread list and b joins the other one. It still hears "one", after
    // d, because main-thread messages go to both lists.
    Application::RegisterLogCallback(AppFakeCallback<'b'>(), true);
    Log("one", true);
    // Removes b without a successor: "two" then finds the any-thread list empty, and "three"
    // reaches only d.
    Application::RegisterLogCallback(nullptr);
    Log("two", false);
    Log("three", true);

    EXPECT_EQ(s_AppFakeHeard, (std::vector<std::string>{"d:one:2", "b:one:2", "d:three:2"}));
    EXPECT_EQ(nullptr, Application::s_RegisteredLogCallback);
    EXPECT_EQ(nullptr, Application::s_AnyThreadLogHandlers);

    // The parameter count of 1 selects the overload that carries the attribute.
    const scriptrt::Method* obsolete =
        scriptrt::ClassGetMethodFromName(Application::StaticClass(), "RegisterLogCallback", 1);
    ASSERT_NE(nullptr, obsolete);
    EXPECT_TRUE(scriptrt::MethodHasAttribute(obsolete, scriptrt::ObsoleteAttribute::StaticClass()));
}

// The throwing handler is first on the main-thread list, so its exception skips both m behind it
// and the whole any-thread list.
TEST_F(ApplicationFakeTest, ThrowingHandlerStopsTheDispatch)
{
    Application::add_logMessageReceived(static_cast<Application::LogCallback*>(
        scriptrt::DelegateFromFunction<&AppFakeThrowingHandler>(Application::LogCallback::StaticClass())));
    Application::add_logMessageReceived(AppFakeCallback<'m'>());
    Application::add_logMessageReceivedAnyThread(AppFakeCallback<'a'>());

    // Raised runs the lambda and hands the exception back as text, so the test can go on to the
    // next message.
    const std::string raised = scriptingapitests::Raised([] { Log("boom", true); });

    EXPECT_NE(std::string::npos, raised.find("handler failed")) << raised;
    EXPECT_TRUE(s_AppFakeHeard.empty());
    Log("off the main thread", false); // the throwing handler is not on this list
    EXPECT_EQ(s_AppFakeHeard, std::vector<std::string>{"a:off the main thread:2"});
}

TEST_F(ApplicationFakeTest, AdvertisingIdentifierCallbackGetsTheEmptyErrorText)
{
    Application::InvokeAdvertisingIdentifierCallback(scriptrt::StringNew("id"), true); // none set: nothing
    EXPECT_TRUE(s_AppFakeAdvertising.empty());
    // Set straight into the field, as Application declares no add method for this callback.
    Application::s_AdvertisingIdentifierCallback = scriptrt::DelegateFromFunction<&AppFakeAdvertisingCallback>(
        Application::AdvertisingIdentifierCallback::StaticClass());
    Application::InvokeAdvertisingIdentifierCallback(scriptrt::StringNew("id"), false);
    EXPECT_EQ("id|off|''", s_AppFakeAdvertising);
}

// Worker threads dispatch while the main thread keeps adding and removing handlers: every reader sees
// a whole chain (ThreadSanitizer checks the publication).
TEST_F(ApplicationFakeTest, WorkersDispatchWhileTheMainThreadChangesHandlers)
{
    auto* counting = static_cast<Application::LogCallback*>(
        scriptrt::DelegateFromFunction<&AppFakeCountingHandler>(Application::LogCallback::StaticClass()));
    // Added before any worker starts and kept to the end, so each message has at least this one
    // listener.
    Application::add_logMessageReceivedAnyThread(counting);
    s_AppFakeWorkerCalls.store(0);
    constexpr int kWorkers = 3;
    constexpr int kMessages = 2000;
    std::atomic<int> running{kWorkers};
    std::vector<std::thread> workers;
    for (int i = 0; i < kWorkers; ++i)
        workers.emplace_back(
            [&running]
            {
                // A thread has to be attached to the runtime before it creates managed strings or
                // calls managed code, and it detaches before it ends.
                scriptrt::Thread* attached = scriptrt::ThreadAttach(scriptrt::DomainGet());
                String* text = scriptrt::StringNew("load");
                for (int n = 0; n < kMessages; ++n)
                    Application::CallLogCallback(text, text, LogType::Log, false);
                scriptrt::ThreadDetach(attached);
                running.fetch_sub(1);
            });
    // Makes at least 200 changes even if the workers finish early, and otherwise goes on until the
    // last one is done, so the changes overlap with the dispatching.
    for (int round = 0; round < 200 || running.load() > 0; ++round)
    {
        auto* extra = static_cast<Application::LogCallback*>(
            scriptrt::DelegateFromFunction<&AppFakeCountingHandler>(Application::LogCallback::StaticClass()));
        Application::add_logMessageReceivedAnyThread(extra);
        // Both handlers wrap the same function; removal takes the last match in the chain, which
        // is the extra one, so the standing handler stays.
        Application::remove_logMessageReceivedAnyThread(extra);
    }
    // Joined before the count is read and before running, which the workers hold by reference,
    // goes out of scope.
    for (std::thread& worker : workers)
        worker.join();
    // A lower bound of 3 * 2000 = 6000, since an extra handler may count a message too. At most
    // one extra is in the chain at a time, so the total cannot pass 12000.
    EXPECT_GE(s_AppFakeWorkerCalls.load(), kWorkers * kMessages); // the standing handler heard every one
    EXPECT_EQ(counting, Application::s_AnyThreadLogHandlers);     // the extras all left again
}
} // namespace
