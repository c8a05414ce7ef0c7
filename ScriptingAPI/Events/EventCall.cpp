/*
 * Registers the runtime classes behind event delegates and event calls, and carries out the calls.
 * Construction checks target and method, has the runtime bind a delegate of the matching action
 * class, and adds it to the call's delegate slot. Invocation reads the parameter classes from the
 * call's own constructed class, checks the argument array against them, skips dead engine-object
 * targets, and hands the delegate an array of pointers. The cached call follows the same path but
 * replaces the caller's array with a one-element array of its own.
 */
#include "ScriptingAPI/Events/EventCall.h"

#include <cstddef>
#include <cstring>
#include <string>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
// Sizes the stack arrays in InvokeWith, which are indexed up to the call class's generic argument
// count, so it must not be smaller than the largest N of the event families.
constexpr size_t kEventCallMaxArguments = 4;
// Value arguments up to this size are copied on the stack for a call; larger ones into a new box.
constexpr size_t kEventCallInlineValue = 64;

// Creates the class record first and fills it afterwards; the parent is passed as a function, so
// it goes to FillClass rather than into the creation record. A null construct function is used for
// the abstract base.
scriptrt::Class* EventCallRegister(const char* name, scriptrt::Class* (*parent)(), uint32_t size,
                                   scriptrt::ConstructFunction construct, void (*body)(scriptrt::ClassBuilder&))
{
    scriptrt::Class* klass = scriptrt::CreateClass(
        {"VantoEngine.dll", "VantoEngine", name, nullptr, scriptrt::ClassKind::Object, size, construct, true, nullptr});
    scriptrt::FillClass(klass, body, parent);
    return klass;
}

scriptrt::Class* EventCallDelegateParent()
{
    return scriptrt::Delegate::StaticClass();
}

scriptrt::Class* EventCallObjectParent()
{
    return scriptrt::ClassFor<scriptrt::ManagedObject*>();
}

scriptrt::Class* EventCallBaseParent()
{
    return EventCallBase::StaticClass();
}

// The cached call's constructor (engine object, method description, argument type) as the runtime's
// reflection calls it, one body for every argument type: the argument arrives as the object itself for
// reference types and by address for value types (null stands for the type's default value).
scriptrt::ManagedObject* EventCallCachedConstructor(const scriptrt::Method*, void* self, void** args)
{
    // The void pointer goes through ManagedObject first, so that the step down to the call type is
    // an ordinary base-to-derived cast.
    auto* call = static_cast<CachedDelegateEventCall*>(static_cast<scriptrt::ManagedObject*>(self));
    scriptrt::Class* argumentType = call->GetClass()->genericArguments.at(0);
    // Ends up as the object form that Construct expects. With an int argument type, an address
    // holding 7 becomes a box of 7, and a null entry becomes a box filled with ValueSize zero
    // bytes.
    scriptrt::ManagedObject* value = nullptr;
    if (!argumentType->IsValueType())
        value = static_cast<scriptrt::ManagedObject*>(args[2]);
    else if (args[2] != nullptr)
        value = scriptrt::BoxValue(argumentType, args[2]);
    else
        value = scriptrt::BoxValue(argumentType, std::string(argumentType->ValueSize(), '\0').data());
    // A null method description is passed on as a null method, so Construct raises the argument
    // error for it instead of this line dereferencing null.
    auto* info = static_cast<scriptrt::MethodInfo*>(static_cast<scriptrt::ManagedObject*>(args[1]));
    call->Construct(static_cast<scriptrt::ManagedObject*>(args[0]), info != nullptr ? info->method : nullptr, value);
    return nullptr;
}
} // namespace

scriptrt::Class* EventCallBase::StaticClass()
{
    // A function-local static, so registration runs once, on the first call, and later calls
    // return the same record.
    static scriptrt::Class* const s_Class = EventCallRegister(
        "EventCallBase", &EventCallObjectParent, sizeof(EventCallBase), nullptr,
        [](scriptrt::ClassBuilder& c)
        {
            c.Abstract();
            c.AddMethod<&EventCallBase::Invoke>("Invoke", scriptrt::kMethodPublic | scriptrt::kMethodVirtual |
                                                              scriptrt::kMethodAbstract);
        });
    return s_Class;
}
static const scriptrt::ClassRegistrar s_EventCallBaseRegistrar(&EventCallBase::StaticClass);

