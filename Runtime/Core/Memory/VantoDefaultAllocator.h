#pragma once

#include "Runtime/Core/Memory/AddressPresenceMap.h"
#include "Runtime/Core/Memory/BaseAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

// The general heap behind "ALLOC_DEFAULT", "ALLOC_GAMEOBJECT", "ALLOC_GFX" and
// "ALLOC_PROFILER". Every block is a system-heap block with an 8-byte header (and a
// 0xAA-filled alignment gap before it); live blocks are recorded in an address bitmap so
// that Contains can answer for any pointer. Shared by all threads.
class VantoDefaultAllocator : public BaseAllocator
{
public:
    explicit VantoDefaultAllocator(const char* name);

    void* Allocate(size_t size, int align) override;
    // A failed resize returns null and leaves the old block as it was.
    void* Reallocate(void* p, size_t size, int align) override;
    void Deallocate(void* p) override;
    // The ownership test and the release under one lock.
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;

protected:
    // Statistics and address map only; they never touch the block, so tests drive them
    // with addresses anywhere in the address space.
    void RegisterBlock(const void* p, size_t size);
    void UnregisterBlock(const void* p, size_t size);

private:
    // Guards the statistics and the map; the system heap is called outside it.
    mutable Mutex m_Mutex;
    AddressPresenceMap m_Blocks;
};
