#pragma once

#include <cstdint>

struct JobFence;
class GfxBuffer;
class GfxDevice;

namespace UI
{
struct CanvasBuildState;

// Where the geometry job writes: the mapped ranges of the canvas's vertex and index buffers.
struct CanvasGeometryOutput
{
    void* vertexData = nullptr;
    void* indexData = nullptr;
    uint32_t vertexBytes = 0;
    uint32_t indexBytes = 0;
};

// What the device's job function receives: the output first, so the record is reached from it.
struct CanvasGeometryJobRecord
{
    CanvasGeometryOutput output;
    CanvasBuildState* state = nullptr;
};

CanvasGeometryJobRecord& GetBuildJobRecord(CanvasBuildState& state);
const JobFence& GetBuildBatchFence(const CanvasBuildState& state);

// Writes the vertices and indices of a finished batch job into the mapped output of the build.
void WriteCanvasGeometry(CanvasBuildState& state);

// Hands the device the job that fills the two buffer ranges once the build's batch job is done; the
// handle is waited on with EndCanvasGeometryJob before the buffers are drawn, rebuilt or released.
uint32_t ScheduleCanvasGeometryJob(GfxDevice& device, CanvasBuildState& state, GfxBuffer* vertexBuffer,
                                   uint32_t vertexBytes, GfxBuffer* indexBuffer, uint32_t indexBytes);
void EndCanvasGeometryJob(uint32_t handle);
} // namespace UI
