// The generic definitions of the event classes ("EventAction`1" to "CallbackEvent`4") and the classes
// made from them. A constructed class copies its definition's size, so every definition is as large
// as the one C++ type that serves all its constructed classes.

#include <array>
#include <string>

#include "ScriptingAPI/Events/CallbackEvent.h"
#include "ScriptingAPI/Events/EventCall.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
constexpr size_t kEventGenericMaxArguments = 4;
constexpr size_t kEventGenericFamilies = 4;

struct EventGenericShape
{
    const char* name;
    uint32_t size;
    scriptrt::Class* (*parent)();
};

EventGenericShape EventGenericShapeOf(EventGeneric family)
{
    switch (family)
    {
    case EventGeneric::Action:
        return {"EventAction", sizeof(scriptrt::Delegate), &scriptrt::Delegate::StaticClass};
    case EventGeneric::Call:
        return {"EventCall", sizeof(DelegateEventCall), &EventCallBase::StaticClass};
    case EventGeneric::CachedCall:
        return {"CachedEventCall", sizeof(CachedDelegateEventCall), &EventCallBase::StaticClass};
    case EventGeneric::CallbackEvent:
        break;
    }
    return {"CallbackEvent", sizeof(ArgumentsCallbackEvent), &CallbackEventBase::StaticClass};
}

scriptrt::Class* EventGenericMakeDefinition(EventGeneric family, size_t count)
{
    const EventGenericShape shape = EventGenericShapeOf(family);
    const std::string name = std::string(shape.name) + "`" + std::to_string(count);
    scriptrt::Class* definition =
        scriptrt::RegisterClass({"VantoEngine.dll", "VantoEngine", name.c_str(), shape.parent(),
                                 scriptrt::ClassKind::GenericDefinition, shape.size, nullptr, true, nullptr},
                                nullptr);
    definition->genericParameterCount = static_cast<int>(count);
    static const char* const kParameterNames[] = {"T0", "T1", "T2", "T3"};
    std::array<scriptrt::Class*, kEventGenericMaxArguments> parameters{};
    for (size_t i = 0; i < count; ++i)
        parameters[i] =
            scriptrt::MakeGenericParameter(definition, count == 1 ? "T" : kParameterNames[i], static_cast<int>(i));
    scriptrt::ClassBuilder c(definition);
    switch (family)
    {
    case EventGeneric::Action:
    {
        c.Sealed();
        scriptrt::Method& invoke =
            c.AddMethod("Invoke", &scriptrt::DelegateInvokeThunk, scriptrt::kMethodPublic | scriptrt::kMethodVirtual);
        for (size_t i = 0; i < count; ++i)
            invoke.parameters.push_back(&parameters[i]->byValue);
        invoke.returnType = &scriptrt::ClassFor<void>()->byValue;
        scriptrt::AddAsyncInvokeMethods(c, invoke);
        break;
    }
    case EventGeneric::Call:
        c.AddField("Delegate", &DelegateEventCall::Delegate, scriptrt::kFieldPrivate);
        break;
    case EventGeneric::CachedCall:
        c.AddField("Delegate", &DelegateEventCall::Delegate, scriptrt::kFieldPrivate);
        c.AddField("m_Arguments", &CachedDelegateEventCall::m_Arguments, scriptrt::kFieldPrivate);
        AddCachedEventCallConstructor(c, parameters[0]);
        break;
    case EventGeneric::CallbackEvent:
        c.Serializable();
        c.AddField("invokeArray", &ArgumentsCallbackEvent::invokeArray, scriptrt::kFieldPrivateNotSerialized);
        c.AddMethod<&ArgumentsCallbackEvent::Construct>(".ctor");
        break;
    }
    return definition;
}

// Every definition, made when the runtime starts so that lookups by name find them.
struct EventGenericDefinitions
{
    std::array<std::array<scriptrt::Class*, kEventGenericMaxArguments>, kEventGenericFamilies> classes{};
};

const EventGenericDefinitions& EventGenericAll()
{
    static const EventGenericDefinitions s_Definitions = []
    {
        EventGenericDefinitions made;
        for (EventGeneric family :
             {EventGeneric::Action, EventGeneric::Call, EventGeneric::CachedCall, EventGeneric::CallbackEvent})
        {
            const size_t most = family == EventGeneric::CachedCall ? 1 : kEventGenericMaxArguments;
            for (size_t count = 1; count <= most; ++count)
                made.classes[static_cast<size_t>(family)][count - 1] = EventGenericMakeDefinition(family, count);
        }
        return made;
    }();
    return s_Definitions;
}

scriptrt::Class* EventGenericRegisterAll()
{
    return EventGenericAll().classes[0][0];
}
const scriptrt::ClassRegistrar s_EventGenericRegistrar(&EventGenericRegisterAll);
} // namespace

scriptrt::Class* EventGenericDefinition(EventGeneric family, size_t argumentCount)
{
    if (argumentCount == 0 || argumentCount > kEventGenericMaxArguments)
        return nullptr;
    return EventGenericAll().classes[static_cast<size_t>(family)][argumentCount - 1];
}

scriptrt::Class* MakeEventGenericClass(EventGeneric family, const std::vector<scriptrt::Class*>& arguments,
                                       scriptrt::ConstructFunction construct, bool bindAlways)
{
    scriptrt::Class* definition = EventGenericDefinition(family, arguments.size());
    scriptrt::Class* klass = definition != nullptr ? scriptrt::MakeGenericClass(definition, arguments) : nullptr;
    if (klass == nullptr)
        scriptrt::RaiseCoreException("ArgumentException", "No event class takes %zu arguments of these types.",
                                     arguments.size());
    // Bound under the runtime's lock; read with the ordering it stores with.
    if (bindAlways || __atomic_load_n(&klass->construct, __ATOMIC_ACQUIRE) == nullptr)
        scriptrt::BindConstruct(klass, construct);
    return klass;
}
} // namespace VantoEngine
