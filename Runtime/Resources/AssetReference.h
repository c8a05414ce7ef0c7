#pragma once

#include <cstddef>
#include <cstdint>

// Counted references to assets, kept process-wide so that the unused-asset collection never unloads
// an asset something still holds. Main thread.
class AssetReferenceStorage
{
public:
    // Creates the store and hooks it into the unused-asset collection; a second call does nothing.
    static void Create();
    // Unhooks and frees the store; nothing without one.
    static void Destroy();
    // Null outside Create ... Destroy.
    static AssetReferenceStorage* Get();

    // Adds one reference (the first inserts the identifier with count 1). 0 is ignored.
    void Acquire(int32_t instanceID);
    // Drops one reference; the identifier leaves the store when its count reaches 0. Identifiers
    // the store does not hold are ignored.
    void Release(int32_t instanceID);
    // 0 when not held.
    int32_t GetCount(int32_t instanceID) const;
    size_t GetSize() const;
    // Visits every held identifier.
    void ForEachInstanceID(void (*visit)(int32_t instanceID, void* userData), void* userData) const;

    // Through Create and Destroy only.
    AssetReferenceStorage();
    ~AssetReferenceStorage();
    AssetReferenceStorage(const AssetReferenceStorage&) = delete;
    AssetReferenceStorage& operator=(const AssetReferenceStorage&) = delete;

private:
    struct Table;
    Table* m_Table;
};

// A handle on one referenced asset; empty (0) when constructed. Releasing is all the store asks of
// it: nothing in the engine takes references yet.
class AssetReference
{
public:
    AssetReference() = default;
    // Takes over a reference already counted in the store.
    explicit AssetReference(int32_t instanceID) : m_InstanceID(instanceID) {}
    ~AssetReference() { Release(); }
    AssetReference(const AssetReference&) = delete;
    AssetReference& operator=(const AssetReference&) = delete;

    int32_t GetInstanceID() const { return m_InstanceID; }
    // Drops the held reference from the store (when both exist) and empties the handle.
    void Release();

private:
    int32_t m_InstanceID = 0;
};
