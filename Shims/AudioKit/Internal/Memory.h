#pragma once

// The kit's memory: every block goes through the callbacks of Memory_Initialize (or the C library
// before them), tagged with its memory type. Included only by the kit's own sources.
#include <cstddef>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "Shims/AudioKit/Types.h"

namespace audiokit::detail
{
void* Allocate(size_t size, unsigned type);
void Free(void* block, unsigned type);

template <typename T, unsigned Type = kMemoryNormal> struct KitAllocator
{
    using value_type = T;
    template <typename U> struct rebind
    {
        using other = KitAllocator<U, Type>;
    };
    KitAllocator() = default;
    template <typename U> KitAllocator(const KitAllocator<U, Type>&) {}
    T* allocate(size_t n)
    {
        void* block = Allocate(n * sizeof(T), Type);
        if (!block)
            throw std::bad_alloc();
        return static_cast<T*>(block);
    }
    void deallocate(T* block, size_t) { Free(block, Type); }
    template <typename U> bool operator==(const KitAllocator<U, Type>&) const { return true; }
};

template <typename T, unsigned Type = kMemoryNormal> using KitVector = std::vector<T, KitAllocator<T, Type>>;

// Kit objects: null when the allocator refuses.
template <typename T, typename... Args> T* New(Args&&... args)
{
    void* memory = Allocate(sizeof(T), kMemoryNormal);
    return memory ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

template <typename T> void Delete(T* object)
{
    if (object)
    {
        object->~T();
        Free(object, kMemoryNormal);
    }
}

template <typename T, typename... Args> std::shared_ptr<T> MakeShared(Args&&... args)
{
    return std::allocate_shared<T>(KitAllocator<T>(), std::forward<Args>(args)...);
}
} // namespace audiokit::detail
