#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Threads/AtomicNode.h"
#include "Runtime/Core/Threads/AtomicTaggedPointer.h"

// The records behind the job queues. Both are pooled and never returned to the system
// while a queue lives: lock-free readers may still follow a stale pointer to them.

// One job, or a waiter: a waiter node's function signals a sleeping thread's semaphore.
struct JobNode : AtomicNode
{
    static constexpr uint32_t kIndexBit = 0x80000000u;

    // With kIndexBit set in the index, the for-each function runs with the index in bits 0..30.
    union
    {
        JobFunc m_Function;
        JobForEachFunc m_ForEachFunction;
    };
    void* m_UserData;
    uint32_t m_Index;
    JobGroup* m_Group;

    JobNode* NextJob() const { return static_cast<JobNode*>(Next()); }
};

// A group of jobs that completes as a whole. Its state pair {pointer, tag}: with the tag
// t it was handed out with, t is pending (pointer = first job), t + 1 running (pointer =
// head of the waiter list: waiter nodes and job chains of groups that depend on it) and
// t + 2 done, which is the version of its fences.
struct alignas(16) JobGroup
{
    // Set in the count while the group's handle sits in a queue, or is held by a batch:
    // the holder clears it, and whoever brings the count to exactly 0 recycles the record.
    static constexpr uint32_t kHeldBit = 0x80000000u;
    static constexpr uint32_t kCountMask = 0x7fffffffu;

    AtomicTaggedPointer m_State;
    // Jobs not finished yet, plus one for a combine function, plus kHeldBit.
    std::atomic<uint32_t> m_Count;
    uint32_t m_JobCount;
    JobNode* m_LastJob;
    JobFunc m_Combine;
    void* m_CombineData;
    // The queue node that carries this group through the queues and the pool.
    AtomicNode* m_Handle;
    JobGroup* m_Dependency;
    uint32_t m_DependencyVersion;
    // Read by waiters that may hold a stale fence while the record is being reused.
    std::atomic<int32_t> m_Type;
};

inline bool IsJobGroupDone(const JobGroup* group, uint32_t version)
{
    uint32_t tag = static_cast<uint32_t>(group->m_State.LoadTag());
    if (tag == version - 2 || tag == version - 1)
        return false;
    // The completion swap writes the whole pair. ThreadSanitizer tracks each word on its
    // own and orders the swap only before loads at the pair's own address, which the
    // pointer is; without this load it would miss that the jobs' writes happened before.
    group->m_State.LoadPointer();
    return true;
}
