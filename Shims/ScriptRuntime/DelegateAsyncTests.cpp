// Asynchronous delegate calls: results and exceptions through EndInvoke, arguments copied at the
// start, the callback, misuse, and calls nobody holds surviving a collection until they finish.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/DelegateAsync.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace delegateasynctests
{
using scriptrt::AsyncCallback;
using scriptrt::AsyncResult;
using scriptrt::Delegate;
using scriptrt::ManagedObject;

// The delegate type most of these tests start calls on; its BeginInvoke and EndInvoke are looked
// up by name in Begin and End.
class IntToInt final : public Delegate
{
    SCRIPTRT_MANAGED_CLASS(IntToInt)
};
constexpr const char* kAsyncTestAssembly = "DelegateAsyncTests.dll";
SCRIPTRT_CLASS(IntToInt, kAsyncTestAssembly, "Delegates", "IntToInt", Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<int32_t(int32_t)>::Add(c);
}

// While false, AsyncDouble and AsyncTargetLength spin, which holds their calls in flight. A test
// that closes it must open it again before it ends, or the wait in TearDown never returns.
std::atomic<bool> s_AsyncGateOpen{true};
std::atomic<int> s_AsyncCallbacks{0};
// Compared by address and never dereferenced, so it says nothing about keeping the object alive.
std::atomic<ManagedObject*> s_AsyncCallbackResult{nullptr};
std::atomic<int> s_AsyncReported{0};

int32_t AsyncDouble(int32_t value)
{
    // Spins on the call's own thread, so a closed gate does not block the test.
    while (!s_AsyncGateOpen.load())
        std::this_thread::yield();
    return value * 2;
}
int32_t AsyncFail(int32_t)
{
    scriptrt::RaiseCoreException("InvalidOperationException", "the call failed");
}
void AsyncHeard(scriptrt::IAsyncResult* result)
{
    // RunAsyncCall passes the address of the object itself, not of its IAsyncResult base part, and
    // the two types are unrelated in C++. The cast therefore takes the pointer back unchanged; a
    // static_cast would not compile.
    s_AsyncCallbackResult.store(reinterpret_cast<ManagedObject*>(result));
    s_AsyncCallbacks.fetch_add(1);
}
void AsyncCallbackFails(scriptrt::IAsyncResult*)
{
    // Counted before raising, so the test can tell a callback that ran and failed from one that
    // never ran.
    s_AsyncCallbacks.fetch_add(1);
    scriptrt::RaiseCoreException("InvalidOperationException", "the callback failed");
}
void AsyncReport(ManagedObject*)
{
    s_AsyncReported.fetch_add(1);
}

// Gives the class name without its namespace, or "nothing" when the call returns normally.
std::string AsyncRaisedClass(auto&& call)
{
    try
    {
        call();
    }
    catch (const scriptrt::ManagedException& raised)
    {
        return scriptrt::ObjectGetClass(raised.Object())->name;
    }
    return "nothing";
}

class DelegateAsyncTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The gate and the counters are shared by the whole suite and are reset for each test.
        // s_AsyncEndedInCallback and s_AsyncTargetsIntact are not among them; the tests that use
        // them reset them.
        scriptrt::Initialize();
        s_AsyncGateOpen = true;
        s_AsyncCallbacks = 0;
        s_AsyncCallbackResult = nullptr;
        s_AsyncReported = 0;
    }
    // Without this wait a call left over from one test could still raise the counters of the next.
    void TearDown() override { scriptrt::WaitForAsyncDelegateCalls(); }

    // Builds a delegate without a target. Two calls give two distinct objects even for the same
    // function, which the misuse test relies on.
    template <auto Function> static Delegate* Make()
    {
        return scriptrt::DelegateFromFunction<Function>(IntToInt::StaticClass());
    }
    template <auto Function> static AsyncCallback* Callback()
    {
        return static_cast<AsyncCallback*>(scriptrt::DelegateFromFunction<Function>(AsyncCallback::StaticClass()));
    }
    // Through the type's registered BeginInvoke, as managed code calls it.
    static ManagedObject* Begin(Delegate* self, int32_t value, AsyncCallback* callback, ManagedObject* state)
    {
        // The 3 counts the int, the callback and the state. The int goes in by address, the two
        // references as the pointers themselves.
        const scriptrt::Method* begin = scriptrt::ClassGetMethodFromName(IntToInt::StaticClass(), "BeginInvoke", 3);
        void* args[] = {&value, callback, state};
        ManagedObject* exception = nullptr;
        ManagedObject* result = scriptrt::RuntimeInvoke(begin, self, args, &exception);
        EXPECT_EQ(nullptr, exception);
        return result;
    }
    static int32_t End(Delegate* self, ManagedObject* result)
    {
        const scriptrt::Method* end = scriptrt::ClassGetMethodFromName(IntToInt::StaticClass(), "EndInvoke", 1);
        void* args[] = {result};
        ManagedObject* exception = nullptr;
        ManagedObject* boxed = scriptrt::RuntimeInvoke(end, self, args, &exception);
        // RuntimeInvoke hands the exception back as a value. Raising it again lets a test catch it
        // as if EndInvoke had been called directly, and it must come before the unboxing, which
        // needs a result.
        if (exception != nullptr)
            scriptrt::Raise(exception);
        return *static_cast<int32_t*>(scriptrt::ObjectUnbox(boxed));
    }
};

