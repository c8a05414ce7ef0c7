#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Objects/TypeRegistry.h"
#include "Runtime/Scripting/ScriptingObject.h"

struct ObjectEventNode;
class StreamWriter;
class StreamReader;
class ReferenceRemapper;
class TypeTreeGenerator;
class SwappedStreamReader;
class TypeTreeSafeReader;

// The root of every engine object. Created only through Object::Produce (or a class's factory
// followed by Object::AssignNewInstanceID) and destroyed only through the destroy operations of
// ObjectRegistry.h, which take it out of the registry before its destructor runs.
class Object
{
public:
    static constexpr uint32_t kMemLabelBits = 11;
    static constexpr uint32_t kHideFlagsShift = 13;
    static constexpr uint32_t kHideFlagsMask = 0x7Fu;
    // An immediate destroy of an object with this hide flag is refused.
    static constexpr uint32_t kHideFlagDontDestroyNow = 64;
    static constexpr uint32_t kIsPersistentBit = 20;
    static constexpr uint32_t kTypeIndexShift = 21;
    static constexpr uint32_t kTypeIndexUncached = 0x7FFu; // 11 bits: at most 2047 classes can be told apart
    static constexpr int32_t kFirstLowestInstanceID = -10;

    explicit Object(MemLabelIdentifier label);
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    // Called once during destruction, after the registry entry is erased.
    virtual void CleanupBeforeDestroy() {}
    // Modes used: 0, 3, 4, 8.
    virtual void AwakeFromLoad(int32_t /*awakeMode*/) {}
    // Right after the persistence manager read the data, before awakening.
    virtual void AfterDataRead() {}
    virtual void CheckConsistency() {}
    virtual void Reset() {}
    // Runs after Reset when a component is added, for defaults that depend on the game object.
    virtual void ResetFromContext() {}
    virtual const TypeRecord* GetType() const;
    virtual const char* GetName() const { return ""; }
    virtual void SetName(const char* /*name*/) {}
    // Whether the unused-asset collection never follows this class's references.
    virtual bool IgnoresReferencesInUnusedAssetCollection() const { return false; }
    // Keeps the low 7 bits of `flags`.
    virtual void SetHideFlags(uint32_t flags);
    virtual int64_t GetRuntimeMemoryBytes() const { return 0; }
    // Non-null: holds the wrapper through a GC handle. Null: releases a cached wrapper.
    virtual void SetCachedScriptingObject(ScriptingObject* wrapper);
    virtual bool NeedsTypeTreeCheck(const Object& /*other*/) const { return false; }
    virtual void TransferWrite(StreamWriter& /*transfer*/) {}
    virtual void TransferRead(StreamReader& /*transfer*/) {}
    virtual void TransferRemap(ReferenceRemapper& /*transfer*/) {}
    virtual void TransferTypeTree(TypeTreeGenerator& /*transfer*/) {}
    virtual void TransferSwappedRead(SwappedStreamReader& /*transfer*/) {}
    virtual void TransferSafeRead(TypeTreeSafeReader& /*transfer*/) {}

    int32_t GetInstanceID() const { return m_InstanceID; }
    void SetInstanceID(int32_t instanceID) { m_InstanceID = instanceID; }
    MemLabelIdentifier GetMemoryLabel() const
    {
        return static_cast<MemLabelIdentifier>(m_Bits & ((1u << kMemLabelBits) - 1));
    }
    uint32_t GetHideFlags() const { return (m_Bits >> kHideFlagsShift) & kHideFlagsMask; }
    bool IsPersistent() const { return ((m_Bits >> kIsPersistentBit) & 1u) != 0; }
    void SetIsPersistent(bool persistent);
    uint32_t GetCachedTypeIndex() const { return m_Bits >> kTypeIndexShift; }
    // Range test on the cached runtime type index.
    bool IsDerivedFrom(const TypeRecord* type) const
    {
        return GetCachedTypeIndex() - type->runtimeTypeIndex < type->descendantCount;
    }
    // The class name through the cached runtime type index; "" when unknown.
    const char* GetClassName() const;

    ObjectEventNode*& GetEventList() { return m_EventList; }
    // Any thread may read it: a wrapper is published fully made.
    ScriptingObject* GetCachedScriptingObject() const
    {
        return m_CachedScriptingObject.load(std::memory_order_acquire);
    }
    ScriptingGCHandle GetScriptingGCHandle() const { return m_ScriptingGCHandle; }

    void CacheTypeIndex();
    // The caller holds the registry lock. An identifier already present keeps its first object; true
    // when the registry holds this object under its identifier afterwards.
    bool RegisterInstanceIDNoLock();
    void RegisterInstanceID();
    bool CacheTypeIndexAndRegisterNoLock();

    // The caller holds the registry lock. Runtime objects get -12, -14, -16 and so on.
    static int32_t AllocateNextLowestInstanceID();
    static Object* AssignNewInstanceID(Object* object);

    // Null for a null or abstract type and when the factory fails; reports nothing.
    static Object* Produce(const TypeRecord* type, int32_t instanceID, MemLabelIdentifier label,
                           ObjectCreationMode mode);

    // Raises the destroy event, erases the registry entry, runs CleanupBeforeDestroy, clears the
    // identifier and releases a cached wrapper.
    static void PrepareForDestruction(Object* object);

    // Main thread only: reads the registry without the lock. Sorted ascending by identifier on request.
    static void FindObjectsOfType(const TypeRecord* type, dynamic_array<Object*>& result, bool sort);
    static void FindAllObjectInstanceIDsOfType(const TypeRecord* type, dynamic_array<int32_t>& result, bool sort);

    // The scripting bridge reads identifiers straight from native objects at this offset.
    static size_t GetInstanceIDOffset();

private:
    // The caller holds the registry lock: the next identifier of the counter, cached type, registered.
    void AssignNewInstanceIDNoLock();
    // The same for an object the caller knows to be exactly of this class (the one its factory made).
    void AssignNewInstanceIDNoLock(const TypeRecord& type);
    void CacheTypeIndex(const TypeRecord& type);

    int32_t m_InstanceID = 0;
    uint32_t m_Bits;
    ObjectEventNode* m_EventList = nullptr;
    ScriptingGCHandle m_ScriptingGCHandle = kScriptingGCHandleNone;
    std::atomic<ScriptingObject*> m_CachedScriptingObject{nullptr};
};

// Abstract base of game objects and components; adds nothing of its own.
class EditorExtension : public Object
{
public:
    explicit EditorExtension(MemLabelIdentifier label) : Object(label) {}
    const TypeRecord* GetType() const override;
};
