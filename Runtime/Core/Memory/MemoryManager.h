#pragma once

#include <cstddef>
#include <new>

#include "Runtime/Core/Memory/MemLabel.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Threads/Mutex.h"

class BaseAllocator;
class DynamicHeapAllocator;

// One per process, constructed on the first allocation (static initialisation). Until
// InitializeMainThread every label is served by the bootstrap heap "ALLOC_FALLBACK";
// afterwards labels are routed to the standard allocator set.
class MemoryManager
{
public:
    static constexpr int kMaxRegisteredAllocators = 16;

    MemoryManager();
    MemoryManager(const MemoryManager&) = delete;
    MemoryManager& operator=(const MemoryManager&) = delete;

    // The cores of the labelled entry points below. `file` and `line` locate the caller
    // for the out-of-memory report; options bit 0 means the caller handles null.
    void* Allocate(size_t size, size_t align, MemLabelIdentifier label, int options, const char* file, int line);
    void* Reallocate(void* p, size_t size, size_t align, MemLabelIdentifier label, int options, const char* file,
                     int line);
    void Deallocate(void* p, MemLabelIdentifier label);
    void DeallocateFromAnyAllocator(void* p);

    BaseAllocator* GetAllocator(MemLabelIdentifier label) const;
    BaseAllocator* GetAllocatorContainingPtr(const void* p) const;

    // Called around every engine thread's body; the first call on the main thread
    // creates the allocator set.
    void ThreadInitialize(size_t tempAllocatorSize);
    void ThreadCleanup();
    static void InitializeMainThread();
    static void CleanupMainThread();

    // End-of-frame maintenance of every registered allocator; shutdown passes true once.
    void FrameMaintenance(bool cleanup);
    // Maintenance of the calling thread's label-1 allocator only.
    void ThreadFrameMaintenance();

    void OutOfMemoryError(size_t size, size_t align, MemLabelIdentifier label, int line, const char* file);

    // Hooks handed to the scripting runtime's object walk; they do nothing.
    static void OnScriptingHeapWalkStart() {}
    static void OnScriptingHeapWalkEnd() {}

    bool IsActive() const { return m_IsActive; }
    // The label table while the manager is active, null otherwise: the call-site paths below
    // forward through it without the manager's own checks.
    static BaseAllocator* const* ActiveLabels() { return s_ActiveLabels; }
    int GetRegisteredAllocatorCount() const { return m_NumAllocators; }
    BaseAllocator* GetRegisteredAllocator(int index) const { return m_Allocators[index]; }
    BaseAllocator* GetBootstrapAllocator() const;

private:
    void InitializeDefaultAllocators();
    void SetupDebugAllocator();
    void SetupStandardAllocators();
    void RegisterAllocator(BaseAllocator* allocator);
    BaseAllocator* GetCustomAllocator(MemLabelIdentifier label) const;

    BaseAllocator* m_Labels[kMemLabelCount];
    static inline BaseAllocator* const* s_ActiveLabels = nullptr;
    BaseAllocator* m_Allocators[kMaxRegisteredAllocators];
    int m_NumAllocators = 0;
    // Allocators kept after shutdown (sanitizer builds only) for the blocks that outlive it.
    BaseAllocator* m_RetiredAllocators[kMaxRegisteredAllocators] = {};
    int m_NumRetiredAllocators = 0;
    DynamicHeapAllocator* m_BootstrapAllocator;
    BaseAllocator* m_ThreadTempAllocator = nullptr;
    bool m_IsInitialized = false;
    bool m_IsActive = false;
    bool m_IsDebugAllocatorMode = false;

    // Custom allocators live in labels 128..639. A slot holds either a free-chain link
    // (1..512) or an allocator pointer; this system registers none.
    uintptr_t m_CustomAllocators[kMemCustomLabelCount];
    [[maybe_unused]] uintptr_t m_NextFreeCustomAllocator = 0; // the free-chain head, never advanced here
    mutable Mutex m_CustomAllocatorMutex;
};

MemoryManager& GetMemoryManager();

// MemoryManager::Allocate and Deallocate on the manager; the entry points below add the
// label-1 path at the call site.
void* AllocateWithLabelRouted(size_t size, size_t align, MemLabelIdentifier label, int options, const char* file,
                              int line);
