/*
 * Passes a stream of bytes from a writer to a reader through fixed-size blocks. Write fills
 * m_CurrentBlock, which readers cannot see until it is full or FinishWriting queues it. Read
 * copies from the queue without consuming, and ReleaseBefore moves blocks that are done with to
 * the free list, where TakeBlock finds them. m_FilledMutex guards the queue with m_Start and
 * m_Available, and m_FreeMutex guards the free list; a semaphore for each side wakes a waiting
 * thread. m_CurrentBlock and m_Fill have no lock, so one thread at a time may write.
 */
#include "Runtime/Files/RingBufferMemoryFileData.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
constexpr size_t kRingReservedBlockPointers = 4;
} // namespace

RingBufferMemoryFileData::RingBufferMemoryFileData(MemLabelIdentifier label)
    : MemoryFileData(label), m_FilledBlocks(label), m_FreeBlocks(label)
{
    m_FilledBlocks.reserve(kRingReservedBlockPointers);
    m_FreeBlocks.reserve(kRingReservedBlockPointers);
}

RingBufferMemoryFileData::~RingBufferMemoryFileData()
{
    m_ProducersStoppedForGood = true;
    m_ConsumersStoppedForGood = true;
    m_ProducersStopped = true;
    m_ConsumersStopped = true;
    m_FreeBlockSemaphore.Signal();
    m_DataSemaphore.Signal();
    // A block is in one of three places, being filled, queued or free, so these three steps free
    // each one once.
    if (m_CurrentBlock != nullptr)
        VANTO_FREE(GetMemLabel(), m_CurrentBlock);
    for (uint8_t* block : m_FilledBlocks)
        VANTO_FREE(GetMemLabel(), block);
    for (uint8_t* block : m_FreeBlocks)
        VANTO_FREE(GetMemLabel(), block);
}

// The bytes lie in separate blocks that come and go, so no view is given and callers must handle
// false.
bool RingBufferMemoryFileData::Lock(void** view)
{
    *view = nullptr;
    return false;
}

void RingBufferMemoryFileData::Unlock(void*) {}

void RingBufferMemoryFileData::SetSize(uint64_t) {}

MemoryFileData* RingBufferMemoryFileData::Clone()
{
    return nullptr;
}

uint64_t RingBufferMemoryFileData::GetSize()
{
    Mutex::AutoLock lock(m_FilledMutex);
    // Counts everything handed over so far, released blocks included: with one block released and
    // two queued it gives three blocks. Bytes still in m_CurrentBlock are not in it.
    return m_Start + m_Available;
}

void RingBufferMemoryFileData::SetMaxBlockCount(uint64_t count)
{
    Mutex::AutoLock lock(m_FreeMutex);
    // The limit can be raised but not lowered.
    m_BlockLimit = std::max(m_BlockLimit, count);
}

void RingBufferMemoryFileData::SetUnlimitedGrowth(bool unlimited)
{
    m_UnlimitedGrowth = unlimited;
}

void RingBufferMemoryFileData::SetWaitingEnabled(bool enabled)
{
    if (!enabled)
    {
        // The flags are set before the signals, so a thread that wakes sees that it should give up
        // instead of waiting again.
        m_ProducersStopped = true;
        m_ConsumersStopped = true;
        m_FreeBlockSemaphore.Signal();
        m_DataSemaphore.Signal();
        return;
    }
    // Clears signals left over from stopping, which would otherwise wake a thread for nothing.
    m_FreeBlockSemaphore.Reset();
    m_DataSemaphore.Reset();
    if (!m_ProducersStoppedForGood)
        m_ProducersStopped = false;
    if (!m_ConsumersStoppedForGood)
        m_ConsumersStopped = false;
}

// Prefers a free block, then allocates up to the limit, then waits for a release. Null means the
// producers were stopped while no block could be had.
uint8_t* RingBufferMemoryFileData::TakeBlock()
{
    m_FreeMutex.Lock();
    for (;;)
    {
        if (!m_FreeBlocks.empty())
        {
            uint8_t* block = m_FreeBlocks.back();
            m_FreeBlocks.pop_back();
            m_FreeMutex.Unlock();
            return block;
        }
        if (m_UnlimitedGrowth || m_BlocksAllocated < m_BlockLimit)
        {
            // Counted before the mutex is let go, so the limit holds although the allocation
            // itself runs outside the lock.
            ++m_BlocksAllocated;
            m_FreeMutex.Unlock();
            return static_cast<uint8_t*>(VANTO_MALLOC(GetMemLabel(), kBlockSize));
        }
        // Let go before waiting, since ReleaseBefore needs this mutex to hand blocks back.
        m_FreeMutex.Unlock();
        if (m_ProducersStopped)
            return nullptr;
        // A hand-back between the unlock and this wait is counted by the semaphore.
        m_FreeBlockSemaphore.WaitForSignal();
        m_FreeMutex.Lock();
    }
}

