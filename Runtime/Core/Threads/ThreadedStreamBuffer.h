#pragma once

#include <atomic>
#include <cstdint>
#include <cstring>

#include "Runtime/Core/Threads/Semaphore.h"

// A byte stream from one writer thread to one reader thread.
//
// Ring mode: a fixed circular buffer with lock-free positions. Each side reserves a
// contiguous range (a range that does not fit before the end moves whole to the start),
// fills or reads it, advances its offset and publishes at the end of a command. A side
// blocks only when the buffer is full (writer) or empty (reader), after a bounded spin.
// Single requests must stay at or below GetMaxChunkSize(); larger ones are refused with
// an error, since they could wait forever. Blocks larger than that go through the
// streaming functions, chunk by chunk.
//
// Growable mode: a single-threaded byte buffer that grows while it is written.
// Read-only mode: reads bytes owned by someone else; also the empty state.
class alignas(64) ThreadedStreamBuffer
{
public:
    enum Mode : int32_t
    {
        kModeThreaded = 0,
        kModeReadOnly = 1,
        kModeGrowable = 2,
    };

    // Called with 1 when a side starts blocking, then with (0, new total, old total) of
    // that side's wait time in seconds when it resumes.
    using StallCallback = void (*)(int stalling, double totalWaitTime, double previousTotalWaitTime);
    // Called by a reader spinning on an empty buffer; true starts the spin over.
    using IdleCallback = bool (*)();

    static constexpr uint32_t kGrowMinimum = 8192;
    static constexpr uint32_t kSpinCount = 10000;
    static constexpr uint32_t kStreamingMarker = 1234;

    ThreadedStreamBuffer() = default;
    ThreadedStreamBuffer(Mode mode, uint32_t size);
    ~ThreadedStreamBuffer();
    ThreadedStreamBuffer(const ThreadedStreamBuffer&) = delete;
    ThreadedStreamBuffer& operator=(const ThreadedStreamBuffer&) = delete;

    // The buffer ("Utility" memory) is allocated only with a size.
    void Create(Mode mode, uint32_t size);
    // Reads `size` bytes at `data`, which the caller keeps alive.
    void CreateReadOnly(const void* data, uint32_t size);
    // Back to the empty read-only state; frees an owned buffer.
    void Destroy();
    void ResetPositions();

    // Writer side: makes [start, end) writable, moving it to offset 0 when it does not fit
    // before the end. The caller then writes and advances its offset (SetWriteOffset).
    [[nodiscard]] bool GetWriteSpace(uint32_t& start, uint32_t& end);
    // Publishes what was written and wakes a waiting reader.
    void SubmitWrite();
    // Reader side: waits until [start, end) is readable, moving it to offset 0 on wrap.
    [[nodiscard]] bool GetReadData(uint32_t& start, uint32_t& end);
    // Publishes what was read and wakes a waiting writer.
    void ReleaseRead();

    void SignalReader();
    void SignalWriter();

    // Reserve `size` bytes at the side's offset and advance past them; null when refused.
    void* GetWritePointer(uint32_t size);
    const void* GetReadPointer(uint32_t size);

    template <typename T> bool WriteValue(const T& value)
    {
        void* destination = GetWritePointer(sizeof(T));
        if (destination != nullptr)
            std::memcpy(destination, &value, sizeof(T));
        return destination != nullptr;
    }

    template <typename T> bool ReadValue(T& value)
    {
        const void* source = GetReadPointer(sizeof(T));
        if (source != nullptr)
            std::memcpy(&value, source, sizeof(T));
        return source != nullptr;
    }

    // A block of any size as a size word, then chunks of at most `chunkSize` bytes, each
    // starting at a multiple of `alignment` (when 5 or more), padded to a multiple of
    // max(4, alignment) and followed by a marker. Every chunk is published on its own.
    [[nodiscard]] bool WriteStreamingData(const void* data, uint32_t size, uint32_t alignment, uint32_t chunkSize);
    // The mirror; a null destination skips the block.
    [[nodiscard]] bool ReadStreamingData(void* destination, uint32_t size, uint32_t alignment, uint32_t chunkSize);

    Mode GetMode() const { return m_Mode; }
    // The written size in growable mode, otherwise the buffer size.
    uint32_t GetCurrentSize() const;
    uint32_t GetBufferSize() const { return m_Size; }
    char* GetBuffer() const { return m_Buffer; }
    // The largest request a ring buffer serves in one piece.
    uint32_t GetMaxChunkSize() const { return m_Size / 2; }

    uint32_t GetWriteOffset() const { return m_Writer.offset; }
    void SetWriteOffset(uint32_t offset) { m_Writer.offset = offset; }
    uint32_t GetReadOffset() const { return m_Reader.offset; }
    void SetReadOffset(uint32_t offset) { m_Reader.offset = offset; }

    void SetReaderStallCallback(StallCallback callback) { m_ReaderStallCallback = callback; }
    void SetWriterStallCallback(StallCallback callback) { m_WriterStallCallback = callback; }
    void SetReaderIdleCallback(IdleCallback callback) { m_ReaderIdleCallback = callback; }
    double GetReaderWaitTime() const { return m_ReaderWaitTime; }
    double GetWriterWaitTime() const { return m_WriterWaitTime; }

private:
    // A side's private view: positions are base + offset, the base growing by the buffer
    // size at every wrap; the limit is how far the side may go without looking again.
    struct alignas(64) SideState
    {
        uint32_t offset = 0;
        uint32_t limit = 0;
        uint32_t base = 0;
    };

    // Published positions are 32-bit counters compared by difference, so they may wrap.
    struct alignas(64) PublishedPosition
    {
        std::atomic<uint32_t> value{0};
    };

    void UpdateWriteLimit(uint32_t readerPosition);
    void UpdateReadLimit(uint32_t writerPosition);
    bool IsOversized(uint32_t start, uint32_t end) const;
    void BlockWriter(uint32_t seenReaderPosition);
    void BlockReader(uint32_t seenWriterPosition);

    Mode m_Mode = kModeReadOnly;
    char* m_Buffer = nullptr;
    uint32_t m_Size = 0;
    uint32_t m_GrowMinimum = kGrowMinimum;
    uint32_t m_SpinCount = kSpinCount;
    bool m_OwnsBuffer = false;
    Semaphore m_WriterSemaphore;
    Semaphore m_ReaderSemaphore;
    std::atomic<int32_t> m_WriterWaiting{0};
    std::atomic<int32_t> m_ReaderWaiting{0};
    double m_ReaderWaitTime = 0.0;
    double m_WriterWaitTime = 0.0;

    PublishedPosition m_ReaderPosition;
    PublishedPosition m_WriterPosition;
    SideState m_Reader;
    SideState m_Writer;

    StallCallback m_ReaderStallCallback = nullptr;
    StallCallback m_WriterStallCallback = nullptr;
    IdleCallback m_ReaderIdleCallback = nullptr;
};
