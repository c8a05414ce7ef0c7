#pragma once

// The calls of one event in two groups, stored and runtime, with a snapshot of both for invocation that
// is rebuilt only after a change: invoking with a current snapshot allocates nothing. A listener that
// changes the listeners during an invocation takes effect from the next invocation; an invocation
// nested inside a listener rebuilds the shared snapshot first, and the outer walk goes on over the
// rebuilt one at its next index. The lists have no lock: one thread changes and invokes them.

#include "ScriptingAPI/Events/EventCall.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
using EventCallListItems = scriptrt::List<EventCallBase*>;

class EventCallList final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventCallList)
public:
    static EventCallList* New();
    void Construct();

    void AddSerializedCall(EventCallBase* call);
    void AddListener(EventCallBase* call);
    // Every runtime call that stands for (target, method) goes; stored calls never do.
    void RemoveListener(scriptrt::ManagedObject* target, const scriptrt::Method* method);
    void Clear();           // the runtime calls
    void ClearSerialized(); // the stored calls
    // The stored calls in order, then the runtime calls in the order added. What a call throws leaves at
    // once; the calls after it do not run this time.
    void Invoke(EventArguments* arguments);

    EventCallListItems* serializedCalls = nullptr;
    EventCallListItems* runtimeCalls = nullptr;
    EventCallListItems* executingCalls = nullptr;
    bool needsUpdate = true;
};
} // namespace VantoEngine
