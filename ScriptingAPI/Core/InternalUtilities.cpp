/*
 * Backs the API's text formatting, delegate creation and GUI group stack with the script runtime,
 * and registers the three classes with it. The delegate creation calls first pass their arguments
 * through two helpers, which turn null into ArgumentNullException and unwrap the runtime's own
 * class and method. The binding itself is then left to the runtime.
 */
#include "ScriptingAPI/Core/InternalUtilities.h"

#include <bit>
#include <cstdint>

#include "Shims/ScriptRuntime/ScriptRuntime.h"
#include "Shims/ScriptRuntime/TextFormatting.h"

namespace VantoEngine
{
// Compared as bits: the smallest normal float has an exponent field of 1 and a zero fraction, and
// the smallest denormal has only the lowest fraction bit set.
static_assert(std::bit_cast<uint32_t>(FloatLimits::MinNormal) == 0x00800000u);
static_assert(std::bit_cast<uint32_t>(FloatLimits::MinDenormal) == 0x00000001u);

namespace
{
scriptrt::Class* DelegateUtilityTypeClass(scriptrt::ManagedObject* delegateType)
{
    if (delegateType == nullptr)
        scriptrt::Raise(scriptrt::ArgumentNullException("type"));
    return scriptrt::ClassFromSystemType(delegateType);
}

const scriptrt::Method* DelegateUtilityMethod(scriptrt::MethodInfo* method)
{
    if (method == nullptr)
        scriptrt::Raise(scriptrt::ArgumentNullException("method"));
    return method->method;
}
} // namespace

scriptrt::String* TextFormatting::Format(scriptrt::String* format, ObjectArray* args)
{
    return scriptrt::FormatComposite(format, args);
}

scriptrt::Delegate* DelegateUtility::CreateDelegate(scriptrt::MethodInfo* method, scriptrt::ManagedObject* delegateType,
                                                    scriptrt::ManagedObject* target)
{
    return scriptrt::DelegateCreate(DelegateUtilityTypeClass(delegateType), target, DelegateUtilityMethod(method));
}

scriptrt::Delegate* DelegateUtility::CreateDelegate(scriptrt::ManagedObject* delegateType, scriptrt::MethodInfo* method)
{
    // The method is resolved first because its static flag is read before anything is bound. With
    // both arguments null, the error therefore names "method". This overload has no target to
    // bind, so an instance method is refused.
    const scriptrt::Method* bound = DelegateUtilityMethod(method);
    if (!bound->IsStatic())
        scriptrt::RaiseCoreException("ArgumentException", "Method %s is not static.", bound->name.c_str());
    return scriptrt::DelegateCreate(DelegateUtilityTypeClass(delegateType), nullptr, bound);
}

scriptrt::MethodInfo* DelegateUtility::GetMethodInfo(scriptrt::Delegate* callback)
{
    if (callback == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    return scriptrt::MethodGetObject(callback->method);
}

ObjectStack* ObjectStack::New()
{
    auto* stack = static_cast<ObjectStack*>(scriptrt::ObjectNew(StaticClass()));
    if (stack == nullptr)
        scriptrt::RaiseCoreException("OutOfMemoryException", "Out of memory making a stack.");
    return stack;
}

SCRIPTRT_CLASS(TextFormatting, "VantoEngine.dll", "VantoEngine", "TextFormatting", scriptrt::ManagedObject)
{
    // Sealed together with abstract is how .NET metadata marks a static class: it can be neither
    // instantiated nor derived from.
    c.Sealed().Abstract();
    c.AddMethod<&TextFormatting::Format>("Format");
}

SCRIPTRT_CLASS(DelegateUtility, "VantoEngine.dll", "VantoEngine", "DelegateUtility", scriptrt::ManagedObject)
{
    c.Sealed().Abstract();
    // The cast picks one of the two overloads. The C++ signature has only ManagedObject for the
    // delegate type, so the metadata entry is set to System.Type: index 1 here, index 0 in the
    // overload below.
    c.AddMethod<static_cast<scriptrt::Delegate* (*)(scriptrt::MethodInfo*, scriptrt::ManagedObject*,
                                                    scriptrt::ManagedObject*)>(&DelegateUtility::CreateDelegate)>(
         "CreateDelegate")
        .parameters[1] = &scriptrt::CoreClass("System", "Type")->byValue;
    c.AddMethod<static_cast<scriptrt::Delegate* (*)(scriptrt::ManagedObject*, scriptrt::MethodInfo*)>(
        &DelegateUtility::CreateDelegate)>("CreateDelegate")
        .parameters[0] = &scriptrt::CoreClass("System", "Type")->byValue;
    c.AddMethod<&DelegateUtility::GetMethodInfo>("GetMethodInfo");
}

SCRIPTRT_CLASS(ObjectStack, "VantoEngine.dll", "VantoEngine", "ObjectStack", scriptrt::Stack) {}
} // namespace VantoEngine
