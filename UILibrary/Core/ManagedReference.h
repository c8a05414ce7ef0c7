#pragma once

// How C++ holds a reference of managed type T: a pointer to the class; for an interface (an empty C++
// base, which C++ cannot call through) the object itself, whose members are reached through the
// interface's call sites.

#include <type_traits>

#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
template <class T> using ManagedRef = std::conditional_t<std::is_polymorphic_v<T>, T*, scriptrt::ManagedObject*>;

// In a registration: the parameters of the members registered so far that C++ declares as plain
// object references take `klass` in the metadata (the interface or type parameter they stand for).
inline void ReferenceParametersAs(scriptrt::ClassBuilder& c, scriptrt::Class* klass)
{
    for (scriptrt::Method* method : c.Get()->methods)
        for (scriptrt::Type*& parameter : method->parameters)
            if (parameter->klass == scriptrt::ClassFor<scriptrt::ManagedObject*>())
                parameter = &klass->byValue;
}
} // namespace VantoEngine::UI
