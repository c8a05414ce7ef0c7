#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemLabel.h"

namespace kinetra
{
namespace memory
{
// What the animation records are created from, so that the same creation code can place them on the
// labelled heap, in an asset's chain of blocks or in a caller's buffer.
class Allocator
{
public:
    virtual ~Allocator() = default;
    // At least `size` bytes at `alignment` (a power of two); null when memory is exhausted.
    virtual void* Allocate(size_t size, size_t alignment) = 0;
    virtual void Deallocate(void* pointer) = 0;
};

// The labelled heap: every allocation is one block of the engine's memory manager under the label.
class KinetraAllocator final : public Allocator
{
public:
    explicit KinetraAllocator(MemLabelIdentifier label) : m_Label(label) {}

    void* Allocate(size_t size, size_t alignment) override;
    void Deallocate(void* pointer) override;

    MemLabelIdentifier GetLabel() const { return m_Label; }

private:
    MemLabelIdentifier m_Label;
};
// Carves consecutive pieces out of a caller's buffer, so that a record and its arrays can be one block:
// each piece at the next address of its alignment. Null once the buffer is used up; freeing is the
// buffer's owner's affair.
class InPlaceAllocator final : public Allocator
{
public:
    InPlaceAllocator(void* buffer, size_t size)
        : m_Cursor(static_cast<uint8_t*>(buffer)), m_End(static_cast<uint8_t*>(buffer) + size)
    {
    }

    void* Allocate(size_t size, size_t alignment) override
    {
        const uintptr_t mask = alignment - 1;
        uint8_t* start = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(m_Cursor) + mask) & ~mask);
        if (start > m_End || size > size_t(m_End - start))
            return nullptr;
        m_Cursor = start + size;
        return start;
    }
    void Deallocate(void*) override {}

private:
    uint8_t* m_Cursor;
    uint8_t* m_End;
};
} // namespace memory
} // namespace kinetra