TEST_F(DelegateAsyncTest, EndInvokeGivesTheResultAndTheCallbackSeesTheCompletedCall)
{
    Delegate* twice = Make<&AsyncDouble>();
    ManagedObject* state = scriptrt::StringNew("state");
    ManagedObject* call = Begin(twice, 21, Callback<&AsyncHeard>(), state);
    ASSERT_NE(nullptr, call);
    EXPECT_EQ(42, End(twice, call));
    auto* result = static_cast<AsyncResult*>(call);
    EXPECT_TRUE(result->get_IsCompleted());
    EXPECT_FALSE(result->get_CompletedSynchronously());
    EXPECT_EQ(state, result->get_AsyncState());
    EXPECT_EQ(twice, result->get_AsyncDelegate());
    // EndInvoke can return before the callback has run, so the callback's traces are checked only
    // after this wait.
    scriptrt::WaitForAsyncDelegateCalls();
    EXPECT_EQ(1, s_AsyncCallbacks.load());
    EXPECT_EQ(call, s_AsyncCallbackResult.load());
}

// The value is boxed when the call starts: the caller's variable may change before the call runs.
TEST_F(DelegateAsyncTest, ValueArgumentsAreCopiedWhenTheCallStarts)
{
    Delegate* twice = Make<&AsyncDouble>();
    // With the gate closed the call cannot complete, which makes the get_IsCompleted check below
    // certain and guarantees that value changes before the result is computed.
    s_AsyncGateOpen = false;
    int32_t value = 5;
    void* args[] = {&value};
    AsyncResult* call = scriptrt::DelegateBeginInvoke(twice, args, nullptr, nullptr);
    value = 1000;
    EXPECT_FALSE(call->get_IsCompleted());
    s_AsyncGateOpen = true;
    // The boxed 5 gives 10. A call that read the caller's variable late would give 2000.
    EXPECT_EQ(10, *static_cast<int32_t*>(scriptrt::ObjectUnbox(scriptrt::DelegateEndInvoke(twice, call))));
}

TEST_F(DelegateAsyncTest, TheCallsExceptionLeavesThroughEndInvoke)
{
    Delegate* failing = Make<&AsyncFail>();
    ManagedObject* call = Begin(failing, 1, Callback<&AsyncHeard>(), nullptr);
    try
    {
        End(failing, call);
        // Records a failure without throwing, so the catch below does not hide it.
        ADD_FAILURE() << "EndInvoke returned";
    }
    catch (const scriptrt::ManagedException& raised)
    {
        // The very object stored in the call arrives, not a copy or a wrapper.
        EXPECT_EQ(static_cast<AsyncResult*>(call)->exception, raised.Object());
        EXPECT_EQ("InvalidOperationException", scriptrt::ObjectGetClass(raised.Object())->name);
    }
    // The callback is told of a failed call as well, so its count is still one.
    scriptrt::WaitForAsyncDelegateCalls();
    EXPECT_EQ(1, s_AsyncCallbacks.load());
}

