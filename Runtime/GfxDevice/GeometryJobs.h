#pragma once

#include <cstdint>

#include "Runtime/Core/Jobs/JobFence.h"

class GfxBuffer;

// What a geometry job of ScheduleGeometryJobs reads and writes. The caller owns it and keeps it alive until
// the job's handle has been ended; the device fills the four data fields before the job runs. A null data
// pointer means the range could not be mapped: the job must test it and write nothing there.
struct GeometryJobOutput
{
    void* vertexData = nullptr;
    void* indexData = nullptr;
    uint32_t vertexSize = 0;
    uint32_t indexSize = 0;
    // Set by the caller: the job starts once this fence is done (null: at once).
    JobFence dependency;
    // The caller's own data; the device leaves it alone.
    void* userData = nullptr;
};

// One job of ScheduleGeometryJobs: its handle (from AllocateGeometryJobHandle), its record, and the buffer
// ranges to map for it. A null buffer maps nothing.
struct GeometryJobInstruction
{
    uint32_t handle = 0;
    GeometryJobOutput* output = nullptr;
    GfxBuffer* vertexBuffer = nullptr;
    uint32_t vertexOffset = 0;
    uint32_t vertexSize = 0;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t indexOffset = 0;
    uint32_t indexSize = 0;
};
static_assert(sizeof(GeometryJobInstruction) == 48, "recorded as 48 bytes each");

// One item of ScheduleDynamicVBOGeometryJobs: the caller gives the counts and its vertex stride, the device
// the two write pointers inside the shared chunk (null when the item asks for none, or no chunk was had).
struct DynamicVBOGeometryJobItem
{
    void* vertexPointer = nullptr;
    uint16_t* indexPointer = nullptr;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    uint32_t vertexStride = 0;
    uint32_t reserved = 0;
};
static_assert(sizeof(DynamicVBOGeometryJobItem) == 32);

// The job data of ScheduleDynamicVBOGeometryJobs: callers put it first in their own block. The job function
// gets the block and an item index, the combine function the block once every item is done.
struct DynamicVBOGeometryJobData
{
    DynamicVBOGeometryJobItem* items = nullptr;
    uint32_t jobHandle = 0;
};

// What the eligibility test for CPU batching reads of a mesh.
struct DynamicBatchMeshInfo
{
    bool hasIndexData = false;
    // The flag the mesh's vertex layout carries: its channels can be transformed on the CPU.
    bool layoutBatchable = false;
};

// One mesh's vertices for DynamicBatchAddMesh, a single interleaved stream: the position first with the normal
// right after it, a block of other channels copied as they are, and the tangent.
struct VertexDataSource
{
    const void* vertices = nullptr; // vertex 0
    uint32_t stride = 0;
    // Byte offset within a vertex of the copied block and its size (a multiple of 4, at most 20).
    uint32_t extraOffset = 0;
    uint32_t extraBytes = 0;
    // Byte offset of the four-float tangent, -1 for none.
    int32_t tangentOffset = -1;
};

// The channel set a pass apply returned, as dynamic batching draws with it: the first word is the mask of the
// channels the programs read.
struct ChannelAssignments
{
    uint32_t requiredMask = 0;
};
