/*
 * Keeps an event's stored and runtime listeners in one call list and runs them. An invocation
 * boxes its arguments into the event's array, rebuilds the stored calls if the dirty flag is set,
 * then hands the array to the list. Construction and a load both set that flag, and construction
 * also makes the list, so it has to come before any other use of an event. Finding a stored
 * listener's method means turning its mode into parameter types and walking the target's class
 * chain for a method that takes them. The last part registers the event classes with the runtime
 * by name.
 */
#include "ScriptingAPI/Events/CallbackEvent.h"

#include <cstring>
#include <string>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/SerializationAttributes.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
scriptrt::String* CallbackEventTypeName(const scriptrt::ManagedObject* event)
{
    char* name = scriptrt::TypeGetName(&const_cast<scriptrt::Class*>(event->GetClass())->byValue);
    scriptrt::String* text = scriptrt::StringNew(name);
    scriptrt::FreeText(name);
    return text;
}

// The runtime's primitive types: booleans, characters, integers, floats and native integers.
bool CallbackEventIsPrimitive(const scriptrt::Class* klass)
{
    // The type code does not settle it alone: an enum can carry the code of its underlying
    // integer, so the class kind is asked too. An enum therefore counts as not primitive, and an
    // Int32 argument never agrees with an enum parameter.
    switch (klass->byValue.code)
    {
    case scriptrt::kTypeBoolean:
    case scriptrt::kTypeChar:
    case scriptrt::kTypeI1:
    case scriptrt::kTypeU1:
    case scriptrt::kTypeI2:
    case scriptrt::kTypeU2:
    case scriptrt::kTypeI4:
    case scriptrt::kTypeU4:
    case scriptrt::kTypeI8:
    case scriptrt::kTypeU8:
    case scriptrt::kTypeR4:
    case scriptrt::kTypeR8:
    case scriptrt::kTypeI:
    case scriptrt::kTypeU:
        return klass->kind != scriptrt::ClassKind::Enum;
    default:
        return false;
    }
}

// The default binding of an argument type to a parameter type: the same type, a reference type that
// derives from or implements the parameter's, or any type for an object parameter.
bool CallbackEventParameterTakes(const scriptrt::Class* parameter, const scriptrt::Class* argument)
{
    // An object parameter takes even an Int32 here. CallbackEventPrimitivesAgree refuses that
    // pairing afterwards, so a method has to pass both checks.
    if (parameter == argument || parameter == scriptrt::ClassFor<scriptrt::ManagedObject*>())
        return true;
    // Value types match by identity alone. There is no widening, so an Int32 argument does not
    // bind to an Int64 or Single parameter.
    return !argument->IsValueType() && !parameter->IsValueType() &&
           scriptrt::ClassIsSubclassOf(argument, parameter, true);
}

// Among the instance methods of `type` and its bases (nearest first) named `name` with as many
// parameters as arguments: an exact match first, else the first that takes every argument.
const scriptrt::Method* CallbackEventBindMethod(const scriptrt::Class* type, const std::string& name,
                                                const std::vector<scriptrt::Class*>& argumentTypes)
{
    // Held back while the walk goes on, because an exact match in a base class beats a looser one
    // in a derived class. For a String argument, a derived method taking object loses to a base
    // method taking String.
    const scriptrt::Method* taking = nullptr;
    for (const scriptrt::Class* klass = type; klass != nullptr; klass = klass->parent)
    {
        for (const scriptrt::Method* method : klass->methods)
        {
            // A generic definition has no concrete parameter types to compare, and a static method
            // would have no use for the target.
            if (method->IsStatic() || method->name != name || method->parameters.size() != argumentTypes.size() ||
                (method->flags & scriptrt::kMethodGenericDefinition) != 0)
                continue;
            // With no arguments the loop below does not run and `exact` stays true, so the nearest
            // parameterless method of that name is returned at once.
            bool exact = true;
            bool takes = true;
            for (size_t i = 0; i < argumentTypes.size() && takes; ++i)
            {
                const scriptrt::Class* parameter = method->parameters[i]->klass;
                exact = exact && parameter == argumentTypes[i];
                takes = CallbackEventParameterTakes(parameter, argumentTypes[i]);
            }
            if (exact)
                return method;
            if (takes && taking == nullptr)
                taking = method;
        }
    }
    return taking;
}

