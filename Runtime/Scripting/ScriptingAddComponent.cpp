#include "Runtime/Scripting/ScriptingAddComponent.h"

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Objects/GameObject.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Player/GameObjectUtility.h"
#include "Runtime/Scripting/ScriptingAssemblies.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

ScriptingObject* AddComponentFromScript(GameObject& gameObject, ScriptingObject* systemType)
{
    const ScriptingClass* klass = scriptrt::ClassFromSystemType(systemType);
    if (klass == nullptr)
    {
        WarningStringObject("AddComponent asking for invalid type", gameObject.GetInstanceID());
        return nullptr;
    }
    const ScriptingClass* behaviourClass = GetScriptingClassForNativeType(TypeOf::NovaBehaviour);
    if (klass == behaviourClass)
    {
        ErrorString("AddComponent with NovaBehaviour is not allowed. Create a class that derives from NovaBehaviour "
                    "and add it instead.");
        return nullptr;
    }

    // Script classes are held by NovaBehaviour components.
    int32_t classID = TypeOf::NovaBehaviour.persistentTypeID;
    if (behaviourClass == nullptr || !scriptrt::ClassIsSubclassOf(klass, behaviourClass, false))
    {
        classID = FindClassIDByName(klass->name.c_str());
        if (classID == kUndefinedPersistentTypeID)
        {
            const EngineString message =
                Format("AddComponent asking for \"%s\" which is not a Vanto engine type.", klass->name.c_str());
            WarningStringObject(message.c_str(), gameObject.GetInstanceID());
            return nullptr;
        }
    }

    EngineString error;
    if (Vanto::Component* component = AddComponent(gameObject, classID, &error))
        return GetOrCreateScriptingWrapper(component);
    if (!error.empty())
        ReportLogMessage(error.c_str(), 0, "", 0, kLogModeLog, gameObject.GetInstanceID(), 0, 0);
    return nullptr;
}
