#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Memory/MemLabel.h"

// Base of objects shared between threads by reference count. A new object holds one
// reference, its creator's; it must have been created with VANTO_NEW and the label it is
// constructed with, with which the last Release frees it on whichever thread drops it.
class ThreadSharedObject
{
public:
    ThreadSharedObject(const ThreadSharedObject&) = delete;
    ThreadSharedObject& operator=(const ThreadSharedObject&) = delete;

    void AddRef() { m_RefCount.fetch_add(1, std::memory_order_seq_cst); }
    // Drops one reference; the last one destroys the object and frees it.
    void Release();

    int32_t GetRefCount() const { return m_RefCount.load(std::memory_order_acquire); }
    MemLabelIdentifier GetMemLabel() const { return m_Label; }

protected:
    explicit ThreadSharedObject(MemLabelIdentifier label) : m_RefCount(1), m_Label(label) {}
    // For holders that must test the count and change it as one step (copy-on-write against workers
    // taking references): on failure `expected` receives the current count.
    bool CompareExchangeRefCount(int32_t& expected, int32_t desired)
    {
        return m_RefCount.compare_exchange_strong(expected, desired, std::memory_order_seq_cst);
    }
    void StoreRefCount(int32_t count) { m_RefCount.store(count, std::memory_order_seq_cst); }
    // Only Release destroys.
    virtual ~ThreadSharedObject() = default;

private:
    std::atomic<int32_t> m_RefCount;
    MemLabelIdentifier m_Label;
};
