#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemLabel.h"

// An unbounded FIFO of fixed-size records from one producer thread to one consumer thread, kept in
// a chain of ring blocks that double in size. No lock: the producer owns the tail, the consumer the
// head, and the positions they share are atomic.
class IntegrationQueue
{
public:
    IntegrationQueue(uint32_t firstBlockBytes, MemLabelIdentifier label, uint32_t byteLimit = 0xFFFFFFFFu);
    ~IntegrationQueue();
    IntegrationQueue(const IntegrationQueue&) = delete;
    IntegrationQueue& operator=(const IntegrationQueue&) = delete;

    // Producer. False only when the byte limit is reached and the record is dropped.
    bool Push(const void* record, uint32_t size);
    // Consumer: the next record without taking it; null when the queue is empty.
    const void* Peek(uint32_t size);
    // Consumer: takes the record Peek returned.
    void Pop(uint32_t size);
    bool IsEmpty();
    // Frees every block; neither side may be using the queue.
    void Clear();

    int32_t GetTotalCapacity() const { return m_TotalCapacity.load(std::memory_order_relaxed); }

private:
    struct Block
    {
        uint8_t* data;
        uint32_t capacity; // a power of two
        std::atomic<uint32_t> readPosition{0};
        std::atomic<uint32_t> writePosition{0};
        std::atomic<Block*> next{nullptr};
    };

    Block* NewBlock(uint32_t capacity);
    void FreeBlock(Block* block);
    void AppendBlock();

    MemLabelIdentifier m_Label;
    uint32_t m_ByteLimit;
    std::atomic<int32_t> m_TotalCapacity{0};
    std::atomic<int32_t> m_BytesHeld{0};
    Block* m_Head = nullptr; // consumer side
    Block* m_Tail = nullptr; // producer side
};
