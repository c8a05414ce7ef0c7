/*
 * Keeps block addresses in sixteen separately locked hash tables. The public methods hash the
 * address to choose a shard, lock it and let the shard do the work. Insert may rebuild the table
 * first, while Remove leaves a marker that later inserts reuse or a rebuild drops.
 */
#include "Runtime/Core/Memory/BlockRecords.h"

#include "Runtime/Core/Memory/LowLevelAllocator.h"

namespace
{
constexpr uintptr_t kEmpty = 0;
constexpr uintptr_t kRemoved = 1;
constexpr size_t kInitialCapacity = 256;

// Blocks are at least 16-byte aligned, so the low four bits carry nothing.
uint64_t Hash(uintptr_t key)
{
    return (static_cast<uint64_t>(key) >> 4) * 0x9E3779B97F4A7C15ull;
}

size_t SlotOf(uintptr_t key, size_t capacity)
{
    // Takes hash bits from 20 upwards, because the top four are equal for all keys of one shard
    // and would not spread them.
    return static_cast<size_t>(Hash(key) >> 20) & (capacity - 1);
}
} // namespace

BlockRecords::~BlockRecords()
{
    for (Shard& shard : m_Shards)
        LowLevelAllocator::Free(shard.slots);
}

BlockRecords::Shard& BlockRecords::ShardOf(uintptr_t key) const
{
    return m_Shards[Hash(key) >> 60];
}

bool BlockRecords::Insert(const void* p)
{
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    Shard& shard = ShardOf(key);
    RecursiveLock::AutoLock lock(shard.mutex);
    return shard.Insert(key);
}

bool BlockRecords::Remove(const void* p)
{
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    Shard& shard = ShardOf(key);
    RecursiveLock::AutoLock lock(shard.mutex);
    return shard.Remove(key);
}

bool BlockRecords::Contains(const void* p) const
{
    uintptr_t key = reinterpret_cast<uintptr_t>(p);
    const Shard& shard = ShardOf(key);
    RecursiveLock::AutoLock lock(shard.mutex);
    return shard.Contains(key);
}

bool BlockRecords::Shard::Rebuild(size_t newCapacity)
{
    // Zeroed memory is a table of kEmpty slots. On failure the old table is still in place and
    // unchanged.
    auto* newSlots = static_cast<uintptr_t*>(LowLevelAllocator::Calloc(newCapacity, sizeof(uintptr_t)));
    if (newSlots == nullptr)
        return false;
    for (size_t i = 0; i < capacity; ++i)
    {
        uintptr_t key = slots[i];
        if (key == kEmpty || key == kRemoved)
            continue;
        size_t slot = SlotOf(key, newCapacity);
        while (newSlots[slot] != kEmpty)
            slot = (slot + 1) & (newCapacity - 1);
        newSlots[slot] = key;
    }
    LowLevelAllocator::Free(slots);
    slots = newSlots;
    capacity = newCapacity;
    removed = 0;
    return true;
}

bool BlockRecords::Shard::Insert(uintptr_t key)
{
    // At most half the slots in use keeps the probes short; removed slots count as used
    // until a rebuild drops them.
    if ((live + removed + 1) * 2 > capacity)
    {
        size_t newCapacity = capacity == 0 ? kInitialCapacity : capacity;
        // Leaves the live keys at no more than a quarter of the table. At capacity 256 with 128
        // live, it grows to 1024; with 10 live and 118 removed it stays at 256 and the rebuild
        // just clears the markers.
        while ((live + 1) * 2 > newCapacity / 2)
            newCapacity *= 2;
        if (!Rebuild(newCapacity))
            return false;
    }
    size_t slot = SlotOf(key, capacity);
    // Stops at the first free slot without looking for the key further on, so a duplicate would be
    // stored twice and one Remove would leave a copy behind.
    while (slots[slot] != kEmpty && slots[slot] != kRemoved)
        slot = (slot + 1) & (capacity - 1);
    if (slots[slot] == kRemoved)
        --removed;
    slots[slot] = key;
    ++live;
    return true;
}

bool BlockRecords::Shard::Remove(uintptr_t key)
{
    if (capacity == 0)
        return false;
    for (size_t slot = SlotOf(key, capacity); slots[slot] != kEmpty; slot = (slot + 1) & (capacity - 1))
    {
        if (slots[slot] == key)
        {
            // Marking the slot empty instead would cut the probe chain and hide keys stored beyond
            // it.
            slots[slot] = kRemoved;
            --live;
            ++removed;
            return true;
        }
    }
    return false;
}

bool BlockRecords::Shard::Contains(uintptr_t key) const
{
    if (capacity == 0)
        return false;
    // The loop ends because Insert keeps at least half the slots empty. A null address matches
    // nothing, as its key equals the empty marker.
    for (size_t slot = SlotOf(key, capacity); slots[slot] != kEmpty; slot = (slot + 1) & (capacity - 1))
    {
        if (slots[slot] == key)
            return true;
    }
    return false;
}
