#include "Runtime/Navigation/Mesh/dtSearchNodes.h"

#include "Runtime/Navigation/Mesh/dtNavMemory.h"

namespace
{
uint32_t HashRef(dtNavRef ref, int32_t hashSize)
{
    uint64_t h = ~ref + (ref << 18);
    h = h ^ (h >> 31);
    h = h * 21;
    h = h ^ (h >> 11);
    h = h * 65;
    h = h ^ (h >> 22);
    return static_cast<uint32_t>(h) & static_cast<uint32_t>(hashSize - 1);
}

void SiftUp(dtOpenHeap& heap, int32_t index, dtSearchNode* node)
{
    while (index > 0)
    {
        const int32_t parent = (index - 1) / 2;
        if (!(heap.heap[parent]->total > node->total))
            break;
        heap.heap[index] = heap.heap[parent];
        index = parent;
    }
    heap.heap[index] = node;
}

void SiftDown(dtOpenHeap& heap, int32_t index, dtSearchNode* node)
{
    int32_t child = index * 2 + 1;
    while (child < heap.size)
    {
        if (child + 1 < heap.size && heap.heap[child]->total > heap.heap[child + 1]->total)
            ++child;
        heap.heap[index] = heap.heap[child];
        index = child;
        child = index * 2 + 1;
    }
    SiftUp(heap, index, node);
}
} // namespace

bool initNodePool(dtSearchNodePool& pool, int32_t maxNodes, int32_t hashSize)
{
    pool = dtSearchNodePool{};
    pool.nodes = static_cast<dtSearchNode*>(navAlloc(sizeof(dtSearchNode) * size_t(maxNodes > 0 ? maxNodes : 1)));
    pool.next = static_cast<uint16_t*>(navAlloc(sizeof(uint16_t) * size_t(maxNodes > 0 ? maxNodes : 1)));
    pool.buckets = static_cast<uint16_t*>(navAlloc(sizeof(uint16_t) * size_t(hashSize)));
    if (pool.nodes == nullptr || pool.next == nullptr || pool.buckets == nullptr)
    {
        freeNodePool(pool);
        return false;
    }
    pool.maxNodes = maxNodes;
    pool.hashSize = hashSize;
    for (int32_t i = 0; i < maxNodes; ++i)
        pool.nodes[i] = dtSearchNode{};
    clearNodePool(pool);
    return true;
}

void freeNodePool(dtSearchNodePool& pool)
{
    navFree(pool.nodes);
    navFree(pool.next);
    navFree(pool.buckets);
    pool = dtSearchNodePool{};
}

void clearNodePool(dtSearchNodePool& pool)
{
    for (int32_t i = 0; i < pool.hashSize; ++i)
        pool.buckets[i] = kNodeNull;
    pool.nodeCount = 0;
}

dtSearchNode* lookupNode(const dtSearchNodePool& pool, dtNavRef ref)
{
    for (uint16_t i = pool.buckets[HashRef(ref, pool.hashSize)]; i != kNodeNull; i = pool.next[i])
    {
        if (pool.nodes[i].ref == ref)
            return &pool.nodes[i];
    }
    return nullptr;
}

dtSearchNode* nodeFor(dtSearchNodePool& pool, dtNavRef ref)
{
    const uint32_t bucket = HashRef(ref, pool.hashSize);
    for (uint16_t i = pool.buckets[bucket]; i != kNodeNull; i = pool.next[i])
    {
        if (pool.nodes[i].ref == ref)
            return &pool.nodes[i];
    }
    if (pool.nodeCount >= pool.maxNodes)
        return nullptr;
    const uint16_t index = static_cast<uint16_t>(pool.nodeCount++);
    dtSearchNode& node = pool.nodes[index];
    node.cost = 0.0f;
    node.total = 0.0f;
    node.ref = ref;
    node.parentAndFlags = 0;
    pool.next[index] = pool.buckets[bucket];
    pool.buckets[bucket] = index;
    return &node;
}

bool initOpenHeap(dtOpenHeap& heap, int32_t maxNodes)
{
    heap = dtOpenHeap{};
    heap.heap = static_cast<dtSearchNode**>(navAlloc(sizeof(dtSearchNode*) * size_t(maxNodes + 1)));
    if (heap.heap == nullptr)
        return false;
    heap.capacity = maxNodes + 1;
    return true;
}

void freeOpenHeap(dtOpenHeap& heap)
{
    navFree(heap.heap);
    heap = dtOpenHeap{};
}

void pushNode(dtOpenHeap& heap, dtSearchNode* node)
{
    // A node is pushed at most once while open and the pool holds at most capacity - 1 nodes.
    ++heap.size;
    SiftUp(heap, heap.size - 1, node);
}

dtSearchNode* popNode(dtOpenHeap& heap)
{
    dtSearchNode* root = heap.heap[0];
    --heap.size;
    if (heap.size > 0)
        SiftDown(heap, 0, heap.heap[heap.size]);
    return root;
}

void modifyNode(dtOpenHeap& heap, dtSearchNode* node)
{
    for (int32_t i = 0; i < heap.size; ++i)
    {
        if (heap.heap[i] == node)
        {
            SiftUp(heap, i, node);
            return;
        }
    }
}
