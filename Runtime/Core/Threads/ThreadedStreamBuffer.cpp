/*
 * Carries a byte stream from one writer to one reader, through a fixed ring, a growable block or
 * borrowed memory. Requests are first tried against a limit that each side caches; when that runs
 * out, GetWriteSpace and GetReadData look at the other side's published position, wrap, grow or
 * wait. SubmitWrite and ReleaseRead publish base plus offset and wake a waiting partner. In ring
 * mode the reader must repeat the writer's request sizes and alignments, because each side works
 * out alone where it wraps.
 */
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"

namespace
{
// The multiple must not be zero, and the sum must stay below 2^32. RoundUp(100, 16) is 115 / 16 *
// 16 = 112.
uint32_t RoundUp(uint32_t value, uint32_t multiple)
{
    return (value + multiple - 1) / multiple * multiple;
}

// Space between two 32-bit positions, clamped to 0..size.
uint32_t ClampedDistance(uint32_t to, uint32_t from, uint32_t size)
{
    // Read as signed, the difference survives a counter wrap: to = 16 and from = 0xfffffff0 give
    // 32. When `from` is ahead the result is negative and becomes 0.
    int32_t distance = static_cast<int32_t>(to - from);
    return std::min(static_cast<uint32_t>(std::max(distance, 0)), size);
}

double WaitForSignal(Semaphore& semaphore)
{
    auto start = std::chrono::steady_clock::now();
    semaphore.WaitForSignal();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void ReportRefusedRequest(uint32_t size, uint32_t maxChunkSize)
{
    char message[160];
    std::snprintf(message, sizeof(message),
                  "ThreadedStreamBuffer: a request of %u bytes exceeds the largest chunk of %u bytes; it is refused.",
                  size, maxChunkSize);
    ReportLogMessage(message, 0, "", __LINE__, kLogModeError, 0, 0, 0);
}

void ReportReadPastEnd(uint32_t end, uint32_t available)
{
    char message[160];
    std::snprintf(message, sizeof(message),
                  "ThreadedStreamBuffer: a read up to offset %u goes past the %u bytes available; it is refused.", end,
                  available);
    ReportLogMessage(message, 0, "", __LINE__, kLogModeError, 0, 0, 0);
}
} // namespace

ThreadedStreamBuffer::ThreadedStreamBuffer(Mode mode, uint32_t size)
{
    Create(mode, size);
}

ThreadedStreamBuffer::~ThreadedStreamBuffer()
{
    Destroy();
}

void ThreadedStreamBuffer::Create(Mode mode, uint32_t size)
{
    Destroy();
    m_Mode = mode;
    if (size != 0)
    {
        m_Buffer = static_cast<char*>(VANTO_MALLOC_ALIGNED(kMemUtility, size, 64));
        m_OwnsBuffer = m_Buffer != nullptr;
        m_Size = m_Buffer != nullptr ? size : 0;
    }
    ResetPositions();
    if (mode == kModeThreaded)
    {
        m_WriterSemaphore.Reset();
        m_ReaderSemaphore.Reset();
    }
}

void ThreadedStreamBuffer::CreateReadOnly(const void* data, uint32_t size)
{
    Destroy();
    m_Mode = kModeReadOnly;
    // Never written through: the read-only mode only hands out const pointers to it.
    m_Buffer = static_cast<char*>(const_cast<void*>(data));
    m_Size = size;
    ResetPositions();
    // Set after ResetPositions, which clears it: the whole range then counts as published, so
    // reads up to `size` succeed.
    m_WriterPosition.value.store(size, std::memory_order_release);
    m_Reader.limit = size;
}

void ThreadedStreamBuffer::Destroy()
{
    if (m_OwnsBuffer)
        VANTO_FREE(kMemUtility, m_Buffer);
    m_Mode = kModeReadOnly;
    m_Buffer = nullptr;
    m_Size = 0;
    m_OwnsBuffer = false;
    m_ReaderWaitTime = 0.0;
    m_WriterWaitTime = 0.0;
    ResetPositions();
}

// Relaxed stores order nothing for another thread, so neither side may be running here. The buffer
// and its size are kept.
void ThreadedStreamBuffer::ResetPositions()
{
    m_Reader = SideState();
    m_Writer = SideState();
    m_Writer.limit = m_Size;
    m_ReaderPosition.value.store(0, std::memory_order_relaxed);
    m_WriterPosition.value.store(0, std::memory_order_relaxed);
    m_ReaderWaiting.store(0, std::memory_order_relaxed);
    m_WriterWaiting.store(0, std::memory_order_relaxed);
}

// Half the size is the largest request that cannot get stuck. With 64 bytes and the writer at
// position 32, a request for 33 moves to the start and needs the reader at 33, though only 32
// bytes were written. A request for 32 moves only from an offset above 32, which the reader can
// reach.
bool ThreadedStreamBuffer::IsOversized(uint32_t start, uint32_t end) const
{
    if (end - start <= GetMaxChunkSize())
        return false;
    ReportRefusedRequest(end - start, GetMaxChunkSize());
    return true;
}

void ThreadedStreamBuffer::UpdateWriteLimit(uint32_t readerPosition)
{
    // The writer may run one buffer size ahead of the reader. With 64 bytes, base 64 and the
    // reader at position 48, the limit is 64 + 48 - 64 = 48, so offsets 0 to 47 are free on this
    // lap.
    m_Writer.limit = ClampedDistance(m_Size + readerPosition, m_Writer.base, m_Size);
}

void ThreadedStreamBuffer::UpdateReadLimit(uint32_t writerPosition)
{
    // With 64 bytes and reader base 0, a writer at 88 is a lap ahead and the limit is clamped to
    // 64. A reader that wrapped first, to base 64 with the writer at 48, gets -16, hence 0.
    m_Reader.limit = ClampedDistance(writerPosition, m_Reader.base, m_Size);
}

bool ThreadedStreamBuffer::GetWriteSpace(uint32_t& start, uint32_t& end)
{
    VANTO_ASSERT(m_Mode != kModeReadOnly);
    // An end below start means the sum passed 2^32. The unsigned difference still gives the
    // requested size: 48 + 0xfffffff0 wraps to 32, and 32 - 48 is 0xfffffff0 again.
    if (end < start)
    {
        ReportRefusedRequest(end - start, GetMaxChunkSize());
        return false;
    }
    if (m_Mode == kModeGrowable)
    {
        // An aligned start may lie past the end already; the growth covers the request from there.
        uint32_t growth = std::max(end - std::min(start, m_Size), m_GrowMinimum);
        if (growth > UINT32_MAX - m_Size)
        {
            ReportRefusedRequest(end - start, UINT32_MAX - m_Size);
            return false;
        }
        uint32_t grownSize = m_Size + growth;
        char* grown = static_cast<char*>(VANTO_REALLOC(kMemUtility, m_Buffer, grownSize, 16));
        if (grown == nullptr)
            return false;
        // Members change only after success, so a failed growth keeps the old block on record. The
        // block may move, which makes pointers from earlier requests stale.
        m_Buffer = grown;
        m_OwnsBuffer = true;
        m_Size = grownSize;
        m_Writer.limit = grownSize;
        return true;
    }

    // A larger request could wait forever: moved to the start, it needs the reader past
    // bytes that the writer has not written yet.
    if (IsOversized(start, end))
        return false;
    // Adding the full size to the base skips the tail. With 64 bytes, offset 48 and a request for
    // 24, end is 72: the range becomes 0 to 24 and the position jumps from 48 to 64, so the 16
    // tail bytes count as used.
    if (end > m_Size)
    {
        end -= start;
        start = 0;
        m_Writer.offset = 0;
        m_Writer.base += m_Size;
    }

    uint32_t readerPosition = m_ReaderPosition.value.load(std::memory_order_acquire);
    UpdateWriteLimit(readerPosition);
    uint32_t spins = 0;
    // A wake-up may free too little space, so the limit is checked again after each one.
    while (m_Writer.limit < end)
    {
        if (spins < m_SpinCount)
        {
            ++spins;
            SpinPause();
        }
        else
        {
            BlockWriter(readerPosition);
        }
        readerPosition = m_ReaderPosition.value.load(std::memory_order_acquire);
        UpdateWriteLimit(readerPosition);
    }
    return true;
}

// The waiting flag is set before the other side's position is looked at again, and the
// other side publishes before it looks at the flag: one of the two sees the other, so a
// wake-up is never lost, and one signal answers one wait.
void ThreadedStreamBuffer::BlockWriter(uint32_t seenReaderPosition)
{
    // What is written so far goes out first: a reader waiting for it would otherwise never free the
    // space this side waits for.
    m_WriterPosition.value.exchange(m_Writer.base + m_Writer.offset, std::memory_order_seq_cst);
    m_WriterWaiting.store(1, std::memory_order_seq_cst);
    // If the reader moved in the meantime, this side signals itself and the wait below returns at
    // once. If the reader already cleared the flag, its signal is the one the wait takes.
    if (m_ReaderPosition.value.load(std::memory_order_seq_cst) != seenReaderPosition)
        SignalWriter();
    SignalReader();
    double previousTotal = m_WriterWaitTime;
    if (m_WriterStallCallback != nullptr)
        m_WriterStallCallback(1, previousTotal, previousTotal);
    m_WriterWaitTime += WaitForSignal(m_WriterSemaphore);
    if (m_WriterStallCallback != nullptr)
        m_WriterStallCallback(0, m_WriterWaitTime, previousTotal);
}

void ThreadedStreamBuffer::BlockReader(uint32_t seenWriterPosition)
{
    // Likewise what is read so far is freed first, for a writer waiting for space.
    m_ReaderPosition.value.exchange(m_Reader.base + m_Reader.offset, std::memory_order_seq_cst);
    m_ReaderWaiting.store(1, std::memory_order_seq_cst);
    if (m_WriterPosition.value.load(std::memory_order_seq_cst) != seenWriterPosition)
        SignalReader();
    SignalWriter();
    double previousTotal = m_ReaderWaitTime;
    if (m_ReaderStallCallback != nullptr)
        m_ReaderStallCallback(1, previousTotal, previousTotal);
    m_ReaderWaitTime += WaitForSignal(m_ReaderSemaphore);
    if (m_ReaderStallCallback != nullptr)
        m_ReaderStallCallback(0, m_ReaderWaitTime, previousTotal);
}

// The exchange is a full barrier on both sides of the store: everything written is
// visible before the position, and the position before the reader's flag is looked at.
void ThreadedStreamBuffer::SubmitWrite()
{
    m_WriterPosition.value.exchange(m_Writer.base + m_Writer.offset, std::memory_order_seq_cst);
    SignalReader();
}

bool ThreadedStreamBuffer::GetReadData(uint32_t& start, uint32_t& end)
{
    if (end < start)
    {
        ReportRefusedRequest(end - start, GetMaxChunkSize());
        return false;
    }
    // In growable mode the writer's position moves only in SubmitWrite, so bytes not yet submitted
    // count as unavailable.
    if (m_Mode != kModeThreaded)
    {
        // No other thread will write more: what is not there now never will be.
        UpdateReadLimit(m_WriterPosition.value.load(std::memory_order_acquire));
        if (end <= m_Reader.limit)
            return true;
        ReportReadPastEnd(end, m_Reader.limit);
        return false;
    }

    if (IsOversized(start, end))
        return false;
    // The same test as the writer's, so both wrap at the same request if the sizes match. In a
    // 64-byte ring a 24-byte write at 48 goes to the start, but a reader asking for 8 bytes there
    // would get the skipped tail.
    if (end > m_Size)
    {
        end -= start;
        start = 0;
        m_Reader.offset = 0;
        m_Reader.base += m_Size;
    }

    uint32_t writerPosition = m_WriterPosition.value.load(std::memory_order_acquire);
    UpdateReadLimit(writerPosition);
    uint32_t spins = 0;
    while (m_Reader.limit < end)
    {
        if (spins < m_SpinCount)
        {
            ++spins;
            // A callback that keeps returning true keeps the reader from blocking.
            if (m_ReaderIdleCallback != nullptr && m_ReaderIdleCallback())
                spins = 0;
            else
                SpinPause();
        }
        else
        {
            BlockReader(writerPosition);
        }
        writerPosition = m_WriterPosition.value.load(std::memory_order_acquire);
        UpdateReadLimit(writerPosition);
    }
    return true;
}

void ThreadedStreamBuffer::ReleaseRead()
{
    m_ReaderPosition.value.exchange(m_Reader.base + m_Reader.offset, std::memory_order_seq_cst);
    SignalWriter();
}

void ThreadedStreamBuffer::SignalReader()
{
    // Whoever turns the flag from 1 to 0 sends the signal, so the waiting side and its partner
    // cannot both signal for one wait.
    int32_t waiting = 1;
    if (m_ReaderWaiting.compare_exchange_strong(waiting, 0, std::memory_order_seq_cst))
        m_ReaderSemaphore.Signal();
}

void ThreadedStreamBuffer::SignalWriter()
{
    int32_t waiting = 1;
    if (m_WriterWaiting.compare_exchange_strong(waiting, 0, std::memory_order_seq_cst))
        m_WriterSemaphore.Signal();
}

void* ThreadedStreamBuffer::GetWritePointer(uint32_t size)
{
    // Refused whether or not the space happens to be free now, so that a caller finds out
    // on the first such request, not at a wrap much later.
    if (m_Mode == kModeThreaded && IsOversized(0, size))
        return nullptr;
    uint32_t start = m_Writer.offset;
    uint32_t end = start + size;
    // Within the cached limit no atomic is touched.
    if ((end < start || end > m_Writer.limit) && !GetWriteSpace(start, end))
        return nullptr;
    // The offset moves before the caller has filled the range, and a later request may publish it
    // while waiting. The bytes must therefore be written before the next request or SubmitWrite.
    m_Writer.offset = end;
    return m_Buffer + start;
}

const void* ThreadedStreamBuffer::GetReadPointer(uint32_t size)
{
    if (m_Mode == kModeThreaded && IsOversized(0, size))
        return nullptr;
    uint32_t start = m_Reader.offset;
    uint32_t end = start + size;
    if ((end < start || end > m_Reader.limit) && !GetReadData(start, end))
        return nullptr;
    // The next read request may free these bytes, just as ReleaseRead does, so they must be used
    // or copied before either.
    m_Reader.offset = end;
    return m_Buffer + start;
}

bool ThreadedStreamBuffer::WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    VANTO_ASSERT(chunkSize != 0);
    uint32_t granule = std::max(4u, alignment);
    // Checked before anything is written, so a refused block leaves no partial trace.
    if (m_Mode == kModeThreaded)
    {
        uint32_t largestChunk = RoundUp(std::min(size, chunkSize), granule);
        if (largestChunk > GetMaxChunkSize())
        {
            ReportRefusedRequest(largestChunk, GetMaxChunkSize());
            return false;
        }
    }
    if (!WriteValue(size))
        return false;

