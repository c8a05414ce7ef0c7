#include "Runtime/UI/CanvasGeometryJob.h"

#include <map>

#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/UI/CanvasBatching.h"

namespace UI
{
namespace
{
struct PendingGeometryJob
{
    JobFence fence;
    GfxDevice* device = nullptr;
    GfxBuffer* vertexBuffer = nullptr;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t vertexBytes = 0;
    uint32_t indexBytes = 0;
};

// Main thread only: scheduled and ended by the canvas update.
std::map<uint32_t, PendingGeometryJob>& PendingGeometryJobs()
{
    static std::map<uint32_t, PendingGeometryJob> s_Jobs;
    return s_Jobs;
}
uint32_t s_NextGeometryJobHandle = 1;

void CanvasGeometryJobFunction(void* outputRecord)
{
    // The output is the record's first member.
    auto* record = static_cast<CanvasGeometryJobRecord*>(outputRecord);
    SyncFenceNoClear(GetBuildBatchFence(*record->state));
    WriteCanvasGeometry(*record->state);
}
} // namespace

uint32_t ScheduleCanvasGeometryJob(GfxDevice& device, CanvasBuildState& state, GfxBuffer* vertexBuffer,
                                   uint32_t vertexBytes, GfxBuffer* indexBuffer, uint32_t indexBytes)
{
    CanvasGeometryJobRecord& record = GetBuildJobRecord(state);
    PendingGeometryJob job;
    job.device = &device;
    record.output.vertexData = device.BeginBufferWrite(vertexBuffer, 0, vertexBytes);
    record.output.vertexBytes = vertexBytes;
    if (record.output.vertexData != nullptr)
    {
        job.vertexBuffer = vertexBuffer;
        job.vertexBytes = vertexBytes;
    }
    record.output.indexData = device.BeginBufferWrite(indexBuffer, 0, indexBytes);
    record.output.indexBytes = indexBytes;
    if (record.output.indexData != nullptr)
    {
        job.indexBuffer = indexBuffer;
        job.indexBytes = indexBytes;
    }
    if (HasJobQueue())
        ScheduleJob(job.fence, &CanvasGeometryJobFunction, &record.output);
    else
        CanvasGeometryJobFunction(&record.output);
    const uint32_t handle = s_NextGeometryJobHandle++;
    if (s_NextGeometryJobHandle == 0)
        s_NextGeometryJobHandle = 1;
    PendingGeometryJobs()[handle] = job;
    return handle;
}

void EndCanvasGeometryJob(uint32_t handle)
{
    auto found = PendingGeometryJobs().find(handle);
    if (found == PendingGeometryJobs().end())
        return;
    PendingGeometryJob job = found->second;
    PendingGeometryJobs().erase(found);
    SyncFence(job.fence);
    if (job.vertexBuffer != nullptr)
        job.device->EndBufferWrite(job.vertexBuffer, job.vertexBytes);
    if (job.indexBuffer != nullptr)
        job.device->EndBufferWrite(job.indexBuffer, job.indexBytes);
}
} // namespace UI
