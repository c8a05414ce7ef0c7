#pragma once

// Every call from native code into managed code: a method, a receiver, at most 12 arguments and what
// to do with an exception. A managed exception never unwinds native frames: the runtime's invoke
// catches it, the invocation logs it (unless told not to) and hands it back. Built on the caller's
// stack for one call; allocates nothing.

#include <cstdint>

#include "Runtime/Core/Assert.h"
#include "Runtime/Scripting/ScriptingObject.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

// Kind codes of the arguments (3 and 11 are not used).
enum ScriptingArgumentKind : int32_t
{
    kScriptingArgumentBoolean = 0,
    kScriptingArgumentInt = 1,
    kScriptingArgumentFloat = 2,
    kScriptingArgumentString = 4,
    kScriptingArgumentObject = 5,
    kScriptingArgumentStruct = 6,
    kScriptingArgumentArray = 7,
    kScriptingArgumentEnum = 8,
    kScriptingArgumentInt64 = 9,
    kScriptingArgumentIntPtr = 10,
    kScriptingArgumentOut = 12,
};

// By-value arguments live in the list's own slots; the argument pointers are what the runtime's
// invoke reads: a slot's address for values, the managed object itself for strings, objects and
// arrays, the caller's data for structs, the caller's variable for out arguments.
struct ScriptingArguments
{
    static constexpr int kMaxArguments = 12;

    // Only the slots below `count` are written: Invoke clears the ones the method reads beyond them.
    ScriptingArguments() : count(0) {}

    void AddBoolean(bool value);
    void AddInt(int32_t value);
    void AddFloat(float value);
    // A new managed string made from UTF-8 text; returned so the caller may keep it.
    ScriptingString* AddString(const char* utf8);
    void AddString(ScriptingString* string);
    void AddObject(ScriptingObject* object); // may be null
    // `data` must stay valid until the call.
    void AddStruct(void* data);
    void AddArray(ScriptingArray* array);
    void AddEnum(int32_t value);
    void AddInt64(int64_t value);
    void AddIntPtr(void* value);
    // The callee stores its out value into `*variable`.
    void AddOutArgument(ScriptingObject** variable);

    int GetCount() const { return count; }

    union Value
    {
        bool boolValue;
        int32_t intValue;
        float floatValue;
        int64_t int64Value;
        void* pointerValue;
    };
    Value values[kMaxArguments];
    void* arguments[kMaxArguments];
    int32_t kinds[kMaxArguments];
    int32_t count;

private:
    void AddValue(int32_t kind, Value value);
    void AddPointer(int32_t kind, void* pointer);
};

class ScriptingInvocation
{
public:
    // A static method, or one whose target is set later.
    explicit ScriptingInvocation(ScriptingMethod method) : method(method) {}
    // An instance method called on the target.
    static ScriptingInvocation ScriptingInvocationWithTarget(ScriptingObject* target, ScriptingMethod method)
    {
        ScriptingInvocation invocation(method);
        invocation.target = target;
        return invocation;
    }
    // The receiver is an unboxed value (methods of value types, constructors run on a value).
    static ScriptingInvocation ScriptingInvocationOnValue(void* value, ScriptingMethod method);
    // The named method of the target's class or a base, any argument count; null when absent.
    static ScriptingInvocation ScriptingInvocationByName(ScriptingObject* target, const char* methodName);
    static ScriptingInvocation ScriptingInvocationForClass(const ScriptingClass* klass, const char* methodName);
    static ScriptingInvocation ScriptingInvocationInAssembly(const char* assembly, const char* nameSpace,
                                                             const char* className, const char* methodName);

    // The return value (boxed for value types, null for void); null after an exception, which is then
    // logged when logExceptions is set and handed back through `exception` (null when none).
    // Inline: a behaviour's every update goes through here, and the runtime's invoke is the only call.
    ScriptingObject* Invoke(ScriptingObject** exception)
    {
        VANTO_ASSERT(exception != nullptr);
        VANTO_ASSERT(!method.IsNull());
        void* receiver = target != nullptr ? static_cast<void*>(target) : valueReceiver;
        // The runtime refuses a call whose value argument is missing: it reads a null pointer for it.
        if (static_cast<size_t>(arguments.count) < method.method->parameters.size()) [[unlikely]]
            ClearMissingArguments();
        ScriptingObject* result = scriptrt::RuntimeInvoke(method.method, receiver, arguments.arguments, exception);
        if (*exception == nullptr)
            return result;
        HandOnException(*exception);
        return nullptr;
    }
    // Null without calling when the method's parameter count differs from the argument count.
    ScriptingObject* InvokeIfArgumentCountMatches(ScriptingObject** exception = nullptr);
    // The boxed result read only when no exception was raised: false and 0 otherwise.
    bool InvokeReturnBool(ScriptingObject** exception);
    int32_t InvokeReturnInt(ScriptingObject** exception);
    // Drops the arguments beyond the method's parameter count; returns that count.
    int AdjustArgumentCount();

    ScriptingMethod method;
    ScriptingObject* target = nullptr;
    void* valueReceiver = nullptr;
    int32_t instanceID = 0; // the engine object the call concerns, for the exception's log entry
    bool logExceptions = true;
    ScriptingArguments arguments;

private:
    // Nulls the argument slots from the count up to the method's parameter count.
    void ClearMissingArguments();
    // Logs the exception when logExceptions is set.
    void HandOnException(ScriptingObject* exception) const;
};
