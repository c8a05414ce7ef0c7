#pragma once

#include <cstdint>

struct JobGroup;

using JobFunc = void (*)(void* userData);
using JobForEachFunc = void (*)(void* userData, unsigned index);

// The flags word of the scheduling functions: bit 1 drops the dependency fence, the
// other bits are the submission type.
enum JobScheduleFlags : int32_t
{
    // Groups are started in submission order; the worker that starts one runs its first job itself.
    kJobScheduleQueued = 0,
    // All of a group's jobs become ready at once; workers take ready jobs last in, first out.
    kJobScheduleImmediate = 1,
    kJobScheduleNoDependency = 2,
    // The group's single job runs only on the main thread, from ExecuteMainThreadJobs.
    kJobScheduleMainThreadOnly = 4,
};

inline int JobSubmissionType(int flags)
{
    return flags & ~kJobScheduleNoDependency;
}

// What a scheduler hands back to wait on. The version is the tag the group's record
// reaches on completion; records are recycled but their tags only grow, so a fence stays
// valid (and complete) after its record has been reused. A null group means there is
// nothing to wait for.
struct JobFence
{
    JobGroup* group = nullptr;
    uint32_t version = 0;

    void Clear()
    {
        group = nullptr;
        version = 0;
    }
};

static_assert(sizeof(JobFence) == 16, "fence lists store fences as 16-byte entries");

// One job of ScheduleMultipleJobs.
struct JobInfo
{
    JobFunc function;
    void* userData;
};
