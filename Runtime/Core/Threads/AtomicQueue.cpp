#include "Runtime/Core/Threads/AtomicQueue.h"

#include <new>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

AtomicQueue::AtomicQueue(AtomicNode* dummy) : m_Head{reinterpret_cast<uint64_t>(dummy), 0}, m_Tail(dummy)
{
    dummy->SetNext(nullptr);
}

void AtomicQueue::Enqueue(AtomicNode* node)
{
    EnqueueAll(node, node);
}

void AtomicQueue::EnqueueAll(AtomicNode* first, AtomicNode* last)
{
    last->SetNext(nullptr);
    // Acquire as well as release: the previous producer's null link on the old tail
    // must be ordered before the link written here.
    AtomicNode* previous = __atomic_exchange_n(&m_Tail, last, __ATOMIC_ACQ_REL);
    previous->SetNext(first);
}

AtomicNode* AtomicQueue::Dequeue()
{
    AtomicPair expected = AtomicPairOps::Read(m_Head);
    for (;;)
    {
        AtomicNode* head = reinterpret_cast<AtomicNode*>(expected.first);
        AtomicNode* next = head->Next();
        if (next == nullptr)
            return nullptr;

        // Copied before the swap: once `next` is the dummy, a later dequeue overwrites it.
        void* payload[AtomicNode::kPayloadWords];
        for (int i = 0; i < AtomicNode::kPayloadWords; ++i)
            payload[i] = next->GetData(i);

        AtomicPair desired{reinterpret_cast<uint64_t>(next), expected.second + 1};
        AtomicPair seen = AtomicPairOps::CompareAndSwap(m_Head, expected, desired);
        if (seen == expected)
        {
            for (int i = 0; i < AtomicNode::kPayloadWords; ++i)
                head->SetData(i, payload[i]);
            return head;
        }
        expected = seen;
    }
}

bool AtomicQueue::IsEmpty() const
{
    const AtomicNode* head = reinterpret_cast<const AtomicNode*>(__atomic_load_n(&m_Head.first, __ATOMIC_ACQUIRE));
    return head->Next() == nullptr;
}

AtomicQueue* CreateAtomicQueue()
{
    void* memory = VANTO_MALLOC_ALIGNED(kMemThread, sizeof(AtomicQueue), 16);
    void* dummy = VANTO_MALLOC_ALIGNED(kMemThread, sizeof(AtomicNode), 16);
    if (memory == nullptr || dummy == nullptr)
    {
        FreeWithThreadLabel(memory);
        FreeWithThreadLabel(dummy);
        return nullptr;
    }
    return new (memory) AtomicQueue(new (dummy) AtomicNode());
}

void DestroyAtomicQueue(AtomicQueue* queue)
{
    if (queue == nullptr)
        return;
    VANTO_ASSERT(queue->IsEmpty());
    FreeWithThreadLabel(queue->m_Tail);
    queue->~AtomicQueue();
    FreeWithThreadLabel(queue);
}