// Expects a method that CallbackEventBindMethod returned for the same arguments, since it indexes
// the parameters by the argument count. Int32 against object gives true and false, a refusal;
// String against object gives false twice, which agrees.
bool CallbackEventPrimitivesAgree(const scriptrt::Method* method, const std::vector<scriptrt::Class*>& argumentTypes)
{
    for (size_t i = 0; i < argumentTypes.size(); ++i)
        if (CallbackEventIsPrimitive(argumentTypes[i]) != CallbackEventIsPrimitive(method->parameters[i]->klass))
            return false;
    return true;
}

// The argument count of the event's class: that of the nearest constructed event it derives from.
size_t CallbackEventArgumentCount(const scriptrt::Class* klass)
{
    // A declared event class deriving from CallbackEvent<float> is not constructed itself, so the
    // loop moves on to its parent and returns 1. The plain event has no constructed ancestor and
    // gets 0.
    for (; klass != nullptr; klass = klass->parent)
        if (klass->kind == scriptrt::ClassKind::Inflated)
            return klass->genericArguments.size();
    return 0;
}
} // namespace

// ---- CallbackEventBase --------------------------------------------------------------------------------

void CallbackEventBase::Construct()
{
    // Starts dirty so that listeners put into the group after construction become calls at the
    // first invocation even when no load happens.
    callsDirty = true;
    calls = EventCallList::New();
    listenerGroup = SerializedListenerGroup::New();
    typeName = CallbackEventTypeName(this);
}

// The name is a serialised field, so a load can overwrite it with what was stored; it is written
// again from the object's own class.
void CallbackEventBase::OnAfterDeserialize()
{
    DirtySerializedCalls();
    typeName = CallbackEventTypeName(this);
}

// The first half is worked out from the class now and the second is the field, so after
// construction or a load the same name appears twice.
scriptrt::String* CallbackEventBase::ToString()
{
    const std::string text =
        scriptrt::StringToUTF8(CallbackEventTypeName(this)) + " " + scriptrt::StringToUTF8(typeName);
    return scriptrt::StringNew(text.c_str());
}

// When the stored type name gives no class, VantoEngine.Object is used. That matters in Object
// mode alone, as the other modes ignore the argument type.
const scriptrt::Method* CallbackEventBase::FindMethod(SerializedListener* listener)
{
    if (listener == nullptr || listener->arguments == nullptr)
        RaiseNullReference();
    scriptrt::Class* argumentType = Object::StaticClass();
    if (scriptrt::Class* named = FindListenerArgumentClass(listener->arguments->objectArgumentTypeName))
        argumentType = named;
    return FindMethod(listener->methodName, listener->target, listener->mode, argumentType);
}

const scriptrt::Method* CallbackEventBase::FindMethod(scriptrt::String* name, scriptrt::ManagedObject* target,
                                                      ListenerMode mode, scriptrt::Class* argumentType)
{
    switch (mode)
    {
    case ListenerMode::EventDefined:
        // Goes through the virtual method because only the constructed event knows its own
        // argument types.
        return FindMethod_Impl(name, target);
    case ListenerMode::Void:
        return GetValidMethodInfo(target, name, {});
    case ListenerMode::Object:
        return GetValidMethodInfo(target, name, {argumentType != nullptr ? argumentType : Object::StaticClass()});
    case ListenerMode::Int:
        return GetValidMethodInfo(target, name, {scriptrt::ClassFor<int32_t>()});
    case ListenerMode::Float:
        return GetValidMethodInfo(target, name, {scriptrt::ClassFor<float>()});
    case ListenerMode::String:
        return GetValidMethodInfo(target, name, {scriptrt::ClassFor<scriptrt::String*>()});
    case ListenerMode::Bool:
        return GetValidMethodInfo(target, name, {scriptrt::ClassFor<bool>()});
    }
    // Reached for a mode outside the enum, such as a stored 9; the listener then has no method.
    return nullptr;
}

