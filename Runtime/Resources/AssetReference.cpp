/*
 * Keeps a count per asset identifier in one process-wide table, so an asset stays marked as used
 * while its count is above zero. Create hooks a marking callback into the unused-asset collection,
 * and that callback walks the table and marks each identifier in it. Handles give their reference
 * back through AssetReference::Release, which also copes with a store that is already gone.
 */
#include "Runtime/Resources/AssetReference.h"

#include "Runtime/Core/Callbacks/EngineCallbacks.h"
#include "Runtime/Core/Containers/DenseHashTable.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Resources/UnusedAssetCollection.h"

namespace
{
AssetReferenceStorage* s_Storage = nullptr;
constexpr size_t kInitialBuckets = 32;
constexpr int32_t kEmptyKey = 0; // the empty reference is never stored
constexpr int32_t kDeletedKey = -1;

void MarkReferencedAssets(GenericSlowGarbageCollector& collector);
} // namespace

struct AssetReferenceStorage::Table
{
    DenseHashTable<int32_t, int32_t, InstanceIDHash> counts{kMemBaseObject, kInitialBuckets};
};

AssetReferenceStorage::AssetReferenceStorage() : m_Table(VANTO_NEW(Table, kMemBaseObject)())
{
    // Both key values are reserved by the table itself, which is why Acquire, Release and GetCount
    // turn them away before touching it.
    m_Table->counts.SetEmptyKey(kEmptyKey);
    m_Table->counts.SetDeletedKey(kDeletedKey);
}

AssetReferenceStorage::~AssetReferenceStorage()
{
    VantoDelete(m_Table, kMemBaseObject);
}

void AssetReferenceStorage::Create()
{
    if (s_Storage != nullptr)
        return;
    s_Storage = VANTO_NEW(AssetReferenceStorage, kMemBaseObject)();
    GetEngineCallbacks().unusedAssetCollection.Register(&MarkReferencedAssets);
}

void AssetReferenceStorage::Destroy()
{
    if (s_Storage == nullptr)
        return;
    // Unhooked before the store is freed, so a collection cannot walk a dead table.
    GetEngineCallbacks().unusedAssetCollection.Unregister(&MarkReferencedAssets);
    VantoDelete(s_Storage, kMemBaseObject);
    s_Storage = nullptr;
}

AssetReferenceStorage* AssetReferenceStorage::Get()
{
    return s_Storage;
}

void AssetReferenceStorage::Acquire(int32_t instanceID)
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return;
    auto found = m_Table->counts.Find(instanceID);
    if (found != m_Table->counts.end())
        ++found->second;
    else
        m_Table->counts.Insert(instanceID, 1);
}

void AssetReferenceStorage::Release(int32_t instanceID)
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return;
    auto found = m_Table->counts.Find(instanceID);
    if (found == m_Table->counts.end())
        return;
    // Stored counts stay at 1 or more: after two Acquires, the first Release leaves 1 and the
    // second erases the entry, so the asset is no longer marked.
    if (--found->second <= 0)
        m_Table->counts.Erase(instanceID);
}

int32_t AssetReferenceStorage::GetCount(int32_t instanceID) const
{
    if (instanceID == kEmptyKey || instanceID == kDeletedKey)
        return 0;
    auto found = m_Table->counts.Find(instanceID);
    return found != m_Table->counts.end() ? found->second : 0;
}

size_t AssetReferenceStorage::GetSize() const
{
    return m_Table->counts.Size();
}

void AssetReferenceStorage::ForEachInstanceID(void (*visit)(int32_t, void*), void* userData) const
{
    for (const auto& entry : m_Table->counts)
        visit(entry.first, userData);
}

void AssetReference::Release()
{
    if (m_InstanceID == 0)
        return;
    // A handle may outlive the store; then there is no count to drop and it is only emptied.
    if (AssetReferenceStorage* storage = AssetReferenceStorage::Get())
        storage->Release(m_InstanceID);
    // Emptying makes a second Release, including the destructor's, do nothing.
    m_InstanceID = 0;
}

namespace
{
void MarkReferencedAssets(GenericSlowGarbageCollector& collector)
{
    if (s_Storage == nullptr)
        return;
    s_Storage->ForEachInstanceID([](int32_t instanceID, void* userData)
                                 { static_cast<GenericSlowGarbageCollector*>(userData)->MarkInstanceID(instanceID); },
                                 &collector);
}
} // namespace