TEST_F(DelegateAsyncTest, MisuseIsRefusedWithTheRuntimesErrors)
{
    Delegate* twice = Make<&AsyncDouble>();
    Delegate* other = Make<&AsyncDouble>();
    ManagedObject* call = Begin(twice, 1, nullptr, nullptr);
    // other wraps the same function but is another object. This refusal comes before the call is
    // marked as ended, so the right delegate can still end it on the next line and get 2; the
    // attempt after that is the second and raises.
    EXPECT_EQ("ArgumentException", AsyncRaisedClass([&] { End(other, call); }));
    EXPECT_EQ(2, End(twice, call));
    EXPECT_EQ("InvalidOperationException", AsyncRaisedClass([&] { End(twice, call); }));
    EXPECT_EQ("ArgumentNullException", AsyncRaisedClass([&] { scriptrt::DelegateEndInvoke(twice, nullptr); }));
    // A string is a valid object of the wrong class, so it gets ArgumentException, unlike the null
    // above.
    EXPECT_EQ("ArgumentException",
              AsyncRaisedClass([&] { scriptrt::DelegateEndInvoke(twice, scriptrt::StringNew("not a call")); }));
    int32_t value = 1;
    void* args[] = {&value};
    // Combining two delegates gives a list of two pairs, which BeginInvoke refuses before it
    // starts a thread.
    EXPECT_EQ("ArgumentException",
              AsyncRaisedClass(
                  [&]
                  { scriptrt::DelegateBeginInvoke(scriptrt::DelegateCombine(twice, other), args, nullptr, nullptr); }));
    EXPECT_EQ("NullReferenceException",
              AsyncRaisedClass([&] { scriptrt::DelegateBeginInvoke(nullptr, args, nullptr, nullptr); }));
}

// A callback's exception has nobody to go to but the unhandled-exception path.
TEST_F(DelegateAsyncTest, ACallbacksExceptionIsReportedAsUnhandled)
{
    // Set before the call starts and cleared after the wait, because the call's thread may report
    // at any moment in between.
    scriptrt::SetUnhandledExceptionReporter(&AsyncReport);
    Begin(Make<&AsyncDouble>(), 1, Callback<&AsyncCallbackFails>(), nullptr);
    scriptrt::WaitForAsyncDelegateCalls();
    scriptrt::SetUnhandledExceptionReporter(nullptr);
    EXPECT_EQ(1, s_AsyncCallbacks.load());
    EXPECT_EQ(1, s_AsyncReported.load());
}

// Started and dropped: the call keeps itself alive through collections until it has finished.
TEST_F(DelegateAsyncTest, UnheldCallsSurviveCollectionsAndFinish)
{
    constexpr int kCalls = 16;
    // The closed gate keeps all sixteen calls unfinished through the first collection. The second
    // one runs while they are completing, so it meets calls at different stages of their end.
    s_AsyncGateOpen = false;
    for (int i = 0; i < kCalls; ++i)
        Begin(Make<&AsyncDouble>(), i, Callback<&AsyncHeard>(), scriptrt::StringNew("dropped"));
    scriptrt::CollectFull();
    s_AsyncGateOpen = true;
    scriptrt::CollectFull();
    scriptrt::WaitForAsyncDelegateCalls();
    EXPECT_EQ(kCalls, s_AsyncCallbacks.load());
}

// A value-type result comes back boxed as its own type; reference arguments pass as they are.
struct AsyncTriple
{
    SCRIPTRT_MANAGED_CLASS(AsyncTriple)
    double a = 0;
    // Three doubles make the value larger than a pointer, so boxing has to carry the whole struct
    // and not just its first word.
    double b = 0;
    double c = 0;
};
SCRIPTRT_VALUE_TYPE(AsyncTriple, kAsyncTestAssembly, "Delegates", "AsyncTriple")
{
    c.AddField("a", &AsyncTriple::a);
    c.AddField("b", &AsyncTriple::b);
    c.AddField("c", &AsyncTriple::c);
}
class ScaleTriple final : public Delegate
{
    SCRIPTRT_MANAGED_CLASS(ScaleTriple)
};
SCRIPTRT_CLASS(ScaleTriple, kAsyncTestAssembly, "Delegates", "ScaleTriple", Delegate)
{
    c.Sealed();
    scriptrt::DelegateSignature<AsyncTriple(AsyncTriple, scriptrt::String*)>::Add(c);
}
AsyncTriple AsyncScaleByTextLength(AsyncTriple value, scriptrt::String* text)
{
    // The factor comes from the text, so a lost or wrong string shows in the numbers: "abc" has
    // three bytes and turns (1, 2, 3) into (3, 6, 9).
    const double k = static_cast<double>(scriptrt::StringToUTF8(text).size());
    return {value.a * k, value.b * k, value.c * k};
}

