/*
 * Finds the native type record for a managed class by walking up its bases and looking up each
 * name in the type registry.
 */
#include "Runtime/Scripting/ScriptingNativeTypes.h"
#include "Runtime/Scripting/ScriptingClasses.h"

#include "Runtime/Objects/RegisteredTypes.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace
{

bool IsEngineClass(const scriptrt::Class& klass, const char* name)
{
    return klass.nameSpace == kEngineNamespace && klass.name == name;
}

bool DerivesFromEngineClass(const scriptrt::Class* klass, const char* name)
{
    for (; klass != nullptr; klass = klass->parent)
    {
        if (IsEngineClass(*klass, name))
            return true;
    }
    return false;
}
} // namespace

const TypeRecord* GetNativeTypeForScriptClass(const scriptrt::Class* klass)
{
    // Settled once for the starting class, because the walk climbs to bases that are not scripts.
    // A script "Game.Camera" first meets the native Camera, which does not derive from
    // NovaBehaviour; the two sides disagree, so the walk goes on to "NovaBehaviour".
    const bool isScript =
        DerivesFromEngineClass(klass, "NovaBehaviour") || DerivesFromEngineClass(klass, "ScriptableObject");
    for (; klass != nullptr && DerivesFromEngineClass(klass, "Object"); klass = klass->parent)
    {
        const char* name = IsEngineClass(*klass, "ScriptableObject") ? "NovaBehaviour" : klass->name.c_str();
        const TypeRecord* type = GetTypeRegistry().FindTypeByName(name);
        // A game class may share a native class's name; only a match on the same side counts.
        if (type != nullptr && type->IsDerivedFrom(&TypeOf::NovaBehaviour) == isScript)
            return type;
    }
    return nullptr;
}
