#include "Runtime/Scripting/ResetAndAwakeNewObject.h"

#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"

bool ResetAndAwakeNewObject(Object& object, bool awake)
{
    const int32_t instanceID = object.GetInstanceID();
    const auto alive = [&object, instanceID] { return FindObjectInRegistry(instanceID) == &object; };
    object.Reset();
    if (!alive())
        return false;
    object.ResetFromContext();
    if (!alive())
        return false;
    if (awake)
        object.AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    return alive();
}
