#pragma once

#include <cstdint>

#include "Runtime/Navigation/Mesh/dtNavTypes.h"

// One polygon or off-mesh link reached by a search.
struct dtSearchNode
{
    // Where the search entered it: on the portal it was first reached through.
    float position[3];
    float cost;
    // cost + heuristic: the heap's key.
    float total;
    // Bits 0-29 the index plus one of the parent node (0 none); bit 30 open, bit 31 closed.
    uint32_t parentAndFlags;
    dtNavRef ref;
};

constexpr uint32_t kNodeParentMask = 0x3FFFFFFFu;
constexpr uint32_t kNodeOpen = 0x40000000u;
constexpr uint32_t kNodeClosed = 0x80000000u;
constexpr uint16_t kNodeNull = 0xFFFF;

// Nodes by reference in a fixed array with hash chains; handing out stops when the array is full.
struct dtSearchNodePool
{
    dtSearchNode* nodes = nullptr;
    uint16_t* next = nullptr;
    uint16_t* buckets = nullptr;
    int32_t maxNodes = 0;
    int32_t hashSize = 0;
    int32_t nodeCount = 0;
};

// Allocates through navAlloc; false (with nothing kept) when an allocation fails.
bool initNodePool(dtSearchNodePool& pool, int32_t maxNodes, int32_t hashSize);
void freeNodePool(dtSearchNodePool& pool);
void clearNodePool(dtSearchNodePool& pool);
// The node of ref, made when missing; null when the pool is full.
dtSearchNode* nodeFor(dtSearchNodePool& pool, dtNavRef ref);
dtSearchNode* lookupNode(const dtSearchNodePool& pool, dtNavRef ref);
inline uint32_t nodeIndex(const dtSearchNodePool& pool, const dtSearchNode* node)
{
    return static_cast<uint32_t>(node - pool.nodes) + 1;
}
inline dtSearchNode* nodeAtIndex(const dtSearchNodePool& pool, uint32_t index)
{
    return index == 0 ? nullptr : &pool.nodes[index - 1];
}
inline dtSearchNode* parentOf(const dtSearchNodePool& pool, const dtSearchNode& node)
{
    return nodeAtIndex(pool, node.parentAndFlags & kNodeParentMask);
}
inline void setParent(dtSearchNode& node, uint32_t parentIndex)
{
    node.parentAndFlags = (node.parentAndFlags & ~kNodeParentMask) | (parentIndex & kNodeParentMask);
}

// A binary min-heap of nodes on their total.
struct dtOpenHeap
{
    dtSearchNode** heap = nullptr;
    int32_t capacity = 0;
    int32_t size = 0;
};

bool initOpenHeap(dtOpenHeap& heap, int32_t maxNodes);
void freeOpenHeap(dtOpenHeap& heap);
void pushNode(dtOpenHeap& heap, dtSearchNode* node);
dtSearchNode* popNode(dtOpenHeap& heap);
// Moves a node whose total fell toward the root.
void modifyNode(dtOpenHeap& heap, dtSearchNode* node);
