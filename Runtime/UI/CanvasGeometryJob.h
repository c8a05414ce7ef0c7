#pragma once

#include <cstdint>

struct GeometryJobOutput;
struct JobFence;
class GfxBuffer;
class GfxDevice;

namespace UI
{
struct CanvasBuildState;

// The build's record for the device's geometry job, and the fence the job waits for.
GeometryJobOutput& GetBuildJobOutput(CanvasBuildState& state);
const JobFence& GetBuildBatchFence(const CanvasBuildState& state);

// Writes the vertices and indices of a finished batch job into the mapped output of the build.
void WriteCanvasGeometry(CanvasBuildState& state);

// Hands the device the job that fills the two buffer ranges once the build's batch job is done; the
// handle is ended (waited for, the ranges unmapped) before the buffers are drawn, rebuilt or released.
uint32_t ScheduleCanvasGeometryJob(GfxDevice& device, CanvasBuildState& state, GfxBuffer* vertexBuffer,
                                   uint32_t vertexBytes, GfxBuffer* indexBuffer, uint32_t indexBytes);
} // namespace UI
