#pragma once

#include "Runtime/Core/Threads/AtomicNode.h"
#include "Runtime/Core/Threads/AtomicPair.h"

// Lock-free FIFO of caller-owned nodes for any number of producers and consumers. It
// always holds one dummy node at the head; the first entry's payload lives in the node
// after it. Dequeue hands back the former dummy carrying that payload, and the entry's
// node becomes the new dummy: a node comes back to its caller in a different position
// than it went in. Nodes must stay readable while the queue is in use (recycle them).
class alignas(16) AtomicQueue
{
public:
    explicit AtomicQueue(AtomicNode* dummy);
    AtomicQueue(const AtomicQueue&) = delete;
    AtomicQueue& operator=(const AtomicQueue&) = delete;

    void Enqueue(AtomicNode* node);
    // `first` .. `last` is a chain already linked from first to last.
    void EnqueueAll(AtomicNode* first, AtomicNode* last);
    // A node carrying the oldest entry's payload, now owned by the caller; null when empty.
    AtomicNode* Dequeue();
    bool IsEmpty() const;

private:
    friend void DestroyAtomicQueue(AtomicQueue* queue);

    AtomicPair m_Head; // {dummy node, version}
    AtomicNode* m_Tail;
};

// The queue and its dummy node are allocated with the "Thread" label.
AtomicQueue* CreateAtomicQueue();
// Frees the remaining dummy and the queue; the queue must be empty.
void DestroyAtomicQueue(AtomicQueue* queue);
