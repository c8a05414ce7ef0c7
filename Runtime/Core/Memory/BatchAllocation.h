#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Memory/MemLabel.h"

// Lays several arrays out in one allocation. Each entry's address is written either to
// a pointer at an absolute address, or to a pointer field inside a parent entry's array;
// the owner frees the whole block later with the same label.
class BatchAllocation
{
public:
    static constexpr int kMaxEntries = 16;
    static constexpr int kNoParent = -1;

    BatchAllocation() { Begin(); }

    void Begin();
    // Returns the entry's index, for use as a later entry's parent.
    int Add(uintptr_t destination, int parentIndex, size_t elementSize, size_t count, size_t alignment);
    template <typename T> int Add(T** destination, size_t count, size_t alignment = alignof(T))
    {
        return Add(reinterpret_cast<uintptr_t>(destination), kNoParent, sizeof(T), count, alignment);
    }
    // Allocates the total and writes every entry's address; returns the block.
    [[nodiscard]] void* Commit(MemLabelIdentifier label);

    size_t GetTotalSize() const { return m_TotalSize; }
    size_t GetAlignment() const { return m_Alignment; }

private:
    struct Entry
    {
        int parentIndex;
        size_t offset;
        size_t byteSize;
        uintptr_t destination;
    };

    size_t m_TotalSize;
    int m_Count;
    size_t m_Alignment;
    Entry m_Entries[kMaxEntries];
};
