#pragma once

#include <cstddef>
#include <cstdint>

class Object;

// Objects leave the registry on the main thread (under the registry lock, once per batch) and are
// destroyed and freed on the engine thread "BatchDeleteObjects", which reads them in batches of at
// most 256 pointers from a 1 MiB ring stream. Without the thread the whole deletion happens in
// CommitBatchDelete on the caller's thread. Every function but the thread's own body is main
// thread only, and at most one batch is open at a time.

constexpr uint32_t kMaxBatchDeleteCount = 256;

// An open batch: `capacity` pointer slots written straight into the stream (or into the
// process-wide inline slots without the thread), `used` of them filled so far.
struct BatchDelete
{
    uint32_t capacity = 0;
    uint32_t used = 0;
    Object** objects = nullptr;
};

// What has gone through the batches since the process started. The first three count commits on
// the main thread; `objectsFreed` counts destructions, on whichever thread ran them.
struct BatchDeleteCounters
{
    uint64_t batchesCommitted;
    uint64_t slotsCommitted;
    uint64_t objectsCommitted;
    uint64_t objectsFreed;
};

void StartBatchDeleteThread();
// Sends the stop record and waits: every object committed before has been destroyed and freed.
void StopBatchDeleteThread();
bool IsBatchDeleteThreadRunning();

// Capacity min(requestedCount, 256); waits while the ring has no room.
BatchDelete BeginBatchDelete(uint32_t requestedCount);
// Appends the object, first committing a full batch and beginning a new one of capacity 256.
// A persistent object is first unbound from its file.
void AddToBatchDelete(Object* object, BatchDelete& batch);
// Removes the filled objects from the registry, nulls the unused slots and hands the batch over.
void CommitBatchDelete(BatchDelete& batch);
// Deletes the objects the identifiers name, in batches of at most 256; identifiers that no longer
// resolve are skipped.
void BatchDeleteObjectsByID(const int32_t* instanceIDs, size_t count);

BatchDeleteCounters GetBatchDeleteCounters();
