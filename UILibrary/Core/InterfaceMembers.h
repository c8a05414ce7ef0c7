#pragma once

// How the library's interfaces declare their members: each method by name, result and parameter
// classes, in the interface's order and without a body; an implementing class registers members of the
// same names and parameter classes, which the interface's call sites resolve per receiver class.

#include <initializer_list>

#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
inline void DeclareInterfaceMethod(scriptrt::ClassBuilder& c, const char* name, scriptrt::Class* result,
                                   std::initializer_list<scriptrt::Class*> parameters)
{
    scriptrt::Method& method = c.AddMethod(name, nullptr, scriptrt::kMethodPublic);
    for (scriptrt::Class* parameter : parameters)
        method.parameters.push_back(&parameter->byValue);
    method.returnType = &result->byValue;
}
} // namespace VantoEngine::UI
