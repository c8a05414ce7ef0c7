/*
 * Calls a script method with at most one argument whose managed type may differ from the declared
 * parameter. InvokeWithCheckedArgument first settles the parameter count, then lets
 * AddConvertedArgument place the argument in the invocation. Only when no conversion rule matches
 * does it build a second invocation, of the managed InvokeMember, from the target, the method name
 * and the original argument. On both routes exceptions go back through the caller's pointer and
 * logging is off.
 */
#include "Runtime/Scripting/ScriptingCheckedCall.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace
{
// A range test: it holds only while the runtime numbers its primitive type codes without foreign
// codes between Boolean and R8.
bool IsPrimitive(int code)
{
    return code >= scriptrt::kTypeBoolean && code <= scriptrt::kTypeR8;
}

// Puts the converted argument into the invocation; false when the pair of types does not convert.
bool AddConvertedArgument(ScriptingInvocation& invocation, const ScriptingType* parameter, ScriptingObject* argument)
{
    const int parameterCode = ScriptingTypeGetTypeCode(parameter);
    ScriptingClass* parameterClass = ScriptingTypeGetClass(parameter);
    ScriptingClass* argumentClass = ScriptingObjectGetClass(argument);
    const int argumentCode = ScriptingTypeGetTypeCode(ScriptingClassGetType(argumentClass));

    // Equal primitive codes need no conversion, so the payload of the box is passed as it is. This
    // also serves kinds that have no rule below, such as bool to bool.
    if (IsPrimitive(parameterCode) && parameterCode == argumentCode)
    {
        invocation.arguments.AddStruct(ScriptingObjectUnbox(argument));
        return true;
    }
    // The converted number is a local that ends with the lambda, while the invocation runs later,
    // so it is boxed to give it storage of its own.
    const auto box = [&](auto value)
    {
        ScriptingObject* boxed = ScriptingValueBox(scriptrt::ClassFor<decltype(value)>(), &value);
        invocation.arguments.AddStruct(ScriptingObjectUnbox(boxed));
        return true;
    };
    // Stays null for a non-primitive argument. The branches that read it each require an R4, R8 or
    // I4 argument code, so they do not meet the null.
    const void* data = IsPrimitive(argumentCode) ? ScriptingObjectUnbox(argument) : nullptr;
    if (parameterCode == scriptrt::kTypeR8 && argumentCode == scriptrt::kTypeR4)
        return box(static_cast<double>(*static_cast<const float*>(data)));
    if (parameterCode == scriptrt::kTypeR8 && argumentCode == scriptrt::kTypeI4)
        return box(static_cast<double>(*static_cast<const int32_t*>(data)));
    if (parameterCode == scriptrt::kTypeR4 && argumentCode == scriptrt::kTypeR8)
        return box(static_cast<float>(*static_cast<const double*>(data)));
    if (parameterCode == scriptrt::kTypeR4 && argumentCode == scriptrt::kTypeI4)
        return box(static_cast<float>(*static_cast<const int32_t*>(data)));
    // The cast drops the fraction instead of rounding: 2.9 becomes 2 and -2.9 becomes -2.
    if (parameterCode == scriptrt::kTypeI4 && argumentCode == scriptrt::kTypeR8)
        return box(static_cast<int32_t>(*static_cast<const double*>(data)));
    if (parameterCode == scriptrt::kTypeI4 && argumentCode == scriptrt::kTypeR4)
        return box(static_cast<int32_t>(*static_cast<const float*>(data)));
    if (parameterCode == scriptrt::kTypeString && argumentCode == scriptrt::kTypeString)
    {
        invocation.arguments.AddString(static_cast<ScriptingString*>(argument));
        return true;
    }
    // An object parameter takes whatever arrives, so a boxed int is handed over still in its box.
    if (parameterCode == scriptrt::kTypeObject)
    {
        invocation.arguments.AddObject(argument);
        return true;
    }
    // Only the identical class qualifies, because the raw bytes are passed and another layout
    // would be misread.
    if (parameterCode == scriptrt::kTypeValueType && argumentClass == parameterClass)
    {
        invocation.arguments.AddStruct(ScriptingObjectUnbox(argument));
        return true;
    }
    if (parameterCode == scriptrt::kTypeClass && parameterClass != nullptr &&
        ScriptingClassIsSubclassOf(argumentClass, parameterClass))
    {
        invocation.arguments.AddObject(argument);
        return true;
    }
    return false;
}

// The engine assembly's "SetupCoroutine.InvokeMember"; null without it.
ScriptingMethod InvokeMemberMethod()
{
    const ScriptingImage* engine = GetEngineScriptingImage();
    const ScriptingClass* setup =
        engine != nullptr ? ScriptingClassFromName(engine, "VantoEngine", "SetupCoroutine") : nullptr;
    return setup != nullptr ? ScriptingClassFindMethod(setup, "InvokeMember", kScriptingMethodStaticOnly)
                            : ScriptingMethod{};
}
} // namespace

ScriptingObject* InvokeWithCheckedArgument(ScriptingObject* instance, ScriptingMethod method, ScriptingObject* argument,
                                           int32_t instanceID, ScriptingObject** exception)
{
    *exception = nullptr;
    ScriptingInvocation invocation = ScriptingInvocation::ScriptingInvocationWithTarget(instance, method);
    invocation.instanceID = instanceID;
    invocation.logExceptions = false;
    const int parameters = ScriptingMethodGetArgumentCount(method);
    // Tested before the argument is looked at, so an argument given to a parameterless method is
    // dropped and the call still happens.
    if (parameters == 0)
        return invocation.Invoke(exception);
    if (argument == nullptr || parameters != 1)
    {
        const char* methodName = ScriptingMethodGetName(method);
        const EngineString head = Format("Failed to call function %s of class %s\n", methodName,
                                         ScriptingClassGetName(ScriptingObjectGetClass(instance)));
        const EngineString detail =
            argument == nullptr
                ? Format("Calling function %s with no parameters but the function requires %d.", methodName, parameters)
                : Format("Calling function %s with 1 parameter but the function requires %d.", methodName, parameters);
        ErrorStringObject((head + detail).c_str(), instanceID);
        return nullptr;
    }
    if (AddConvertedArgument(invocation, ScriptingMethodGetArgumentType(method, 0), argument))
        return invocation.Invoke(exception);

    // The managed side resolves what the native conversion does not know.
    const ScriptingMethod invokeMember = InvokeMemberMethod();
    // Without the fallback method the result is null and *exception keeps the null set on entry.
    if (invokeMember.IsNull())
        return nullptr;
    // InvokeMember is static, so the target travels as an ordinary argument. The three additions
    // must follow the order of its parameters: target, name, argument.
    ScriptingInvocation fallback(invokeMember);
    fallback.instanceID = instanceID;
    fallback.logExceptions = false;
    fallback.arguments.AddObject(instance);
    fallback.arguments.AddString(ScriptingMethodGetName(method));
    fallback.arguments.AddObject(argument);
    return fallback.Invoke(exception);
}