TEST_F(DelegateAsyncTest, ValueResultAndReferenceArgumentThroughTheRegisteredMethods)
{
    Delegate* scale = scriptrt::DelegateFromFunction<&AsyncScaleByTextLength>(ScaleTriple::StaticClass());
    // Four parameters: the triple, the text, the callback and the state. The last two are passed
    // as null below.
    const scriptrt::Method* begin = scriptrt::ClassGetMethodFromName(ScaleTriple::StaticClass(), "BeginInvoke", 4);
    const scriptrt::Method* end = scriptrt::ClassGetMethodFromName(ScaleTriple::StaticClass(), "EndInvoke", 1);
    ASSERT_NE(nullptr, begin);
    ASSERT_NE(nullptr, end);
    AsyncTriple value;
    value.a = 1;
    value.b = 2;
    value.c = 3;
    void* args[] = {&value, scriptrt::StringNew("abc"), nullptr, nullptr};
    ManagedObject* exception = nullptr;
    ManagedObject* call = scriptrt::RuntimeInvoke(begin, scale, args, &exception);
    ASSERT_EQ(nullptr, exception);
    void* endArgs[] = {call};
    ManagedObject* boxed = scriptrt::RuntimeInvoke(end, scale, endArgs, &exception);
    ASSERT_EQ(nullptr, exception);
    ASSERT_NE(nullptr, boxed);
    // The class is checked before the bytes are read as an AsyncTriple, which holds only for a box
    // of that type.
    EXPECT_EQ(AsyncTriple::StaticClass(), scriptrt::ObjectGetClass(boxed));
    const auto* result = static_cast<const AsyncTriple*>(scriptrt::ObjectUnbox(boxed));
    EXPECT_EQ(3.0, result->a);
    EXPECT_EQ(6.0, result->b);
    EXPECT_EQ(9.0, result->c);
}

std::atomic<int> s_AsyncEndedInCallback{0};
void AsyncEndInCallback(scriptrt::IAsyncResult* result)
{
    // The pointer is the object's own address, as in AsyncHeard, so it goes back through
    // ManagedObject before the cast down to AsyncResult.
    auto* call = static_cast<AsyncResult*>(reinterpret_cast<ManagedObject*>(result));
    ManagedObject* boxed = scriptrt::DelegateEndInvoke(call->get_AsyncDelegate(), call);
    s_AsyncEndedInCallback.store(*static_cast<int32_t*>(scriptrt::ObjectUnbox(boxed)));
}

// The call has completed before its callback runs, so EndInvoke there returns at once.
TEST_F(DelegateAsyncTest, EndInvokeInsideTheCallbackReturnsTheResult)
{
    s_AsyncEndedInCallback = 0;
    Delegate* twice = Make<&AsyncDouble>();
    ManagedObject* call = Begin(twice, 11, Callback<&AsyncEndInCallback>(), nullptr);
    scriptrt::WaitForAsyncDelegateCalls();
    // Doubling 11 gives 22. The callback has used up the one allowed EndInvoke, so ending the call
    // again from the test raises.
    EXPECT_EQ(22, s_AsyncEndedInCallback.load());
    EXPECT_EQ("InvalidOperationException", AsyncRaisedClass([&] { End(twice, call); }));
}

