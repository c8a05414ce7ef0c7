#pragma once

// What the engine asks, by these names, when it first meets a scripted behaviour class: what the
// class's attributes declare. Each query walks the class chain from the given class (a System.Type
// object) up to, not including, NovaBehaviour, reading each class's own attributes; only the
// execution order includes inherited ones. Nothing is reported: a missing answer is null, false or 0.

#include <cstdint>

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace VantoEngine
{
class AttributeHelperEngine : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(AttributeHelperEngine)
public:
    // The most basic class of the chain that carries DisallowMultipleInclusion, or null.
    static scriptrt::ManagedObject* GetParentTypeDisallowingMultipleInclusion(scriptrt::ManagedObject* type);
    // The types of the chain's RequiredComponents, or null when none. The single attribute of a class
    // deriving directly from NovaBehaviour gives its three slots as they are, nulls included; otherwise
    // the non-null types, the class's own before its bases'.
    static scriptrt::Array* GetRequiredComponents(scriptrt::ManagedObject* klass);
    static bool CheckIsEditorScript(scriptrt::ManagedObject* klass);
    // The order of the first DefaultExecutionOrder of the class or any base class, or 0.
    static int32_t GetDefaultExecutionOrderFor(scriptrt::ManagedObject* klass);

    // The first attribute of class `attribute` (or derived) that the class (a System.Type object)
    // carries, its base classes' included; null for none and for a null type.
    static scriptrt::ManagedObject* FindAttributeOfType(scriptrt::ManagedObject* klass, scriptrt::Class* attribute);
    template <class T> static T* FindAttributeOfType(scriptrt::ManagedObject* klass)
    {
        return CheckedCast<T>(FindAttributeOfType(klass, T::StaticClass()));
    }
};
} // namespace VantoEngine
