/*
 * Keeps a file's bytes in a table of equal blocks, where position p lives in block p / m_BlockSize
 * at offset p % m_BlockSize. A null entry is a hole that reads as zeros. Bytes of a block past
 * m_Size are kept zero, by Write when it allocates and by SetSize when it cuts, so growing exposes
 * zeros. The operations here run under m_Mutex, and Lock holds it until the matching Unlock.
 */
#include "Runtime/Files/MultiBlocksMemoryFileData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// With 8192-byte blocks this covers just under 512 KiB before the table itself must grow.
constexpr size_t kReservedBlockPointers = 64;
} // namespace

MultiBlocksMemoryFileData::MultiBlocksMemoryFileData(MemLabelIdentifier label, uint64_t blockSize)
    : MemoryFileData(label), m_BlockSize(blockSize), m_Blocks(label)
{
    // Positions are divided by the block size, so zero would be a division by zero.
    VANTO_ASSERT(blockSize > 0);
    m_Blocks.reserve(kReservedBlockPointers);
}

MultiBlocksMemoryFileData::~MultiBlocksMemoryFileData()
{
    for (uint8_t* block : m_Blocks)
    {
        if (block != nullptr)
            VANTO_FREE(GetMemLabel(), block);
    }
}

// The mutex stays held on return, so every Lock needs its Unlock, even when the view is null for
// an empty store.
bool MultiBlocksMemoryFileData::Lock(void** view)
{
    m_Mutex.Lock();
    if (m_Size == 0)
    {
        *view = nullptr;
    }
    else if (m_Size <= m_BlockSize && m_Blocks[0] != nullptr)
    {
        *view = m_Blocks[0];
    }
    else
    {
        // Unlock frees this copy without writing it back, so it serves for reading.
        void* copy = VANTO_MALLOC(GetMemLabel(), m_Size);
        ReadLocked(0, m_Size, copy);
        *view = copy;
    }
    return true;
}

void MultiBlocksMemoryFileData::Unlock(void* view)
{
    // A view that is not the first block must be the copy made by Lock.
    if (view != nullptr && (m_Blocks.empty() || view != m_Blocks[0]))
        VANTO_FREE(GetMemLabel(), view);
    m_Mutex.Unlock();
}

uint64_t MultiBlocksMemoryFileData::Read(uint64_t position, uint64_t size, void* buffer)
{
    Mutex::AutoLock lock(m_Mutex);
    return ReadLocked(position, size, buffer);
}

// The caller must hold m_Mutex. With 8192-byte blocks, 10 bytes from position 8190 take 2 bytes
// from the end of block 0, then 8 from the start of block 1.
uint64_t MultiBlocksMemoryFileData::ReadLocked(uint64_t position, uint64_t size, void* buffer)
{
    if (position >= m_Size)
        return 0;
    size = std::min(size, m_Size - position);
    uint8_t* destination = static_cast<uint8_t*>(buffer);
    uint64_t index = position / m_BlockSize;
    uint64_t offset = position % m_BlockSize;
    uint64_t copied = 0;
    while (copied < size && index < m_Blocks.size())
    {
        const uint64_t count = std::min(m_BlockSize - offset, size - copied);
        if (m_Blocks[index] != nullptr)
            std::memcpy(destination + copied, m_Blocks[index] + offset, count);
        else
            std::memset(destination + copied, 0, count);
        copied += count;
        ++index;
        offset = 0;
    }
    return copied;
}

bool MultiBlocksMemoryFileData::LendPieces(uint64_t position, uint64_t size, BytePieceVisitor visitor, void* user)
{
    Mutex::AutoLock lock(m_Mutex);
    // Written as a subtraction because position + size could overflow. It also keeps the block
    // index below inside the table.
    if (position > m_Size || size > m_Size - position)
        return false;
    ByteSpan pieces[kLentPiecesLimit];
    size_t count = 0;
    uint64_t index = position / m_BlockSize;
    uint64_t offset = position % m_BlockSize;
    for (uint64_t lent = 0; lent < size; ++index, offset = 0)
    {
        // Pieces are gathered before the visitor runs, so on false it has seen nothing.
        if (count == kLentPiecesLimit || m_Blocks[index] == nullptr)
            return false;
        const uint64_t length = std::min(m_BlockSize - offset, size - lent);
        pieces[count++] = {m_Blocks[index] + offset, static_cast<size_t>(length)};
        lent += length;
    }
    // Called with the mutex held; the pieces point into the blocks and are good for the length of
    // this call.
    visitor(pieces, count, user);
    return true;
}

