/*
 * Plans several arrays as offsets into one block, then allocates it and patches in the addresses.
 * Begin resets the plan, Add appends an entry and Commit does the allocation. No destination is
 * written before Commit, so the pointers must still exist then.
 */
#include "Runtime/Core/Memory/BatchAllocation.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

void BatchAllocation::Begin()
{
    m_TotalSize = 0;
    m_Count = 0;
    m_Alignment = 4;
}

int BatchAllocation::Add(uintptr_t destination, int parentIndex, size_t elementSize, size_t count, size_t alignment)
{
    VANTO_ASSERT(m_Count < kMaxEntries);
    // A parent has to be added before its children; kNoParent is -1 and passes too.
    VANTO_ASSERT(parentIndex < m_Count);
    VANTO_ASSERT(alignment != 0 && (alignment & (alignment - 1)) == 0);
    Entry& entry = m_Entries[m_Count];
    entry.parentIndex = parentIndex;
    entry.byteSize = elementSize * count;
    m_TotalSize = (m_TotalSize + alignment - 1) & ~(alignment - 1);
    entry.offset = m_TotalSize;
    entry.destination = destination;
    m_TotalSize += entry.byteSize;
    // For powers of two this picks the larger: 4 and 64 give (3 | 63) + 1 = 64.
    m_Alignment = ((m_Alignment - 1) | (alignment - 1)) + 1;
    return m_Count++;
}

void* BatchAllocation::Commit(MemLabelIdentifier label)
{
    auto* block =
        static_cast<unsigned char*>(AllocateWithLabel(m_TotalSize, m_Alignment, label, kAllocateOptionNone, "", 44));
    if (block == nullptr)
        return nullptr;
    for (int i = 0; i < m_Count; ++i)
    {
        const Entry& entry = m_Entries[i];
        // For a child, destination is a byte offset within the parent's array, not an address.
        void** target = entry.parentIndex == kNoParent
                            ? reinterpret_cast<void**>(entry.destination)
                            : reinterpret_cast<void**>(block + m_Entries[entry.parentIndex].offset + entry.destination);
        *target = block + entry.offset;
    }
    return block;
}
