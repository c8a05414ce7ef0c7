#pragma once

#include <cstddef>

// The kit's memory: every object and block it hands out is allocated through the one global allocator the
// host installs (the engine's memory manager); until then through the aligned C heap.
namespace gikit
{
class Allocator
{
public:
    virtual ~Allocator() = default;
    // A block of `size` bytes at `alignment` (a power of two), or null. `text` names the asker.
    virtual void* Allocate(size_t size, size_t alignment, const char* text) = 0;
    virtual void Free(void* block) = 0;
};

// The aligned C heap.
class AnsiAllocator final : public Allocator
{
public:
    void* Allocate(size_t size, size_t alignment, const char* text) override;
    void Free(void* block) override;
};

// Null puts the C heap back. Set before any kit object exists and cleared after the last is gone.
void SetGlobalAllocator(Allocator* allocator);
Allocator& GetGlobalAllocator();

inline void* Allocate(size_t size, size_t alignment, const char* text)
{
    return GetGlobalAllocator().Allocate(size, alignment, text);
}
inline void Free(void* block)
{
    if (block != nullptr)
        GetGlobalAllocator().Free(block);
}

// Kit objects: constructed in the kit's memory and destroyed back into it.
template <typename T, typename... Args> T* New(const char* text, Args&&... args)
{
    void* memory = Allocate(sizeof(T), alignof(T) < 16 ? 16 : alignof(T), text);
    return memory != nullptr ? new (memory) T(static_cast<Args&&>(args)...) : nullptr;
}
template <typename T> void Delete(T* object)
{
    if (object == nullptr)
        return;
    object->~T();
    Free(object);
}
} // namespace gikit
