#pragma once

#include <cstddef>
#include <limits>
#include <new>
#include <type_traits>

#include "Runtime/Core/Memory/MemoryManager.h"

// Standard allocator adapter fixed to one memory label and one alignment; the engine's
// standard strings, maps, sets and vectors use it.
template <typename T, MemLabelIdentifier Label = kMemSTL, size_t Align = 16> class stl_allocator
{
public:
    using value_type = T;
    using size_type = size_t;
    using difference_type = ptrdiff_t;
    using propagate_on_container_move_assignment = std::true_type;
    using is_always_equal = std::true_type;

    template <typename U> struct rebind
    {
        using other = stl_allocator<U, Label, Align>;
    };

    stl_allocator() noexcept = default;
    template <typename U> stl_allocator(const stl_allocator<U, Label, Align>&) noexcept {}

    // The memory manager reports a failure and returns null; standard containers cannot take
    // null, so a failure surfaces as the standard exception instead.
    T* allocate(size_t count)
    {
        if (count > std::numeric_limits<size_t>::max() / sizeof(T))
            throw std::bad_array_new_length();
        constexpr size_t align = Align > alignof(T) ? Align : alignof(T);
        void* p = AllocateWithLabel(count * sizeof(T), align, Label, kAllocateOptionNone, "", __LINE__);
        if (p == nullptr)
            throw std::bad_alloc();
        return static_cast<T*>(p);
    }
    void deallocate(T* p, size_t) noexcept { FreeWithLabel(p, Label); }

    template <typename U> bool operator==(const stl_allocator<U, Label, Align>&) const noexcept { return true; }
};