void FreeWithLabelRouted(void* p, MemLabelIdentifier label);
// A request the label's allocator refused at the call site, reported as the manager reports it.
// Not tried again: an allocator may report its own failure (label 2 reports label 3's).
void* AllocateWithLabelRefused(size_t size, MemLabelIdentifier label, int options, const char* file, int line);

// The common request is served at the call site: a non-zero size, far from overflowing, at an
// alignment of at most 16, which the manager would raise to 16 anyway. Label 1 takes the
// calling thread's stack, the other built-in labels their allocator once the manager is active.
// Everything else and what the stack region cannot hold are routed.
inline void* AllocateWithLabel(size_t size, size_t align, MemLabelIdentifier label, int options, const char* file,
                               int line)
{
    constexpr size_t kCallSiteLimit = size_t{1} << 30;
    if (size - 1 < kCallSiteLimit && align <= 16)
    {
        if (label == kMemTempAlloc)
        {
            if (StackAllocator* stack = TLSAllocator::GetCurrentThreadAllocator())
            {
                if (void* p = stack->AllocateInRegion(size, 16))
                    return p;
            }
        }
        else if (label >= 0 && label < kMemLabelCount)
        {
            if (BaseAllocator* const* labels = MemoryManager::ActiveLabels())
            {
                if (void* p = labels[label]->Allocate(size, 16)) [[likely]]
                    return p;
                return AllocateWithLabelRefused(size, label, options, file, line);
            }
        }
    }
    return AllocateWithLabelRouted(size, align, label, options, file, line);
}

inline void FreeWithLabel(void* p, MemLabelIdentifier label)
{
    if (p != nullptr && label == kMemTempAlloc)
    {
        StackAllocator* stack = TLSAllocator::GetCurrentThreadAllocator();
        if (stack != nullptr && stack->DeallocateInRegion(p))
            return;
    }
    else if (p != nullptr && label >= 0 && label < kMemLabelCount)
    {
        if (BaseAllocator* const* labels = MemoryManager::ActiveLabels())
        {
            // As the manager does: temporary labels trust the caller; a block of any other label
            // may have moved to another label's allocator.
            if (label <= kMemTempOverflow)
                labels[label]->Deallocate(p);
            else if (!labels[label]->TryDeallocate(p))
                GetMemoryManager().DeallocateFromAnyAllocator(p);
            return;
        }
    }
    FreeWithLabelRouted(p, label);
}

// Labelled objects and their release take the call-site paths too: both end where the manager
// would take them.
inline void* NewWithLabel(size_t size, MemLabelIdentifier label, size_t align, const char* file, int line)
{
    return AllocateWithLabel(size, align, label, kAllocateOptionNone, file, line);
}

inline void DeleteWithLabel(void* p, MemLabelIdentifier label) noexcept
{
    FreeWithLabel(p, label);
}

void* ReallocateWithLabel(void* p, size_t size, size_t align, MemLabelIdentifier label, int options, const char* file,
                          int line);
// The lock-free stacks and queues are freed with the "Thread" label.
void FreeWithThreadLabel(void* p);

// Source files carry no file text in reports; only the caller's line number is kept.
#define VANTO_MALLOC(label, size) AllocateWithLabel((size), 16, (label), kAllocateOptionNone, "", __LINE__)
#define VANTO_MALLOC_ALIGNED(label, size, align)                                                                       \
    AllocateWithLabel((size), (align), (label), kAllocateOptionNone, "", __LINE__)
#define VANTO_MALLOC_NULL(label, size, align)                                                                          \
    AllocateWithLabel((size), (align), (label), kAllocateOptionReturnNullIfOutOfMemory, "", __LINE__)
#define VANTO_REALLOC(label, p, size, align)                                                                           \
    ReallocateWithLabel((p), (size), (align), (label), kAllocateOptionNone, "", __LINE__)
#define VANTO_FREE(label, p) FreeWithLabel((p), (label))

// Labelled object creation: VANTO_NEW(Type, label)(constructor arguments).
#define VANTO_NEW(Type, label) new (NewWithLabel(sizeof(Type), (label), alignof(Type), "", __LINE__)) Type

// Runs the destructor, then frees the object's memory with the label it was created with.
template <typename T> void VantoDelete(T* object, MemLabelIdentifier label)
{
    if (object == nullptr)
        return;
    object->~T();
    FreeWithLabel(const_cast<void*>(static_cast<const void*>(object)), label);
}