// No method is looked up here. The list stays without stored calls until an invocation or an
// explicit rebuild.
void CallbackEventBase::DirtySerializedCalls()
{
    calls->ClearSerialized();
    callsDirty = true;
}

void CallbackEventBase::RebuildSerializedCallsIfNeeded()
{
    if (!callsDirty)
        return;
    // Emptied first: a rebuild that threw part-way left the calls it had built, which the next rebuild
    // would otherwise add a second time.
    calls->ClearSerialized();
    listenerGroup->Initialize(calls, this);
    // Cleared last: if the line above throws, the event stays dirty and the next invocation tries
    // again.
    callsDirty = false;
}

void CallbackEventBase::AddCall(EventCallBase* call)
{
    calls->AddListener(call);
}

// Goes by target and method, not by delegate object, so a new delegate over the same pair removes
// the call.
void CallbackEventBase::RemoveListener(scriptrt::ManagedObject* target, const scriptrt::Method* method)
{
    calls->RemoveListener(target, method);
}

// The dirty flag is left alone, because the stored calls stay in the list and nothing has to be
// rebuilt.
void CallbackEventBase::RemoveAllListeners()
{
    calls->Clear();
}

// The rebuild comes first because the stored calls may not be in the list yet. If it throws, no
// listener has run.
void CallbackEventBase::Invoke(EventArguments* arguments)
{
    RebuildSerializedCallsIfNeeded();
    calls->Invoke(arguments);
}

// Binding starts again from each base because the primitive check can refuse what the first round
// chose. For Int32 and String, a derived method (object, String) is bound first and refused; the
// next round starts at the base and can return its (Int32, object).
const scriptrt::Method* CallbackEventBase::GetValidMethodInfo(scriptrt::ManagedObject* target, scriptrt::String* name,
                                                              const std::vector<scriptrt::Class*>& argumentTypes)
{
    if (target == nullptr)
        RaiseNullReference();
    const std::string wanted = scriptrt::StringToUTF8(name);
    // The walk stops below the root, so a target of the root class itself finds nothing. Methods
    // the root declares can still be bound from a class beneath it.
    const scriptrt::Class* root = scriptrt::ClassFor<scriptrt::ManagedObject*>();
    for (const scriptrt::Class* type = scriptrt::ObjectGetClass(target); type != nullptr && type != root;
         type = type->parent)
    {
        const scriptrt::Method* method = CallbackEventBindMethod(type, wanted, argumentTypes);
        if (method != nullptr && CallbackEventPrimitivesAgree(method, argumentTypes))
            return method;
    }
    return nullptr;
}

// ---- ArgumentsCallbackEvent ---------------------------------------------------------------------------

