/*
 * Routes each request by its label to an allocator, and searches for a block's owner when the
 * label does not settle it. The manager and its bootstrap heap are created on first use; the other
 * built-in allocators follow when the main thread calls ThreadInitialize. Before that, and again
 * after the main thread's ThreadCleanup, new blocks come from the bootstrap heap whatever their
 * label. m_Labels decides where new blocks go, while the registered, custom and retired allocators
 * are what the owner search walks.
 */
#include "Runtime/Core/Memory/MemoryManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/DebugAllocator.h"
#include "Runtime/Core/Memory/DynamicHeapAllocator.h"
#include "Runtime/Core/Memory/IphoneNewLabelAllocator.h"
#include "Runtime/Core/Memory/StackAllocator.h"
#include "Runtime/Core/Memory/TLSAllocator.h"
#include "Runtime/Core/Memory/ThreadsafeLinearAllocator.h"
#include "Runtime/Core/Memory/VantoDefaultAllocator.h"
#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/Core/Utilities/CommandLine.h"

namespace
{
// The manager and every allocator it creates live in one static arena, so that no
// allocation is needed to create the allocators. Space is never reused.
constexpr size_t kArenaSize = 14144;

// The most each general heap keeps of small blocks in pages of its own (the address space it reserves
// for them); beyond it its small blocks come from the system heap as the large ones do.
constexpr size_t kDefaultHeapPageBytes = size_t{2} << 30;
constexpr size_t kGameObjectHeapPageBytes = size_t{512} << 20;
constexpr size_t kGfxHeapPageBytes = size_t{512} << 20;
constexpr size_t kProfilerHeapPageBytes = size_t{64} << 20;
alignas(64) unsigned char s_Arena[kArenaSize];
size_t s_ArenaUsed = 0;
MemoryManager* s_MemoryManager = nullptr;

void* ArenaAllocate(size_t size, size_t align)
{
    // Rounds the offset up to align, which must be a power of two: 100 bytes used and align 64
    // give offset 128. An aligned offset means an aligned address only up to 64, the alignment of
    // the arena itself.
    size_t offset = (s_ArenaUsed + align - 1) & ~(align - 1);
    // The arena cannot grow, so a set of allocators that does not fit stops the program at
    // start-up. Raise kArenaSize when adding an allocator or enlarging one.
    if (offset + size > kArenaSize)
        __builtin_trap();
    s_ArenaUsed = offset + size;
    return s_Arena + offset;
}

template <typename T, typename... Args> T* ArenaNew(Args&&... args)
{
    // Nothing destroys these objects automatically. ThreadCleanup runs the destructors of
    // registered allocators by hand, and the arena bytes stay used.
    return new (ArenaAllocate(sizeof(T), alignof(T))) T(std::forward<Args>(args)...);
}

#if VANTO_SYSTEM_HEAP
// Sanitizer builds keep the allocator set alive after shutdown, so that blocks which
// outlive the engine still go back to their owner and the leak checker sees only real
// leaks. Otherwise the set is destroyed and such blocks are dropped at exit.
constexpr bool kKeepAllocatorsAfterShutdown = true;
#else
constexpr bool kKeepAllocatorsAfterShutdown = false;
#endif

constexpr size_t kBootstrapPoolSize = 0x100000;
constexpr size_t kMainThreadTempAllocatorSize = 0x100000;
constexpr size_t kOverflowMargin = 65536;
// Together with the limit of 64 blocks, 256 KiB each, this comes to 16 MiB.
constexpr size_t kTempJobBlockSize = 0x40000;
constexpr int kTempJobMaxBlocks = 64;

// Alignment is raised to a multiple of 16 that is at least 16.
size_t AdjustAlignment(size_t align)
{
    // Setting the low four bits and adding one rounds up: 8 becomes 16, 24 becomes 32, and 64
    // stays 64.
    return ((align - 1) | 15) + 1;
}

bool SizeOverflows(size_t size, size_t align)
{
    // ~size is the most that can be added to size without wrapping, so the comparison does not
    // have to form the overflowing sum. With a 64-bit size_t and align 16, sizes from 2^64 - 65552
    // upwards are refused.
    return align + kOverflowMargin > ~size;
}

void ReportOverflow(int options, int errorLine, int warningLine)
{
    bool callerHandlesNull = (options & kAllocateOptionReturnNullIfOutOfMemory) != 0;
    ReportLogMessage("Overflow in memory allocator.", 0, "", callerHandlesNull ? warningLine : errorLine,
                     callerHandlesNull ? kLogModeWarning : kLogModeError, 0, 0, 0);
}

const char kOutOfMemoryHeadline[] = "Could not allocate memory: System out of memory!\n";

[[gnu::cold, gnu::noinline]] MemoryManager& CreateMemoryManager()
{
    // The pointer is set only after the constructor has returned, so nothing in the constructor
    // may call GetMemoryManager: it would still see null and create a second manager.
    s_MemoryManager = ArenaNew<MemoryManager>();
    return *s_MemoryManager;
}
} // namespace

