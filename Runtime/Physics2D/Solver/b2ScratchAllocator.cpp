#include "Runtime/Physics2D/Solver/b2ScratchAllocator.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Physics2D/Solver/b2Memory.h"

namespace
{
// Each area entry starts on a 16-byte boundary, so arrays of pointers after arrays of 12-byte records
// stay aligned; the counts still give the sizes asked for.
int32_t AreaSpan(int32_t size)
{
    return (size + 15) & ~15;
}
} // namespace

void* b2ScratchAllocator::Allocate(int32_t size)
{
    VANTO_ASSERT(m_EntryCount < kMaxEntries);
    VANTO_ASSERT(size >= 0);

    Entry& entry = m_Entries[m_EntryCount];
    entry.size = size;
    if (m_Index + AreaSpan(size) > kAreaSize)
    {
        entry.data = static_cast<char*>(b2AllocateMemory(size));
        entry.fromHeap = true;
    }
    else
    {
        entry.data = m_Data + m_Index;
        entry.fromHeap = false;
        m_Index += AreaSpan(size);
    }
    m_Allocation += size;
    if (m_Allocation > m_MaxAllocation)
        m_MaxAllocation = m_Allocation;
    ++m_EntryCount;
    return entry.data;
}

void b2ScratchAllocator::Free(void* pointer)
{
    VANTO_ASSERT(m_EntryCount > 0);
    Entry& entry = m_Entries[m_EntryCount - 1];
    VANTO_ASSERT(pointer == entry.data);
    if (entry.fromHeap)
        b2FreeMemory(pointer);
    else
        m_Index -= AreaSpan(entry.size);
    m_Allocation -= entry.size;
    --m_EntryCount;
}
