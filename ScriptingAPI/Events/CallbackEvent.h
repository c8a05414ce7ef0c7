#pragma once

// Events a component exposes (a control's click, a value change): stored listeners, kept with the scene
// that owns the event, and runtime listeners added by code, invoked through one call list. The stored
// listeners become calls lazily, on the first invocation after construction or a load; their methods
// are found by name and argument types through the runtime's reflection.
//
// `CallbackEvent<>` is VantoEngine.CallbackEvent; one to four arguments are the constructed classes of
// "CallbackEvent`N". Game and UI events derive from them.

#include <vector>

#include "ScriptingAPI/Events/EventCall.h"
#include "ScriptingAPI/Events/EventCallList.h"
#include "ScriptingAPI/Events/SerializedListener.h"
#include "ScriptingAPI/Serialization/ISerializationCallbackReceiver.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class CallbackEventBase : public scriptrt::ManagedObject, public ISerializationCallbackReceiver
{
    SCRIPTRT_MANAGED_CLASS(CallbackEventBase)
public:
    void Construct();

    virtual void OnBeforeSerialize() {}
    // The stored calls are thrown away and rebuilt at the next invocation; runtime listeners stay.
    virtual void OnAfterDeserialize();
    // The method `name` of the target with the event's own argument types.
    virtual const scriptrt::Method* FindMethod_Impl(scriptrt::String* name, scriptrt::ManagedObject* target) = 0;
    // A call over the event's own listener type.
    virtual EventCallBase* GetDelegate(scriptrt::ManagedObject* target, const scriptrt::Method* method) = 0;
    scriptrt::String* ToString();

    const scriptrt::Method* FindMethod(SerializedListener* listener);
    // By mode; a null argument type counts as VantoEngine.Object. Unknown modes find nothing.
    const scriptrt::Method* FindMethod(scriptrt::String* name, scriptrt::ManagedObject* target, ListenerMode mode,
                                       scriptrt::Class* argumentType);
    void DirtySerializedCalls();
    void RebuildSerializedCallsIfNeeded();
    void AddCall(EventCallBase* call);
    void RemoveListener(scriptrt::ManagedObject* target, const scriptrt::Method* method);
    // The runtime listeners go; stored ones can only be switched off through their stored call state.
    void RemoveAllListeners();
    void Invoke(EventArguments* arguments);

    // An instance method of the target's class or a base, public or not, named `name`, whose parameters
    // take `argumentTypes` and agree with them position by position on being primitive: a text or
    // object parameter never serves a primitive argument, nor the reverse. Null when none; a null
    // target raises the null-reference error.
    static const scriptrt::Method* GetValidMethodInfo(scriptrt::ManagedObject* target, scriptrt::String* name,
                                                      const std::vector<scriptrt::Class*>& argumentTypes);

    EventCallList* calls = nullptr;
    SerializedListenerGroup* listenerGroup = nullptr;
    scriptrt::String* typeName = nullptr; // the event's run-time type, refreshed on construction and load
    bool callsDirty = true;
};

scriptrt::Class* CallbackEventClass(); // VantoEngine.CallbackEvent

// The shared body of the events with and without arguments: one argument array per event, passed to
// every invocation. A value argument is boxed once and its box reused by later invocations, so invoking
// allocates nothing once the calls are built; an invocation nested in a listener of the same event
// overwrites the arguments of the outer one, as the shared array always did.
class ArgumentsCallbackEvent : public CallbackEventBase
{
public:
    // The array of as many elements as the event's arguments, then the base.
    void Construct();

    EventArguments* invokeArray = nullptr;

protected:
    void StoreArgument(size_t index, scriptrt::Class* type, const void* value);
};

// A new event of the class E: a CallbackEvent form itself, or a declared event class deriving from one
// that adds nothing but its constructor (a control's value-changed event).
template <class E> E* NewCallbackEvent()
{
    auto* event = static_cast<E*>(scriptrt::ObjectNew(E::StaticClass()));
    if (event == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an event.");
    event->Construct();
    return event;
}

// The registration body of a declared event class: sealed, serialisable (so its stored listeners load
// with the scene), built by the event's own constructor.
void DeclaredCallbackEventBody(scriptrt::ClassBuilder& c);

template <class... T> class CallbackEvent : public ArgumentsCallbackEvent
{
public:
    static scriptrt::Class* StaticClass()
    {
        if constexpr (sizeof...(T) == 0)
            return CallbackEventClass();
        else
        {
            static scriptrt::Class* const s_Class =
                MakeEventGenericClass(EventGeneric::CallbackEvent, {scriptrt::ClassFor<T>()...},
                                      &scriptrt::ConstructObject<CallbackEvent>, true);
            return s_Class;
        }
    }
    static CallbackEvent* New() { return NewCallbackEvent<CallbackEvent>(); }

    void AddListener(EventAction<T...>* listener) { AddCall(GetDelegate(listener)); }
    void RemoveListener(EventAction<T...>* listener)
    {
        if (listener == nullptr)
            scriptrt::RaiseCoreException("NullReferenceException",
                                         "Object reference not set to an instance of an object");
        CallbackEventBase::RemoveListener(listener->GetTarget(), listener->method);
    }
    const scriptrt::Method* FindMethod_Impl(scriptrt::String* name, scriptrt::ManagedObject* target) override
    {
        return GetValidMethodInfo(target, name, {scriptrt::ClassFor<T>()...});
    }
    EventCallBase* GetDelegate(scriptrt::ManagedObject* target, const scriptrt::Method* method) override
    {
        return EventCall<T...>::New(target, method);
    }
    static EventCallBase* GetDelegate(EventAction<T...>* listener) { return EventCall<T...>::New(listener); }

    void Invoke(T... arguments)
    {
        size_t index = 0;
        (StoreArgument(index++, scriptrt::ClassFor<T>(), &arguments), ...);
        CallbackEventBase::Invoke(invokeArray);
    }
};
} // namespace VantoEngine