uint64_t MultiBlocksMemoryFileData::Write(uint64_t position, uint64_t size, const void* data)
{
    Mutex::AutoLock lock(m_Mutex);
    if (size == 0 || size > UINT64_MAX - position)
        return 0;
    // May be one entry more than needed: 8192 bytes at position 0 give 2 entries, the second
    // staying null.
    const uint64_t needed = (position + size) / m_BlockSize + 1;
    if (m_Blocks.size() < needed)
        m_Blocks.resize_initialized(needed, nullptr);

    const uint8_t* source = static_cast<const uint8_t*>(data);
    uint64_t index = position / m_BlockSize;
    uint64_t offset = position % m_BlockSize;
    uint64_t written = 0;
    while (written < size)
    {
        uint8_t*& block = m_Blocks[index];
        const uint64_t count = std::min(m_BlockSize - offset, size - written);
        if (block == nullptr)
        {
            block = static_cast<uint8_t*>(VANTO_MALLOC_NULL(GetMemLabel(), m_BlockSize, 16));
            // When memory runs out the loop stops, and the caller sees a count below size.
            if (block == nullptr)
                break;
            // Parts of the block outside this write read as zeros.
            std::memset(block, 0, offset);
            std::memset(block + offset + count, 0, m_BlockSize - offset - count);
        }
        std::memcpy(block + offset, source + written, count);
        written += count;
        ++index;
        offset = 0;
    }
    m_Size = std::max(m_Size, position + written);
    return written;
}

void MultiBlocksMemoryFileData::SetSize(uint64_t size)
{
    Mutex::AutoLock lock(m_Mutex);
    // Rounds up without adding to size, which could overflow: with 8192-byte blocks, 8192 keeps 1
    // block, 8193 keeps 2 and 0 keeps none.
    const uint64_t kept = size / m_BlockSize + (size % m_BlockSize != 0 ? 1 : 0);
    for (uint64_t i = kept; i < m_Blocks.size(); ++i)
    {
        if (m_Blocks[i] != nullptr)
            VANTO_FREE(GetMemLabel(), m_Blocks[i]);
    }
    // Drops the freed pointers when shrinking; when growing it adds null entries, which cost no
    // block memory.
    m_Blocks.resize_initialized(kept, nullptr);
    // Bytes cut off must not come back when the store grows again.
    const uint64_t tail = size % m_BlockSize;
    // A nonzero tail means kept is at least 1, so the index is valid. Cutting to 100 clears bytes
    // 100 to 8191 of block 0.
    if (size < m_Size && tail != 0 && m_Blocks[kept - 1] != nullptr)
        std::memset(m_Blocks[kept - 1] + tail, 0, m_BlockSize - tail);
    m_Size = size;
}

uint64_t MultiBlocksMemoryFileData::GetSize()
{
    Mutex::AutoLock lock(m_Mutex);
    return m_Size;
}

// Holes stay holes in the clone. The result is null if a block cannot be allocated.
MemoryFileData* MultiBlocksMemoryFileData::Clone()
{
    Mutex::AutoLock lock(m_Mutex);
    MultiBlocksMemoryFileData* clone = VANTO_NEW(MultiBlocksMemoryFileData, kMemFile)(kMemFile, m_BlockSize);
    clone->m_Blocks.resize_initialized(m_Blocks.size(), nullptr);
    for (size_t i = 0; i < m_Blocks.size(); ++i)
    {
        if (m_Blocks[i] == nullptr)
            continue;
        clone->m_Blocks[i] = static_cast<uint8_t*>(VANTO_MALLOC_NULL(kMemFile, m_BlockSize, 16));
        if (clone->m_Blocks[i] == nullptr)
        {
            // Entries not yet filled are null, which the destructor skips.
            clone->Release();
            return nullptr;
        }
        std::memcpy(clone->m_Blocks[i], m_Blocks[i], m_BlockSize);
    }
    clone->m_Size = m_Size;
    return clone;
}

size_t MultiBlocksMemoryFileData::GetAllocatedBlockCount()
{
    Mutex::AutoLock lock(m_Mutex);
    return static_cast<size_t>(
        std::count_if(m_Blocks.begin(), m_Blocks.end(), [](uint8_t* b) { return b != nullptr; }));
}
