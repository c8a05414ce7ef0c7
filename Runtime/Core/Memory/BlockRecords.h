#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Threads/RecursiveLock.h"

// A thread-safe set of live block addresses, for allocators over the system heap whose
// ownership test must never touch memory they may not own. Split into shards by address
// so that threads rarely wait on each other; the tables come straight from the system heap.
class BlockRecords
{
public:
    BlockRecords() = default;
    ~BlockRecords();
    BlockRecords(const BlockRecords&) = delete;
    BlockRecords& operator=(const BlockRecords&) = delete;

    // False, and nothing recorded, when the table could not grow. The address must not be
    // recorded already.
    [[nodiscard]] bool Insert(const void* p);
    // True when the address was recorded (and now is not).
    bool Remove(const void* p);
    // Never dereferences the address.
    bool Contains(const void* p) const;

private:
    static constexpr int kShardCount = 16;

    // Open addressing with linear probing over a power-of-two table.
    struct Shard
    {
        bool Insert(uintptr_t key);
        bool Remove(uintptr_t key);
        bool Contains(uintptr_t key) const;
        bool Rebuild(size_t capacity);

        // Taken on every allocation and release of the heap behind operator new.
        mutable RecursiveLock mutex;
        uintptr_t* slots = nullptr; // 0 empty, 1 removed, otherwise a recorded address
        size_t capacity = 0;
        size_t live = 0;
        size_t removed = 0;
    };

    Shard& ShardOf(uintptr_t key) const;

    mutable Shard m_Shards[kShardCount];
};
