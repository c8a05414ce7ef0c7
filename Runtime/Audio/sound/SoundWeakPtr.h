#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Memory/MemoryManager.h"

// The record that counted references of the sound core (SoundHandle, SoundChannel) share with their
// object: the object holds the first reference and clears the pointer when it goes, so a reference
// that outlives it reads null. Counts change atomically: references may be dropped from any thread.
template <class T> class SoundWeakShared
{
public:
    explicit SoundWeakShared(T* object) : m_Object(object) {}

    T* Get() const { return m_Object; }
    void Clear() { m_Object = nullptr; }
    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }

    void Retain() { m_RefCount.fetch_add(1, std::memory_order_relaxed); }
    // Frees the record with its last reference.
    void Release()
    {
        if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
            VantoDelete(this, kMemAudio);
    }

private:
    std::atomic<int32_t> m_RefCount{1};
    T* m_Object;
};