    const char* source = static_cast<const char*>(data);
    for (uint32_t written = 0; written < size;)
    {
        uint32_t length = std::min(size - written, chunkSize);
        // Small alignments skip the rounding, so an alignment of 0 never divides. A rounded start
        // may lie past the buffer's end.
        uint32_t start = alignment >= 5 ? RoundUp(m_Writer.offset, alignment) : m_Writer.offset;
        uint32_t end = start + RoundUp(length, granule);
        if (end > m_Writer.limit && !GetWriteSpace(start, end))
            return false;
        std::memcpy(m_Buffer + start, source + written, length);
        // GetWriteSpace moves the offset only on a wrap, so it is advanced here; the marker then
        // lands right behind the padding.
        m_Writer.offset = end;
        if (!WriteValue(kStreamingMarker))
            return false;
        // Publishing per chunk lets a block larger than the ring pass through, as the reader frees
        // chunks while the writer goes on.
        SubmitWrite();
        written += length;
    }
    // Needed for a block of size 0, where the loop never runs and the size word would stay
    // unpublished.
    SubmitWrite();
    return true;
}

bool ThreadedStreamBuffer::ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize)
{
    VANTO_ASSERT(chunkSize != 0);
    uint32_t granule = std::max(4u, alignment);
    if (m_Mode == kModeThreaded)
    {
        uint32_t largestChunk = RoundUp(std::min(size, chunkSize), granule);
        if (largestChunk > GetMaxChunkSize())
        {
            ReportRefusedRequest(largestChunk, GetMaxChunkSize());
            return false;
        }
    }
    // The stored size is stepped over, not compared: the caller's size, alignment and chunk size
    // must equal the writer's.
    if (GetReadPointer(sizeof(uint32_t)) == nullptr)
        return false;

    char* target = static_cast<char*>(destination);
    for (uint32_t read = 0; read < size;)
    {
        uint32_t length = std::min(size - read, chunkSize);
        uint32_t start = alignment >= 5 ? RoundUp(m_Reader.offset, alignment) : m_Reader.offset;
        uint32_t end = start + RoundUp(length, granule);
        if (end > m_Reader.limit && !GetReadData(start, end))
            return false;
        if (target != nullptr)
            std::memcpy(target + read, m_Buffer + start, length);
        m_Reader.offset = end;
        if (GetReadPointer(sizeof(uint32_t)) == nullptr)
            return false;
        ReleaseRead();
        read += length;
    }
    return true;
}

uint32_t ThreadedStreamBuffer::GetCurrentSize() const
{
    return m_Mode == kModeGrowable ? m_Writer.offset : m_Size;
}
