#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Mutex.h"

class Object;
struct TypeRecord;

// Robert Jenkins' 32-bit integer mix.
struct InstanceIDHash
{
    size_t operator()(int32_t instanceID) const noexcept
    {
        uint32_t a = static_cast<uint32_t>(instanceID);
        a = (a + 0x7ed55d16u) + (a << 12);
        a = (a ^ 0xc761c23cu) ^ (a >> 19);
        a = (a + 0x165667b1u) + (a << 5);
        a = (a + 0xd3a2646cu) ^ (a << 9);
        a = (a + 0xfd7046c5u) + (a << 3);
        a = (a ^ 0xb55a4f09u) ^ (a >> 16);
        return a;
    }
};

// The process-wide map from instance identifier to object. The mutex guards the table and the
// identifier counter; enumeration and unlocked lookups belong to the main thread.
class ObjectRegistry
{
public:
    using Table = DenseHashTable<int32_t, Object*, InstanceIDHash>;
    static constexpr size_t kInitialBucketCount = 131072; // ordinary scenes never rehash
    static constexpr int32_t kEmptyKey = -1;
    static constexpr int32_t kDeletedKey = -2;

    ObjectRegistry();

    // The object unit's start-up and shutdown.
    static void Create();
    static void Destroy();

    Table& GetTable() { return m_Table; }
    Mutex& GetMutex() { return m_Mutex; }
    int32_t& GetLowestInstanceID() { return m_LowestInstanceID; }

    // Every identifier leaves through here. Identifiers are never reused, so while the count of
    // erasures is unchanged every object found earlier is still registered under its identifier.
    void Erase(int32_t instanceID)
    {
        if (m_Table.Erase(instanceID))
            m_Erasures.fetch_add(1, std::memory_order_relaxed);
    }
    uint64_t GetErasureCount() const { return m_Erasures.load(std::memory_order_relaxed); }

private:
    friend ObjectRegistry& GetObjectRegistry();
    // Inline access: clones and loads ask for the registry once or more per object.
    static ObjectRegistry* s_Instance;

    Table m_Table;
    std::atomic<uint64_t> m_Erasures{0};
    Mutex m_Mutex;
    int32_t m_LowestInstanceID;
};

inline ObjectRegistry& GetObjectRegistry()
{
    VANTO_ASSERT(ObjectRegistry::s_Instance != nullptr);
    return *ObjectRegistry::s_Instance;
}

// What the registry asks of the persistence manager, which fills the slots when it starts.
// An empty slot answers as if the persistence manager knew nothing of the identifier.
struct PersistentManagerHooks
{
    Object* (*readAndActivateObject)(int32_t instanceID) = nullptr;
    // An object a loading thread read and has not handed over yet; never loads.
    Object* (*findInActivationQueue)(int32_t instanceID, bool readyOnly) = nullptr;
    bool (*isObjectAvailable)(int32_t instanceID) = nullptr;
    // Mode 1 when the object itself is destroyed, 0 when only the identifier is.
    void (*makeObjectUnpersistent)(int32_t instanceID, int32_t mode) = nullptr;
};
void SetPersistentManagerHooks(const PersistentManagerHooks& hooks);
// Unbinds the identifier from its file through the persistence manager (nothing without one).
void MakeObjectUnpersistent(int32_t instanceID, int32_t mode);

// Told the identifier of every object that leaves the registry to be destroyed; null for none.
using ObjectDestroyedHook = void (*)(int32_t instanceID);
void SetObjectDestroyedHook(ObjectDestroyedHook hook);
ObjectDestroyedHook GetObjectDestroyedHook();

// Called on the destroying thread once a destruction (or a hold taken with LockObjectRegistry) has
// released that thread's outermost hold of the registry's lock; for work that must not run under it.
using ObjectRegistryReleasedHook = void (*)();
void SetObjectRegistryReleasedHook(ObjectRegistryReleasedHook hook);
// Called with the object about to be destroyed, before the registry's lock is taken, when this thread
// holds no hold of it yet; for waits on other threads that may themselves take the lock.
using ObjectDestructionStartingHook = void (*)(Object& object);
void SetObjectDestructionStartingHook(ObjectDestructionStartingHook hook);
// Whether this thread is inside a destruction or a LockObjectRegistry hold.
bool IsObjectRegistryHeldByThisThread();

void LockObjectRegistry();
void UnlockObjectRegistry();

// Registry lookup without the lock (main thread); null when absent.
Object* FindObjectInRegistry(int32_t instanceID);
// Without the flag: the registry, then loading through the persistence manager. With it: the
// registry under its lock, then the persistence manager's activation queue.
Object* InstanceIDToObjectThreadSafe(int32_t instanceID, bool threadSafe);
bool IsObjectAvailable(int32_t instanceID);
// Null for identifiers of 0 or below.
Object* GetObjectFromPersistentManager(int32_t instanceID);
// Replaces by 0 every identifier the registry holds. The caller holds the registry lock.
void ClearLoadedInstanceIDs(int32_t* instanceIDs, size_t count);

// Destruction frees the object with the label kept in its own bit field.
void DestroyAndFreeObject(Object* object);
void DestroyObjectByInstanceID(int32_t instanceID);
void DestroyAndFreeObjectNoUnbind(Object* object);
// Takes no lock: callers that may run alongside loading threads lock around it.
void DeleteObjectInternal(Object* object);
// For objects already taken out of the registry: destructor and free only.
void DeleteUnregisteredObject(Object* object);

// Callers set their own bit for the duration of callbacks that must not destroy objects at once.
enum DisableImmediateDestructionBits : int32_t
{
    // Physics contact, trigger and joint messages, animation events: components and game objects are
    // destroyed once the callbacks are over.
    kDisableImmediateDestructionInCallbacks = 1,
    // The value while loaded game objects awake.
    kDisableImmediateDestructionWhileGameObjectsAwake = 4,
    // Added while the scripted behaviours of loaded data awake.
    kDisableImmediateDestructionWhileBehavioursAwake = 8,
};
int32_t GetDisableImmediateDestruction();
// Returns the previous value.
int32_t SetDisableImmediateDestruction(int32_t value);

bool IsWorldPlaying();

void FindAllDerivedClassIDs(int32_t persistentTypeID, dynamic_array<int32_t>& result, bool onlyNonAbstract);
// "" when unknown.
const char* GetClassNameByClassID(int32_t persistentTypeID);
// -1 when unknown; case-sensitive.
int32_t FindClassIDByName(const char* name);
const TypeRecord* GetTypeByClassID(int32_t persistentTypeID);
