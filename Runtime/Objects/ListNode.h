#pragma once

#include <cstddef>

// A node of an intrusive, circular, doubly linked list. A node outside any list has null links;
// the owner is the object the node is embedded in. Neither nodes nor lists allocate.
template <class T> class ListNode
{
public:
    explicit ListNode(T* owner = nullptr) : m_Owner(owner) {}
    ~ListNode() { RemoveFromList(); }
    ListNode(const ListNode&) = delete;
    ListNode& operator=(const ListNode&) = delete;

    bool IsInList() const { return m_Prev != nullptr; }
    T* GetOwner() const { return m_Owner; }
    ListNode* GetPrev() const { return m_Prev; }
    ListNode* GetNext() const { return m_Next; }

    void RemoveFromList()
    {
        if (m_Prev == nullptr)
            return;
        m_Prev->m_Next = m_Next;
        m_Next->m_Prev = m_Prev;
        m_Prev = nullptr;
        m_Next = nullptr;
    }

    // Links this node in front of `next`; the node must not be in a list.
    void InsertBefore(ListNode& next)
    {
        m_Prev = next.m_Prev;
        m_Next = &next;
        next.m_Prev->m_Next = this;
        next.m_Prev = this;
    }

private:
    template <class> friend class List;

    ListNode* m_Prev = nullptr;
    ListNode* m_Next = nullptr;
    T* m_Owner;
};

// A list of ListNodes headed by a sentinel; destroying the list unlinks every node.
template <class T> class List
{
public:
    class iterator
    {
    public:
        explicit iterator(ListNode<T>* node) : m_Node(node) {}
        T& operator*() const { return *m_Node->GetOwner(); }
        T* operator->() const { return m_Node->GetOwner(); }
        iterator& operator++()
        {
            m_Node = m_Node->GetNext();
            return *this;
        }
        bool operator==(const iterator& other) const { return m_Node == other.m_Node; }

    private:
        ListNode<T>* m_Node;
    };

    List()
    {
        m_Root.m_Prev = &m_Root;
        m_Root.m_Next = &m_Root;
    }
    ~List()
    {
        while (!empty())
            m_Root.m_Next->RemoveFromList();
        m_Root.m_Prev = nullptr;
        m_Root.m_Next = nullptr;
    }
    List(const List&) = delete;
    List& operator=(const List&) = delete;

    bool empty() const { return m_Root.m_Next == &m_Root; }
    // Walks the list.
    size_t size_slow() const
    {
        size_t count = 0;
        for (const ListNode<T>* node = m_Root.m_Next; node != &m_Root; node = node->m_Next)
            ++count;
        return count;
    }
    // Unlinks the node from any list it is in first.
    void push_back(ListNode<T>& node)
    {
        node.RemoveFromList();
        node.InsertBefore(m_Root);
    }
    // Unlinks the node from any list it is in first.
    void push_front(ListNode<T>& node)
    {
        node.RemoveFromList();
        node.InsertBefore(*m_Root.m_Next);
    }
    // Moves every node of `other` to the end of this list, keeping their order.
    void append(List& other)
    {
        if (other.empty())
            return;
        ListNode<T>* first = other.m_Root.m_Next;
        ListNode<T>* last = other.m_Root.m_Prev;
        first->m_Prev = m_Root.m_Prev;
        m_Root.m_Prev->m_Next = first;
        last->m_Next = &m_Root;
        m_Root.m_Prev = last;
        other.m_Root.m_Next = &other.m_Root;
        other.m_Root.m_Prev = &other.m_Root;
    }
    ListNode<T>& front_node() { return *m_Root.m_Next; }
    T& back() { return *m_Root.m_Prev->GetOwner(); }
    T& front() { return *m_Root.m_Next->GetOwner(); }
    iterator begin() { return iterator(m_Root.m_Next); }
    iterator end() { return iterator(&m_Root); }

private:
    ListNode<T> m_Root;
};
