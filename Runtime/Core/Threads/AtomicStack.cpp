/*
 * Changes to the head go through a compare-and-swap loop: read the head as a first guess, build
 * its replacement, swap it in if both halves still match. A failed swap returns the head it found,
 * which becomes the next guess. Both pops leave an empty stack without swapping.
 */
#include "Runtime/Core/Threads/AtomicStack.h"

#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"

void AtomicStack::Push(AtomicNode* node)
{
    PushAll(node, node);
}

void AtomicStack::PushAll(AtomicNode* first, AtomicNode* last)
{
    AtomicPair expected = AtomicPairOps::Read(m_Head);
    for (;;)
    {
        // Written before the swap, since after it another thread may already follow this link;
        // redone on each retry because the top has changed.
        last->SetNext(reinterpret_cast<AtomicNode*>(expected.first));
        AtomicPair desired{reinterpret_cast<uint64_t>(first), expected.second + 1};
        AtomicPair seen = AtomicPairOps::CompareAndSwap(m_Head, expected, desired);
        if (seen == expected)
            return;
        expected = seen;
    }
}

AtomicNode* AtomicStack::Pop()
{
    AtomicPair expected = AtomicPairOps::Read(m_Head);
    while (expected.first != 0)
    {
        AtomicNode* top = reinterpret_cast<AtomicNode*>(expected.first);
        // With the head at {A, 5} and A linked to B, this is {B, 6}.
        AtomicPair desired{reinterpret_cast<uint64_t>(top->Next()), expected.second + 1};
        AtomicPair seen = AtomicPairOps::CompareAndSwap(m_Head, expected, desired);
        if (seen == expected)
            return top;
        expected = seen;
    }
    return nullptr;
}

AtomicNode* AtomicStack::PopAll()
{
    AtomicPair expected = AtomicPairOps::Read(m_Head);
    while (expected.first != 0)
    {
        AtomicPair seen = AtomicPairOps::CompareAndSwap(m_Head, expected, AtomicPair{0, expected.second + 1});
        if (seen == expected)
            return reinterpret_cast<AtomicNode*>(expected.first);
        expected = seen;
    }
    return nullptr;
}

bool AtomicStack::IsEmpty() const
{
    // Looks at the pointer half alone; under concurrent use the answer may be outdated on return.
    return __atomic_load_n(&m_Head.first, __ATOMIC_ACQUIRE) == 0;
}

AtomicStack* CreateAtomicStack()
{
    void* memory = VANTO_MALLOC_ALIGNED(kMemThread, sizeof(AtomicStack), 16);
    return new (memory) AtomicStack();
}
