#include "Runtime/Scripting/ScriptableObjectCreation.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ScriptTypes.h"
#include "Runtime/Scripting/ScriptingClasses.h"
#include "Runtime/Scripting/ScriptingManager.h"

namespace
{
NovaBehaviour& NewNativeScriptableObject()
{
    auto* behaviour = VANTO_NEW(NovaBehaviour, kMemBaseObject)(kMemBaseObject);
    Object::AssignNewInstanceID(behaviour);
    return *behaviour;
}

// The script's Reset and Awake may destroy the object: the instance is read first, and handed back
// dead (its native half gone) in that case.
ScriptingObject* ResetAndAwake(NovaBehaviour& behaviour)
{
    ScriptingObject* instance = behaviour.GetInstance();
    const int32_t instanceID = behaviour.GetInstanceID();
    behaviour.Reset();
    behaviour.ResetWithContext();
    if (FindObjectInRegistry(instanceID) == &behaviour)
        behaviour.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return instance;
}
} // namespace

ScriptingObject* CreateScriptableObjectFromType(ScriptingObject* systemType, bool awake)
{
    ScriptingClass* klass = ScriptingClassFromSystemType(systemType);
    if (klass == nullptr)
        return nullptr;
    NovaBehaviour& behaviour = NewNativeScriptableObject();
    behaviour.SetScriptClass(klass);
    return awake ? ResetAndAwake(behaviour) : behaviour.GetInstance();
}

ScriptingObject* CreateScriptableObjectByName(const char* className)
{
    const ScriptingManager* manager = GetNovaManagerPtr();
    NovaScript* script = manager != nullptr ? FindScriptByClassName(manager->GetScripts(), className) : nullptr;
    if (script == nullptr)
    {
        ErrorString(
            Format("Instance of %s couldn't be created because there is no script with that name.", className).c_str());
        return nullptr;
    }
    if (script->GetScriptType() != kScriptTypeScriptableObjectDerived || script->GetClass() == nullptr)
    {
        const char* reason = script->GetScriptType() == kScriptTypeScriptableObjectDerived
                                 ? "All script needs to successfully compile first!"
                                 : "The the script class needs to derive from ScriptableObject.";
        ErrorString(Format("Instance of %s couldn't be created. %s", className, reason).c_str());
        return nullptr;
    }
    NovaBehaviour& behaviour = NewNativeScriptableObject();
    behaviour.SetScript(script->GetInstanceID());
    return ResetAndAwake(behaviour);
}

void ScriptableObjectCreatedWithNew(ScriptingObject* instance)
{
    if (instance == nullptr || ScriptingObjectToNativePtr(instance) != nullptr)
        return;
    ScriptingClass* klass = ScriptingObjectGetClass(instance);
    const char* nameSpace = ScriptingClassGetNamespace(klass);
    const char* name = ScriptingClassGetName(klass);
    WarningString(Format("%s%s%s must be instantiated using the ScriptableObject.CreateInstance method instead of "
                         "new %s.",
                         nameSpace, nameSpace[0] != '\0' ? "." : "", name, name)
                      .c_str());
    NovaBehaviour& behaviour = NewNativeScriptableObject();
    behaviour.SetScriptClass(klass, instance);
    ResetAndAwake(behaviour);
}
