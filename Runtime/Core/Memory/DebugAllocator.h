#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

// Debug-allocator mode's allocator: every block gets its own mapping whose last page is a
// guard page, and the block ends right before it, so a write past a block whose size is a
// multiple of its alignment faults at once. Addresses only move up, so a freed range is
// never mapped again by this allocator.
class DebugAllocator : public BaseAllocator
{
public:
    // What becomes of the guard page.
    enum ProtectionMode : int32_t
    {
        kGuardWritable = 0,
        kGuardReadOnly = 1,
        kGuardInaccessible = 2,
    };

    explicit DebugAllocator(const char* name);

    // The mode the "debugallocator" option's value selects: a value beginning with '0'
    // gives 0, with '1' gives 1, anything else (or none, null) gives 2.
    static ProtectionMode ProtectionModeFromOption(const char* value);
    void SetProtectionMode(ProtectionMode mode) { m_ProtectionMode = mode; }
    ProtectionMode GetProtectionMode() const { return m_ProtectionMode; }

    // Null when no mapping could be placed, or when the alignment is too large for the
    // block header to describe the mapping.
    void* Allocate(size_t size, int align) override;
    // Never in place: a new block, the smaller size copied, the old block freed.
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;

    // Maps `length` bytes at the next address above everything mapped before, with the
    // last page protected by the mode; null after 33 failed attempts.
    void* MapPages(size_t length);

private:
    size_t m_PageSize;
    size_t m_Granularity;
    ProtectionMode m_ProtectionMode = kGuardInaccessible;
    Mutex m_StatisticsMutex;
    // Every mapping this allocator accepted lies in [m_FirstAddress, m_NextAddress): the
    // next address is also raised past each accepted mapping that the system placed higher.
    uintptr_t m_FirstAddress = 0;
    std::atomic<uintptr_t> m_NextAddress{0};
};
