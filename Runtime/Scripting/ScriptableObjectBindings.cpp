// Natives of VantoEngine.ScriptableObject.
#include "Runtime/Scripting/NativeBindings.h"
#include "Runtime/Scripting/ScriptableObjectCreation.h"
#include "Runtime/Scripting/ScriptingStrings.h"

namespace
{
void ScriptableObject_Internal_CreateScriptableObject(ScriptingObject* self)
{
    ScriptableObjectCreatedWithNew(self);
}

ScriptingObject* ScriptableObject_CreateInstance(ICallString className)
{
    return CreateScriptableObjectByName(className.ToUTF8().c_str());
}

ScriptingObject* ScriptableObject_CreateInstanceFromType(ScriptingObject* systemType)
{
    return CreateScriptableObjectFromType(systemType, true);
}

const InternalCallEntry kScriptableObjectCalls[] = {
    {"Internal_CreateScriptableObject",
     reinterpret_cast<const void*>(&ScriptableObject_Internal_CreateScriptableObject)},
    {"CreateInstance", reinterpret_cast<const void*>(&ScriptableObject_CreateInstance)},
    {"CreateInstanceFromType", reinterpret_cast<const void*>(&ScriptableObject_CreateInstanceFromType)},
};
const InternalCallRegistrar s_ScriptableObjectCalls("VantoEngine.ScriptableObject", kScriptableObjectCalls);
} // namespace
