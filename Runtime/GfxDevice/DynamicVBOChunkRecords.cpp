/*
 * Keeps chunk records in fixed blocks of 256, so that growing never moves a record another thread
 * is reading. Lookups take no lock and trust the count alone; additions, Clear and Free hold the
 * lock.
 */
#include "Runtime/GfxDevice/DynamicVBOChunkRecords.h"

#include <memory>

#include "Runtime/Core/Memory/MemoryManager.h"

DynamicVBOChunk* DynamicVBOChunkRecords::Find(uint32_t id) const
{
    return id < m_Count.load(std::memory_order_acquire) ? &At(id) : nullptr;
}

DynamicVBOChunk* DynamicVBOChunkRecords::FindOrCreate(uint32_t id)
{
    if (DynamicVBOChunk* found = Find(id))
        return found;
    if (id >= kMaxRecords)
        return nullptr;
    Mutex::AutoLock lock(m_GrowLock);
    const uint32_t count = m_Count.load(std::memory_order_relaxed);
    // Another thread may have made this record between the lookup above and taking the lock.
    if (id < count)
        return &At(id);
    // With 256 records made, id 600 needs blocks 1 and 2. Blocks kept by Clear are used again.
    for (uint32_t block = count / kBlockRecords; block <= id / kBlockRecords; ++block)
    {
        if (m_Blocks[block].load(std::memory_order_relaxed) != nullptr)
            continue;
        void* memory =
            VANTO_MALLOC_ALIGNED(kMemRenderer, sizeof(DynamicVBOChunk) * kBlockRecords, alignof(DynamicVBOChunk));
        if (memory == nullptr)
            return nullptr;
        m_Blocks[block].store(static_cast<DynamicVBOChunk*>(memory), std::memory_order_release);
    }
    // The records between the last one made and this id are made too: lookups see every id below the count.
    for (uint32_t record = count; record <= id; ++record)
        std::construct_at(&At(record));
    // Stored last: the release pairs with the acquire in Find, so whoever sees the new count also
    // sees the finished records.
    m_Count.store(id + 1, std::memory_order_release);
    return &At(id);
}

void DynamicVBOChunkRecords::Clear()
{
    Mutex::AutoLock lock(m_GrowLock);
    m_Count.store(0, std::memory_order_release);
}

void DynamicVBOChunkRecords::Free()
{
    Mutex::AutoLock lock(m_GrowLock);
    m_Count.store(0, std::memory_order_release);
    for (std::atomic<DynamicVBOChunk*>& block : m_Blocks)
    {
        if (DynamicVBOChunk* records = block.exchange(nullptr, std::memory_order_acq_rel))
            VANTO_FREE(kMemRenderer, records);
    }
}
