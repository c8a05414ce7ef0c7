// Asynchronous delegate calls: results and exceptions through EndInvoke, arguments copied at the
// start, the callback, misuse, and calls nobody holds surviving a collection until they finish.

#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/DelegateAsync.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace delegateasynctests
{
using scriptrt::AsyncCallback;
using scriptrt::AsyncResult;
using scriptrt::Delegate;
using scriptrt::ManagedObject;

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

std::atomic<bool> s_AsyncGateOpen{true};
std::atomic<int> s_AsyncCallbacks{0};
std::atomic<ManagedObject*> s_AsyncCallbackResult{nullptr};
std::atomic<int> s_AsyncReported{0};

int32_t AsyncDouble(int32_t value)
{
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
    s_AsyncCallbackResult.store(reinterpret_cast<ManagedObject*>(result));
    s_AsyncCallbacks.fetch_add(1);
}
void AsyncCallbackFails(scriptrt::IAsyncResult*)
{
    s_AsyncCallbacks.fetch_add(1);
    scriptrt::RaiseCoreException("InvalidOperationException", "the callback failed");
}
void AsyncReport(ManagedObject*)
{
    s_AsyncReported.fetch_add(1);
}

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
        scriptrt::Initialize();
        s_AsyncGateOpen = true;
        s_AsyncCallbacks = 0;
        s_AsyncCallbackResult = nullptr;
        s_AsyncReported = 0;
    }
    void TearDown() override { scriptrt::WaitForAsyncDelegateCalls(); }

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
    scriptrt::WaitForAsyncDelegateCalls();
    EXPECT_EQ(1, s_AsyncCallbacks.load());
    EXPECT_EQ(call, s_AsyncCallbackResult.load());
}

// The value is boxed when the call starts: the caller's variable may change before the call runs.
TEST_F(DelegateAsyncTest, ValueArgumentsAreCopiedWhenTheCallStarts)
{
    Delegate* twice = Make<&AsyncDouble>();
    s_AsyncGateOpen = false;
    int32_t value = 5;
    void* args[] = {&value};
    AsyncResult* call = scriptrt::DelegateBeginInvoke(twice, args, nullptr, nullptr);
    value = 1000;
    EXPECT_FALSE(call->get_IsCompleted());
    s_AsyncGateOpen = true;
    EXPECT_EQ(10, *static_cast<int32_t*>(scriptrt::ObjectUnbox(scriptrt::DelegateEndInvoke(twice, call))));
}

TEST_F(DelegateAsyncTest, TheCallsExceptionLeavesThroughEndInvoke)
{
    Delegate* failing = Make<&AsyncFail>();
    ManagedObject* call = Begin(failing, 1, Callback<&AsyncHeard>(), nullptr);
    try
    {
        End(failing, call);
        ADD_FAILURE() << "EndInvoke returned";
    }
    catch (const scriptrt::ManagedException& raised)
    {
        EXPECT_EQ(static_cast<AsyncResult*>(call)->exception, raised.Object());
        EXPECT_EQ("InvalidOperationException", scriptrt::ObjectGetClass(raised.Object())->name);
    }
    scriptrt::WaitForAsyncDelegateCalls();
    EXPECT_EQ(1, s_AsyncCallbacks.load());
}

TEST_F(DelegateAsyncTest, MisuseIsRefusedWithTheRuntimesErrors)
{
    Delegate* twice = Make<&AsyncDouble>();
    Delegate* other = Make<&AsyncDouble>();
    ManagedObject* call = Begin(twice, 1, nullptr, nullptr);
    EXPECT_EQ("ArgumentException", AsyncRaisedClass([&] { End(other, call); }));
    EXPECT_EQ(2, End(twice, call));
    EXPECT_EQ("InvalidOperationException", AsyncRaisedClass([&] { End(twice, call); }));
    EXPECT_EQ("ArgumentNullException", AsyncRaisedClass([&] { scriptrt::DelegateEndInvoke(twice, nullptr); }));
    EXPECT_EQ("ArgumentException",
              AsyncRaisedClass([&] { scriptrt::DelegateEndInvoke(twice, scriptrt::StringNew("not a call")); }));
    int32_t value = 1;
    void* args[] = {&value};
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
    s_AsyncGateOpen = false;
    for (int i = 0; i < kCalls; ++i)
        Begin(Make<&AsyncDouble>(), i, Callback<&AsyncHeard>(), scriptrt::StringNew("dropped"));
    scriptrt::CollectFull();
    s_AsyncGateOpen = true;
    scriptrt::CollectFull();
    scriptrt::WaitForAsyncDelegateCalls();
    EXPECT_EQ(kCalls, s_AsyncCallbacks.load());
}
} // namespace delegateasynctests
