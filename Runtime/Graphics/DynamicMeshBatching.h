#pragma once

#include <cstdint>

#include "Runtime/Core/Math/BatchVertexTransform.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

class GfxDevice;
class SharedMeshData;
struct RenderNode;
struct RenderNodeReference;

// Limits of one CPU-transformed batch of meshes.
constexpr uint32_t kDynamicBatchGroupMaxIndices = 32000;
constexpr uint32_t kDynamicBatchMinJobIndices = 4000;
constexpr int kDynamicBatchJobMaxMeshes = 64;
constexpr int kDynamicBatchGroupMaxJobs = 88;

// One worker job's meshes: each is transformed into the chunk after the one before it.
struct DynamicBatchJob
{
    uint32_t transformFlags[kDynamicBatchJobMaxMeshes];
    Matrix4x4f worldMatrices[kDynamicBatchJobMaxMeshes];
    // Vertex 0 of each mesh; the job starts at the mesh's first vertex.
    BatchVertexSource sources[kDynamicBatchJobMaxMeshes];
    const uint16_t* indices[kDynamicBatchJobMaxMeshes];
    uint32_t indexCounts[kDynamicBatchJobMaxMeshes];
    uint32_t firstVertices[kDynamicBatchJobMaxMeshes];
    uint32_t vertexCounts[kDynamicBatchJobMaxMeshes];
    int32_t topology;
    uint32_t destinationVertexBase;
    uint32_t channelMask;
    int32_t meshCount;
    uint32_t destinationStride;
    // A strip's joint before this job's first mesh repeats the last index the previous job writes; it is
    // known when the jobs are filled, so no job reads another's output.
    uint16_t previousLastIndex;
};

// One group's block, one allocation: the device's header first (its items follow the block), then the
// records, one per job.
struct DynamicBatchJobBlock
{
    DynamicVBOGeometryJobData header;
    DynamicBatchJob* jobs = nullptr;
    int jobCount = 0;
};

// The job function and the combine function handed to ScheduleDynamicVBOGeometryJobs.
void BuildDynamicBatchJob(void* block, unsigned jobIndex);
void FreeDynamicBatchJobData(void* block);

// Writes one mesh's indices rebased to `base` (its first vertex lands there). Quads become two triangles each;
// a strip after vertex 0 starts with two joining indices (`previousLast`, then its own first), and a strip of
// odd length ends with its last index again, so every strip starts on an even position. Returns the end.
uint16_t* WriteBatchMeshIndices(uint16_t* out, const uint16_t* indices, uint32_t indexCount, int topology,
                                uint32_t base, uint32_t firstVertex, uint16_t previousLast);
// What WriteBatchMeshIndices writes.
uint32_t CountBatchMeshIndices(uint32_t indexCount, int topology, uint32_t base);

// Where a mesh's channels of `channelMask` lie relative to its position, for the CPU transform; false when a
// channel the transform reads lies in another stream.
bool GetBatchVertexSource(const SharedMeshData& mesh, uint32_t channelMask, BatchVertexSource& out);
// The packed output layout of GetBatchVertexSource's channels (position, normal, colour and UV sets, tangent).
ChannelInfoArray GetBatchOutputLayout(const SharedMeshData& mesh, uint32_t channelMask);

// Draws a run of mesh nodes that share a material as CPU-transformed batches of up to 32000 indices, each
// filled by worker jobs into one dynamic-buffer chunk and drawn with one call. `channelMask` holds the channels
// the batch carries (asked for and present in every mesh).
void DynamicBatchRenderersWithJobs(GfxDevice& device, const RenderNode* nodes, const RenderNodeReference* items,
                                   int count, const uint32_t* channels, uint32_t channelMask, int topology);