void RingBufferMemoryFileData::HandOver(uint8_t* block, uint64_t bytes)
{
    {
        // The queue and the byte count change together, because Read relies on both.
        Mutex::AutoLock lock(m_FilledMutex);
        m_FilledBlocks.push_back(block);
        m_Available += bytes;
    }
    if (!m_ConsumersStopped)
        m_DataSemaphore.Signal();
}

// The position is ignored: bytes are appended in call order. The call can block for a free block,
// and returns less than size once producers are stopped.
uint64_t RingBufferMemoryFileData::Write(uint64_t, uint64_t size, const void* data)
{
    if (m_WritingFinished || size == 0)
        return 0;
    const uint8_t* source = static_cast<const uint8_t*>(data);
    uint64_t placed = 0;
    while (placed < size)
    {
        // A partly filled block is kept between calls, so small writes gather in one block.
        if (m_CurrentBlock == nullptr)
        {
            m_CurrentBlock = TakeBlock();
            m_Fill = 0;
            if (m_CurrentBlock == nullptr)
                break;
        }
        const uint64_t count = std::min(kBlockSize - m_Fill, size - placed);
        std::memcpy(m_CurrentBlock + m_Fill, source + placed, count);
        m_Fill += count;
        placed += count;
        if (m_Fill == kBlockSize)
        {
            uint8_t* full = m_CurrentBlock;
            m_CurrentBlock = nullptr;
            HandOver(full, kBlockSize);
        }
    }
    return placed;
}

// Queues the last block with just its m_Fill bytes. It must be the final one: Read finds a block
// by dividing by kBlockSize, so a short block in the middle would shift all later positions.
void RingBufferMemoryFileData::FinishWriting()
{
    if (m_CurrentBlock != nullptr)
    {
        uint8_t* last = m_CurrentBlock;
        m_CurrentBlock = nullptr;
        {
            Mutex::AutoLock lock(m_FilledMutex);
            m_FilledBlocks.push_back(last);
            m_Available += m_Fill;
        }
    }
    m_WritingFinished = true;
    if (!m_ConsumersStopped)
        m_DataSemaphore.Signal();
}

uint64_t RingBufferMemoryFileData::Read(uint64_t position, uint64_t size, void* buffer)
{
    if (size == 0)
        return 0;
    uint8_t* destination = static_cast<uint8_t*>(buffer);
    uint64_t read = 0;
    for (;;)
    {
        {
            Mutex::AutoLock lock(m_FilledMutex);
            // These bytes have been released. This is checked on each pass, because the mutex is
            // dropped between blocks and m_Start may have moved.
            if (position + read < m_Start)
                return read;
            // If m_Start is two blocks and the position is 5 bytes beyond it, relative is 5: index
            // 0, offset 5.
            const uint64_t relative = position + read - m_Start;
            const uint64_t index = relative / kBlockSize;
            // The comparison comes first because the unsigned subtraction would wrap for a
            // position past the available bytes.
            const uint64_t readable = relative < m_Available ? std::min(size - read, m_Available - relative) : 0;
            if (index < m_FilledBlocks.size() && readable > 0)
            {
                const uint64_t offset = relative % kBlockSize;
                const uint64_t count = std::min(readable, kBlockSize - offset);
                // Copied under the mutex, so the block cannot be released and refilled meanwhile.
                std::memcpy(destination + read, m_FilledBlocks[index] + offset, count);
                read += count;
                if (read == size)
                    return read;
                continue;
            }
        }
        if (m_ConsumersStopped)
            return read;
        m_DataSemaphore.WaitForSignal();
    }
}

// A block goes when position has reached its end: two blocks and 1 byte past m_Start releases two
// and keeps the third.
void RingBufferMemoryFileData::ReleaseBefore(uint64_t position)
{
    // Carries the blocks from one list to the other so that the two mutexes are not held at once.
    dynamic_array<uint8_t*> released(kMemTempAlloc);
    {
        Mutex::AutoLock lock(m_FilledMutex);
        size_t count = 0;
        // Only whole blocks: a last block handed over short is never counted as a full one.
        while (count < m_FilledBlocks.size() && position >= m_Start + kBlockSize && m_Available >= kBlockSize)
        {
            m_Start += kBlockSize;
            m_Available -= kBlockSize;
            ++count;
        }
        if (count == 0)
            return;
        released.assign(m_FilledBlocks.begin(), m_FilledBlocks.begin() + count);
        std::memmove(m_FilledBlocks.begin(), m_FilledBlocks.begin() + count,
                     (m_FilledBlocks.size() - count) * sizeof(uint8_t*));
        m_FilledBlocks.resize_uninitialized(m_FilledBlocks.size() - count);
    }
    {
        Mutex::AutoLock lock(m_FreeMutex);
        for (uint8_t* block : released)
            m_FreeBlocks.push_back(block);
    }
    // One signal does for several blocks, because TakeBlock looks at the free list before it
    // waits.
    if (!m_ProducersStopped)
        m_FreeBlockSemaphore.Signal();
}
