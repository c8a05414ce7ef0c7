#pragma once

#include <cstdint>

// The per-step scratch arrays (islands, solver constraints): a 100 KB area handed out by bumping an index in
// 16-byte steps, released strictly last-in first-out; what does not fit comes from the memory functions. At
// most 32 live entries.
class b2ScratchAllocator
{
public:
    static constexpr int32_t kAreaSize = 100 * 1024;
    static constexpr int32_t kMaxEntries = 32;

    b2ScratchAllocator() = default;
    b2ScratchAllocator(const b2ScratchAllocator&) = delete;
    b2ScratchAllocator& operator=(const b2ScratchAllocator&) = delete;

    void* Allocate(int32_t size);
    // Only the most recent live entry may be freed.
    void Free(void* pointer);

    int32_t GetAllocation() const { return m_Allocation; }
    int32_t GetMaxAllocation() const { return m_MaxAllocation; }

private:
    struct Entry
    {
        char* data;
        int32_t size;
        bool fromHeap;
    };

    alignas(16) char m_Data[kAreaSize];
    int32_t m_Index = 0;
    int32_t m_Allocation = 0;
    int32_t m_MaxAllocation = 0;
    Entry m_Entries[kMaxEntries];
    int32_t m_EntryCount = 0;
};
