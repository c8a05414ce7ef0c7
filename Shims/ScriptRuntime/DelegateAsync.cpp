/*
 * Runs a delegate call on a detached thread of its own. DelegateBeginInvoke packs the arguments
 * into an AsyncResult, holds it by a collector handle, counts it as in flight and starts
 * RunAsyncCall with that handle. The thread invokes the delegate, publishes the outcome under the
 * shared lock, runs the callback and then lowers the count. DelegateEndInvoke waits for one call's
 * completed flag, WaitForAsyncDelegateCalls for the count to reach zero, so the first may return
 * while the callback is still running and the second may not.
 */
#include "Shims/ScriptRuntime/DelegateAsync.h"

#include <condition_variable>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "Shims/ScriptRuntime/RuntimeState.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace scriptrt
{
namespace
{
// One lock and one signal for every call: a completion wakes each waiter, which rechecks its own call.
struct AsyncCalls
{
    // Guards inFlight and the completed and endInvokeCalled flags of the calls. No managed code
    // runs and no managed object is created while it is held.
    std::mutex mutex;
    std::condition_variable changed;
    // Covers a call from before its thread starts until that thread has detached from the runtime.
    size_t inFlight = 0;
};

AsyncCalls& GetAsyncCalls()
{
    static AsyncCalls* const calls = new AsyncCalls(); // threads may still signal it during exit
    return *calls;
}

Class* AsyncParameterClass(const Type* type)
{
    return type != nullptr ? type->klass : nullptr;
}

[[noreturn]] void RaiseAsyncNull()
{
    RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
}

// The call's own thread: known to the collector for its whole run, and the call held by a handle
// until it is on this stack and has finished.
void RunAsyncCall(uint32_t handle)
{
    Thread* thread = ThreadAttach(DomainGet());
    auto* call = static_cast<AsyncResult*>(GCHandleGetTarget(handle));
    const Method* invoke = DelegateGetInvokeMethod(ObjectGetClass(call->asyncDelegate));
    std::vector<void*> args(invoke->parameters.size());
    for (size_t i = 0; i < args.size(); ++i)
    {
        ManagedObject* argument = (*call->arguments)[i];
        // RuntimeInvoke takes a value argument as a pointer to its data and a reference as the
        // object itself. The boxes stay reachable through call->arguments while the call runs.
        args[i] = AsyncParameterClass(invoke->parameters[i])->IsValueType() ? ObjectUnbox(argument) : argument;
    }
    ManagedObject* exception = nullptr;
    // The exception is taken as a result instead of being thrown: one leaving the thread function
    // would end the process, and EndInvoke has to find it in the call.
    ManagedObject* value = RuntimeInvoke(invoke, call->asyncDelegate, args.data(), &exception);

    AsyncCalls& calls = GetAsyncCalls();
    {
        // Outcome and flag change under one lock, so a waiter that sees completed also sees the
        // value or exception. Neither is written again, which lets EndInvoke read them after
        // unlocking.
        std::lock_guard<std::mutex> lock(calls.mutex);
        call->returnValue = value;
        call->exception = exception;
        call->completed = true;
    }
    calls.changed.notify_all();

    // Runs after completion is published and with the lock released, because the callback may
    // itself call EndInvoke or get_IsCompleted, and both take this non-recursive mutex.
    if (call->callback != nullptr)
    {
        // Kept apart from call->exception, which belongs to the delegate's own call and is what
        // EndInvoke raises.
        ManagedObject* failure = nullptr;
        void* callbackArgs[] = {static_cast<ManagedObject*>(call)};
        RuntimeInvoke(DelegateGetInvokeMethod(ObjectGetClass(call->callback)), call->callback, callbackArgs, &failure);
        if (failure != nullptr)
            ReportUnhandledException(failure);
    }
    // The call is not touched after its handle is freed. The count goes down last, so a finished
    // WaitForAsyncDelegateCalls means these threads have already detached.
    GCHandleFree(handle);
    ThreadDetach(thread);
    {
        std::lock_guard<std::mutex> lock(calls.mutex);
        --calls.inFlight;
    }
    calls.changed.notify_all();
}

ManagedObject* BeginInvokeThunk(const Method* method, void* self, void** args)
{
    // BeginInvoke's parameters are Invoke's, then the callback, then the state. For an int-to-int
    // delegate there are three, so count is 1, the callback is args[1] and the state args[2].
    const size_t count = method->parameters.size() - 2;
    return DelegateBeginInvoke(static_cast<Delegate*>(static_cast<ManagedObject*>(self)), args,
                               static_cast<AsyncCallback*>(static_cast<ManagedObject*>(args[count])),
                               static_cast<ManagedObject*>(args[count + 1]));
}

ManagedObject* EndInvokeThunk(const Method*, void* self, void** args)
{
    return DelegateEndInvoke(static_cast<Delegate*>(static_cast<ManagedObject*>(self)),
                             static_cast<ManagedObject*>(args[0]));
}
} // namespace

Class* IAsyncResult::StaticClass()
{
    // Looked up on the first call and kept for the process, so the class has to be registered
    // before anything asks for it. The two StaticClass methods below work the same way.
    static Class* const klass = CoreClass("System", "IAsyncResult");
    return klass;
}

Class* AsyncCallback::StaticClass()
{
    static Class* const klass = CoreClass("System", "AsyncCallback");
    return klass;
}

Class* AsyncResult::StaticClass()
{
    static Class* const klass = CoreClass("System.Runtime.Remoting.Messaging", "AsyncResult");
    return klass;
}

bool AsyncResult::get_IsCompleted()
{
    // completed is written on the call's thread, so reading it takes the same lock.
    std::lock_guard<std::mutex> lock(GetAsyncCalls().mutex);
    return completed;
}

AsyncResult* DelegateBeginInvoke(Delegate* self, void** args, AsyncCallback* callback, ManagedObject* state)
{
    if (self == nullptr)
        RaiseAsyncNull();
    // An AsyncResult has room for one return value and one exception, so a list of two or more
    // pairs is refused. A null list or a list of one passes.
    if (self->invocationList != nullptr && self->invocationList->Length() > 1)
        RaiseCoreException("ArgumentException", "The delegate must have only one target.");
    const Method* invoke = DelegateGetInvokeMethod(ObjectGetClass(self));
    const size_t count = invoke->parameters.size();
    auto* call = static_cast<AsyncResult*>(ObjectNew(AsyncResult::StaticClass()));
    TypedArray<ManagedObject*>* arguments = NewArray<ManagedObject*>(count);
    if (call == nullptr || arguments == nullptr)
        RaiseCoreException("OutOfMemoryException", "Out of memory starting an asynchronous call.");
    // Boxing copies the value out of the caller's storage, which may be gone or changed by the
    // time the thread reads it.
    for (size_t i = 0; i < count; ++i)
    {
        Class* parameter = AsyncParameterClass(invoke->parameters[i]);
        (*arguments)[i] =
            parameter->IsValueType() ? ValueBox(parameter, args[i]) : static_cast<ManagedObject*>(args[i]);
    }
    call->asyncDelegate = self;
    call->arguments = arguments;
    call->callback = callback;
    call->asyncState = state;

    AsyncCalls& calls = GetAsyncCalls();
    // The thread gets a handle, not a pointer: the caller may drop the returned object at once,
    // and until the new thread has attached nothing else need keep it alive.
    const uint32_t handle = GCHandleNew(call);
    {
        // Counted before the thread exists. If the thread counted itself, a shutdown wait could
        // see zero between the start and the increment.
        std::lock_guard<std::mutex> lock(calls.mutex);
        ++calls.inFlight;
    }
    // std::thread throws system_error when no thread can be started. RunAsyncCall then never runs
    // to give back the handle and the count, so the catch does it before raising.
    try
    {
        std::thread(RunAsyncCall, handle).detach();
    }
    catch (const std::system_error&)
    {
        GCHandleFree(handle);
        {
            std::lock_guard<std::mutex> lock(calls.mutex);
            --calls.inFlight;
        }
        RaiseCoreException("OutOfMemoryException", "No thread for an asynchronous call.");
    }
    return call;
}

ManagedObject* DelegateEndInvoke(Delegate* self, ManagedObject* result)
{
    if (self == nullptr)
        RaiseAsyncNull();
    if (result == nullptr)
        Raise(ArgumentNullException("result"));
    // AsyncResult is sealed, so comparing the exact class is enough. The delegate is compared by
    // identity: another delegate made from the same function does not match.
    Class* klass = ObjectGetClass(result);
    auto* call = klass == AsyncResult::StaticClass() ? static_cast<AsyncResult*>(result) : nullptr;
    if (call == nullptr || call->asyncDelegate != self)
        RaiseCoreException("ArgumentException", "The IAsyncResult object provided does not match this delegate.");
    AsyncCalls& calls = GetAsyncCalls();
    {
        std::unique_lock<std::mutex> lock(calls.mutex);
        // Checked and set in one locked step, before the wait, so of two threads ending the same
        // call one waits and the other raises. The lock is released before the exception is
        // created.
        if (call->endInvokeCalled)
        {
            lock.unlock();
            RaiseCoreException("InvalidOperationException",
                               "EndInvoke can only be called once for each asynchronous operation.");
        }
        call->endInvokeCalled = true;
        // Other calls' completions wake this wait too; the predicate sends it back to sleep until
        // its own call is done. A call already completed passes without sleeping.
        calls.changed.wait(lock, [call] { return call->completed; });
    }
    // The same exception object the call raised, now raised on the thread that ends the call.
    if (call->exception != nullptr)
        Raise(call->exception);
    return call->returnValue;
}

void WaitForAsyncDelegateCalls()
{
    AsyncCalls& calls = GetAsyncCalls();
    std::unique_lock<std::mutex> lock(calls.mutex);
    calls.changed.wait(lock, [&calls] { return calls.inFlight == 0; });
}

// The order matters: IAsyncResult comes first because AsyncCallback's Invoke takes it and
// AsyncResult implements it. AsyncCallback gets its methods after registration, since its own
// BeginInvoke has an AsyncCallback parameter that is found through StaticClass().
void RegisterAsyncDelegates(Class* multicastDelegate)
{
    constexpr const char* kCore = "mscorlib.dll";
    Class* result = RegisterClass(
        {kCore, "System", "IAsyncResult", nullptr, ClassKind::Interface, 0, nullptr, false, nullptr},
        [](ClassBuilder& c)
        {
            c.AddMethod("get_AsyncState", nullptr, kMethodPublic).returnType = &ClassFor<ManagedObject*>()->byValue;
            c.AddMethod("get_IsCompleted", nullptr, kMethodPublic).returnType = &ClassFor<bool>()->byValue;
            c.AddMethod("get_CompletedSynchronously", nullptr, kMethodPublic).returnType = &ClassFor<bool>()->byValue;
        });
    Class* callback = RegisterClass({kCore, "System", "AsyncCallback", multicastDelegate, ClassKind::Object,
                                     sizeof(AsyncCallback), &ConstructObject<AsyncCallback>, true, nullptr},
                                    nullptr);
    ClassBuilder builder(callback);
    builder.Sealed();
    Method& invoke = builder.AddMethod("Invoke", &DelegateInvokeThunk, kMethodPublic | kMethodVirtual);
    invoke.parameters = {&result->byValue};
    invoke.returnType = &ClassFor<void>()->byValue;
    AddAsyncInvokeMethods(builder, invoke);
    RegisterClass({kCore, "System.Runtime.Remoting.Messaging", "AsyncResult", ClassFor<ManagedObject*>(),
                   ClassKind::Object, sizeof(AsyncResult), &ConstructObject<AsyncResult>, true, nullptr},
                  [](ClassBuilder& c)
                  {
                      c.Sealed();
                      c.Interface(IAsyncResult::StaticClass());
                      // The references are registered as fields; the flags completed and
                      // endInvokeCalled are not, and stay native state.
                      c.AddField("async_delegate", &AsyncResult::asyncDelegate, kFieldPrivate);
                      c.AddField("arguments", &AsyncResult::arguments, kFieldPrivate);
                      c.AddField("async_callback", &AsyncResult::callback, kFieldPrivate);
                      c.AddField("async_state", &AsyncResult::asyncState, kFieldPrivate);
                      c.AddField("return_value", &AsyncResult::returnValue, kFieldPrivate);
                      c.AddField("exception", &AsyncResult::exception, kFieldPrivate);
                      c.AddMethod<&AsyncResult::get_AsyncState>("get_AsyncState");
                      c.AddMethod<&AsyncResult::get_IsCompleted>("get_IsCompleted");
                      c.AddMethod<&AsyncResult::get_CompletedSynchronously>("get_CompletedSynchronously");
                      c.AddMethod<&AsyncResult::get_AsyncDelegate>("get_AsyncDelegate");
                  });
}

// For Invoke(int) returning int this adds BeginInvoke(int, AsyncCallback, object) returning
// IAsyncResult, and EndInvoke(IAsyncResult) returning int. BeginInvokeThunk relies on the callback
// and the state being the last two. Invoke's parameters and return type must be set before this
// runs, as they are copied here.
void AddAsyncInvokeMethods(ClassBuilder& c, const Method& invoke)
{
    Method& begin = c.AddMethod("BeginInvoke", &BeginInvokeThunk, kMethodPublic | kMethodVirtual);
    begin.parameters = invoke.parameters;
    begin.parameters.push_back(&AsyncCallback::StaticClass()->byValue);
    begin.parameters.push_back(&ClassFor<ManagedObject*>()->byValue);
    begin.returnType = &IAsyncResult::StaticClass()->byValue;
    Method& end = c.AddMethod("EndInvoke", &EndInvokeThunk, kMethodPublic | kMethodVirtual);
    end.parameters = {&IAsyncResult::StaticClass()->byValue};
    end.returnType = invoke.returnType;
}
} // namespace scriptrt
