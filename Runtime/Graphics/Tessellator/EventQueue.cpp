/*
 * Orders sweep events by merging two sources: an array sorted once by Initialize and a heap for
 * vertices inserted later. Insert routes by phase and returns negative handles for the array,
 * positive ones for the heap, and Delete routes by that sign. Minimum and ExtractMinimum compare
 * the heads of both. The heap links positions and handles in both directions, so a vertex can be
 * removed from the middle. Initialize must run before extraction, since until then only the still
 * empty heap is consulted.
 */
#include "Runtime/Graphics/Tessellator/EventQueue.h"

#include <climits>
#include <cstdint>
#include <utility>

#include "Runtime/Graphics/Tessellator/TessellatorAllocator.h"
#include "Runtime/Graphics/Tessellator/TessellatorGeometry.h"

namespace
{
constexpr uint32_t kEventQueueFirstSeed = 2016473283u;
constexpr uint32_t kEventQueueSeedMultiplier = 1539415821u;
// Ranges of at most this many elements are finished by insertion sort.
constexpr ptrdiff_t kEventQueueInsertionRange = 10;
// The larger part of every split is pushed, so the stack never holds more than log2(count) ranges.
constexpr int kEventQueueSortStack = 64;

template <typename T> T* AllocateArray(const TessellatorAllocator& hooks, size_t count)
{
    return static_cast<T*>(hooks.allocate(hooks.userData, count * sizeof(T)));
}

// On failure the old array and the caller's pointer stay valid. Without a reallocation hook the
// initial capacity is final.
template <typename T> bool GrowArray(const TessellatorAllocator& hooks, T*& array, size_t count)
{
    if (hooks.reallocate == nullptr)
        return false;
    void* grown = hooks.reallocate(hooks.userData, array, count * sizeof(T));
    if (grown == nullptr)
        return false;
    array = static_cast<T*>(grown);
    return true;
}

// Descending order puts the minimum last, where extraction takes it from.
bool EventQueueSortsAfter(MeshVertex** a, MeshVertex** b)
{
    // True when a is strictly smaller than b. Equal vertices give false in both helpers, which
    // stops the partition scans at keys equal to the pivot.
    return !VertexLessEqual(**b, **a);
}

bool EventQueueSortsBefore(MeshVertex** a, MeshVertex** b)
{
    return !VertexLessEqual(**a, **b);
}

// Quicksort with its own stack instead of recursion; both ends of a range are inclusive. It moves
// pointers to key slots, never the keys, so array handles keep naming the same slot.
void SortDescending(MeshVertex*** first, MeshVertex*** last)
{
    struct Range
    {
        MeshVertex*** p;
        MeshVertex*** r;
    };
    Range stack[kEventQueueSortStack];
    int top = 0;
    stack[top++] = {first, last};
    uint32_t seed = kEventQueueFirstSeed;
    while (top > 0)
    {
        --top;
        MeshVertex*** p = stack[top].p;
        MeshVertex*** r = stack[top].r;
        while (r - p > kEventQueueInsertionRange)
        {
            // The sequence starts from a fixed seed, so equal input is partitioned the same way on
            // each run.
            seed = seed * kEventQueueSeedMultiplier + 1u;
            MeshVertex*** i = p + seed % static_cast<uint32_t>(r - p + 1);
            MeshVertex** pivot = *i;
            *i = *p;
            *p = pivot;
            // The pivot now sits at p, where it stops the first upward scan and bounds the
            // downward one. Both cursors start one step outside because the scans move before they
            // compare.
            i = p - 1;
            MeshVertex*** j = r + 1;
            do
            {
                do
                {
                    ++i;
                } while (EventQueueSortsBefore(*i, pivot));
                do
                {
                    --j;
                } while (EventQueueSortsAfter(*j, pivot));
                std::swap(*i, *j);
            } while (i < j);
            std::swap(*i, *j); // undo the last swap
            // If the cursors met on one slot, it holds a key equal to the pivot and belongs to
            // neither part.
            if (i - p < r - j)
            {
                stack[top++] = {j + 1, r};
                r = i - 1;
            }
            else
            {
                stack[top++] = {p, i - 1};
                p = j + 1;
            }
        }
        for (MeshVertex*** i = p + 1; i <= r; ++i)
        {
            MeshVertex** moving = *i;
            MeshVertex*** j = i;
            for (; j > p && EventQueueSortsAfter(*(j - 1), moving); --j)
                *j = *(j - 1);
            *j = moving;
        }
    }
}
} // namespace

