#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Containers/StlAllocator.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Threads/ReadWriteLock.h"

class Object;

// How Object::Produce enters a new object in the object registry.
enum ObjectCreationMode : int32_t
{
    kCreateObjectDefault = 0,           // registered under the registry lock
    kCreateObjectFromNonMainThread = 1, // not registered; the persistence manager registers it later
    kCreateObjectDefaultNoLock = 2,     // registered without locking: the caller holds the registry lock
};

using ObjectFactoryFunction = Object* (*)(MemLabelIdentifier label, ObjectCreationMode mode);
using TypeCallbackFunction = void (*)();

constexpr uint32_t kRuntimeTypeIndexUnset = 0x80000000u;
constexpr int32_t kUndefinedPersistentTypeID = -1;
constexpr int32_t kFirstPseudoPersistentTypeID = 100000;
constexpr int32_t kPseudoPersistentTypeCount = 12;
constexpr int32_t kFastPersistentTypeIDCount = 365; // identifiers 0 to 364 reach their range without hashing

// The static record of one native class. Owned by the class's unit; the registry only points to it.
struct TypeRecord
{
    const TypeRecord* base;        // null for a root
    ObjectFactoryFunction factory; // null for Object and the pseudo types; abstract classes return null
    const char* className;         // without namespace
    const char* classNamespace;    // "" for none
    int32_t persistentTypeID;      // the class identifier stored in files
    int32_t size;                  // bytes of an instance; -1 for a placeholder
    uint32_t runtimeTypeIndex;     // position in the numbered tree; kRuntimeTypeIndexUnset until numbered
    uint32_t descendantCount;      // size of the subtree, itself included; 0 until numbered
    bool isAbstract;
    bool isSealed;
    bool isMarked; // set by the class's own initialisation through TypeRegistry::MarkType
    uint8_t reserved;
    bool isExcluded; // left out of the name table and the numbering

    // Every subtree occupies one contiguous index range, so derivation is one unsigned comparison.
    bool IsDerivedFrom(const TypeRecord* other) const
    {
        return runtimeTypeIndex - other->runtimeTypeIndex < other->descendantCount;
    }
};

inline bool IsDerivedFrom(const TypeRecord* type, const TypeRecord* base)
{
    return type->IsDerivedFrom(base);
}

// The argument of TypeRegistry::RegisterType, built on the caller's stack.
struct TypeRegistrationDesc
{
    TypeRecord init;  // runtimeTypeIndex kRuntimeTypeIndexUnset, descendantCount 0
    TypeRecord* type; // the class's static record to fill
    TypeCallbackFunction initializeClass;
    TypeCallbackFunction postInitializeClass;
    TypeCallbackFunction cleanupClass;
};

// (runtime type index, descendant count) of one persistent identifier.
struct RuntimeTypeRange
{
    uint32_t runtimeTypeIndex;
    uint32_t descendantCount;
};

// Knows every native class. Registration, numbering and the class callbacks run on the main
// thread during start-up and shutdown; afterwards everything but the placeholder table is
// read-only and read from any thread without locking.
class TypeRegistry
{
public:
    static constexpr uint32_t kMaxRuntimeTypeCount = 512;

    explicit TypeRegistry(MemLabelIdentifier label = kMemBaseObject);
    ~TypeRegistry();
    TypeRegistry(const TypeRegistry&) = delete;
    TypeRegistry& operator=(const TypeRegistry&) = delete;

    // The process-wide registry, reached through GetTypeRegistry().
    static void Create();
    static void Destroy();

    void RegisterType(const TypeRegistrationDesc& desc);
    void RegisterPseudoType(int32_t persistentTypeID, TypeRecord& type, const char* name, const char* nameSpace);
    // Numbers the class tree; registrations made afterwards get no runtime index.
    void InitializeAllTypes();

    const TypeRecord* FindTypeByPersistentID(int32_t persistentTypeID) const;
    // The placeholder record, marked "[UNREGISTERED]", of an identifier no class registered. Thread-safe.
    const TypeRecord* GetUnregisteredType(int32_t persistentTypeID);
    const TypeRecord* FindTypeByName(const char* name, bool caseInsensitive = false) const;
    // Registered record or, for any identifier but -1, the placeholder: what a file's class identifier reads as.
    const TypeRecord* FindOrCreateTypeForFile(int32_t persistentTypeID);

    void FindAllDerivedClasses(const TypeRecord* type, dynamic_array<const TypeRecord*>& result,
                               bool onlyNonAbstract) const;
    void FindAllDerivedClassIDs(int32_t persistentTypeID, dynamic_array<int32_t>& result, bool onlyNonAbstract) const;

    // The fast-table pair; (kRuntimeTypeIndexUnset, 0) for identifiers outside the tables or not numbered.
    RuntimeTypeRange GetRuntimeTypeRange(int32_t persistentTypeID) const;
    bool IsDerivedFromClassID(int32_t derivedTypeID, int32_t baseTypeID) const;

    uint32_t GetRuntimeTypeCount() const { return m_RuntimeTypeCount; }
    // Null outside the numbered range.
    const TypeRecord* GetTypeByRuntimeTypeIndex(uint32_t runtimeTypeIndex) const;

    void CallInitializeClass() const;
    void CallPostInitializeClass() const;
    void CallCleanupClass() const;

    void MarkType(int32_t persistentTypeID);

private:
    struct ClassCallbacks
    {
        TypeCallbackFunction initialize = nullptr;
        TypeCallbackFunction postInitialize = nullptr;
        TypeCallbackFunction cleanup = nullptr;
    };
    using CallbackVector = std::vector<ClassCallbacks, stl_allocator<ClassCallbacks, kMemBaseObject>>;
    using NameTable = DenseHashTable<const char*, TypeRecord*>;
    using IDTable = DenseHashTable<int32_t, TypeRecord*>;

    MemLabelIdentifier m_Label;
    int32_t m_LargestPersistentTypeID = -1;
    dynamic_array<RuntimeTypeRange> m_FastRanges;       // identifiers 0 to 364
    dynamic_array<RuntimeTypeRange> m_FastPseudoRanges; // identifiers 100000 to 100011
    uint32_t m_RuntimeTypeCount = 0;
    const TypeRecord* m_RuntimeTypes[kMaxRuntimeTypeCount] = {};
    CallbackVector m_Callbacks;
    NameTable m_NameTable;
    IDTable m_IDTable;
    IDTable m_PlaceholderTable;
    ReadWriteLock m_PlaceholderLock;
};

TypeRegistry& GetTypeRegistry();
bool HasTypeRegistry();

// Range test on the fast tables of the process-wide registry. Identifiers outside the tables
// (for example read from a file) answer as an unknown class: derived from nothing.
bool IsDerivedFromClassID(int32_t derivedTypeID, int32_t baseTypeID);
// Appends the type's subtree in runtime index order, the type itself first.
void FindAllDerivedClasses(const TypeRecord* type, dynamic_array<const TypeRecord*>& result, bool onlyNonAbstract);
