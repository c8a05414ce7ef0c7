/*
 * Keeps an in-memory file as one contiguous block, with a size, a capacity and a flag for whether
 * the block is the store's to free. Write and SetSize call Grow for room; Grow takes no lock
 * itself and relies on its caller for that. Lock and Unlock are a pair: the mutex stays held
 * between them, so a growing write on another thread cannot move the block under a view.
 */
#include "Runtime/Files/MemoryFileData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

SingleBlockMemoryFileData::SingleBlockMemoryFileData(MemLabelIdentifier label, void* bytes, uint64_t length,
                                                     bool takeOwnership)
    : MemoryFileData(label)
{
    if (bytes != nullptr && length > 0)
    {
        m_Data = static_cast<uint8_t*>(bytes);
        m_Size = length;
        m_Capacity = length;
        m_Owned = takeOwnership;
    }
    else if (length > 0)
    {
        // m_Size stays 0 here: the reserved bytes are capacity, not content, so the file starts
        // empty.
        Grow(length);
    }
}

SingleBlockMemoryFileData::~SingleBlockMemoryFileData()
{
    if (m_Owned && m_Data != nullptr)
        VANTO_FREE(GetMemLabel(), m_Data);
}

bool SingleBlockMemoryFileData::Grow(uint64_t capacity)
{
    uint8_t* grown = static_cast<uint8_t*>(VANTO_MALLOC_NULL(GetMemLabel(), capacity, 16));
    if (grown == nullptr)
        return false;
    if (m_Size != 0)
        std::memcpy(grown, m_Data, m_Size);
    // The old block goes only after its bytes are copied; a borrowed one is left to its owner.
    if (m_Owned && m_Data != nullptr)
        VANTO_FREE(GetMemLabel(), m_Data);
    m_Data = grown;
    m_Capacity = capacity;
    m_Owned = true;
    return true;
}

bool SingleBlockMemoryFileData::Lock(void** view)
{
    m_Mutex.Lock();
    *view = m_Size != 0 ? m_Data : nullptr;
    return true;
}

void SingleBlockMemoryFileData::Unlock(void*)
{
    m_Mutex.Unlock();
}

bool SingleBlockMemoryFileData::LendPieces(uint64_t position, uint64_t size, BytePieceVisitor visitor, void* user)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position > m_Size || size > m_Size - position)
        return false;
    const ByteSpan piece{m_Data + position, static_cast<size_t>(size)};
    visitor(&piece, 1, user);
    return true;
}

uint64_t SingleBlockMemoryFileData::Read(uint64_t position, uint64_t size, void* buffer)
{
    Mutex::AutoLock lock(m_Mutex);
    if (position >= m_Size)
        return 0;
    const uint64_t count = std::min(size, m_Size - position);
    std::memcpy(buffer, m_Data + position, count);
    return count;
}

uint64_t SingleBlockMemoryFileData::Write(uint64_t position, uint64_t size, const void* data)
{
    Mutex::AutoLock lock(m_Mutex);
    // Keeps position + size from wrapping in the sums below.
    if (size > UINT64_MAX - position)
        return 0;
    if (!m_Owned && position + size > m_Capacity)
    {
        if (position >= m_Capacity)
            return 0;
        // A 20-byte write at 0 into a borrowed 16-byte buffer is cut to 16.
        size = m_Capacity - position;
    }
    if (size == 0)
        return 0;
    const uint64_t end = position + size;
    // Doubling keeps a run of small appends from copying the block each time; `end` wins on a big
    // jump: capacity 5 and end 20 give 20.
    if (end > m_Capacity && !Grow(std::max(end, m_Capacity * 2)))
        return 0;
    // Capacity past m_Size may hold old bytes after a shrink, so the gap is cleared explicitly.
    if (position > m_Size)
        std::memset(m_Data + m_Size, 0, position - m_Size);
    std::memcpy(m_Data + position, data, size);
    m_Size = std::max(m_Size, end);
    return size;
}

void SingleBlockMemoryFileData::SetSize(uint64_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    if (size > m_Capacity && !Grow(size))
        return;
    if (size > m_Size)
        std::memset(m_Data + m_Size, 0, size - m_Size);
    m_Size = size;
}

uint64_t SingleBlockMemoryFileData::GetSize()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Size;
}

MemoryFileData* SingleBlockMemoryFileData::Clone()
{
    Mutex::AutoLock lock(m_Mutex);
    SingleBlockMemoryFileData* clone = VANTO_NEW(SingleBlockMemoryFileData, kMemFile)(kMemFile, nullptr, m_Size, false);
    if (m_Size != 0 && clone->Write(0, m_Size, m_Data) != m_Size)
    {
        clone->Release();
        return nullptr;
    }
    return clone;
}