void ArgumentsCallbackEvent::Construct()
{
    // One slot for each argument, as the event's Invoke stores positions 0 to N-1. The object's
    // own class is asked, so a declared event gets the count of its constructed base.
    invokeArray = scriptrt::NewArray<scriptrt::ManagedObject*>(CallbackEventArgumentCount(GetClass()));
    if (invokeArray == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making an event.");
    CallbackEventBase::Construct();
}

// `value` points at the argument variable: for a reference type that holds an object pointer, for
// a value type the raw bytes.
void ArgumentsCallbackEvent::StoreArgument(size_t index, scriptrt::Class* type, const void* value)
{
    scriptrt::ManagedObject*& slot = (*invokeArray)[index];
    if (!type->IsValueType())
    {
        slot = *static_cast<scriptrt::ManagedObject* const*>(value);
        return;
    }
    // The first invocation finds the slot empty and boxes. With CallbackEvent<float>, invoking 1
    // and then 2 makes one box and copies the second value over the first.
    if (slot != nullptr && slot->GetClass() == type)
    {
        std::memcpy(scriptrt::ObjectUnbox(slot), value, type->ValueSize());
        return;
    }
    slot = scriptrt::BoxValue(type, value);
}

// ---- Registration -------------------------------------------------------------------------------------

void DeclaredCallbackEventBody(scriptrt::ClassBuilder& c)
{
    c.Sealed().Serializable();
    // The shared constructor is enough, since a declared class adds nothing to build and the
    // array's size comes from its class chain.
    c.AddMethod<&ArgumentsCallbackEvent::Construct>(".ctor");
}

SCRIPTRT_CLASS_IMPL(CallbackEventBase, "VantoEngine.dll", "VantoEngine", "CallbackEventBase", scriptrt::ManagedObject,
                    ::scriptrt::ClassKind::Object, nullptr, static_cast<uint32_t>(sizeof(CallbackEventBase)), nullptr,
                    true)
{
    using Self = CallbackEventBase;
    c.Abstract().Serializable().Interface(ISerializationCallbackReceiver::StaticClass());
    // What can be rebuilt, the calls and the dirty flag, is marked as not serialised. The listener
    // group and the type name are private and need the SerializeField attribute to be stored.
    c.AddField("calls", &Self::calls, scriptrt::kFieldPrivateNotSerialized);
    c.AddField("listenerGroup", &Self::listenerGroup, scriptrt::kFieldPrivate)
        .attributes.push_back(SerializeField::StaticClass());
    c.AddField("typeName", &Self::typeName, scriptrt::kFieldPrivate)
        .attributes.push_back(SerializeField::StaticClass());
    c.AddField("callsDirty", &Self::callsDirty, scriptrt::kFieldPrivateNotSerialized);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::OnBeforeSerialize>("OnBeforeSerialize", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::OnAfterDeserialize>("OnAfterDeserialize", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::ToString>("ToString", scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
    c.AddMethod<&Self::RemoveAllListeners>("RemoveAllListeners");
    c.AddMethod<&Self::Invoke>("Invoke");
}

scriptrt::Class* CallbackEventClass()
{
    // A function-local static, so the class is created once, at the first request, even when
    // several threads ask together.
    static scriptrt::Class* const s_Class = []
    {
        scriptrt::Class* klass =
            scriptrt::CreateClass({"VantoEngine.dll", "VantoEngine", "CallbackEvent", nullptr,
                                   scriptrt::ClassKind::Object, static_cast<uint32_t>(sizeof(CallbackEvent<>)),
                                   &scriptrt::ConstructObject<CallbackEvent<>>, true, nullptr});
        scriptrt::FillClass(
            klass,
            [](scriptrt::ClassBuilder& c)
            {
                using Self = CallbackEvent<>;
                c.Serializable();
                // ArgumentsCallbackEvent has no runtime class of its own, so its array and its
                // constructor are registered here and the parent is CallbackEventBase directly.
                c.AddField("invokeArray", &Self::invokeArray, scriptrt::kFieldPrivateNotSerialized);
                c.AddMethod<&ArgumentsCallbackEvent::Construct>(".ctor");
                c.AddMethod<&Self::AddListener>("AddListener");
                c.AddMethod<static_cast<void (Self::*)(EventAction<>*)>(&Self::RemoveListener)>("RemoveListener");
                c.AddMethod<static_cast<void (Self::*)()>(&Self::Invoke)>("Invoke");
            },
            &scriptrt::ParentClassOf<CallbackEventBase>);
        return klass;
    }();
    return s_Class;
}
static const scriptrt::ClassRegistrar s_CallbackEventRegistrar(&CallbackEventClass);
} // namespace VantoEngine