MemoryManager& GetMemoryManager()
{
    // The first call happens during static initialisation, on one thread.
    if (s_MemoryManager == nullptr) [[unlikely]]
        return CreateMemoryManager();
    return *s_MemoryManager;
}

MemoryManager::MemoryManager()
{
    // Must come first, since the label table below is filled with this pointer.
    m_BootstrapAllocator = ArenaNew<DynamicHeapAllocator>(kBootstrapPoolSize, 0, true, "ALLOC_FALLBACK");
    for (BaseAllocator*& allocator : m_Labels)
        allocator = m_BootstrapAllocator;
    for (BaseAllocator*& allocator : m_Allocators)
        allocator = nullptr;
    // Links the free custom slots into a chain: slot 0 holds 1, slot 1 holds 2, and the last slot
    // holds 512, which is past the end. Links therefore never exceed 512, which is how readers of
    // the table tell them from allocator addresses.
    for (int slot = 0; slot < kMemCustomLabelCount; ++slot)
        m_CustomAllocators[slot] = static_cast<uintptr_t>(slot + 1);
}

BaseAllocator* MemoryManager::GetBootstrapAllocator() const
{
    return m_BootstrapAllocator;
}

BaseAllocator* MemoryManager::GetCustomAllocator(MemLabelIdentifier label) const
{
    VANTO_ASSERT(label >= kMemFirstCustomLabel && label < kMemFirstCustomLabel + kMemCustomLabelCount);
    uintptr_t slot = m_CustomAllocators[label - kMemFirstCustomLabel];
    // Values up to the slot count are free-chain links, not allocators.
    VANTO_ASSERT(slot > static_cast<uintptr_t>(kMemCustomLabelCount));
    return reinterpret_cast<BaseAllocator*>(slot);
}

BaseAllocator* MemoryManager::GetAllocator(MemLabelIdentifier label) const
{
    VANTO_ASSERT(label >= 0);
    return label < kMemLabelCount ? m_Labels[label] : GetCustomAllocator(label);
}

