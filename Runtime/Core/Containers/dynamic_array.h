#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

// Growable array of plain elements. Every allocation, reallocation and free of its storage
// uses the array's label. It can also view memory it does not own ("borrowed"): such memory
// is read and written in place but never freed or reallocated; the first growth copies the
// elements into storage of the array's own.
template <typename T, size_t Align = alignof(T)> class dynamic_array
{
    // Growth moves elements with a byte copy and never runs constructors or destructors.
    static_assert(std::is_trivially_copyable_v<T>, "dynamic_array elements must be trivially copyable");
    static_assert(Align != 0 && (Align & (Align - 1)) == 0, "dynamic_array alignment must be a power of two");

public:
    using value_type = T;
    using size_type = size_t;
    using iterator = T*;
    using const_iterator = const T*;

    explicit dynamic_array(MemLabelIdentifier label) noexcept : m_Label(label) {}

    dynamic_array(const dynamic_array& other) : m_Label(other.m_Label)
    {
        if (other.m_Size == 0)
            return;
        reserve(other.m_Size);
        std::memcpy(static_cast<void*>(m_Data), other.m_Data, other.m_Size * sizeof(T));
        m_Size = other.m_Size;
    }

    dynamic_array(dynamic_array&& other) noexcept
        : m_Data(std::exchange(other.m_Data, nullptr)), m_Label(other.m_Label), m_Size(std::exchange(other.m_Size, 0)),
          m_Capacity(std::exchange(other.m_Capacity, 0))
    {
    }

    // The destination keeps its own label.
    dynamic_array& operator=(const dynamic_array& other)
    {
        if (this != &other)
            assign(other.begin(), other.end());
        return *this;
    }

    dynamic_array& operator=(dynamic_array&& other) noexcept
    {
        if (this != &other)
        {
            clear_dealloc();
            m_Data = std::exchange(other.m_Data, nullptr);
            m_Label = other.m_Label;
            m_Size = std::exchange(other.m_Size, 0);
            m_Capacity = std::exchange(other.m_Capacity, 0);
        }
        return *this;
    }

    ~dynamic_array() { clear_dealloc(); }

    T* data() noexcept { return m_Data; }
    const T* data() const noexcept { return m_Data; }
    size_t size() const noexcept { return m_Size; }
    bool empty() const noexcept { return m_Size == 0; }
    size_t capacity() const noexcept { return m_Capacity & ~kBorrowedBit; }
    // False while the array views borrowed memory.
    bool owns_data() const noexcept { return (m_Capacity & kBorrowedBit) == 0; }
    MemLabelIdentifier get_label() const noexcept { return m_Label; }

    T& operator[](size_t index) noexcept { return m_Data[index]; }
    const T& operator[](size_t index) const noexcept { return m_Data[index]; }
    T& front() noexcept { return m_Data[0]; }
    const T& front() const noexcept { return m_Data[0]; }
    T& back() noexcept { return m_Data[m_Size - 1]; }
    const T& back() const noexcept { return m_Data[m_Size - 1]; }

    iterator begin() noexcept { return m_Data; }
    iterator end() noexcept { return m_Data + m_Size; }
    const_iterator begin() const noexcept { return m_Data; }
    const_iterator end() const noexcept { return m_Data + m_Size; }

    // Exact growth: the capacity becomes n when it is smaller; never shrinks.
    void reserve(size_t n)
    {
        if (capacity() >= n)
            return;
        VANTO_ASSERT(n <= kMaxElements);
        const size_t bytes = n * sizeof(T);
        T* grown;
        // Storage not yet made is allocated, not reallocated from nothing.
        if (!owns_data() || m_Data == nullptr)
        {
            grown = static_cast<T*>(AllocateWithLabel(bytes, Align, m_Label, kAllocateOptionNone, "", __LINE__));
            VANTO_ASSERT(grown != nullptr);
            if (m_Size != 0)
                std::memcpy(static_cast<void*>(grown), m_Data, m_Size * sizeof(T));
        }
        else
        {
            grown =
                static_cast<T*>(ReallocateWithLabel(m_Data, bytes, Align, m_Label, kAllocateOptionNone, "", __LINE__));
            VANTO_ASSERT(grown != nullptr);
        }
        m_Data = grown;
        m_Capacity = n;
    }

    // Reallocates owned storage to exactly the size, in place where the heap allows (freed when empty);
    // borrowed memory is left as it is.
    void shrink_to_fit()
    {
        if (!owns_data() || capacity() == m_Size)
            return;
        if (m_Size == 0)
        {
            clear_dealloc();
            return;
        }
        T* shrunk = static_cast<T*>(
            ReallocateWithLabel(m_Data, m_Size * sizeof(T), Align, m_Label, kAllocateOptionNone, "", __LINE__));
        VANTO_ASSERT(shrunk != nullptr);
        m_Data = shrunk;
        m_Capacity = m_Size;
    }

    // Doubles the capacity (from 1) when full.
    void push_back(const T& value)
    {
        if (m_Size + 1 > capacity())
        {
            // The value may live in this array's own storage, which the growth moves.
            const T copy = value;
            const size_t current = capacity();
            reserve(current == 0 ? 1 : current * 2);
            m_Data[m_Size++] = copy;
            return;
        }
        m_Data[m_Size++] = value;
    }

    void pop_back() noexcept
    {
        VANTO_ASSERT(m_Size != 0);
        --m_Size;
    }

    // Order-keeping removal; returns the position of the element that followed.
    iterator erase(iterator position) noexcept
    {
        VANTO_ASSERT(position >= begin() && position < end());
        std::memmove(static_cast<void*>(position), position + 1, static_cast<size_t>(end() - position - 1) * sizeof(T));
        --m_Size;
        return position;
    }

    // Order-keeping insertion before position; returns the inserted element's position.
    iterator insert(iterator position, const T& value)
    {
        VANTO_ASSERT(position >= begin() && position <= end());
        const size_t index = static_cast<size_t>(position - begin());
        // The value may live in this array's own storage, which the growth moves.
        const T copy = value;
        push_back(copy);
        std::memmove(static_cast<void*>(m_Data + index + 1), m_Data + index, (m_Size - index - 1) * sizeof(T));
        m_Data[index] = copy;
        return m_Data + index;
    }

    // New elements are left as the storage holds them.
    void resize_uninitialized(size_t n, bool exact = false)
    {
        if (n > capacity())
        {
            const size_t doubled = capacity() * 2;
            reserve(exact || n >= doubled ? n : doubled);
        }
        m_Size = n;
    }

    void resize_initialized(size_t n, const T& value, bool exact = false)
    {
        const T fill = value;
        const size_t oldSize = m_Size;
        resize_uninitialized(n, exact);
        for (size_t i = oldSize; i < n; ++i)
            m_Data[i] = fill;
    }

    // The range may lie inside this array: it then fits the current capacity and is moved in place.
    void assign(const T* first, const T* last)
    {
        const size_t count = static_cast<size_t>(last - first);
        reserve(count);
        if (count != 0)
            std::memmove(static_cast<void*>(m_Data), first, count * sizeof(T));
        m_Size = count;
    }

    // Empties the array and keeps its storage.
    void clear() noexcept { m_Size = 0; }

    // Frees owned storage; a borrowed view is only dropped.
    void clear_dealloc() noexcept
    {
        if (m_Data != nullptr && owns_data())
            FreeWithLabel(m_Data, m_Label);
        m_Data = nullptr;
        m_Size = 0;
        m_Capacity = 0;
    }

    // Points the array at memory owned elsewhere; owned storage is freed first.
    void assign_borrowed(T* data, size_t size, size_t capacity) noexcept
    {
        VANTO_ASSERT(size <= capacity && capacity <= kMaxElements);
        clear_dealloc();
        m_Data = data;
        m_Size = size;
        m_Capacity = capacity | kBorrowedBit;
    }

private:
    static constexpr size_t kBorrowedBit = size_t(1) << 63;
    static constexpr size_t kMaxElements = (~kBorrowedBit) / sizeof(T);

    T* m_Data = nullptr;
    MemLabelIdentifier m_Label;
    size_t m_Size = 0;
    // Top bit set: the storage is borrowed.
    size_t m_Capacity = 0;
};
