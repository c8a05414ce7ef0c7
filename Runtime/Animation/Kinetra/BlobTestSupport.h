#pragma once

#include <algorithm>
#include <initializer_list>
#include <new>

#include "Runtime/Animation/Kinetra/ChainedAllocator.h"
#include "Runtime/Animation/Kinetra/OffsetPtr.h"

// Builds blob records by hand in a chained allocator, as a reader would leave them.

template <typename T> T& NewBlobRecord(kinetra::memory::ChainedAllocator& allocator)
{
    return *new (allocator.Allocate(sizeof(T), alignof(T))) T();
}

// A blob array of `count` offsets to new default records.
template <typename T>
kinetra::OffsetPtr<T>* NewBlobRecords(kinetra::memory::ChainedAllocator& allocator, uint32_t count)
{
    auto* slots = static_cast<kinetra::OffsetPtr<T>*>(allocator.Allocate(count * sizeof(kinetra::OffsetPtr<T>), 8));
    for (uint32_t i = 0; i < count; ++i)
    {
        new (slots + i) kinetra::OffsetPtr<T>();
        slots[i].Set(&NewBlobRecord<T>(allocator));
    }
    return slots;
}

template <typename T> T* NewBlobValues(kinetra::memory::ChainedAllocator& allocator, std::initializer_list<T> values)
{
    T* elements = static_cast<T*>(allocator.Allocate(values.size() * sizeof(T), alignof(T)));
    std::uninitialized_copy(values.begin(), values.end(), elements);
    return elements;
}