// Calls started and ended on several threads at once, the main thread collecting all the while.
TEST_F(DelegateAsyncTest, CallsFromSeveralThreadsWhileTheMainThreadCollects)
{
    constexpr int kThreads = 4;
    constexpr int kCalls = 16;
    std::atomic<int> finished{0};
    std::atomic<int> wrong{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t)
        threads.emplace_back(
            [&finished, &wrong, t]
            {
                // A thread the test makes itself has to attach before it touches managed objects.
                // The inner block closes the scope of its managed pointers before the thread
                // detaches.
                scriptrt::Thread* thread = scriptrt::ThreadAttach(scriptrt::DomainGet());
                {
                    Delegate* twice = Make<&AsyncDouble>();
                    // The started calls are kept in a managed array, so a collection can reach
                    // them from this thread's one local pointer.
                    scriptrt::TypedArray<ManagedObject*>* calls = scriptrt::NewArray<ManagedObject*>(kCalls);
                    for (int i = 0; i < kCalls; ++i)
                    {
                        // The numbers differ between threads and calls, so a mixed-up result is
                        // noticed: thread 2, call 5 sends 2005 and expects 4010. The variable ends
                        // with each pass of the loop, while the call uses its box.
                        int32_t value = t * 1000 + i;
                        void* args[] = {&value};
                        (*calls)[i] = scriptrt::DelegateBeginInvoke(twice, args, nullptr, scriptrt::StringNew("s"));
                    }
                    for (int i = 0; i < kCalls; ++i)
                    {
                        ManagedObject* boxed = scriptrt::DelegateEndInvoke(twice, (*calls)[i]);
                        if (*static_cast<int32_t*>(scriptrt::ObjectUnbox(boxed)) != 2 * (t * 1000 + i))
                            wrong.fetch_add(1);
                    }
                }
                scriptrt::ThreadDetach(thread);
                finished.fetch_add(1);
            });
    // Stops early once the threads have finished, and after 32 collections at the latest.
    for (int i = 0; i < 32 && finished.load() < kThreads; ++i)
        scriptrt::CollectFull();
    // The threads hold references to finished and wrong, so they must be joined before those go
    // out of scope and before wrong is read.
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(0, wrong.load());
}

std::atomic<int> s_AsyncTargetsIntact{0};
// A delegate bound to a target passes it as the first argument. Once the gate opens, the thousand
// new strings are there to overwrite memory that a collection wrongly freed, so a lost target no
// longer reads as its old text. The value is returned unchanged.
int32_t AsyncTargetLength(ManagedObject* target, int32_t value)
{
    while (!s_AsyncGateOpen.load())
        std::this_thread::yield();
    for (int i = 0; i < 1000; ++i)
        scriptrt::StringNew("garbage that reuses what a collection freed");
    const std::string text = scriptrt::StringToUTF8(static_cast<scriptrt::String*>(target));
    if (text == "the target of an unheld call")
        s_AsyncTargetsIntact.fetch_add(1);
    return value;
}

// Kept out of line so that the pointers to delegates and targets live in a frame that is gone when
// the test collects. Left in the test's own frame, they could keep the objects alive and hide a
// missing reference.
[[gnu::noinline]] void AsyncBeginUnheldOnTargets(int count)
{
    for (int i = 0; i < count; ++i)
    {
        Delegate* bound = scriptrt::DelegateFromFunction<&AsyncTargetLength>(
            IntToInt::StaticClass(), scriptrt::StringNew("the target of an unheld call"));
        int32_t value = i;
        void* args[] = {&value};
        scriptrt::DelegateBeginInvoke(bound, args, nullptr, nullptr);
    }
}

// The domain's end waits (through this wait) for calls nobody holds, whose delegates' targets went through a
// collection meanwhile. The test does not end the domain itself: that would finalise the suite's objects.
TEST_F(DelegateAsyncTest, TheWaitAtShutdownWaitsForCallsInFlightAndTheirTargetsStayAlive)
{
    constexpr int kCalls = 8;
    s_AsyncTargetsIntact = 0;
    s_AsyncGateOpen = false;
    AsyncBeginUnheldOnTargets(kCalls);
    scriptrt::CollectFull();
    // The gate is opened from another thread, so the main thread can already be waiting while the
    // calls are still held.
    std::thread opener([] { s_AsyncGateOpen = true; });
    scriptrt::WaitForAsyncDelegateCalls();
    // Each call checks its target before it counts as finished, so the number is final once the
    // wait returns.
    EXPECT_EQ(kCalls, s_AsyncTargetsIntact.load());
    // A std::thread destroyed while still joinable ends the process.
    opener.join();
}
} // namespace delegateasynctests
