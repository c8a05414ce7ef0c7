#pragma once

#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// Containers of the benchmarks' references take their memory straight from the system allocator,
// so that the comparison is against what a user would otherwise pick.
template <class T> struct MallocAllocator
{
    using value_type = T;
    MallocAllocator() = default;
    template <class U> MallocAllocator(const MallocAllocator<U>&) {}
    T* allocate(size_t n)
    {
        if (void* p = std::malloc(n * sizeof(T)))
            return static_cast<T*>(p);
        throw std::bad_alloc();
    }
    void deallocate(T* p, size_t) { std::free(p); }
    template <class U> bool operator==(const MallocAllocator<U>&) const { return true; }
};
using SystemString = std::basic_string<char, std::char_traits<char>, MallocAllocator<char>>;
template <class T> using SystemVector = std::vector<T, MallocAllocator<T>>;
