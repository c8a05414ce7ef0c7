#include "Runtime/Serialize/PPtr.h"

#include <cstdio>

#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"

Object* ResolvePPtr(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object = FindObjectInRegistry(instanceID);
    return object != nullptr ? object : GetObjectFromPersistentManager(instanceID);
}

Object* ResolveReadReference(int32_t instanceID, bool threaded)
{
    if (!threaded)
        return ResolvePPtr(instanceID);
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->ReadObjectThreaded(instanceID) : nullptr;
}

void InstanceIDToSerializedLocation(int32_t instanceID, int32_t& fileID, int64_t& pathID)
{
    LocalSerializedObjectIdentifier identifier;
    if (PersistentManager* manager = GetPersistentManagerPtr())
        manager->InstanceIDToLocalSerializedObjectIdentifier(instanceID, identifier);
    fileID = identifier.localSerializedFileIndex;
    pathID = identifier.localIdentifierInFile;
}

int32_t SerializedLocationToInstanceID(int32_t fileID, int64_t pathID)
{
    PersistentManager* manager = GetPersistentManagerPtr();
    return manager != nullptr ? manager->LocalSerializedObjectIdentifierToInstanceID(fileID, pathID) : 0;
}

const char* MakePPtrTypeString(char* buffer, const char* className)
{
    std::snprintf(buffer, kPPtrTypeStringCapacity, "PPtr<%s>", className);
    return buffer;
}
