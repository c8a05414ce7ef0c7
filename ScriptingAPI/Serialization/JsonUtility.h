#pragma once

// VantoEngine.JsonUtility: builds an object of a given type from JSON text, natively.

#include "ScriptingAPI/Core/ManagedCasts.h"
#include "Shims/ScriptRuntime/ManagedObject.h"
#include "Shims/ScriptRuntime/Metadata.h"

namespace VantoEngine
{
class JsonUtility final : public scriptrt::ManagedObject
{
    SCRIPTRT_MANAGED_CLASS(JsonUtility)
public:
    // A new object of `type` (a System.Type) filled from the text; errors are the native's.
    static scriptrt::ManagedObject* FromJson(scriptrt::String* json, scriptrt::ManagedObject* type);
    // Null stays null; an object of another class raises the invalid-cast error.
    template <class T> static T* FromJson(scriptrt::String* json)
    {
        return CheckedCast<T>(FromJson(json, SystemTypeOf<T>()));
    }
};
} // namespace VantoEngine
