#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Animation/Kinetra/KinetraAllocator.h"

// sin(45 degrees): the x, y, z or w of a quarter turn.
constexpr float kHalfSqrt2 = 0.70710678f;

// The labelled heap, keeping what it handed out so that a test can see how many blocks a create made, of
// what size and alignment, and that a destroy gave every one back. It can be told to fail from a given
// allocation on.
class RecordingAllocator final : public kinetra::memory::Allocator
{
public:
    struct Block
    {
        size_t size;
        size_t alignment;
    };

    void* Allocate(size_t size, size_t alignment) override
    {
        if (m_FailAfter >= 0 && m_Allocations >= m_FailAfter)
            return nullptr;
        void* pointer = m_Heap.Allocate(size, alignment);
        if (pointer != nullptr)
        {
            ++m_Allocations;
            m_Live[pointer] = {size, alignment};
        }
        return pointer;
    }
    void Deallocate(void* pointer) override
    {
        m_Live.erase(pointer);
        m_Heap.Deallocate(pointer);
    }

    // Allocations after the first `count` (from now on counted from 0) fail; -1 never.
    void FailAfter(int count)
    {
        m_Allocations = 0;
        m_FailAfter = count;
    }
    int Allocations() const { return m_Allocations; }
    size_t LiveBlocks() const { return m_Live.size(); }
    const Block& BlockOf(const void* pointer) const { return m_Live.at(const_cast<void*>(pointer)); }

private:
    kinetra::memory::KinetraAllocator m_Heap{kMemTest};
    std::map<void*, Block> m_Live;
    int m_Allocations = 0;
    int m_FailAfter = -1;
};
