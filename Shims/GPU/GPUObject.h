#pragma once

#include <atomic>
#include <cstddef>

// Base of every stand-in object: a reference count that starts at 1 for the creator, and a
// per-thread autorelease pool that the object can be handed to.
class GPUObject
{
public:
    GPUObject() = default;
    virtual ~GPUObject() = default;
    GPUObject(const GPUObject&) = delete;
    GPUObject& operator=(const GPUObject&) = delete;

    GPUObject* retain();
    // Destroys the object when the last reference goes.
    void release();
    // Hands one reference to the innermost pool of this thread; without a pool the object leaks,
    // as the real API does, so callers must hold a pool.
    GPUObject* autorelease();
    int retainCount() const { return m_RetainCount.load(std::memory_order_acquire); }

private:
    std::atomic<int> m_RetainCount{1};
};

template <typename T> T* GPURetain(T* object)
{
    if (object != nullptr)
        object->retain();
    return object;
}
template <typename T> void GPURelease(T*& object)
{
    if (object != nullptr)
        object->release();
    object = nullptr;
}
template <typename T> T* GPURetainAutorelease(T* object)
{
    if (object != nullptr)
        object->retain()->autorelease();
    return object;
}

// One pool scope: objects autoreleased on this thread while it is the innermost one are released
// when it ends.
class GPUAutoreleasePool
{
public:
    GPUAutoreleasePool();
    ~GPUAutoreleasePool();
    GPUAutoreleasePool(const GPUAutoreleasePool&) = delete;
    GPUAutoreleasePool& operator=(const GPUAutoreleasePool&) = delete;

    // Objects waiting in this thread's pools.
    static size_t PendingCount();
};
