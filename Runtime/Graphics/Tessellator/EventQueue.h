#pragma once

#include <cstddef>

#include "Runtime/Graphics/Tessellator/HalfEdgeMesh.h"

// A binary heap of vertices in VertexLessEqual order (root at position 1). Handles stay valid while their
// vertex is in the heap; freed handle slots are reused.
class EventHeap
{
public:
    [[nodiscard]] static EventHeap* Create(const TessellatorAllocator& hooks, int capacity);
    static void Destroy(EventHeap* heap);

    // Builds the heap order over the vertices inserted so far; later insertions keep it.
    void Initialize();
    // The vertex's handle, or kNoQueueHandle when the arrays cannot grow.
    [[nodiscard]] int Insert(MeshVertex* vertex);
    MeshVertex* ExtractMinimum();
    MeshVertex* Minimum() const { return m_Size == 0 ? nullptr : m_Handles[m_Nodes[1].handle].key; }
    // A handle that is not a vertex in the heap is ignored.
    void Delete(int handle);
    bool IsEmpty() const { return m_Size == 0; }
    int GetSize() const { return m_Size; }
    int GetCapacity() const { return m_Capacity; }

private:
    struct Node
    {
        int handle;
    };
    struct HandleSlot
    {
        MeshVertex* key;
        int node; // its position in the heap, or the next free slot
    };

    template <class T, class... Args> friend T* NewWithHooks(const TessellatorAllocator&, Args&&...);
    template <class T> friend void DeleteWithHooks(const TessellatorAllocator&, T*);
    EventHeap(const TessellatorAllocator& hooks, int capacity) : m_Hooks(hooks), m_Capacity(capacity) {}
    ~EventHeap() = default;
    void SiftDown(int position);
    void SiftUp(int position);

    const TessellatorAllocator& m_Hooks;
    Node* m_Nodes = nullptr;
    HandleSlot* m_Handles = nullptr;
    int m_Size = 0;
    int m_Capacity;
    int m_FreeList = 0;
    int m_HandlesIssued = 0; // slots above it were never written
    bool m_Initialized = false;
};

// The sweep's event queue: the vertices known before the sweep are sorted once into an array (handles
// -(position + 1)); vertices inserted after initialisation, where edges cross, go into the heap.
class EventQueue
{
public:
    [[nodiscard]] static EventQueue* Create(const TessellatorAllocator& hooks, int capacity);
    static void Destroy(EventQueue* queue);

    // Before initialisation the key array doubles when an insertion brings it to its capacity, through
    // the reallocation hook; kNoQueueHandle when it cannot.
    [[nodiscard]] int Insert(MeshVertex* vertex);
    // Sorts the array once; false when the sort's index cannot be allocated.
    [[nodiscard]] bool Initialize();
    MeshVertex* ExtractMinimum();
    MeshVertex* Minimum() const;
    // Heap handles leave the heap; array handles clear their key, which extraction then skips.
    void Delete(int handle);
    bool IsEmpty() const { return Minimum() == nullptr; }

    int GetCapacity() const { return m_Capacity; }
    const EventHeap& GetHeap() const { return *m_Heap; }

private:
    template <class T, class... Args> friend T* NewWithHooks(const TessellatorAllocator&, Args&&...);
    template <class T> friend void DeleteWithHooks(const TessellatorAllocator&, T*);
    EventQueue(const TessellatorAllocator& hooks, int capacity) : m_Hooks(hooks), m_Capacity(capacity) {}
    ~EventQueue() = default;
    void DropDeletedTail();

    const TessellatorAllocator& m_Hooks;
    EventHeap* m_Heap = nullptr;
    MeshVertex** m_Keys = nullptr;
    // Pointers into m_Keys in descending vertex order: the minimum is last.
    MeshVertex*** m_Order = nullptr;
    int m_Size = 0;     // keys before initialisation, then entries of m_Order still to extract
    int m_KeyCount = 0; // key slots ever filled
    int m_Capacity;
    bool m_Initialized = false;
};
