#include "Runtime/Camera/RenderLoops/RenderSort.h"

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
struct RenderSortJobCall
{
    RenderSortJob record;
    RenderSortJobFunc function;
};

void RunScheduledRenderSort(void* userData)
{
    auto* call = static_cast<RenderSortJobCall*>(userData);
    call->function(&call->record);
}
} // namespace

void ScheduleRenderSortJob(JobFence& fence, RenderSortJobFunc function, void* first, void* end, int64_t count,
                           uint64_t comparatorContext, uint64_t comparatorData, const JobFence& dependency)
{
    void* memory = VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(RenderSortJobCall), 16);
    auto* call = new (memory) RenderSortJobCall{{first, end, count, comparatorContext, comparatorData}, function};
    if (!HasJobQueue())
    {
        // Without workers (tools, early start-up) the sort runs here and the fence stays clear.
        SyncFenceNoClear(dependency);
        RunScheduledRenderSort(call);
        return;
    }
    ScheduleJobDepends(fence, &RunScheduledRenderSort, call, dependency);
}

void FreeRenderSortJob(RenderSortJob* job)
{
    // The record is the first member of the allocation.
    VANTO_FREE(kMemTempJobAlloc, reinterpret_cast<RenderSortJobCall*>(job));
}
