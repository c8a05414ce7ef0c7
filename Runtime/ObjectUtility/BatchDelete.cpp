/*
 * Destroys engine objects in batches, in two steps. A commit prepares the objects for destruction
 * under a single hold of the registry lock; their memory is then freed outside it, by a background
 * thread when one runs or else on the spot. Batches reach the thread through a ring buffer:
 * opening one reserves slots there, the caller fills them, and the commit submits the record. Just
 * one batch may be open at a time, as the ring's write position and the inline slots are shared.
 */
#include "Runtime/ObjectUtility/BatchDelete.h"

#include <algorithm>
#include <atomic>

#include "Runtime/Core/Assert.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Core/Threads/Thread.h"
#include "Runtime/Core/Threads/ThreadedStreamBuffer.h"
#include "Runtime/Objects/Object.h"
#include "Runtime/Objects/ObjectRegistry.h"

namespace
{
constexpr uint32_t kStreamSize = 1024 * 1024;
constexpr uint32_t kPointerAlignment = 8;
static_assert(sizeof(Object*) == kPointerAlignment, "the stream record stores 8-byte pointers");

struct BatchDeleteThread
{
    Thread thread;
    ThreadedStreamBuffer stream{ThreadedStreamBuffer::kModeThreaded, kStreamSize};
};

BatchDeleteThread* s_DeleteThread = nullptr;
// The slots of the batch open without the thread.
Object* s_InlineSlots[kMaxBatchDeleteCount];
bool s_BatchOpen = false;

// The relaxed counters are independent, so a snapshot may show fewer objects freed than committed
// while the thread works.
std::atomic<uint64_t> s_BatchesCommitted{0};
std::atomic<uint64_t> s_SlotsCommitted{0};
std::atomic<uint64_t> s_ObjectsCommitted{0};
std::atomic<uint64_t> s_ObjectsFreed{0};

// Works because the alignment is a power of two: 4 gives (4 + 7) & ~7 = 8, and 8 stays 8.
uint32_t RoundUpToPointer(uint32_t offset)
{
    return (offset + kPointerAlignment - 1) & ~(kPointerAlignment - 1);
}

void DeleteThreadedPart(Object* const* objects, uint32_t count)
{
    for (uint32_t i = 0; i < count; ++i)
    {
        if (objects[i] == nullptr)
            continue;
        DeleteUnregisteredObject(objects[i]);
        s_ObjectsFreed.fetch_add(1, std::memory_order_relaxed);
    }
}

// Record: a 32-bit count (0 stops), padding to the next multiple of 8, count pointers.
void* BatchDeleteThreadMain(void* userData)
{
    ThreadedStreamBuffer& stream = static_cast<BatchDeleteThread*>(userData)->stream;
    for (;;)
    {
        uint32_t count = 0;
        if (!stream.ReadValue(count) || count == 0)
            break;
        // This must mirror BeginBatchDelete. A count stored at offset 0 leaves the read offset at
        // 4, so 3 pointers span bytes 8 to 32.
        uint32_t start = RoundUpToPointer(stream.GetReadOffset());
        uint32_t end = start + count * kPointerAlignment;
        if (!stream.GetReadData(start, end))
            break;
        stream.SetReadOffset(end);
        DeleteThreadedPart(reinterpret_cast<Object* const*>(stream.GetBuffer() + start), count);
        // Released only after the deletes, because they read the pointers straight from the ring
        // and the writer may then reuse the space.
        stream.ReleaseRead();
    }
    return nullptr;
}
} // namespace

void StartBatchDeleteThread()
{
    VANTO_ASSERT(s_DeleteThread == nullptr);
    s_DeleteThread = VANTO_NEW(BatchDeleteThread, kMemThread)();
    s_DeleteThread->thread.SetName("BatchDeleteObjects");
    s_DeleteThread->thread.SetPriority(kBelowNormalPriority);
    s_DeleteThread->thread.Launch(&BatchDeleteThreadMain, s_DeleteThread);
}

void StopBatchDeleteThread()
{
    if (s_DeleteThread == nullptr)
        return;
    VANTO_ASSERT(!s_BatchOpen);
    // Records submitted earlier are read first, so pending objects are freed before the zero ends
    // the thread. The thread uses the stream in the same structure, hence the join before the
    // delete.
    const uint32_t stop = 0;
    static_cast<void>(s_DeleteThread->stream.WriteValue(stop));
    s_DeleteThread->stream.SubmitWrite();
    s_DeleteThread->thread.WaitForExit(false);
    VantoDelete(s_DeleteThread, kMemThread);
    s_DeleteThread = nullptr;
}

