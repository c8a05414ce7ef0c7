/*
 * Keeps per-object callbacks in singly linked lists whose nodes come from one fixed-block pool,
 * created at start-up and deleted at shutdown. Adding pushes a node with a count of 1 at the head;
 * removing unlinks it and drops that count. A walk first takes one extra count on each node, then
 * calls and releases them in turn, and whichever release reaches 0 returns the block.
 */
#include "Runtime/Objects/ObjectEventList.h"

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/Core/Init/InitCleanup.h"
#include "Runtime/Core/Memory/FixedBlockPool.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Objects/Object.h"

namespace
{
constexpr uint32_t kEventNodeBlockSize = 32;
constexpr uint32_t kEventPoolChunkSize = 4096;
static_assert(sizeof(ObjectEventNode) <= kEventNodeBlockSize);

FixedBlockPool* s_EventPool = nullptr;

void CreateEventPool(void*)
{
    s_EventPool =
        VANTO_NEW(FixedBlockPool, kMemManager)("EventManager", kEventNodeBlockSize, kEventPoolChunkSize, kMemPoolAlloc);
}

void DestroyEventPool(void*)
{
    VantoDelete(s_EventPool, kMemManager);
    s_EventPool = nullptr;
}

InitCleanupRegistrar s_EventPoolRegistrar(&CreateEventPool, &DestroyEventPool, 0);
} // namespace

namespace ObjectEventList
{
void AddEvent(ObjectEventNode*& head, ObjectEventCallback callback, void* userData)
{
    VANTO_ASSERT(s_EventPool != nullptr);
    void* block = s_EventPool->Allocate();
    // Without a block the list stays as it was; HasEvent tells whether the pair got in.
    if (block == nullptr)
        return;
    // Duplicates are not looked for: a pair added twice is called twice and needs two removals.
    ObjectEventNode* node = new (block) ObjectEventNode{userData, head, callback, {1}};
    head = node;
}

void RemoveEvent(ObjectEventNode*& head, ObjectEventCallback callback, void* userData)
{
    // The link is the pointer that leads to the node, so the head and later nodes are unlinked by
    // the same assignment.
    for (ObjectEventNode** link = &head; *link != nullptr; link = &(*link)->next)
    {
        ObjectEventNode* node = *link;
        if (node->callback == callback && node->userData == userData)
        {
            *link = node->next;
            ReleaseNode(node);
            return;
        }
    }
}

bool HasEvent(const ObjectEventNode* head, ObjectEventCallback callback, void* userData)
{
    for (const ObjectEventNode* node = head; node != nullptr; node = node->next)
    {
        if (node->callback == callback && node->userData == userData)
            return true;
    }
    return false;
}

void InvokeEvents(Object* object, int32_t eventKind)
{
    InvokeEvents(object->GetEventList(), object, eventKind);
}

void InvokeEvents(ObjectEventNode* head, Object* object, int32_t eventKind)
{
    // The walk follows a snapshot: a callback that unlinks nodes rewrites next pointers, and
    // following the live links could skip a counted node, which would then never return to the pool.
    dynamic_array<ObjectEventNode*> nodes(kMemTempAlloc);
    for (ObjectEventNode* node = head; node != nullptr; node = node->next)
    {
        node->refCount.fetch_add(1, std::memory_order_acq_rel);
        nodes.push_back(node);
    }

    for (ObjectEventNode* node : nodes)
    {
        // With no other walk under way, 2 means still registered and 1 means an earlier callback
        // removed the node.
        if (node->refCount.load(std::memory_order_acquire) > 1)
            node->callback(node->userData, object, eventKind);
        ReleaseNode(node);
    }
}

void ReleaseNode(ObjectEventNode* node)
{
    // fetch_sub returns the count before the subtraction, so 1 marks the last holder.
    if (node->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        s_EventPool->Deallocate(node);
}
} // namespace ObjectEventList
