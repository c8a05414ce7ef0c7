#pragma once

#include <cstddef>

struct JobGroup;
struct JobNode;

// The process-wide pools of group records and job nodes, shared by every job queue. A
// queue acquires them while it lives; the last release frees every pooled record.
namespace JobPool
{
void Acquire();
void Release();

// A group record with its handle, its state pair left at the tag of its last use.
JobGroup* PopGroup();
void PushGroup(JobGroup* group);
JobNode* PopNode();
void PushNode(JobNode* node);

// Reports that `size` bytes of job-system memory could not be had, then aborts.
[[noreturn]] void FailAllocation(size_t size);

// Label-10 memory for the job system's records. They are small and the system cannot go
// on without them, so a failed allocation is reported and aborts instead of returning null.
void* AllocateRecord(size_t size);
} // namespace JobPool
