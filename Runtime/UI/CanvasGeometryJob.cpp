/*
 * Passes a canvas build to the graphics device as one geometry job. The schedule function fills
 * the build's output record and an instruction naming the two buffer ranges; the device later runs
 * the callback, which gets the build back from the record and writes its geometry.
 */
#include "Runtime/UI/CanvasGeometryJob.h"

#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"

namespace UI
{
namespace
{
void CanvasGeometryJobFunction(void* record)
{
    auto* output = static_cast<GeometryJobOutput*>(record);
    WriteCanvasGeometry(*static_cast<CanvasBuildState*>(output->userData));
}
} // namespace

uint32_t ScheduleCanvasGeometryJob(GfxDevice& device, CanvasBuildState& state, GfxBuffer* vertexBuffer,
                                   uint32_t vertexBytes, GfxBuffer* indexBuffer, uint32_t indexBytes)
{
    GeometryJobOutput& output = GetBuildJobOutput(state);
    output.dependency = GetBuildBatchFence(state);
    // The job reaches the build through this pointer alone, so the state must stay alive and in
    // place until the job has run.
    output.userData = &state;
    GeometryJobInstruction instruction;
    instruction.handle = device.AllocateGeometryJobHandle();
    instruction.output = &output;
    instruction.vertexBuffer = vertexBuffer;
    instruction.vertexSize = vertexBytes;
    instruction.indexBuffer = indexBuffer;
    instruction.indexSize = indexBytes;
    device.ScheduleGeometryJobs(&CanvasGeometryJobFunction, &instruction, 1);
    return instruction.handle;
}
} // namespace UI
