#include "Runtime/Loading/IntegrationQueue.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Memory/MemoryManager.h"

IntegrationQueue::IntegrationQueue(uint32_t firstBlockBytes, MemLabelIdentifier label, uint32_t byteLimit)
    : m_Label(label), m_ByteLimit(byteLimit)
{
    m_Head = m_Tail = NewBlock(firstBlockBytes);
}

IntegrationQueue::~IntegrationQueue()
{
    Clear();
}

IntegrationQueue::Block* IntegrationQueue::NewBlock(uint32_t capacity)
{
    Block* block = VANTO_NEW(Block, m_Label)();
    block->data = static_cast<uint8_t*>(VANTO_MALLOC(m_Label, capacity));
    block->capacity = capacity;
    m_TotalCapacity.fetch_add(static_cast<int32_t>(capacity), std::memory_order_relaxed);
    return block;
}

void IntegrationQueue::FreeBlock(Block* block)
{
    m_TotalCapacity.fetch_sub(static_cast<int32_t>(block->capacity), std::memory_order_relaxed);
    VANTO_FREE(m_Label, block->data);
    VantoDelete(block, m_Label);
}

void IntegrationQueue::AppendBlock()
{
    // The largest power of two not above 2 × total - 1: the total capacity doubles.
    const uint32_t total = static_cast<uint32_t>(m_TotalCapacity.load(std::memory_order_relaxed));
    uint32_t capacity = 1;
    while (capacity <= (2 * total - 1) / 2)
        capacity <<= 1;
    Block* block = NewBlock(capacity);
    m_Tail->next.store(block, std::memory_order_release);
    m_Tail = block;
}

bool IntegrationQueue::Push(const void* record, uint32_t size)
{
    for (;;)
    {
        Block& tail = *m_Tail;
        const uint32_t write = tail.writePosition.load(std::memory_order_relaxed);
        const uint32_t read = tail.readPosition.load(std::memory_order_acquire);
        const uint32_t offset = write & (tail.capacity - 1);
        const uint32_t held = static_cast<uint32_t>(m_BytesHeld.load(std::memory_order_acquire));
        if (m_ByteLimit - std::min(held, m_ByteLimit) < size)
            return false;
        // Never 0: a full block is replaced before the next push.
        const uint32_t writable = std::min({tail.capacity - offset, tail.capacity + read - write, size});
        // Too little contiguous room: skip it, so that a record never wraps; the reader skips it too.
        const uint32_t advance = writable < size ? writable : size;
        if (writable >= size)
            std::memcpy(tail.data + offset, record, size);
        tail.writePosition.store(write + advance, std::memory_order_release);
        m_BytesHeld.fetch_add(static_cast<int32_t>(advance), std::memory_order_acq_rel);
        // A full block is never written again: the reader frees it once drained.
        if (write + advance - tail.readPosition.load(std::memory_order_acquire) == tail.capacity)
            AppendBlock();
        if (writable >= size)
            return true;
    }
}

const void* IntegrationQueue::Peek(uint32_t size)
{
    for (;;)
    {
        Block& head = *m_Head;
        const uint32_t read = head.readPosition.load(std::memory_order_relaxed);
        const uint32_t write = head.writePosition.load(std::memory_order_acquire);
        const uint32_t offset = read & (head.capacity - 1);
        const uint32_t readable = std::min(head.capacity - offset, write - read);
        if (readable == 0)
        {
            // Empty block: move on once the producer has moved to a later one. Its last write is
            // published before the link, so it is read again after seeing the link.
            Block* next = head.next.load(std::memory_order_acquire);
            if (next == nullptr)
                return nullptr;
            if (head.writePosition.load(std::memory_order_acquire) != write)
                continue;
            m_Head = next;
            FreeBlock(&head);
            continue;
        }
        if (readable < size)
        {
            head.readPosition.store(read + readable, std::memory_order_release);
            m_BytesHeld.fetch_sub(static_cast<int32_t>(readable), std::memory_order_acq_rel);
            continue;
        }
        return head.data + offset;
    }
}

void IntegrationQueue::Pop(uint32_t size)
{
    Block& head = *m_Head;
    head.readPosition.fetch_add(size, std::memory_order_acq_rel);
    m_BytesHeld.fetch_sub(static_cast<int32_t>(size), std::memory_order_acq_rel);
}

bool IntegrationQueue::IsEmpty()
{
    return Peek(1) == nullptr;
}

void IntegrationQueue::Clear()
{
    Block* block = m_Head;
    while (block != nullptr)
    {
        Block* next = block->next.load(std::memory_order_acquire);
        FreeBlock(block);
        block = next;
    }
    m_Head = m_Tail = nullptr;
    m_BytesHeld.store(0, std::memory_order_relaxed);
}
