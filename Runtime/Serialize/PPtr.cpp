/*
 * Turns instance identifiers into objects, and into the file and path pair a reference is stored
 * as, and back. Plain resolving tries the registry first and then the persistent manager, while
 * threaded reads go straight to the manager's own loading path. The class checks work on the
 * object already found and turn a mismatch into null. Location conversions are left to the
 * manager, which knows the files being read and written.
 */
#include "Runtime/Serialize/PPtr.h"

#include <cstdio>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Strings/Format.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Objects/RegisteredTypes.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"

Object* ResolvePPtr(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    Object* object;
    if (CurrentThread::IsMainThread())
        object = FindObjectInRegistry(instanceID);
    else
    {
        // The loading thread follows references (a behaviour's script) while the main thread registers
        // and destroys objects.
        Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
        // Only the lookup is locked; the lock ends with this block, so the load below doesn't run
        // while holding the registry mutex.
        object = FindObjectInRegistry(instanceID);
    }
    return object != nullptr ? object : GetObjectFromPersistentManager(instanceID);
}

Object* ResolvePPtrOfType(int32_t instanceID, const TypeRecord* type)
{
    Object* object = ResolvePPtr(instanceID);
    // Before the class tree is numbered no derivation can be told.
    if (object == nullptr || type == nullptr || type->descendantCount == 0 || object->GetType()->IsDerivedFrom(type))
        return object;
    // A mismatch is silent here, unlike in CheckReadReferenceType, which reports the field.
    return nullptr;
}

const TypeRecord* FindPPtrReferencedType(const char* className)
{
    // May run before the registry exists; the null it then gives means no class check.
    return HasTypeRegistry() ? GetTypeRegistry().FindTypeByName(className) : nullptr;
}

Object* ResolveReadReference(int32_t instanceID, bool threaded)
{
    if (!threaded)
        return ResolvePPtr(instanceID);
    PersistentManager* manager = GetPersistentManagerPtr();
    // Skips the registry lookup done by ResolvePPtr; with no manager there is nothing to load
    // from, so the reference is null.
    return manager != nullptr ? manager->ReadObjectThreaded(instanceID) : nullptr;
}

Object* ResolveTypedReadReference(int32_t instanceID, bool threaded, const TypeRecord* type, const char* fieldName)
{
    return CheckReadReferenceType(ResolveReadReference(instanceID, threaded), instanceID, type, fieldName);
}

Object* CheckReadReferenceType(Object* object, int32_t instanceID, const TypeRecord* type, const char* fieldName)
{
    // Before the class tree is numbered no derivation can be told; nothing is read that early.
    if (object == nullptr || type == nullptr || type->descendantCount == 0 || object->GetType()->IsDerivedFrom(type))
        return object;
    const EngineString message = Format("The reference \"%s\" names an object of class %s where a %s is expected; "
                                        "it is read as null.",
                                        fieldName, object->GetType()->className, type->className);
    ErrorStringObject(message.c_str(), instanceID);
    return nullptr;
}

template <> const TypeRecord* PPtrDetail::ReferencedType<Object>()
{
    // Every object is an Object, so no check is needed: null accepts whatever was found.
    return nullptr;
}

template <> const TypeRecord* PPtrDetail::ReferencedType<GameObject>()
{
    return &TypeOf::GameObject;
}

template <> const TypeRecord* PPtrDetail::ReferencedType<Vanto::Component>()
{
    return &TypeOf::Component;
}

template <> const TypeRecord* PPtrDetail::ReferencedType<Transform>()
{
    return &TypeOf::Transform;
}

void InstanceIDToSerializedLocation(int32_t instanceID, int32_t& fileID, int64_t& pathID)
{
    // Keeps its initial values when there is no manager, and those are then returned as the
    // location.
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
    // snprintf cuts off what doesn't fit: "PPtr<", ">" and the terminator take 7 of the 128 bytes,
    // leaving 121 for the class name.
    std::snprintf(buffer, kPPtrTypeStringCapacity, "PPtr<%s>", className);
    return buffer;
}
