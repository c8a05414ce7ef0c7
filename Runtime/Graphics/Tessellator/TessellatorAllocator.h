#pragma once

#include <cstddef>
#include <new>
#include <utility>

// Where a tessellator takes every block of memory from, and how many records its pools hand out per
// bucket. Counts of 0 take the defaults (512 edges, 512 vertices, 256 faces, 512 dictionary nodes,
// 256 regions); every count is then clamped to 16..4096. `extraVertices` reserves room in the event
// queue beyond the input vertices (at least 8). A null `reallocate` makes the queue unable to grow.
struct TessellatorAllocator
{
    void* (*allocate)(void* userData, size_t size);
    void* (*reallocate)(void* userData, void* block, size_t size);
    void (*free)(void* userData, void* block);
    void* userData;
    int meshEdgeBucketSize;
    int meshVertexBucketSize;
    int meshFaceBucketSize;
    int dictNodeBucketSize;
    int regionBucketSize;
    int extraVertices;
};

// The hooks used when none are given: the "Geometry" memory label, all counts 0.
const TessellatorAllocator& GetDefaultTessellatorAllocator();

// The tessellator's own objects live in blocks from its hooks. Null when the hooks refuse.
template <class T, class... Args> T* NewWithHooks(const TessellatorAllocator& hooks, Args&&... args)
{
    void* memory = hooks.allocate(hooks.userData, sizeof(T));
    return memory != nullptr ? new (memory) T(std::forward<Args>(args)...) : nullptr;
}

// `hooks` must not live in the object.
template <class T> void DeleteWithHooks(const TessellatorAllocator& hooks, T* object)
{
    object->~T();
    hooks.free(hooks.userData, object);
}
