// The native of VantoEngine.JsonUtility: a new managed object read from JSON text by the project's
// JSON transfer.
#include "Runtime/Core/Containers/EngineString.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingExceptions.h"
#include "Runtime/Scripting/ScriptingStrings.h"
#include "Runtime/Scripting/Serialization/ManagedJSONTransfer.h"

namespace
{
ScriptingObject* JsonUtility_FromJson(ICallString json, ScriptingObject* type)
{
    // Empty text returns null before the type is looked at, so empty text with a null type gives
    // null and no exception.
    const EngineString text = json.ToUTF8();
    if (text.empty())
        return nullptr;
    if (type == nullptr)
        RaiseArgumentNullException("type");
    ScriptingClass* klass = ScriptingClassFromSystemType(type);
    const CommonScriptingClasses* common = GetCommonScriptingClasses();
    const ScriptingClass* engineObject = common != nullptr ? common->object : nullptr;
    // Without the common classes, engineObject is null and the subclass test is skipped. The
    // message falls back to an empty name because klass may itself be null here.
    if (klass == nullptr || ScriptingClassIsAbstract(klass) ||
        (engineObject != nullptr && ScriptingClassIsSubclassOf(klass, engineObject)))
        RaiseArgumentException("Cannot deserialize JSON to new instances of type '%s.'",
                               klass != nullptr ? ScriptingClassGetName(klass) : "");
    EngineString error;
    // The error string, not the returned pointer, decides failure: an object is handed back only
    // while it stays empty.
    ScriptingObject* object = DeserializeJSONToNewObject(text.c_str(), klass, error, 0);
    // Passing the text through "%s" keeps percent signs in it from being read as format
    // specifiers.
    if (!error.empty())
        RaiseArgumentException("%s", error.c_str());
    return object;
}

const InternalCallEntry kJsonUtilityCalls[] = {
    {"FromJson", reinterpret_cast<const void*>(&JsonUtility_FromJson)},
};
const InternalCallRegistrar s_JsonUtilityCalls("VantoEngine.JsonUtility", kJsonUtilityCalls);
} // namespace
