#pragma once

// The runtime's type tests as the API's scripting-side code uses them: System.Type objects of C++
// classes, the null-reference error and type-tested casts.

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
// The System.Type object of a registered class (made once, never collected).
scriptrt::ManagedObject* SystemTypeOf(scriptrt::Class* klass);
// The same kept per class: the runtime's lookup takes its registry lock, which the generic lookups
// would pay on every call.
template <class T> scriptrt::ManagedObject* SystemTypeOf()
{
    static scriptrt::ManagedObject* const s_SystemType = SystemTypeOf(T::StaticClass());
    return s_SystemType;
}

// The runtime's null-reference error, as a method call on a null reference raises it.
[[noreturn]] void RaiseNullReference();

// `value` when it is null or an instance of `klass` (or derived); otherwise the runtime's invalid-cast
// error.
scriptrt::ManagedObject* CheckedCast(scriptrt::ManagedObject* value, scriptrt::Class* klass);
template <class T> T* CheckedCast(scriptrt::ManagedObject* value)
{
    return static_cast<T*>(CheckedCast(value, T::StaticClass()));
}
// `value` when it is null or an array whose elements are of `elementClass` (or derived); otherwise the
// invalid-cast error.
scriptrt::Array* CheckedArrayCast(scriptrt::ManagedObject* value, scriptrt::Class* elementClass);

// `value` when it is an instance of `klass` (or derived); otherwise null, without an error.
scriptrt::ManagedObject* TryCast(scriptrt::ManagedObject* value, scriptrt::Class* klass);
template <class T> T* TryCast(scriptrt::ManagedObject* value)
{
    return static_cast<T*>(TryCast(value, T::StaticClass()));
}

// A new array of `elementClass`, as long as `objects` (an array of references), each element cast to
// that class (the invalid-cast error for one that is not); null for null.
scriptrt::Array* CastArrayElements(scriptrt::Array* objects, scriptrt::Class* elementClass,
                                   scriptrt::ConstructFunction construct);
template <class T> scriptrt::TypedArray<T*>* CastArrayElements(scriptrt::Array* objects)
{
    return static_cast<scriptrt::TypedArray<T*>*>(
        CastArrayElements(objects, T::StaticClass(), &scriptrt::ConstructObject<scriptrt::TypedArray<T*>>));
}
} // namespace VantoEngine
