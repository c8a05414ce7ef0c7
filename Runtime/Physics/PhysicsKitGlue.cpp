/*
 * Serves the physics kit's calls for memory, logging and threads with the engine's own services,
 * through three file-level objects that the getters hand out. A submitted task becomes one engine
 * job, or runs inside SubmitTask when there is no job queue.
 */
#include "Runtime/Physics/PhysicsKitGlue.h"

#include "Runtime/Core/Jobs/JobFence.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Memory/MemoryManager.h"

namespace
{
KitAllocator s_KitAllocator;
KitErrorStream s_KitErrorStream;
KitJobDispatcher s_KitJobDispatcher;

void RunKitTask(void* userData)
{
    auto* task = static_cast<physkit::BaseTask*>(userData);
    task->Run();
    // Comes last, and the task is not touched afterwards: giving it back may end its life or let a
    // dependent task start.
    task->Release();
}
} // namespace

void* KitAllocator::Allocate(size_t size, const char*, const char*, int)
{
    return VANTO_MALLOC_ALIGNED(kMemPhysics, size, 16);
}

void KitAllocator::Deallocate(void* block)
{
    VANTO_FREE(kMemPhysics, block);
}

void KitErrorStream::ReportError(physkit::ErrorCode code, const char* message, const char* file, int line)
{
    if (code == physkit::kDebugWarning || code == physkit::kPerfWarning)
        return;
    if (file == nullptr)
        file = "";
    if (code == physkit::kDebugInfo)
        ReportLogMessage(message, 0, "", 0, kLogModeLog, 0, 0, 0);
    ReportLogMessage(message, 0, file, line, kLogModeError, 0, 0, 0);
}

void KitJobDispatcher::SubmitTask(physkit::BaseTask& task)
{
    if (!HasJobQueue())
    {
        RunKitTask(&task);
        return;
    }
    JobFence fence;
    // The job receives the task's address, not a copy, so the task has to stay alive until
    // RunKitTask releases it.
    ScheduleJob(fence, &RunKitTask, &task);
    fence.Clear();
}

uint32_t KitJobDispatcher::GetWorkerCount() const
{
    return static_cast<uint32_t>(GetJobQueueThreadCount());
}

KitAllocator& GetKitAllocator()
{
    return s_KitAllocator;
}

KitErrorStream& GetKitErrorStream()
{
    return s_KitErrorStream;
}

KitJobDispatcher& GetKitJobDispatcher()
{
    return s_KitJobDispatcher;
}
