#include "Runtime/Scripting/ScriptableObjectCreation.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Scripting/NovaBehaviour.h"
#include "Runtime/Scripting/NovaScript.h"
#include "Runtime/Scripting/ResetAndAwakeNewObject.h"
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

// Script code (the constructor, Reset, Awake) may destroy the new object.
bool IsNewScriptableObjectAlive(const NovaBehaviour& behaviour, int32_t instanceID)
{
    return FindObjectInRegistry(instanceID) == &behaviour;
}

// The managed instance, or null when the object did not survive its own script code (the constructor that
// binding the script ran, then Reset and Awake).
ScriptingObject* ResetAndAwakeScriptableObject(NovaBehaviour& behaviour, int32_t instanceID)
{
    if (!IsNewScriptableObjectAlive(behaviour, instanceID) || !ResetAndAwakeNewObject(behaviour, true))
        return nullptr;
    return behaviour.GetInstance();
}
} // namespace

ScriptingObject* CreateScriptableObjectFromType(ScriptingObject* systemType, bool awake)
{
    ScriptingClass* klass = ScriptingClassFromSystemType(systemType);
    if (klass == nullptr)
        return nullptr;
    NovaBehaviour& behaviour = NewNativeScriptableObject();
    const int32_t instanceID = behaviour.GetInstanceID();
    behaviour.SetScriptClass(klass);
    if (awake)
        return ResetAndAwakeScriptableObject(behaviour, instanceID);
    return IsNewScriptableObjectAlive(behaviour, instanceID) ? behaviour.GetInstance() : nullptr;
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
    const int32_t instanceID = behaviour.GetInstanceID();
    behaviour.SetScript(script->GetInstanceID());
    return ResetAndAwakeScriptableObject(behaviour, instanceID);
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
    const int32_t instanceID = behaviour.GetInstanceID();
    behaviour.SetScriptClass(klass, instance);
    static_cast<void>(ResetAndAwakeScriptableObject(behaviour, instanceID));
}
