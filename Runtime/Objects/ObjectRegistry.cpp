/*
 * Owns the process-wide identifier map and carries out lookups and destruction on it. The
 * persistence manager is reached through optional function pointers, so an empty slot simply skips
 * that step. Destroying through a pointer calls the starting hook, takes the lock, has the object
 * leave the table, frees it, and calls the released hook once the thread's outermost hold has
 * ended.
 */
#include "Runtime/Objects/ObjectRegistry.h"

#include <atomic>

#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/RegisteredTypes.h"

ObjectRegistry* ObjectRegistry::s_Instance = nullptr;

namespace
{
PersistentManagerHooks s_PersistentManagerHooks;
ObjectDestroyedHook s_ObjectDestroyedHook = nullptr;
// Only stored here: the destroy functions in this unit do not consult it, so callers must test it
// themselves.
int32_t s_DisableImmediateDestruction = 0;
std::atomic<ObjectRegistryReleasedHook> s_RegistryReleasedHook{nullptr};
std::atomic<ObjectDestructionStartingHook> s_DestructionStartingHook{nullptr};
// This thread's holds of the registry's lock taken through the functions below.
thread_local int32_t t_RegistryHolds = 0;

// The count rises after locking and falls before unlocking, so a non-zero count means that this
// thread owns the mutex. Holds nest, hence a count and not a flag.
void HoldRegistry()
{
    GetObjectRegistry().GetMutex().Lock();
    ++t_RegistryHolds;
}

// With two nested holds the first release leaves 1 and stays silent; the second reaches 0 and
// calls the hook. A hook that itself destroys objects opens a new outermost hold, so it is entered
// again when that one ends.
void ReleaseRegistry()
{
    --t_RegistryHolds;
    GetObjectRegistry().GetMutex().Unlock();
    if (t_RegistryHolds == 0)
    {
        if (ObjectRegistryReleasedHook hook = s_RegistryReleasedHook.load(std::memory_order_acquire))
            hook();
    }
}

// The object unit comes first: everything else may create objects.
void InitializeObjectUnit(void*)
{
    // RegisterObjectType needs the type registry, so it has to be created first.
    TypeRegistry::Create();
    RegisterObjectType(GetTypeRegistry());
    ObjectRegistry::Create();
}

void CleanupObjectUnit(void*)
{
    ObjectRegistry::Destroy();
    if (HasTypeRegistry())
        TypeRegistry::Destroy();
}

InitCleanupRegistrar s_ObjectUnitRegistrar(&InitializeObjectUnit, &CleanupObjectUnit, 0);

void DestroyLocked(Object* object)
{
    // Skipped under an outer hold: waiting there for a thread that wants the lock would never end.
    if (t_RegistryHolds == 0)
    {
        if (ObjectDestructionStartingHook hook = s_DestructionStartingHook.load(std::memory_order_acquire))
            hook(*object);
    }
    HoldRegistry();
    DeleteObjectInternal(object);
    ReleaseRegistry();
}
} // namespace

void ObjectRegistry::Create()
{
    s_Instance = VANTO_NEW(ObjectRegistry, kMemBaseObject)();
}

void ObjectRegistry::Destroy()
{
    VantoDelete(s_Instance, kMemBaseObject);
    s_Instance = nullptr;
}

ObjectRegistry::ObjectRegistry()
    : m_Table(kMemSTL, kInitialBucketCount), m_LowestInstanceID(Object::kFirstLowestInstanceID)
{
    // Both keys mark bucket states and can never be stored as identifiers. Runtime identifiers
    // begin at -12, clear of both.
    m_Table.SetEmptyKey(kEmptyKey, nullptr);
    m_Table.SetDeletedKey(kDeletedKey);
}

void SetPersistentManagerHooks(const PersistentManagerHooks& hooks)
{
    s_PersistentManagerHooks = hooks;
}

void MakeObjectUnpersistent(int32_t instanceID, int32_t mode)
{
    if (s_PersistentManagerHooks.makeObjectUnpersistent != nullptr)
        s_PersistentManagerHooks.makeObjectUnpersistent(instanceID, mode);
}

void SetObjectDestroyedHook(ObjectDestroyedHook hook)
{
    s_ObjectDestroyedHook = hook;
}

ObjectDestroyedHook GetObjectDestroyedHook()
{
    return s_ObjectDestroyedHook;
}

void SetObjectRegistryReleasedHook(ObjectRegistryReleasedHook hook)
{
    s_RegistryReleasedHook.store(hook, std::memory_order_release);
}

void SetObjectDestructionStartingHook(ObjectDestructionStartingHook hook)
{
    s_DestructionStartingHook.store(hook, std::memory_order_release);
}

bool IsObjectRegistryHeldByThisThread()
{
    return t_RegistryHolds != 0;
}

void LockObjectRegistry()
{
    HoldRegistry();
}

void UnlockObjectRegistry()
{
    ReleaseRegistry();
}

Object* FindObjectInRegistry(int32_t instanceID)
{
    // The marker keys must not reach the table's lookup, as they name no entry.
    if (instanceID == ObjectRegistry::kEmptyKey || instanceID == ObjectRegistry::kDeletedKey)
        return nullptr;
    ObjectRegistry::Table& table = GetObjectRegistry().GetTable();
    auto found = table.Find(instanceID);
    return found != table.end() ? found->second : nullptr;
}

