#pragma once

#include <cstddef>

// Every byte the navigation core holds comes through these three. The navigation manager may install its
// own before it creates a mesh; until then they take the "AI" label. Main thread only, before any mesh.
struct dtAllocHooks
{
    void* (*allocate)(size_t size) = nullptr;
    void (*free)(void* memory) = nullptr;
    // Null from a failed reallocation leaves the old block as it was.
    void* (*reallocate)(void* memory, size_t size) = nullptr;
};

void dtSetAllocHooks(const dtAllocHooks& hooks);
// The default hooks again.
void dtResetAllocHooks();

void* navAlloc(size_t size);
void navFree(void* memory);
void* navRealloc(void* memory, size_t size);

// Short-lived buffers of the crowd jobs, from the calling thread's temporary memory; not hooked.
void* navTempAlloc(size_t size);
void navTempFree(void* memory);
