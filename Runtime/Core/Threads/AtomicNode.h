#pragma once

#include <cstddef>

// A record of the lock-free stack and queue: the link, then three words of payload.
// Records of other layouts may go on a stack as long as their first word is the link.
//
// A node can be read by a thread whose view of the stack or queue is stale (its
// compare-and-swap then fails), so link and payload go through these atomic accessors:
// plain writes to a node that is not in a container would race with those reads.
struct alignas(16) AtomicNode
{
    static constexpr int kPayloadWords = 3;

    AtomicNode* Next() const { return __atomic_load_n(&m_Next, __ATOMIC_ACQUIRE); }
    void SetNext(AtomicNode* next) { __atomic_store_n(&m_Next, next, __ATOMIC_RELEASE); }

    void* GetData(int index) const { return __atomic_load_n(&m_Data[index], __ATOMIC_RELAXED); }
    void SetData(int index, void* value) { __atomic_store_n(&m_Data[index], value, __ATOMIC_RELAXED); }

private:
    AtomicNode* m_Next;
    void* m_Data[kPayloadWords];
};

static_assert(sizeof(AtomicNode) == 32, "a node is its link and three payload words");
