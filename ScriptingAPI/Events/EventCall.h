#pragma once

// Event calls: every listener of an event, added by code or built from a stored listener, is wrapped
// in a call that can be invoked with an argument array and knows whether it stands for a given target
// and method. A call whose target is a destroyed engine object is skipped instead of failing.
//
// The listener delegates `EventAction<T...>` and the calls `EventCall<T...>` take zero to four
// arguments; zero is the non-generic VantoEngine.EventAction / VantoEngine.EventCall, one to four are
// the constructed classes of "EventAction`N" / "EventCall`N", made when a C++ instantiation is first
// used. The work is done once, over class records, by `DelegateEventCall`: the argument classes come
// from the call's constructed class, so the cached call that a stored engine-object listener needs
// can be made at run time for any engine-object type the data names (`MakeEventGenericClass`).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Delegates.h"

namespace VantoEngine
{
using EventArguments = scriptrt::TypedArray<scriptrt::ManagedObject*>;

// The generic families of the event classes; a definition takes one to four arguments (the cached
// call exactly one).
enum class EventGeneric
{
    Action,       // "EventAction`N"
    Call,         // "EventCall`N"
    CachedCall,   // "CachedEventCall`1"
    CallbackEvent // "CallbackEvent`N"
};
scriptrt::Class* EventGenericDefinition(EventGeneric family, size_t argumentCount);
// The constructed class of the family for the argument classes. `construct` builds its objects: a C++
// instantiation binds its own type (`bindAlways`); a class made at run time takes the shared type only
// when no instantiation bound one.
scriptrt::Class* MakeEventGenericClass(EventGeneric family, const std::vector<scriptrt::Class*>& arguments,
                                       scriptrt::ConstructFunction construct, bool bindAlways);

scriptrt::Class* EventActionClass(); // VantoEngine.EventAction
scriptrt::Class* EventCallClass();   // VantoEngine.EventCall
scriptrt::Class* EventActionClassFor(const std::vector<scriptrt::Class*>& arguments);

// The constructor (engine object, method description, argument) that the runtime's reflection finds on
// every class made from the cached call's definition; `argumentParameter` is the definition's T.
void AddCachedEventCallConstructor(scriptrt::ClassBuilder& c, scriptrt::Class* argumentParameter);

// A listener delegate with the parameters T... and no result.
template <class... T> class EventAction final : public scriptrt::Delegate
{
public:
    static scriptrt::Class* StaticClass()
    {
        if constexpr (sizeof...(T) == 0)
            return EventActionClass();
        else
        {
            static scriptrt::Class* const s_Class = MakeEventGenericClass(
                EventGeneric::Action, {scriptrt::ClassFor<T>()...}, &scriptrt::ConstructObject<EventAction>, true);
            return s_Class;
        }
    }
    // `method` bound to `target` (the runtime's argument error when it does not fit).
    static EventAction* Create(scriptrt::ManagedObject* target, const scriptrt::Method* method)
    {
        return static_cast<EventAction*>(scriptrt::DelegateCreate(StaticClass(), target, method));
    }
    // A C++ static function; with a target, the function takes it first.
    template <auto Function> static EventAction* FromFunction(scriptrt::ManagedObject* target = nullptr)
    {
        return static_cast<EventAction*>(scriptrt::DelegateFromFunction<Function>(StaticClass(), target));
    }
};

class EventCallBase : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(EventCallBase)
public:
    virtual void Invoke(EventArguments* arguments) = 0;
    // True when the call stands for `method` bound to `target` (the same reference).
    virtual bool Find(scriptrt::ManagedObject* target, const scriptrt::Method* method) = 0;