void* MemoryManager::Allocate(size_t size, size_t align, MemLabelIdentifier label, int options, const char* file,
                              int line)
{
    // A request for nothing still yields a block of its own that can be freed, so null keeps
    // meaning failure.
    if (size == 0)
        size = 1;
    align = AdjustAlignment(align);
    if (SizeOverflows(size, align))
    {
        ReportOverflow(options, 1081, 1085);
        return nullptr;
    }

    // Label 1 straight to the calling thread's stack, without the forwarding calls; what
    // its region cannot hold takes the routed path.
    if (label == kMemTempAlloc && m_IsActive)
    {
        if (StackAllocator* stack = TLSAllocator::GetCurrentThreadAllocator())
        {
            if (void* p = stack->AllocateInRegion(size, align))
                return p;
        }
    }

    // While the manager is inactive the label is ignored, a custom one included.
    BaseAllocator* allocator = m_IsActive ? GetAllocator(label) : m_BootstrapAllocator;
    void* p = allocator->Allocate(size, static_cast<int>(align));
    // A thread without its own stack allocator sends label-1 requests to label 3.
    if (p == nullptr && m_IsActive && label == kMemTempAlloc)
        return Allocate(size, align, kMemTempOverflow, options, file, line);
    // Only the last attempt reports. A label 1 request that also failed under label 3 was reported
    // by the inner call, and that report names label 3.
    if (p == nullptr && (options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        OutOfMemoryError(size, align, label, line, file);
    return p;
}

void* MemoryManager::Reallocate(void* p, size_t size, size_t align, MemLabelIdentifier label, int options,
                                const char* file, int line)
{
    if (p == nullptr)
        return Allocate(size, align, label, options, file, line);
    if (size == 0)
    {
        // Size 0 means free, so this null is no failure and p must not be used again.
        Deallocate(p, label);
        return nullptr;
    }
    align = AdjustAlignment(align);
    if (SizeOverflows(size, align))
    {
        // The old block is untouched here and still belongs to the caller, as after the other
        // failures below.
        ReportOverflow(options, 1166, 1170);
        return nullptr;
    }
    bool reportOutOfMemory = (options & kAllocateOptionReturnNullIfOutOfMemory) == 0;

    if (!m_IsActive)
    {
        void* result = m_BootstrapAllocator->Reallocate(p, size, static_cast<int>(align));
        if (result == nullptr && reportOutOfMemory)
            OutOfMemoryError(size, align, label, line, file);
        return result;
    }

    // The temporary labels go straight to their allocator without an ownership test. If that
    // yields null, the request is repeated once under label 3, which does not retry, so the
    // recursion ends there.
    if (label <= kMemTempOverflow)
    {
        void* result = m_Labels[label]->Reallocate(p, size, static_cast<int>(align));
        if (result == nullptr && label != kMemTempOverflow)
            return Reallocate(p, size, align, kMemTempOverflow, options, file, line);
        if (result == nullptr && reportOutOfMemory)
            OutOfMemoryError(size, align, label, line, file);
        return result;
    }

    BaseAllocator* allocator = GetAllocator(label);
    // The label alone does not prove ownership: a block allocated from the bootstrap heap before
    // activation may be reallocated afterwards, when its label leads to another allocator.
    if (allocator->Contains(p))
    {
        void* result = allocator->Reallocate(p, size, static_cast<int>(align));
        if (result == nullptr && reportOutOfMemory)
            OutOfMemoryError(size, align, label, line, file);
        return result;
    }

    // The block moved between allocators: its old size must come from its owner's records.
    BaseAllocator* owner = GetAllocatorContainingPtr(p);
    if (owner == nullptr)
    {
        // No allocator knows the block, so its size is unknown and copying it would read
        // past its end: refuse and keep the old block.
        ReportLogMessage("Reallocating a block that no allocator owns.", 0, "", line, kLogModeError, 0, 0, 0);
        return nullptr;
    }
    // The new block is obtained before the old one is touched, so running out of memory here
    // leaves the caller's data intact.
    void* result = Allocate(size, align, label, options, file, line);
    if (result == nullptr)
        return nullptr;
    size_t oldSize = owner->GetPtrSize(p);
    // Copies the smaller of the two sizes: from an old block of 112 bytes, 40 are copied for a new
    // size of 40, and 112 for a new size of 5000.
    std::memcpy(result, p, oldSize < size ? oldSize : size);
    DeallocateFromAnyAllocator(p);
    return result;
}

// The label picks the route. Labels above 3 try their own allocator and search for the owner on a
// miss. Label 1 tries the thread's stack, then the thread-temp allocator, then label 3, because
// Allocate may have sent the request there. Labels 0, 2 and 3 free without any look-up. While the
// manager is inactive, the owner search handles every label.
void MemoryManager::Deallocate(void* p, MemLabelIdentifier label)
{
    if (p == nullptr)
        return;
    if (!m_IsActive)
    {
        DeallocateFromAnyAllocator(p);
        return;
    }
    if (label > kMemTempOverflow)
    {
        if (!GetAllocator(label)->TryDeallocate(p))
            DeallocateFromAnyAllocator(p);
        return;
    }
    if (label == kMemTempAlloc)
    {
        StackAllocator* stack = TLSAllocator::GetCurrentThreadAllocator();
        if (stack != nullptr && stack->DeallocateInRegion(p))
            return;
        if (!m_Labels[kMemTempAlloc]->TryDeallocate(p))
            Deallocate(p, kMemTempOverflow);
        return;
    }
    // Temporary labels trust the caller to free with the label the block came from.
    m_Labels[label]->Deallocate(p);
}

void MemoryManager::DeallocateFromAnyAllocator(void* p)
{
    // A block that nobody claims is passed to the system heap while the manager is active, so it
    // must have come from malloc. While inactive it is left alone, as its allocator may already
    // have been destroyed.
    if (BaseAllocator* owner = GetAllocatorContainingPtr(p))
        owner->Deallocate(p);
    else if (m_IsActive)
        std::free(p);
}

// Searches the registered allocators in order of registration, then the bootstrap heap, the custom
// slots, the thread-temp allocator and the retired ones. The first to claim the address wins, and
// null means that none did. The cost grows with the number of allocators, which is why Deallocate
// tries the label's allocator first.
BaseAllocator* MemoryManager::GetAllocatorContainingPtr(const void* p) const
{
    for (int i = 0; i < m_NumAllocators; ++i)
    {
        if (m_Allocators[i]->IsAssigned() && m_Allocators[i]->Contains(p))
            return m_Allocators[i];
    }
    if (m_BootstrapAllocator->Contains(p))
        return m_BootstrapAllocator;
    {
        // The lock covers just the walk over the custom table and is released before the later
        // look-ups. The custom allocators' Contains runs while it is held.
        Mutex::AutoLock lock(m_CustomAllocatorMutex);
        for (uintptr_t slot : m_CustomAllocators)
        {
            if (slot > static_cast<uintptr_t>(kMemCustomLabelCount) &&
                reinterpret_cast<BaseAllocator*>(slot)->Contains(p))
                return reinterpret_cast<BaseAllocator*>(slot);
        }
    }
    // This allocator is registered too, but the first loop passes over allocators whose IsAssigned
    // is false; here it is asked regardless.
    if (m_ThreadTempAllocator != nullptr && m_ThreadTempAllocator->Contains(p))
        return m_ThreadTempAllocator;
    // Filled only in builds that keep their allocators after shutdown, so elsewhere this loop runs
    // zero times.
    for (int i = 0; i < m_NumRetiredAllocators; ++i)
    {
        if (m_RetiredAllocators[i]->Contains(p))
            return m_RetiredAllocators[i];
    }
    return nullptr;
}

void MemoryManager::RegisterAllocator(BaseAllocator* allocator)
{
    VANTO_ASSERT(m_NumAllocators < kMaxRegisteredAllocators);
    // The position matters twice: the owner search goes through the array forwards, and shutdown
    // takes it down backwards.
    m_Allocators[m_NumAllocators++] = allocator;
}

void MemoryManager::InitializeDefaultAllocators()
{
    if (HasCommandLineArgument("debugallocator"))
        SetupDebugAllocator();
    else
        SetupStandardAllocators();

    // Comes after either setup, because both fill the whole label table and would overwrite the
    // entry for label 1.
    m_ThreadTempAllocator = ArenaNew<TLSAllocator>("ALLOC_TEMP_THREAD");
    m_Labels[kMemTempAlloc] = m_ThreadTempAllocator;
    RegisterAllocator(m_ThreadTempAllocator);

    // The manager becomes active only now that every label has its final allocator. From here on
    // Allocate follows the labels, and s_ActiveLabels exposes the finished table.
    m_IsInitialized = true;
    m_IsActive = true;
    s_ActiveLabels = m_Labels;
}

void MemoryManager::SetupDebugAllocator()
{
    DebugAllocator* debugAllocator = ArenaNew<DebugAllocator>("ALLOC_DEBUG");
    {
        // The inner scope ends the string's life before the debug allocator is registered and
        // takes over the labels.
        EngineString value = GetFirstValueForCommandLineArgument("debugallocator");
        debugAllocator->SetProtectionMode(DebugAllocator::ProtectionModeFromOption(value.c_str()));
    }
    RegisterAllocator(debugAllocator);
    for (BaseAllocator*& allocator : m_Labels)
        allocator = debugAllocator;
    m_IsDebugAllocatorMode = true;
}

// Gives every label the default heap first and then overrides single entries, so the order
// matters: the loop would wipe out an override made before it. Labels not named below, such as 0
// and 3, stay with "ALLOC_DEFAULT".
void MemoryManager::SetupStandardAllocators()
{
    BaseAllocator* defaultAllocator = ArenaNew<VantoDefaultAllocator>("ALLOC_DEFAULT", kDefaultHeapPageBytes);
    RegisterAllocator(defaultAllocator);
    for (BaseAllocator*& allocator : m_Labels)
        allocator = defaultAllocator;

    BaseAllocator* tempJobAllocator =
        ArenaNew<ThreadsafeLinearAllocator>(kTempJobBlockSize, kTempJobMaxBlocks, "ALLOC_TEMP_JOB");
    RegisterAllocator(tempJobAllocator);
    m_Labels[kMemTempJobAlloc] = tempJobAllocator;

    BaseAllocator* newDeleteAllocator = ArenaNew<IphoneNewLabelAllocator>("IOS new_delete");
    RegisterAllocator(newDeleteAllocator);
    m_Labels[kMemNewDelete] = newDeleteAllocator;

    BaseAllocator* gameObjectAllocator = ArenaNew<VantoDefaultAllocator>("ALLOC_GAMEOBJECT", kGameObjectHeapPageBytes);
    RegisterAllocator(gameObjectAllocator);
    BaseAllocator* gfxAllocator = ArenaNew<VantoDefaultAllocator>("ALLOC_GFX", kGfxHeapPageBytes);
    RegisterAllocator(gfxAllocator);
    BaseAllocator* profilerAllocator = ArenaNew<VantoDefaultAllocator>("ALLOC_PROFILER", kProfilerHeapPageBytes);
    RegisterAllocator(profilerAllocator);

    for (MemLabelIdentifier label :
         {kMemDynamicGeometry, kMemVertexData, kMemImmediateGeometry, kMemGeometry, kMemBatchedGeometry, kMemTexture})
        m_Labels[label] = gfxAllocator;
    m_Labels[kMemBaseObject] = gameObjectAllocator;
    for (MemLabelIdentifier label : {kMemProfiler, kMemMemoryProfiler, kMemMemoryProfilerString})
        m_Labels[label] = profilerAllocator;
}

// The main thread has to come first, since it alone creates the allocators. Another thread that
// calls earlier finds no thread-temp allocator and returns without a stack, and a later call can
// still give it one.
void MemoryManager::ThreadInitialize(size_t tempAllocatorSize)
{
    bool isMainThread = CurrentThread::IsMainThread();
    if (!m_IsInitialized && isMainThread)
        InitializeDefaultAllocators();
    // In debug-allocator mode no thread owns a stack: label 1 overflows to "ALLOC_DEBUG".
    if (m_IsDebugAllocatorMode || m_ThreadTempAllocator == nullptr)
        return;

    // Taken from label 12 and not from the arena: threads can come and go, while arena space is
    // never given back.
    void* storage = Allocate(sizeof(StackAllocator), 16, kMemManager, kAllocateOptionNone, "", __LINE__);
    if (storage == nullptr)
        return; // reported; the thread's label-1 requests go to label 3
    StackAllocator* stack = new (storage)
        StackAllocator(tempAllocatorSize, isMainThread ? kMemTempJobAlloc : kMemTempOverflow, "ALLOC_TEMP_THREAD");
    m_ThreadTempAllocator->ThreadInitialize(stack);
}

// Every thread lets each registered allocator drop its per-thread state. The main thread then goes
// on to take down the whole set, so it must come last, after the other threads have stopped using
// the labels.
void MemoryManager::ThreadCleanup()
{
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->ThreadCleanup();
    if (!CurrentThread::IsMainThread())
        return;

    // Switched off before any allocator goes, so that requests made during the teardown are no
    // longer routed by label and new blocks come from the bootstrap heap.
    m_IsActive = false;
    s_ActiveLabels = nullptr;
    m_IsInitialized = false;
    m_IsDebugAllocatorMode = false;
    m_ThreadTempAllocator = nullptr;
    // In reverse order of registration the thread-temp allocator, registered last, goes before the
    // default heap, which supplied the storage of the thread stacks.
    for (int i = m_NumAllocators - 1; i >= 0; --i)
    {
        if (kKeepAllocatorsAfterShutdown && m_NumRetiredAllocators < kMaxRegisteredAllocators)
            m_RetiredAllocators[m_NumRetiredAllocators++] = m_Allocators[i];
        else
            m_Allocators[i]->~BaseAllocator();
        m_Allocators[i] = nullptr;
    }
    m_NumAllocators = 0;
    // The table must not keep pointers to destroyed allocators. The bootstrap heap is not
    // registered, so it survives and can serve late requests.
    for (BaseAllocator*& allocator : m_Labels)
        allocator = m_BootstrapAllocator;
}

void MemoryManager::InitializeMainThread()
{
    GetMemoryManager().ThreadInitialize(kMainThreadTempAllocatorSize);
}

void MemoryManager::CleanupMainThread()
{
    GetMemoryManager().ThreadCleanup();
}

void MemoryManager::FrameMaintenance(bool cleanup)
{
    // The bootstrap heap is not in this array and gets no maintenance; the thread-temp allocator
    // is and does.
    for (int i = 0; i < m_NumAllocators; ++i)
        m_Allocators[i]->FrameMaintenance(cleanup);
}

void MemoryManager::ThreadFrameMaintenance()
{
    if (m_ThreadTempAllocator != nullptr)
        m_ThreadTempAllocator->FrameMaintenance(false);
}

// Builds one text and sends it to the console and the log: the failed request, then a line of
// totals per registered allocator. It runs when memory is short, so it must manage without a heap
// buffer; the 512-byte stack buffer then holds the request part alone.
void MemoryManager::OutOfMemoryError(size_t size, size_t align, MemLabelIdentifier label, int line, const char* file)
{
    constexpr size_t kReportBufferSize = 0x8000;
    char stackBuffer[512];
    // The option to return null is essential: without it a failure to get this buffer would call
    // OutOfMemoryError again, without end.
    char* buffer = static_cast<char*>(
        Allocate(kReportBufferSize, 16, kMemTempAlloc, kAllocateOptionReturnNullIfOutOfMemory, "", 962));
    bool onStack = buffer == nullptr;
    size_t capacity = onStack ? sizeof(stackBuffer) : kReportBufferSize;
    if (onStack)
        buffer = stackBuffer;

    int length = std::snprintf(buffer, capacity,
                               "Could not allocate memory: System out of memory!\n"
                               "Trying to allocate: %zuB with %d alignment. MemoryLabel: %s\n"
                               "Allocation happend at: Line:%d in %s\n",
                               size, static_cast<int>(align), GetMemLabelName(label), line, file ? file : "");
    // snprintf returns the length the full text would have had, so a value of capacity or more
    // means it was cut off, for instance by a long file path in the 512-byte buffer. Then just the
    // fixed headline is reported.
    if (length < 0 || static_cast<size_t>(length) >= capacity)
    {
        PrintfConsole("%s", kOutOfMemoryHeadline);
        ReportLogMessage(kOutOfMemoryHeadline, 0, "", 980, kLogModeOutOfMemory, 0, 0, 0);
        if (!onStack)
            Deallocate(buffer, kMemTempAlloc);
        return;
    }

    if (!onStack)
    {
        size_t used = static_cast<size_t>(length);
        const char overviewHeadline[] = "Memory overview\n\n";
        // sizeof counts the terminating zero, so 18 bytes are needed for 17 characters. The zero
        // is copied as well, but used advances by 17, so the next line overwrites it and the text
        // stays terminated at every step.
        if (capacity - used >= sizeof(overviewHeadline))
        {
            std::memcpy(buffer + used, overviewHeadline, sizeof(overviewHeadline));
            used += sizeof(overviewHeadline) - 1;
        }
        for (int i = 0; i < m_NumAllocators; ++i)
        {
            const BaseAllocator* allocator = m_Allocators[i];
            char lineBuffer[256];
            int lineLength =
                std::snprintf(lineBuffer, sizeof(lineBuffer), "[ %s ] used: %zuB | peak: %zuB | reserved: %zuB \n",
                              allocator->GetName(), allocator->GetAllocatedMemorySize(),
                              allocator->GetPeakAllocatedMemorySize(), allocator->GetReservedMemorySize());
            // A line too long for its own buffer is left out, and the remaining allocators still
            // get theirs.
            if (lineLength < 0 || lineLength >= static_cast<int>(sizeof(lineBuffer)))
                continue;
            // The line needs one more byte for its zero: with 50 bytes left, 49 characters fit and
            // 50 do not. The report ends at the first line that does not fit.
            if (static_cast<size_t>(lineLength) >= capacity - used)
                break;
            std::memcpy(buffer + used, lineBuffer, static_cast<size_t>(lineLength) + 1);
            used += static_cast<size_t>(lineLength);
        }
    }

    // The text goes in as an argument and not as the format, since a file name in it may contain a
    // percent sign.
    PrintfConsole("%s", buffer);
    ReportLogMessage(buffer, 0, "", 996, kLogModeOutOfMemory, 0, 0, 0);
    // Freed last, because both calls above read the buffer.
    if (!onStack)
        Deallocate(buffer, kMemTempAlloc);
}

void* AllocateWithLabelRouted(size_t size, size_t align, MemLabelIdentifier label, int options, const char* file,
                              int line)
{
    return GetMemoryManager().Allocate(size, align, label, options, file, line);
}

// Ends a request that is not to be attempted at all: the result is null in every case, and the
// options decide only whether a report is made. No alignment is passed in, so the report shows 16.
void* AllocateWithLabelRefused(size_t size, MemLabelIdentifier label, int options, const char* file, int line)
{
    if ((options & kAllocateOptionReturnNullIfOutOfMemory) == 0)
        GetMemoryManager().OutOfMemoryError(size, 16, label, line, file);
    return nullptr;
}

void* ReallocateWithLabel(void* p, size_t size, size_t align, MemLabelIdentifier label, int options, const char* file,
                          int line)
{
    return GetMemoryManager().Reallocate(p, size, align, label, options, file, line);
}

void FreeWithLabelRouted(void* p, MemLabelIdentifier label)
{
    GetMemoryManager().Deallocate(p, label);
}

void FreeWithThreadLabel(void* p)
{
    // Label 10 is not a temporary label, so when the call reaches Deallocate, a block its
    // allocator does not own is still traced to its owner.
    FreeWithLabel(p, kMemThread);
}
