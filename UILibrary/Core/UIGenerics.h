#pragma once

// The generic classes of the UI library ("IndexedSet`1", "InstancePool`1"): one definition each, made
// when the runtime starts so that lookups by name find it, and one constructed class per element class.
// One C++ type serves every constructed class of a definition (its body reads the element class from
// the object's class record), so a class the data names can be made at run time too.

#include <cstdint>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
// A definition of one type parameter, "T": `construct` builds the instances (`size` bytes) of every
// class made from it that no C++ instantiation binds to a type of its own; `body` adds its members,
// given the parameter.
scriptrt::Class* MakeUIGenericDefinition(const char* name, uint32_t size, scriptrt::ConstructFunction construct,
                                         void (*body)(scriptrt::ClassBuilder& c, scriptrt::Class* parameter));
// The class of `definition` over `argument`, its objects built by `construct`.
scriptrt::Class* MakeUIGenericClass(scriptrt::Class* definition, scriptrt::Class* argument,
                                    scriptrt::ConstructFunction construct);
// The element class of an object of a constructed class.
scriptrt::Class* UIGenericArgument(const scriptrt::ManagedObject* object);
} // namespace VantoEngine::UI