EventHeap* EventHeap::Create(const TessellatorAllocator& hooks, int capacity)
{
    // The upper bound lets the capacity double once without overflowing int.
    if (capacity < 1 || capacity > INT_MAX / 2)
        return nullptr;
    EventHeap* heap = NewWithHooks<EventHeap>(hooks, hooks, capacity);
    if (heap == nullptr)
        return nullptr;
    // One extra element each, because positions and handles count from 1; handle 0 marks the end
    // of the free list.
    heap->m_Nodes = AllocateArray<Node>(hooks, static_cast<size_t>(capacity) + 1);
    heap->m_Handles = AllocateArray<HandleSlot>(hooks, static_cast<size_t>(capacity) + 1);
    if (heap->m_Nodes == nullptr || heap->m_Handles == nullptr)
    {
        // Destroy accepts a half-built heap, so one path covers either array failing.
        Destroy(heap);
        return nullptr;
    }
    heap->m_Nodes[1].handle = 1;
    heap->m_Handles[1] = {nullptr, 0};
    return heap;
}

void EventHeap::Destroy(EventHeap* heap)
{
    if (heap == nullptr)
        return;
    const TessellatorAllocator& hooks = heap->m_Hooks;
    if (heap->m_Nodes != nullptr)
        hooks.free(hooks.userData, heap->m_Nodes);
    if (heap->m_Handles != nullptr)
        hooks.free(hooks.userData, heap->m_Handles);
    DeleteWithHooks(hooks, heap);
}

// Moves smaller children up into the gap and writes the moving handle once at the end. The
// children of position 3 are 6 and 7. Each move also updates the slot's node, without which Delete
// would look in the wrong place.
void EventHeap::SiftDown(int position)
{
    const int moving = m_Nodes[position].handle;
    for (;;)
    {
        int child = position << 1;
        // The right child is read only when it exists, that is when child < m_Size.
        if (child < m_Size &&
            VertexLessEqual(*m_Handles[m_Nodes[child + 1].handle].key, *m_Handles[m_Nodes[child].handle].key))
            ++child;
        if (child > m_Size || VertexLessEqual(*m_Handles[moving].key, *m_Handles[m_Nodes[child].handle].key))
        {
            m_Nodes[position].handle = moving;
            m_Handles[moving].node = position;
            return;
        }
        m_Nodes[position].handle = m_Nodes[child].handle;
        m_Handles[m_Nodes[position].handle].node = position;
        position = child;
    }
}

void EventHeap::SiftUp(int position)
{
    const int moving = m_Nodes[position].handle;
    for (;;)
    {
        const int parent = position >> 1;
        const int parentHandle = m_Nodes[parent].handle;
        if (parent == 0 || VertexLessEqual(*m_Handles[parentHandle].key, *m_Handles[moving].key))
        {
            m_Nodes[position].handle = moving;
            m_Handles[moving].node = position;
            return;
        }
        m_Nodes[position].handle = parentHandle;
        m_Handles[parentHandle].node = position;
        position = parent;
    }
}

void EventHeap::Initialize()
{
    // Works from the last position to the root, so both subtrees are already heaps when their
    // parent sinks.
    for (int i = m_Size; i >= 1; --i)
        SiftDown(i);
    m_Initialized = true;
}

