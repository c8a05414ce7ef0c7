/*
 * Keeps a last-in, first-out stack in an inline array and moves it to a heap block of twice the
 * size when full, so m_Stack points either at m_Inline or at a block this object owns.
 */
#pragma once

#include <cstdint>
#include <cstring>

#include "Runtime/Physics2D/Solver/b2Memory.h"

// The tree walks' stack: its first entries live on the caller's frame, deeper walks double into the heap.
template <typename T, int32_t kInlineCapacity> class b2GrowableStack
{
public:
    b2GrowableStack() = default;
    ~b2GrowableStack()
    {
        if (m_Stack != m_Inline)
            b2FreeMemory(m_Stack);
    }
    b2GrowableStack(const b2GrowableStack&) = delete;
    b2GrowableStack& operator=(const b2GrowableStack&) = delete;

    void Push(const T& element)
    {
        if (m_Count == m_Capacity)
        {
            T* previous = m_Stack;
            m_Capacity *= 2;
            m_Stack = static_cast<T*>(b2AllocateMemory(m_Capacity * sizeof(T)));
            // Raw bytes are copied and no constructors run in the new block, so T must be
            // trivially copyable.
            std::memcpy(m_Stack, previous, m_Count * sizeof(T));
            if (previous != m_Inline)
                b2FreeMemory(previous);
        }
        m_Stack[m_Count++] = element;
    }
    // Needs a count above zero.
    T Pop() { return m_Stack[--m_Count]; }
    int32_t GetCount() const { return m_Count; }

private:
    T m_Inline[kInlineCapacity];
    T* m_Stack = m_Inline;
    int32_t m_Count = 0;
    int32_t m_Capacity = kInlineCapacity;
};
