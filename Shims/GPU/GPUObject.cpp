/*
 * Counts references and keeps each thread's pending releases on one stack. A pool stores just the
 * stack height at its start, so pools must end in reverse order, on the thread that opened them.
 */
#include "Shims/GPU/GPUObject.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace
{
struct PoolStack
{
    std::vector<GPUObject*> objects;
    std::vector<size_t> marks; // where each open pool starts in `objects`
};

PoolStack& ThreadPools()
{
    thread_local PoolStack pools;
    return pools;
}
} // namespace

GPUObject* GPUObject::retain()
{
    m_RetainCount.fetch_add(1, std::memory_order_relaxed);
    return this;
}

void GPUObject::release()
{
    // fetch_sub returns the count before the decrement, so 1 means this was the last reference.
    if (m_RetainCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

GPUObject* GPUObject::autorelease()
{
    PoolStack& pools = ThreadPools();
    if (pools.marks.empty())
    {
        std::fprintf(stderr, "GPU stand-in: object autoreleased with no pool in place - just leaking\n");
        return this;
    }
    // No retain here: the pool takes over a reference the caller holds.
    pools.objects.push_back(this);
    return this;
}

GPUAutoreleasePool::GPUAutoreleasePool()
{
    PoolStack& pools = ThreadPools();
    pools.marks.push_back(pools.objects.size());
}

GPUAutoreleasePool::~GPUAutoreleasePool()
{
    PoolStack& pools = ThreadPools();
    const size_t mark = pools.marks.back();
    pools.marks.pop_back();
    // Releasing may autorelease more objects into this same range; drain until it is empty.
    while (pools.objects.size() > mark)
    {
        // Popped before the release, as a destructor may push onto the same vector.
        GPUObject* object = pools.objects.back();
        pools.objects.pop_back();
        object->release();
    }
}

size_t GPUAutoreleasePool::PendingCount()
{
    return ThreadPools().objects.size();
}
