/*
 * Lets the engine run script methods through the runtime: one entry point finds a method by name
 * and calls it, the other advances an enumerator by one step. In both, an exception from the
 * script comes back through an out parameter of the invoke and is raised again before the result
 * is used.
 */
#include "ScriptingAPI/Core/SetupCoroutine.h"

#include <string>

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace VantoEngine
{
namespace
{
using scriptrt::Class;
using scriptrt::ManagedObject;
using scriptrt::Method;

// The instance method of that name and argument count, on the class or its bases (the most derived first).
const Method* FindInstanceMethod(const Class* klass, const std::string& name, int argumentCount)
{
    // Goes from the object's class up to its bases and stops at the first match in name and
    // argument count. Argument types play no part: if a derived class has Run(int) and its base
    // Run(string), a string argument still selects Run(int) and then fails in ArgumentFor.
    for (; klass != nullptr; klass = klass->parent)
        for (const Method* method : klass->methods)
            if (!method->IsStatic() && method->name == name &&
                static_cast<int>(method->parameters.size()) == argumentCount)
                return method;
    return nullptr;
}

// What the invoke passes for `argument` to a parameter of `parameterClass`: the value's address for
// value types, the object itself otherwise; raises the argument error when it does not fit.
void* ArgumentFor(ManagedObject* argument, Class* parameterClass)
{
    Class* argumentClass = scriptrt::ObjectGetClass(argument);
    if (parameterClass->IsValueType())
    {
        // Value types need exactly the same class, with no widening: a boxed 32-bit integer does
        // not fit a 64-bit parameter and ends in the error below.
        if (argumentClass == parameterClass)
            return scriptrt::ObjectUnbox(argument);
    }
    else if (scriptrt::ClassIsSubclassOf(argumentClass, parameterClass, true))
    {
        return argument;
    }
    char* from = scriptrt::TypeGetName(&argumentClass->byValue);
    char* to = scriptrt::TypeGetName(&parameterClass->byValue);
    const std::string message = std::string("Object of type '") + from + "' cannot be converted to type '" + to + "'.";
    // Freed before raising, since the raise does not return; the message already holds copies of
    // both names.
    scriptrt::FreeText(from);
    scriptrt::FreeText(to);
    scriptrt::RaiseCoreException("ArgumentException", "%s", message.c_str());
}

// Rethrows what an invoke handed back, unchanged.
void RaiseIfSet(ManagedObject* exception)
{
    if (exception != nullptr)
        scriptrt::Raise(exception);
}
} // namespace

ManagedObject* SetupCoroutine::InvokeMember(ManagedObject* behaviour, scriptrt::String* name, ManagedObject* argument)
{
    if (behaviour == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    const std::string methodName = scriptrt::StringToUTF8(name);
    const Class* klass = scriptrt::ObjectGetClass(behaviour);
    const int argumentCount = argument != nullptr ? 1 : 0;
    const Method* method = FindInstanceMethod(klass, methodName, argumentCount);
    if (method == nullptr)
    {
        // The search moved its own copy of the pointer, so `klass` still is the behaviour's class
        // and the error names that, not the last base.
        char* className = scriptrt::TypeGetName(&klass->byValue);
        const std::string signature = std::string(className) + "." + methodName;
        scriptrt::FreeText(className);
        scriptrt::RaiseMissingMethod(signature.c_str());
    }
    // parameters[0] exists whenever there is an argument, because the search required a count of
    // 1. Without one, the array holds a null for a method that takes no parameters.
    void* arguments[1] = {argument != nullptr ? ArgumentFor(argument, method->parameters[0]->klass) : nullptr};
    ManagedObject* exception = nullptr;
    ManagedObject* result =
        scriptrt::RuntimeInvoke(scriptrt::ObjectGetVirtualMethod(behaviour, method), behaviour, arguments, &exception);
    RaiseIfSet(exception);
    return result;
}

void SetupCoroutine::InvokeMoveNext(ManagedObject* enumerator, void* returnValueAddress)
{
    if (returnValueAddress == nullptr)
    {
        // Built by hand because the parameter name has to be set on the exception before it is
        // raised.
        auto* error = static_cast<scriptrt::ArgumentException*>(scriptrt::ExceptionFromNameMessage(
            scriptrt::GetCoreLibraryImage(), "System", "ArgumentException", kSetupCoroutineZeroAddress));
        error->paramName = scriptrt::StringNew(kSetupCoroutineAddressParameter);
        scriptrt::Raise(error);
    }
    if (enumerator == nullptr)
        scriptrt::RaiseCoreException("NullReferenceException", "Object reference not set to an instance of an object");
    // Looked up on the interface, so it works for any enumerator class; ObjectGetVirtualMethod
    // then finds the object's own implementation.
    const Method* moveNext = scriptrt::ClassGetMethodFromName(scriptrt::IEnumerator::StaticClass(), "MoveNext", 0);
    ManagedObject* exception = nullptr;
    ManagedObject* result = scriptrt::RuntimeInvoke(scriptrt::ObjectGetVirtualMethod(enumerator, moveNext), enumerator,
                                                    nullptr, &exception);
    RaiseIfSet(exception);
    // The result is a boxed bool; a missing one counts as false, so the coroutine is reported as
    // finished.
    const bool more = result != nullptr && *static_cast<bool*>(scriptrt::ObjectUnbox(result));
    *static_cast<uint8_t*>(returnValueAddress) = more ? 1 : 0;
}

SCRIPTRT_CLASS(SetupCoroutine, "VantoEngine.dll", "VantoEngine", "SetupCoroutine", scriptrt::ManagedObject)
{
    c.Sealed().Abstract();
    c.AddMethod<&SetupCoroutine::InvokeMember>("InvokeMember");
    // The C++ parameter is a plain ManagedObject, so the managed signature is given IEnumerator
    // here.
    c.AddMethod<&SetupCoroutine::InvokeMoveNext>("InvokeMoveNext").parameters[0] =
        &scriptrt::IEnumerator::StaticClass()->byValue;
}
} // namespace VantoEngine