scriptrt::Class* EventActionClass()
{
    static scriptrt::Class* const s_Class = EventCallRegister(
        "EventAction", &EventCallDelegateParent, sizeof(EventAction<>), &scriptrt::ConstructObject<EventAction<>>,
        [](scriptrt::ClassBuilder& c)
        {
            c.Sealed();
            scriptrt::DelegateSignature<void()>::Add(c);
        });
    return s_Class;
}
static const scriptrt::ClassRegistrar s_EventActionRegistrar(&EventActionClass);

scriptrt::Class* EventCallClass()
{
    static scriptrt::Class* const s_Class = EventCallRegister(
        "EventCall", &EventCallBaseParent, sizeof(EventCall<>), &scriptrt::ConstructObject<EventCall<>>,
        [](scriptrt::ClassBuilder& c)
        {
            // The members are bound through DelegateEventCall, where they are declared, although
            // the record's size and constructor are those of EventCall<>.
            c.AddField("Delegate", &DelegateEventCall::Delegate, scriptrt::kFieldPrivate);
            c.AddMethod<&DelegateEventCall::add_Delegate>("add_Delegate", scriptrt::kMethodPublic);
            c.AddMethod<&DelegateEventCall::remove_Delegate>("remove_Delegate", scriptrt::kMethodPublic);
        });
    return s_Class;
}
static const scriptrt::ClassRegistrar s_EventCallRegistrar(&EventCallClass);

scriptrt::Class* EventActionClassFor(const std::vector<scriptrt::Class*>& arguments)
{
    // No arguments selects the non-generic class; one argument class selects the constructed form
    // of EventAction`1. The shared Delegate type is passed without bindAlways, so it does not
    // displace the type bound by a C++ instantiation.
    if (arguments.empty())
        return EventActionClass();
    return MakeEventGenericClass(EventGeneric::Action, arguments, &scriptrt::ConstructObject<scriptrt::Delegate>,
                                 false);
}

void AddCachedEventCallConstructor(scriptrt::ClassBuilder& c, scriptrt::Class* argumentParameter)
{
    scriptrt::Method& constructor = c.AddMethod(".ctor", &EventCallCachedConstructor, scriptrt::kMethodPublic);
    // The order here is the order in which EventCallCachedConstructor reads args: 0 is the target,
    // 1 the method description, 2 the value. Change both together.
    constructor.parameters = {&Object::StaticClass()->byValue, &scriptrt::MethodInfo::StaticClass()->byValue,
                              &argumentParameter->byValue};
    constructor.returnType = &scriptrt::ClassFor<void>()->byValue;
}

// ---- EventCallBase ------------------------------------------------------------------------------------

bool EventCallBase::AllowInvoke(scriptrt::Delegate* listener)
{
    if (listener == nullptr)
        RaiseNullReference();
    scriptrt::ManagedObject* target = listener->GetTarget();
    if (target == nullptr)
        return true;
    // The class records answer whether the target is an engine object; cheaper than a C++ cast, and
    // asked once per call.
    const scriptrt::Class* engineObject = Object::StaticClass();
    // Walks up the parent chain comparing record pointers, starting with the target's own class.
    // For a class two levels below Object the third comparison matches, and only then is the cast
    // to Object valid.
    for (const scriptrt::Class* klass = target->GetClass(); klass != nullptr; klass = klass->parent)
        if (klass == engineObject)
            return IsAlive(static_cast<Object*>(target));
    return true;
}

void EventCallBase::CheckArgumentType(scriptrt::ManagedObject* argument, scriptrt::Class* type)
{
    // Null passes even for a value type; InvokeWith rejects that case later, when it needs the
    // box's contents.
    if (argument == nullptr)
        return;
    const scriptrt::Class* given = argument->GetClass();
    if (given == type || scriptrt::ClassIsSubclassOf(given, type, true))
        return;
    scriptrt::RaiseCoreException("ArgumentException",
                                 "Passed argument 'args' is of the wrong type. Type:%s Expected:%s",
                                 given->name.c_str(), type->name.c_str());
}

void EventCallBase::CheckTargetAndMethod(scriptrt::ManagedObject* target, const scriptrt::Method* method)
{
    if (target == nullptr)
        scriptrt::Raise(scriptrt::ArgumentNullException("target"));
    if (method == nullptr)
        scriptrt::Raise(scriptrt::ArgumentNullException("method"));
}

// ---- DelegateEventCall --------------------------------------------------------------------------------