int EventHeap::Insert(MeshVertex* vertex)
{
    const int position = m_Size + 1;
    if (position > m_Capacity)
    {
        if (m_Capacity > INT_MAX / 2)
            return kNoQueueHandle;
        const size_t grown = static_cast<size_t>(m_Capacity) * 2 + 1;
        // If the second array cannot grow, the first is merely larger than m_Capacity says, and
        // the heap stays usable.
        if (!GrowArray(m_Hooks, m_Nodes, grown) || !GrowArray(m_Hooks, m_Handles, grown))
            return kNoQueueHandle;
        m_Capacity *= 2;
    }
    m_Size = position;
    int handle;
    // An empty free list means slots 1..m_Size - 1 are all in use, so the new position is also the
    // next unused handle.
    if (m_FreeList == 0)
    {
        handle = position;
        m_HandlesIssued = handle;
    }
    else
    {
        handle = m_FreeList;
        m_FreeList = m_Handles[handle].node;
    }
    m_Nodes[position].handle = handle;
    m_Handles[handle] = {vertex, position};
    // Before Initialize vertices are just appended; the order is built in one pass there.
    if (m_Initialized)
        SiftUp(position);
    return handle;
}

MeshVertex* EventHeap::ExtractMinimum()
{
    if (m_Size == 0)
        return nullptr;
    const int minimumHandle = m_Nodes[1].handle;
    MeshVertex* minimum = m_Handles[minimumHandle].key;
    m_Nodes[1].handle = m_Nodes[m_Size].handle;
    // Must precede the write that frees the slot: with one vertex left, the moved handle is the
    // minimum itself and the later write has to win.
    m_Handles[m_Nodes[1].handle].node = 1;
    m_Handles[minimumHandle] = {nullptr, m_FreeList};
    m_FreeList = minimumHandle;
    if (--m_Size > 0)
        SiftDown(1);
    return minimum;
}

void EventHeap::Delete(int handle)
{
    // A freed slot has a null key, so deleting the same handle twice does nothing until the slot
    // is reused.
    if (handle < 1 || handle > m_HandlesIssued || m_Handles[handle].key == nullptr)
        return;
    const int position = m_Handles[handle].node;
    if (position < 1 || position > m_Size || m_Nodes[position].handle != handle)
        return;
    m_Nodes[position].handle = m_Nodes[m_Size].handle;
    m_Handles[m_Nodes[position].handle].node = position;
    if (position <= --m_Size)
    {
        // The vertex moved in from the end may come from another subtree, so it can be smaller
        // than its new parent and need to rise instead of sink.
        if (position <= 1 ||
            VertexLessEqual(*m_Handles[m_Nodes[position >> 1].handle].key, *m_Handles[m_Nodes[position].handle].key))
            SiftDown(position);
        else
            SiftUp(position);
    }
    m_Handles[handle] = {nullptr, m_FreeList};
    m_FreeList = handle;
}

EventQueue* EventQueue::Create(const TessellatorAllocator& hooks, int capacity)
{
    if (capacity < 1 || capacity > INT_MAX / 2)
        return nullptr;
    EventQueue* queue = NewWithHooks<EventQueue>(hooks, hooks, capacity);
    if (queue == nullptr)
        return nullptr;
    queue->m_Heap = EventHeap::Create(hooks, capacity);
    queue->m_Keys = AllocateArray<MeshVertex*>(hooks, static_cast<size_t>(capacity));
    if (queue->m_Heap == nullptr || queue->m_Keys == nullptr)
    {
        Destroy(queue);
        return nullptr;
    }
    return queue;
}

// Frees the arrays and the heap but not the vertices, which the queue only points to.
void EventQueue::Destroy(EventQueue* queue)
{
    if (queue == nullptr)
        return;
    const TessellatorAllocator& hooks = queue->m_Hooks;
    EventHeap::Destroy(queue->m_Heap);
    if (queue->m_Keys != nullptr)
        hooks.free(hooks.userData, queue->m_Keys);
    if (queue->m_Order != nullptr)
        hooks.free(hooks.userData, queue->m_Order);
    DeleteWithHooks(hooks, queue);
}