    // Whether the delegate's listener may run: a static method or a target that is no engine object
    // always may; an engine-object target only while it is alive. A null delegate raises the
    // null-reference error.
    static bool AllowInvoke(scriptrt::Delegate* listener);
    // Null or an instance of `type` (or derived) passes; anything else raises the argument error.
    static void CheckArgumentType(scriptrt::ManagedObject* argument, scriptrt::Class* type);
    template <class T> static void CheckArgumentType(scriptrt::ManagedObject* argument)
    {
        CheckArgumentType(argument, scriptrt::ClassFor<T>());
    }

protected:
    // The checks of the (target, method) constructors: argument-null for a null target, then for a null
    // method. A dead engine object is a reference like any other here.
    static void CheckTargetAndMethod(scriptrt::ManagedObject* target, const scriptrt::Method* method);
};

// A call over one listener delegate of the event-action type matching its class; the shared body of
// every EventCall<T...> and CachedEventCall<T>.
class DelegateEventCall : public EventCallBase
{
public:
    // Lock-free: concurrent adds and removes on one call never lose an update.
    void add_Delegate(scriptrt::Delegate* value) { scriptrt::DelegateSlotCombine(&Delegate, value); }
    void remove_Delegate(scriptrt::Delegate* value) { scriptrt::DelegateSlotRemove(&Delegate, value); }

    // The non-generic call ignores the array; the generic ones require one element per parameter, each
    // null or of its parameter's class, before the listener runs.
    void Invoke(EventArguments* arguments) override;
    bool Find(scriptrt::ManagedObject* target, const scriptrt::Method* method) override;

    // (target, method): a delegate of the matching event-action type is made by the runtime (its
    // argument error when the method does not fit) and added.
    void Construct(scriptrt::ManagedObject* target, const scriptrt::Method* method);
    void Construct(scriptrt::Delegate* listener) { add_Delegate(listener); }

    scriptrt::Delegate* Delegate = nullptr; // null until a listener is added

protected:
    void InvokeWith(EventArguments* arguments);
};

template <class Call> Call* NewEventCall(scriptrt::Class* klass)
{
    auto* call = static_cast<Call*>(scriptrt::ObjectNew(klass));
    if (call == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an event call.");
    return call;
}

template <class... T> class EventCall : public DelegateEventCall
{
public:
    static scriptrt::Class* StaticClass()
    {
        if constexpr (sizeof...(T) == 0)
            return EventCallClass();
        else
        {
            static scriptrt::Class* const s_Class = MakeEventGenericClass(
                EventGeneric::Call, {scriptrt::ClassFor<T>()...}, &scriptrt::ConstructObject<EventCall>, true);
            return s_Class;
        }
    }
    static EventCall* New(scriptrt::ManagedObject* target, const scriptrt::Method* method)
    {
        auto* call = NewEventCall<EventCall>(StaticClass());
        call->Construct(target, method);
        return call;
    }
    static EventCall* New(EventAction<T...>* listener)
    {
        auto* call = NewEventCall<EventCall>(StaticClass());
        call->Construct(listener);
        return call;
    }
};

// A one-argument call whose argument is fixed at construction: invoked with any array, it calls its
// listener with its own value.
class CachedDelegateEventCall : public DelegateEventCall
{
public:
    // `value` is the argument as an object (a box for value types).
    void Construct(scriptrt::ManagedObject* target, const scriptrt::Method* method, scriptrt::ManagedObject* value);
    void Invoke(EventArguments* arguments) override;

    EventArguments* m_Arguments = nullptr;
};

template <class T> class CachedEventCall final : public CachedDelegateEventCall
{
public:
    static scriptrt::Class* StaticClass()
    {
        static scriptrt::Class* const s_Class = MakeEventGenericClass(
            EventGeneric::CachedCall, {scriptrt::ClassFor<T>()}, &scriptrt::ConstructObject<CachedEventCall>, true);
        return s_Class;
    }
    static CachedEventCall* New(scriptrt::ManagedObject* target, const scriptrt::Method* method, T value)
    {
        auto* call = NewEventCall<CachedEventCall>(StaticClass());
        call->Construct(target, method, scriptrt::PackResult(value));
        return call;
    }
};
} // namespace VantoEngine
