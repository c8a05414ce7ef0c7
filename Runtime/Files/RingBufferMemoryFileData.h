#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Threads/Semaphore.h"
#include "Runtime/Files/MemoryFileData.h"

// A stream from one producer thread to one consumer thread in blocks of 32 KB. The producer
// appends (Write; its position is ignored) and hands over each block once it is full; the
// consumer reads at increasing positions, waiting until every byte it asked for has been
// written, and hands back what it has consumed (ReleaseBefore), which the producer reuses.
// With growth limited, at most the block limit's worth of blocks exists and the producer
// waits for a hand-back. Switching waiting off releases every waiting thread with a short
// count.
class RingBufferMemoryFileData final : public MemoryFileData
{
public:
    static constexpr uint64_t kBlockSize = 32768;
    static constexpr uint64_t kDefaultBlockLimit = 4;

    explicit RingBufferMemoryFileData(MemLabelIdentifier label);
    ~RingBufferMemoryFileData() override;

    // No contiguous view exists.
    bool Lock(void** view) override;
    void Unlock(void* view) override;
    // Consumer: 0 at once for a position already handed back.
    uint64_t Read(uint64_t position, uint64_t size, void* buffer) override;
    // Producer: appends; 0 after FinishWriting.
    uint64_t Write(uint64_t position, uint64_t size, const void* data) override;
    void SetSize(uint64_t size) override;
    // Everything written and handed over so far, from the start of the stream.
    uint64_t GetSize() override;
    MemoryFileData* Clone() override;

    // The limit becomes the larger of the limit and the count.
    void SetMaxBlockCount(uint64_t count);
    // On at construction.
    void SetUnlimitedGrowth(bool unlimited);
    // Off releases every waiting producer and consumer; on re-arms waiting (no thread may be
    // waiting then) unless the store is being destroyed.
    void SetWaitingEnabled(bool enabled);
    // Hands back every block that lies wholly before the position.
    void ReleaseBefore(uint64_t position);
    // Hands over the last, partly filled block and ends the stream.
    void FinishWriting();

private:
    // Producer: a handed-back block, a new one, or (waiting) null once producers are stopped.
    uint8_t* TakeBlock();
    void HandOver(uint8_t* block, uint64_t bytes);

    // Producer only.
    uint8_t* m_CurrentBlock = nullptr;
    uint64_t m_Fill = 0;

    Mutex m_FilledMutex; // over the three below
    dynamic_array<uint8_t*> m_FilledBlocks;
    uint64_t m_Start = 0;     // stream position of the first byte of the first filled block
    uint64_t m_Available = 0; // bytes held in the filled blocks

    Mutex m_FreeMutex; // over the three below
    dynamic_array<uint8_t*> m_FreeBlocks;
    uint64_t m_BlocksAllocated = 0;
    uint64_t m_BlockLimit = kDefaultBlockLimit;

    std::atomic<bool> m_UnlimitedGrowth{true};
    std::atomic<bool> m_WritingFinished{false};
    std::atomic<bool> m_ProducersStoppedForGood{false};
    std::atomic<bool> m_ProducersStopped{false};
    Semaphore m_FreeBlockSemaphore;
    std::atomic<bool> m_ConsumersStoppedForGood{false};
    std::atomic<bool> m_ConsumersStopped{false};
    Semaphore m_DataSemaphore;
};