Object* InstanceIDToObjectThreadSafe(int32_t instanceID, bool threadSafe)
{
    if (instanceID == 0)
        return nullptr;
    if (!threadSafe)
    {
        Object* object = FindObjectInRegistry(instanceID);
        return object != nullptr ? object : GetObjectFromPersistentManager(instanceID);
    }

    Object* object;
    {
        // This locks the mutex directly and leaves the hold count alone, so a lookup never
        // triggers the released hook. The scope ends before the activation queue is asked, which
        // keeps that call out of this lock.
        Mutex::AutoLock lock(GetObjectRegistry().GetMutex());
        object = FindObjectInRegistry(instanceID);
    }
    if (object == nullptr && s_PersistentManagerHooks.findInActivationQueue != nullptr)
        object = s_PersistentManagerHooks.findInActivationQueue(instanceID, true);
    return object;
}

bool IsObjectAvailable(int32_t instanceID)
{
    if (FindObjectInRegistry(instanceID) != nullptr)
        return true;
    return s_PersistentManagerHooks.isObjectAvailable != nullptr &&
           s_PersistentManagerHooks.isObjectAvailable(instanceID);
}

Object* GetObjectFromPersistentManager(int32_t instanceID)
{
    // Runtime identifiers count down from -12, so this test keeps them, and 0, from the loader.
    if (instanceID <= 0 || s_PersistentManagerHooks.readAndActivateObject == nullptr)
        return nullptr;
    return s_PersistentManagerHooks.readAndActivateObject(instanceID);
}

void ClearLoadedInstanceIDs(int32_t* instanceIDs, size_t count)
{
    for (size_t i = 0; i < count; ++i)
    {
        // Positions are kept: with only 50 registered, {50, 51, 0, -7} becomes {0, 51, 0, -7}.
        if (FindObjectInRegistry(instanceIDs[i]) != nullptr)
            instanceIDs[i] = 0;
    }
}

void DestroyAndFreeObject(Object* object)
{
    if (object == nullptr)
        return;
    // Must precede the destruction, which clears the identifier passed here.
    if (object->IsPersistent() && s_PersistentManagerHooks.makeObjectUnpersistent != nullptr)
        s_PersistentManagerHooks.makeObjectUnpersistent(object->GetInstanceID(), 1);
    DestroyLocked(object);
}

// The file binding goes even when no object is loaded. The lookup sits inside the hold so that the
// entry found cannot be erased by another locking thread before it is deleted.
void DestroyObjectByInstanceID(int32_t instanceID)
{
    if (s_PersistentManagerHooks.makeObjectUnpersistent != nullptr)
        s_PersistentManagerHooks.makeObjectUnpersistent(instanceID, 0);
    HoldRegistry();
    Object* object = FindObjectInRegistry(instanceID);
    if (object != nullptr)
        DeleteObjectInternal(object);
    ReleaseRegistry();
}

// Keeps the file binding, so a persistent object can be loaded again under the same identifier.
void DestroyAndFreeObjectNoUnbind(Object* object)
{
    if (object != nullptr)
        DestroyLocked(object);
}

void DeleteObjectInternal(Object* object)
{
    if (object == nullptr)
        return;
    Object::PrepareForDestruction(object);
    DeleteUnregisteredObject(object);
}

void DeleteUnregisteredObject(Object* object)
{
    if (object == nullptr)
        return;
    // The label lives inside the object, so it is copied out before the destructor runs. The same
    // pointer is then freed, which requires Object to sit at the start of the allocated block.
    const MemLabelIdentifier label = object->GetMemoryLabel();
    object->~Object();
    FreeWithLabel(object, label);
}

int32_t GetDisableImmediateDestruction()
{
    return s_DisableImmediateDestruction;
}

// Replaces the whole value and does not merge bits. To add 8 to a current 1, pass 9; the call
// returns 1, which the caller passes back afterwards to restore it.
int32_t SetDisableImmediateDestruction(int32_t value)
{
    const int32_t previous = s_DisableImmediateDestruction;
    s_DisableImmediateDestruction = value;
    return previous;
}

bool IsWorldPlaying()
{
    return true;
}

void FindAllDerivedClassIDs(int32_t persistentTypeID, dynamic_array<int32_t>& result, bool onlyNonAbstract)
{
    GetTypeRegistry().FindAllDerivedClassIDs(persistentTypeID, result, onlyNonAbstract);
}

const char* GetClassNameByClassID(int32_t persistentTypeID)
{
    const TypeRecord* type = GetTypeRegistry().FindTypeByPersistentID(persistentTypeID);
    return type != nullptr ? type->className : "";
}

int32_t FindClassIDByName(const char* name)
{
    const TypeRecord* type = GetTypeRegistry().FindTypeByName(name, false);
    return type != nullptr ? type->persistentTypeID : kUndefinedPersistentTypeID;
}

const TypeRecord* GetTypeByClassID(int32_t persistentTypeID)
{
    return GetTypeRegistry().FindTypeByPersistentID(persistentTypeID);
}
