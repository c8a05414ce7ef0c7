// The program-wide operator new and delete: every form goes through the memory manager
// with the "NewDelete" label. They never throw: a failed request returns null after the
// out-of-memory report (the build uses -fcheck-new so callers test for it).
#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
// Floor for the requests below: an explicit alignment can raise it but not lower it.
constexpr size_t kDefaultAlignment = 16;

// The call-site paths: the manager's own checks only for what they do not serve.
void* NewBlock(size_t size, size_t align, const char* file)
{
    // The file argument carries a fixed tag, not a path, telling single-object from array
    // requests.
    return AllocateWithLabel(size, align, kMemNewDelete, kAllocateOptionNone, file, 0);
}

void* NewBlockNoThrow(size_t size, size_t align)
{
    return AllocateWithLabel(size, align, kMemNewDelete, kAllocateOptionNone, "Overloaded New", 0);
}

void DeleteBlock(void* p) noexcept
{
    // Needs only the pointer and the label the blocks were allocated with, so every delete form
    // can end here.
    FreeWithLabel(p, kMemNewDelete);
}

size_t AtLeastDefault(std::align_val_t align)
{
    // An alignment of 8 gives 16, while 64 stays 64.
    size_t value = static_cast<size_t>(align);
    return value > kDefaultAlignment ? value : kDefaultAlignment;
}
} // namespace

void* operator new(size_t size)
{
    // Standard C++ wants a non-null pointer even from a successful zero-size new, so such a
    // request is turned into one for 4 bytes.
    return NewBlock(size == 0 ? 4 : size, kDefaultAlignment, "Overloaded New");
}

void* operator new[](size_t size)
{
    return NewBlock(size == 0 ? 4 : size, kDefaultAlignment, "Overloaded New[]");
}

// Chosen by the compiler for types aligned more strictly than plain new guarantees, such as
// alignas(64) ones.
void* operator new(size_t size, std::align_val_t align)
{
    return NewBlock(size == 0 ? 4 : size, AtLeastDefault(align), "Overloaded New");
}

void* operator new[](size_t size, std::align_val_t align)
{
    return NewBlock(size == 0 ? 4 : size, AtLeastDefault(align), "Overloaded New[]");
}

void* operator new(size_t size, const std::nothrow_t&) noexcept
{
    return NewBlockNoThrow(size, kDefaultAlignment);
}

void* operator new[](size_t size, const std::nothrow_t&) noexcept
{
    return NewBlockNoThrow(size, kDefaultAlignment);
}

void* operator new(size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return NewBlockNoThrow(size, AtLeastDefault(align));
}

void* operator new[](size_t size, std::align_val_t align, const std::nothrow_t&) noexcept
{
    return NewBlockNoThrow(size, AtLeastDefault(align));
}

void operator delete(void* p) noexcept
{
    DeleteBlock(p);
}

void operator delete[](void* p) noexcept
{
    DeleteBlock(p);
}

// The size the compiler passes is dropped, because the release goes by pointer and label alone.
void operator delete(void* p, size_t) noexcept
{
    DeleteBlock(p);
}

void operator delete[](void* p, size_t) noexcept
{
    DeleteBlock(p);
}

// The library's aligned delete does not forward to the plain one, so it needs its own replacement
// to bring these blocks back to the manager.
void operator delete(void* p, std::align_val_t) noexcept
{
    DeleteBlock(p);
}

void operator delete[](void* p, std::align_val_t) noexcept
{
    DeleteBlock(p);
}

void operator delete(void* p, size_t, std::align_val_t) noexcept
{
    DeleteBlock(p);
}

void operator delete[](void* p, size_t, std::align_val_t) noexcept
{
    DeleteBlock(p);
}

// The nothrow deletes run when a constructor throws inside a new (std::nothrow) expression; an
// ordinary delete expression does not pick them.
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    DeleteBlock(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    DeleteBlock(p);
}

void operator delete(void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    DeleteBlock(p);
}

void operator delete[](void* p, std::align_val_t, const std::nothrow_t&) noexcept
{
    DeleteBlock(p);
}