void DelegateEventCall::Construct(scriptrt::ManagedObject* target, const scriptrt::Method* method)
{
    // A null target is refused, so a listener without one has to come in through the Construct
    // overload that takes a finished delegate.
    CheckTargetAndMethod(target, method);
    add_Delegate(scriptrt::DelegateCreate(EventActionClassFor(GetClass()->genericArguments), target, method));
}

void DelegateEventCall::Invoke(EventArguments* arguments)
{
    InvokeWith(arguments);
}

void DelegateEventCall::InvokeWith(EventArguments* arguments)
{
    const std::vector<scriptrt::Class*>& parameters = GetClass()->genericArguments;
    if (parameters.empty())
    {
        // With no listener added yet, AllowInvoke raises the null-reference error, so
        // DelegateInvoke is not reached with a null delegate.
        if (AllowInvoke(Delegate))
            scriptrt::DelegateInvoke(Delegate, nullptr);
        return;
    }
    if (arguments == nullptr)
        RaiseNullReference();
    const size_t count = parameters.size();
    // The length must match exactly: for a two-parameter call, arrays of one and of three elements
    // both raise.
    if (arguments->Length() != count)
        scriptrt::RaiseCoreException("ArgumentException",
                                     "Passed argument 'args' is invalid size. Expected size is %zu", count);
    // Checked before the target's liveness, so a wrong argument raises even when the listener
    // would have been skipped.
    for (size_t i = 0; i < count; ++i)
        CheckArgumentType((*arguments)[i], parameters[i]);
    if (!AllowInvoke(Delegate))
        return;
    // Values are copied out of their boxes before the listener runs: the event reuses its boxes, so a
    // member of a combined listener that invokes the event again would otherwise change what the members
    // after it hear from this invocation.
    void* values[kEventCallMaxArguments];
    // One row per argument, starting at bytes 0, 64, 128 and 192. The array is aligned for any
    // standard scalar type, and the row size keeps that alignment for later rows as long as it
    // stays a multiple of it.
    alignas(std::max_align_t) unsigned char copies[kEventCallMaxArguments][kEventCallInlineValue];
    for (size_t i = 0; i < count; ++i)
    {
        scriptrt::ManagedObject* element = (*arguments)[i];
        // Reference arguments are passed as the object pointer itself, null included; only value
        // arguments need an address of their contents.
        if (!parameters[i]->IsValueType())
        {
            values[i] = element;
            continue;
        }
        if (element == nullptr)
            RaiseNullReference();
        const size_t size = parameters[i]->ValueSize();
        // A 12-byte value is copied into its row, while an 80-byte one gets a fresh box. Either
        // way the pointer no longer refers to the caller's box.
        if (size <= kEventCallInlineValue)
            values[i] = std::memcpy(copies[i], scriptrt::ObjectUnbox(element), size);
        else
            values[i] = scriptrt::ObjectUnbox(scriptrt::BoxValue(parameters[i], scriptrt::ObjectUnbox(element)));
    }
    // The entries may point into this stack frame, so they are valid only until this call returns.
    scriptrt::DelegateInvoke(Delegate, values);
}

bool DelegateEventCall::Find(scriptrt::ManagedObject* target, const scriptrt::Method* method)
{
    if (Delegate == nullptr)
        RaiseNullReference();
    // Both sides are compared by pointer, and liveness is not asked, so a call whose target has
    // been destroyed can still be found.
    return Delegate->GetTarget() == target && Delegate->method == method;
}

// ---- CachedDelegateEventCall --------------------------------------------------------------------------

void CachedDelegateEventCall::Construct(scriptrt::ManagedObject* target, const scriptrt::Method* method,
                                        scriptrt::ManagedObject* value)
{
    // Made before the listener is bound, as the runtime's field initialisers run before a constructor.
    m_Arguments = scriptrt::NewArray<scriptrt::ManagedObject*>(1);
    if (m_Arguments == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an event call.");
    // May raise when the method does not fit, in which case the value below is not stored.
    DelegateEventCall::Construct(target, method);
    (*m_Arguments)[0] = value;
}

void CachedDelegateEventCall::Invoke(EventArguments*)
{
    // The array's length of 1 matches the single generic argument, so the usual checks apply to
    // the stored value as well. A boxed 7 is copied out again on each invocation.
    InvokeWith(m_Arguments);
}
} // namespace VantoEngine
