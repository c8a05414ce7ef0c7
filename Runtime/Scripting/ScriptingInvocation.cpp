/*
 * Fills the argument list of a native-to-managed call and wraps the invocation with lookups and
 * typed results. Add methods put by-value arguments into the list's own slots and record the
 * slot's address, while strings, objects, structs and arrays go in as the pointers given. The
 * factories pair a method, possibly null, with a receiver; arguments are added afterwards, and
 * Invoke then does the call. Argument pointers refer to slots inside the same object, so a copy
 * made after a by-value Add would still point into the source.
 */
#include "Runtime/Scripting/ScriptingInvocation.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptionLog.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

void ScriptingArguments::AddValue(int32_t kind, Value value)
{
    // Counts 0 to 11 pass, so the twelfth argument still fits and a thirteenth trips the
    // assertion.
    VANTO_ASSERT(count < kMaxArguments);
    values[count] = value;
    // The runtime takes arguments by address, so the slot must stay in place until the call has
    // returned.
    arguments[count] = &values[count];
    kinds[count] = kind;
    ++count;
}

void ScriptingArguments::AddPointer(int32_t kind, void* pointer)
{
    VANTO_ASSERT(count < kMaxArguments);
    arguments[count] = pointer;
    kinds[count] = kind;
    ++count;
}

void ScriptingArguments::AddBoolean(bool value)
{
    // The whole slot is cleared so that the callee reads exactly one byte 1 or 0.
    Value slot{};
    slot.int64Value = 0;
    slot.boolValue = value;
    AddValue(kScriptingArgumentBoolean, slot);
}

void ScriptingArguments::AddInt(int32_t value)
{
    Value slot{};
    slot.int64Value = 0;
    slot.intValue = value;
    AddValue(kScriptingArgumentInt, slot);
}

void ScriptingArguments::AddFloat(float value)
{
    Value slot{};
    slot.int64Value = 0;
    slot.floatValue = value;
    AddValue(kScriptingArgumentFloat, slot);
}

ScriptingString* ScriptingArguments::AddString(const char* utf8)
{
    // The new string goes in as the object itself, so no value slot is used at this index.
    ScriptingString* string = scriptrt::StringNew(utf8);
    AddString(string);
    return string;
}

void ScriptingArguments::AddString(ScriptingString* string)
{
    AddPointer(kScriptingArgumentString, string);
}

void ScriptingArguments::AddObject(ScriptingObject* object)
{
    AddPointer(kScriptingArgumentObject, object);
}

void ScriptingArguments::AddStruct(void* data)
{
    AddPointer(kScriptingArgumentStruct, data);
}

void ScriptingArguments::AddArray(ScriptingArray* array)
{
    AddPointer(kScriptingArgumentArray, array);
}

void ScriptingArguments::AddEnum(int32_t value)
{
    Value slot{};
    slot.int64Value = 0;
    slot.intValue = value;
    AddValue(kScriptingArgumentEnum, slot);
}

void ScriptingArguments::AddInt64(int64_t value)
{
    Value slot{};
    slot.int64Value = value;
    AddValue(kScriptingArgumentInt64, slot);
}

// Unlike AddPointer, this stores the pointer in a slot and passes the slot's address: the callee
// gets the pointer as a value.
void ScriptingArguments::AddIntPtr(void* value)
{
    Value slot{};
    slot.pointerValue = value;
    AddValue(kScriptingArgumentIntPtr, slot);
}

// The address of the caller's variable is what gets passed, so the variable must outlive the call.
void ScriptingArguments::AddOutArgument(ScriptingObject** variable)
{
    AddPointer(kScriptingArgumentOut, variable);
}

ScriptingInvocation ScriptingInvocation::ScriptingInvocationOnValue(void* value, ScriptingMethod method)
{
    ScriptingInvocation invocation(method);
    invocation.valueReceiver = value;
    return invocation;
}

ScriptingInvocation ScriptingInvocation::ScriptingInvocationByName(ScriptingObject* target, const char* methodName)
{
    // A null target ends in an invocation with a null method, which Invoke asserts against; check
    // method.IsNull() before invoking.
    const ScriptingClass* klass = target != nullptr ? ScriptingObjectGetClass(target) : nullptr;
    ScriptingMethod method =
        klass != nullptr ? ScriptingClassGetMethodByName(klass, methodName, -1) : ScriptingMethod{};
    return ScriptingInvocationWithTarget(target, method);
}

ScriptingInvocation ScriptingInvocation::ScriptingInvocationForClass(const ScriptingClass* klass,
                                                                     const char* methodName)
{
    return ScriptingInvocation(klass != nullptr ? ScriptingClassGetMethodByName(klass, methodName, -1)
                                                : ScriptingMethod{});
}

ScriptingInvocation ScriptingInvocation::ScriptingInvocationInAssembly(const char* assembly, const char* nameSpace,
                                                                       const char* className, const char* methodName)
{
    return ScriptingInvocation(FindScriptingMethodInAssembly(assembly, nameSpace, className, methodName));
}

void ScriptingInvocation::ClearMissingArguments()
{
    // The method is dereferenced unchecked; Invoke has asserted it before coming here. With no
    // arguments for a one-parameter method, slot 0 becomes null while the count stays 0.
    const size_t parameters = method.method->parameters.size();
    for (size_t i = static_cast<size_t>(arguments.count); i < parameters && i < ScriptingArguments::kMaxArguments; ++i)
        arguments.arguments[i] = nullptr;
}

void ScriptingInvocation::HandOnException(ScriptingObject* exception) const
{
    // The switch silences the log entry only: Invoke hands the exception back either way.
    if (logExceptions)
        LogScriptingException(exception, instanceID, nullptr);
}

ScriptingObject* ScriptingInvocation::InvokeIfArgumentCountMatches(ScriptingObject** exception)
{
    ScriptingObject* local = nullptr;
    if (exception == nullptr)
        exception = &local;
    *exception = nullptr;
    // The exception was cleared above, so a mismatch reads as null result and null exception, the
    // same as a void call that succeeded.
    if (ScriptingMethodGetArgumentCount(method) != arguments.GetCount())
        return nullptr;
    return Invoke(exception);
}

bool ScriptingInvocation::InvokeReturnBool(ScriptingObject** exception)
{
    ScriptingObject* result = Invoke(exception);
    // The exception pointer is read here after the call, so it can't be null. The method has to
    // return a bool, as the box is read as one.
    if (*exception != nullptr || result == nullptr)
        return false;
    return *static_cast<const bool*>(ScriptingObjectUnbox(result));
}

int32_t ScriptingInvocation::InvokeReturnInt(ScriptingObject** exception)
{
    ScriptingObject* result = Invoke(exception);
    // A 0 may also be the method's real result; the exception tells the two apart.
    if (*exception != nullptr || result == nullptr)
        return 0;
    return *static_cast<const int32_t*>(ScriptingObjectUnbox(result));
}

int ScriptingInvocation::AdjustArgumentCount()
{
    const int parameters = ScriptingMethodGetArgumentCount(method);
    // Surplus arguments go from the end: 4 and 9 for a one-parameter method leave 4. Too few are
    // left as they are, so the returned count can exceed the argument count.
    if (arguments.count > parameters)
        arguments.count = parameters;
    return parameters;
}
