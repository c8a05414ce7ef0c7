/*
 * Forwards the JSON text and the System.Type object to the engine's native and returns whatever
 * object comes back; the class check is left to the typed overload in the header.
 */
#include "ScriptingAPI/Serialization/JsonUtility.h"

#include "ScriptingAPI/Binding/InternalCall.h"

namespace VantoEngine
{
namespace
{
const Binding::InternalCall<scriptrt::ManagedObject*(scriptrt::String*, scriptrt::ManagedObject*)>
    s_JsonUtilityFromJson("VantoEngine.JsonUtility::FromJson(System.String,System.Type)");
} // namespace

scriptrt::ManagedObject* JsonUtility::FromJson(scriptrt::String* json, scriptrt::ManagedObject* type)
{
    return s_JsonUtilityFromJson(json, type);
}

SCRIPTRT_CLASS(JsonUtility, "VantoEngine.dll", "VantoEngine", "JsonUtility", scriptrt::ManagedObject)
{
    c.Sealed();
    // The cast selects the two-argument overload, since the template shares its name.
    c.AddMethod<static_cast<scriptrt::ManagedObject* (*)(scriptrt::String*, scriptrt::ManagedObject*)>(
        &JsonUtility::FromJson)>("FromJson");
}
} // namespace VantoEngine
