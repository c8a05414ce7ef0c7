#pragma once

#include <cstddef>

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
} // namespace memory
} // namespace kinetra