bool IsBatchDeleteThreadRunning()
{
    return s_DeleteThread != nullptr;
}

BatchDelete BeginBatchDelete(uint32_t requestedCount)
{
    VANTO_ASSERT(!s_BatchOpen);
    s_BatchOpen = true;
    BatchDelete batch;
    batch.capacity = std::min(requestedCount, kMaxBatchDeleteCount);
    if (s_DeleteThread == nullptr)
    {
        batch.objects = s_InlineSlots;
        return batch;
    }
    ThreadedStreamBuffer& stream = s_DeleteThread->stream;
    // The count goes out before the batch is filled, so it is the capacity and not the number
    // used; the commit has to null the slots left over.
    static_cast<void>(stream.WriteValue(batch.capacity));
    uint32_t start = RoundUpToPointer(stream.GetWriteOffset());
    uint32_t end = start + batch.capacity * kPointerAlignment;
    // At most 2 KiB in a 1 MiB ring: never refused, at worst it waits for the reader.
    const bool reserved = stream.GetWriteSpace(start, end);
    VANTO_ASSERT(reserved);
    static_cast<void>(reserved);
    stream.SetWriteOffset(end);
    batch.objects = reinterpret_cast<Object**>(stream.GetBuffer() + start);
    return batch;
}

void AddToBatchDelete(Object* object, BatchDelete& batch)
{
    if (object == nullptr)
        return;
    if (object->IsPersistent())
        MakeObjectUnpersistent(object->GetInstanceID(), 1);
    // A full batch is committed and replaced in the caller's variable, so the caller still has to
    // commit the last one.
    if (batch.used == batch.capacity)
    {
        CommitBatchDelete(batch);
        batch = BeginBatchDelete(kMaxBatchDeleteCount);
    }
    batch.objects[batch.used++] = object;
}

void CommitBatchDelete(BatchDelete& batch)
{
    VANTO_ASSERT(s_BatchOpen);
    uint64_t committed = 0;
    LockObjectRegistry();
    for (uint32_t i = 0; i < batch.used; ++i)
    {
        Object* object = batch.objects[i];
        if (object == nullptr)
            continue;
        // Identifier 0: named twice in this batch and already taken out; it is freed once.
        if (object->GetInstanceID() == 0)
        {
            // With slots A, B, A the third becomes null and two objects are committed.
            batch.objects[i] = nullptr;
            continue;
        }
        Object::PrepareForDestruction(object);
        ++committed;
    }
    // Capacity 8 with 3 used nulls slots 3 to 7; old bytes left there would be taken for objects
    // to free.
    std::fill(batch.objects + batch.used, batch.objects + batch.capacity, nullptr);
    UnlockObjectRegistry();
    s_BatchOpen = false;

    s_BatchesCommitted.fetch_add(1, std::memory_order_relaxed);
    s_SlotsCommitted.fetch_add(batch.capacity, std::memory_order_relaxed);
    s_ObjectsCommitted.fetch_add(committed, std::memory_order_relaxed);
    // After the submit the slots belong to the thread, so the batch must not be touched again.
    if (s_DeleteThread != nullptr)
        s_DeleteThread->stream.SubmitWrite();
    else
        DeleteThreadedPart(batch.objects, batch.capacity);
}

void BatchDeleteObjectsByID(const int32_t* instanceIDs, size_t count)
{
    while (count > 0)
    {
        // The capacity may be smaller than the count: five more IDs than the maximum make one full
        // batch and a second of five.
        BatchDelete batch = BeginBatchDelete(static_cast<uint32_t>(std::min<size_t>(count, kMaxBatchDeleteCount)));
        for (uint32_t i = 0; i < batch.capacity; ++i)
            batch.objects[i] = FindObjectInRegistry(instanceIDs[i]);
        batch.used = batch.capacity;
        CommitBatchDelete(batch);
        instanceIDs += batch.capacity;
        count -= batch.capacity;
    }
}

BatchDeleteCounters GetBatchDeleteCounters()
{
    return {s_BatchesCommitted.load(std::memory_order_relaxed), s_SlotsCommitted.load(std::memory_order_relaxed),
            s_ObjectsCommitted.load(std::memory_order_relaxed), s_ObjectsFreed.load(std::memory_order_relaxed)};
}
