#pragma once

// A member kept only for old callers: marked obsolete with the text that tells them what to use
// instead. The text is a constant with linkage (`inline constexpr char k...[] = "..."`).

#include "Shims/ScriptRuntime/CoreLibrary.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine::UI
{
template <const char* Text> scriptrt::Method& MarkObsolete(scriptrt::Method& method)
{
    method.attributes.push_back({scriptrt::ObsoleteAttribute::StaticClass(),
                                 []() -> scriptrt::ManagedObject* { return scriptrt::ObsoleteAttribute::New(Text); }});
    return method;
}
} // namespace VantoEngine::UI
