#pragma once

// VantoEngine.SetupCoroutine: the entry points the engine calls by name to start a coroutine by method
// name and to advance a running one.

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class SetupCoroutine final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(SetupCoroutine)
public:
    // Calls the named instance method (public or not) of the behaviour's class with no argument when
    // `argument` is null, else with that one argument; returns its result. A missing method or an
    // argument of the wrong type raises the runtime's error.
    static scriptrt::ManagedObject* InvokeMember(scriptrt::ManagedObject* behaviour, scriptrt::String* name,
                                                 scriptrt::ManagedObject* argument);
    // Steps the enumerator and stores MoveNext's result as one byte (0 or 1) at `returnValueAddress`;
    // a zero address raises the argument error before the enumerator is touched, and an exception of
    // MoveNext leaves unchanged with nothing stored.
    static void InvokeMoveNext(scriptrt::ManagedObject* enumerator, void* returnValueAddress);
};

// The message and parameter name of InvokeMoveNext's argument error.
constexpr const char* kSetupCoroutineZeroAddress = "Return value address cannot be 0.";
constexpr const char* kSetupCoroutineAddressParameter = "returnValueAddress";
} // namespace VantoEngine
