#pragma once

#include <cstddef>

// An intrusive two-way list of the audio core: a member holds one AudioListNode per list it can be
// on, knows the list it is on and leaves it in constant time. Members are visited earliest-joined
// first; a walk may unlink the member it is visiting. Main thread only.
template <class T> class AudioList;

template <class T> class AudioListNode
{
public:
    explicit AudioListNode(T* owner) : m_Owner(owner) {}
    ~AudioListNode() { Unlink(); }
    AudioListNode(const AudioListNode&) = delete;
    AudioListNode& operator=(const AudioListNode&) = delete;

    bool IsInList() const { return m_List != nullptr; }
    AudioList<T>* GetList() const { return m_List; }
    T* GetOwner() const { return m_Owner; }
    AudioListNode* GetNext() const { return m_Next; }

    void Unlink()
    {
        if (m_List == nullptr)
            return;
        (m_Prev != nullptr ? m_Prev->m_Next : m_List->m_First) = m_Next;
        (m_Next != nullptr ? m_Next->m_Prev : m_List->m_Last) = m_Prev;
        --m_List->m_Count;
        m_Prev = m_Next = nullptr;
        m_List = nullptr;
    }

private:
    friend class AudioList<T>;
    T* m_Owner;
    AudioListNode* m_Prev = nullptr;
    AudioListNode* m_Next = nullptr;
    AudioList<T>* m_List = nullptr;
};

template <class T> class AudioList
{
public:
    AudioList() = default;
    ~AudioList() { Clear(); }
    AudioList(const AudioList&) = delete;
    AudioList& operator=(const AudioList&) = delete;

    // Unlinks the node from whatever list holds it, then appends it here.
    void PushBack(AudioListNode<T>& node)
    {
        node.Unlink();
        node.m_List = this;
        node.m_Prev = m_Last;
        (m_Last != nullptr ? m_Last->m_Next : m_First) = &node;
        m_Last = &node;
        ++m_Count;
    }

    void Clear()
    {
        while (m_First != nullptr)
            m_First->Unlink();
    }

    bool IsEmpty() const { return m_First == nullptr; }
    size_t GetCount() const { return m_Count; }
    T* Front() const { return m_First != nullptr ? m_First->m_Owner : nullptr; }
    T* Back() const { return m_Last != nullptr ? m_Last->m_Owner : nullptr; }

    // Calls f on every member; f may unlink the member it is given (or move it to another list).
    template <class F> void ForEach(F&& f)
    {
        for (AudioListNode<T>* node = m_First; node != nullptr;)
        {
            AudioListNode<T>* next = node->m_Next;
            f(*node->m_Owner);
            node = next;
        }
    }

private:
    friend class AudioListNode<T>;
    AudioListNode<T>* m_First = nullptr;
    AudioListNode<T>* m_Last = nullptr;
    size_t m_Count = 0;
};
