#pragma once

#include "Runtime/Core/Threads/AtomicNode.h"
#include "Runtime/Core/Threads/AtomicPair.h"

// Lock-free LIFO of caller-owned nodes for any number of pushers and poppers. The head
// is {top node, version}; every successful push or pop bumps the version, so a pop whose
// top was taken and pushed back meanwhile fails its compare-and-swap instead of
// installing a stale link (no ABA). Nodes must stay readable while other threads may
// still hold them as their view of the top: recycle them, never return them to the
// system while the stack is in use.
class alignas(16) AtomicStack
{
public:
    AtomicStack() : m_Head{0, 0} {}
    AtomicStack(const AtomicStack&) = delete;
    AtomicStack& operator=(const AtomicStack&) = delete;

    void Push(AtomicNode* node);
    // `first` .. `last` is a chain already linked from first to last.
    void PushAll(AtomicNode* first, AtomicNode* last);
    // The top node, or null when empty.
    AtomicNode* Pop();
    // The whole chain, top first, or null when empty.
    AtomicNode* PopAll();
    bool IsEmpty() const;

private:
    AtomicPair m_Head;
};

static_assert(sizeof(AtomicStack) == 16, "the stack is its 128-bit head");

// Allocated with the "Thread" label, 16-byte aligned, empty; free it with FreeWithThreadLabel.
AtomicStack* CreateAtomicStack();
