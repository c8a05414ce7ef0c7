#pragma once

#include "Runtime/Core/Memory/BaseAllocator.h"

class StackAllocator;

// The one allocator registered for label 1: it forwards every call to the calling
// thread's own StackAllocator. A thread the engine did not start owns none; its requests
// yield null (the memory manager then serves them from label 3) and it contains nothing.
// The thread's allocator sits in one process-wide thread-local slot, so only one instance
// may exist.
class TLSAllocator : public BaseAllocator
{
public:
    static constexpr int kMaxListedAllocators = 128;

    explicit TLSAllocator(const char* name);
    ~TLSAllocator() override;

    void* Allocate(size_t size, int align) override;
    void* Reallocate(void* p, size_t size, int align) override;
    // Only for blocks the calling thread's allocator has claimed.
    void Deallocate(void* p) override;
    // False when the calling thread owns no stack allocator.
    bool TryDeallocate(void* p) override;
    bool Contains(const void* p) const override;
    size_t GetPtrSize(const void* p) const override;
    bool IsAssigned() const override;

    // Sums over the live per-thread allocators; peak and count stay 0.
    size_t GetAllocatedMemorySize() const override;
    size_t GetReservedMemorySize() const override;
    size_t GetOverheadMemorySize() const override;

    // Takes ownership of a StackAllocator created with label 12 ("Manager") and binds it
    // to the calling thread.
    void ThreadInitialize(BaseAllocator* allocator) override;
    // Destroys the calling thread's StackAllocator and frees it with label 12.
    void ThreadCleanup() override;
    void FrameMaintenance(bool cleanup) override;

    // Inline so that the label-1 entry points reach the stack without a call. A thread
    // owns a stack only while the memory manager routes labels: the manager binds it after
    // its set-up and takes the main thread's away before it stops routing.
    static StackAllocator* GetCurrentThreadAllocator() { return s_CurrentThreadAllocator; }

private:
    // The calling thread's allocator; constinit so that reading it needs no TLS wrapper call.
    static constinit thread_local StackAllocator* s_CurrentThreadAllocator;

    template <typename Accessor> size_t SumOverThreads(Accessor accessor) const;

    // The live per-thread allocators, for statistics; a thread beyond the table works
    // without being listed.
    StackAllocator* m_ThreadAllocators[kMaxListedAllocators];
};