int EventQueue::Insert(MeshVertex* vertex)
{
    if (m_Initialized)
        return m_Heap->Insert(vertex);
    const int position = m_Size;
    // Grows one insertion early: with capacity 4 the fourth vertex already doubles it to 8.
    if (position + 1 >= m_Capacity)
    {
        if (m_Capacity > INT_MAX / 2 || !GrowArray(m_Hooks, m_Keys, static_cast<size_t>(m_Capacity) * 2))
            return kNoQueueHandle;
        m_Capacity *= 2;
    }
    m_Size = position + 1;
    m_KeyCount = m_Size;
    m_Keys[position] = vertex;
    // The third vertex lands in position 2 and gets handle -3; Delete turns -3 back into 2.
    return -(position + 1);
}

bool EventQueue::Initialize()
{
    if (m_Initialized)
        return true;
    // The extra element keeps the request above zero bytes for an empty queue. A failure changes
    // nothing else, so the call can be repeated.
    m_Order = AllocateArray<MeshVertex**>(m_Hooks, static_cast<size_t>(m_Size) + 1);
    if (m_Order == nullptr)
        return false;
    // Keys deleted before now take no place in the order.
    int count = 0;
    for (int i = 0; i < m_Size; ++i)
    {
        if (m_Keys[i] != nullptr)
            m_Order[count++] = &m_Keys[i];
    }
    // m_KeyCount keeps the full slot count for checking handles: five insertions and one deletion
    // leave m_Size 4 and m_KeyCount 5.
    m_Size = count;
    if (count > 1)
        SortDescending(m_Order, m_Order + count - 1);
    // From here on Insert leaves m_Keys alone; growing it would strand the pointers in m_Order.
    m_Initialized = true;
    m_Heap->Initialize();
    return true;
}

// Keeps the last entry of m_Order non-null, which Minimum and ExtractMinimum rely on when they
// dereference it. Keys deleted further inside wait until they become last.
void EventQueue::DropDeletedTail()
{
    while (m_Size > 0 && *m_Order[m_Size - 1] == nullptr)
        --m_Size;
}

MeshVertex* EventQueue::Minimum() const
{
    if (!m_Initialized || m_Size == 0)
        return m_Heap->Minimum();
    MeshVertex* sortedMinimum = *m_Order[m_Size - 1];
    MeshVertex* heapMinimum = m_Heap->Minimum();
    if (heapMinimum != nullptr && VertexLessEqual(*heapMinimum, *sortedMinimum))
        return heapMinimum;
    return sortedMinimum;
}

MeshVertex* EventQueue::ExtractMinimum()
{
    if (!m_Initialized || m_Size == 0)
        return m_Heap->ExtractMinimum();
    MeshVertex* sortedMinimum = *m_Order[m_Size - 1];
    MeshVertex* heapMinimum = m_Heap->Minimum();
    // Same test as in Minimum, with ties going to the heap, so the vertex extracted is the one
    // Minimum reports.
    if (heapMinimum != nullptr && VertexLessEqual(*heapMinimum, *sortedMinimum))
        return m_Heap->ExtractMinimum();
    --m_Size;
    DropDeletedTail();
    return sortedMinimum;
}

void EventQueue::Delete(int handle)
{
    if (handle >= 0)
    {
        m_Heap->Delete(handle);
        return;
    }
    // Array handles are -(position + 1); anything outside the array is ignored.
    const int64_t position = -(static_cast<int64_t>(handle) + 1);
    if (position >= m_KeyCount || m_Keys[position] == nullptr)
        return;
    // Clearing the slot is enough, because m_Order reaches the key through it.
    m_Keys[position] = nullptr;
    if (m_Initialized)
        DropDeletedTail();
}
