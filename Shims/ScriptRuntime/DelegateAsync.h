#pragma once

// Asynchronous delegate calls: BeginInvoke runs a single-pair delegate on a thread of its own with
// its arguments copied (values boxed), EndInvoke waits for it and hands back its result or raises
// what it raised. Every delegate type gets both methods with its Invoke.

#include "Shims/ScriptRuntime/Delegates.h"

namespace scriptrt
{
// System.IAsyncResult.
struct IAsyncResult
{
    SCRIPTRT_MANAGED_CLASS(IAsyncResult)
};

// System.AsyncCallback(IAsyncResult): told on the call's thread once the call has completed.
class AsyncCallback final : public Delegate
{
    SCRIPTRT_MANAGED_CLASS(AsyncCallback)
};

// System.Runtime.Remoting.Messaging.AsyncResult: one asynchronous call.
class AsyncResult final : public ManagedObject, public IAsyncResult
{
    SCRIPTRT_MANAGED_CLASS(AsyncResult)
public:
    ManagedObject* get_AsyncState() { return asyncState; }
    bool get_IsCompleted();
    bool get_CompletedSynchronously() { return false; }
    Delegate* get_AsyncDelegate() { return asyncDelegate; }

    Delegate* asyncDelegate = nullptr;
    // The Invoke arguments: references as they were, values boxed.
    TypedArray<ManagedObject*>* arguments = nullptr;
    AsyncCallback* callback = nullptr;
    ManagedObject* asyncState = nullptr;
    ManagedObject* returnValue = nullptr;
    ManagedObject* exception = nullptr;
    bool completed = false; // under the calls' lock
    bool endInvokeCalled = false;
};

// `args` as Invoke takes them. A null delegate raises NullReferenceException, one of several pairs
// ArgumentException.
AsyncResult* DelegateBeginInvoke(Delegate* self, void** args, AsyncCallback* callback, ManagedObject* state);
// Waits for the call `result` started on `self`; raises what the call raised. A null result raises
// ArgumentNullException, one of another delegate ArgumentException, a second EndInvoke
// InvalidOperationException.
ManagedObject* DelegateEndInvoke(Delegate* self, ManagedObject* result);

// Blocks until every asynchronous call has finished (its callback included): the runtime's shutdown.
void WaitForAsyncDelegateCalls();
} // namespace scriptrt
