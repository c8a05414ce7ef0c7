#pragma once

#include "Runtime/Graphics/Tessellator/BucketPool.h"

// A sorted circular list of keys with a head node whose key is null, for the regions that cross the sweep
// line: insertions and searches start from a known neighbour, so that a sweep step costs little.
class SweepDictionary
{
public:
    // True when a sorts at or before b.
    using LessEqual = bool (*)(void* context, void* a, void* b);

    struct Node
    {
        void* key;
        Node* next;
        Node* previous;
    };

    [[nodiscard]] static SweepDictionary* Create(const TessellatorAllocator& hooks, LessEqual lessEqual, void* context);
    static void Destroy(SweepDictionary* dictionary);

    // Walks from `node` towards the head through previous nodes until the head or a node whose key sorts
    // at or before `key`, and links the new node after it. Null when no node can be allocated.
    [[nodiscard]] Node* InsertBefore(Node* node, void* key);
    [[nodiscard]] Node* Insert(void* key) { return InsertBefore(&m_Head, key); }
    // The first node from the head on whose key `key` sorts at or before; the head when there is none.
    Node* Search(void* key);
    void Delete(Node* node);

    Node* Head() { return &m_Head; }
    Node* Minimum() { return m_Head.next; }
    Node* Maximum() { return m_Head.previous; }

private:
    template <class T, class... Args> friend T* NewWithHooks(const TessellatorAllocator&, Args&&...);
    template <class T> friend void DeleteWithHooks(const TessellatorAllocator&, T*);
    SweepDictionary(const TessellatorAllocator& hooks, LessEqual lessEqual, void* context);
    ~SweepDictionary() = default;

    const TessellatorAllocator& m_Hooks;
    Node m_Head{};
    LessEqual m_LessEqual;
    void* m_Context;
    BucketPool* m_Nodes = nullptr;
};
