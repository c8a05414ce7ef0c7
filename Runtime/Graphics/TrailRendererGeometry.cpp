// The trail renderer's per-camera geometry: one job per trail in one batch of the device's geometry jobs, each
// building the ribbon through the line builder into the shared chunk, and the node draws from that chunk.
#include <algorithm>
#include <new>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Graphics/Camera.h"
#include "Runtime/Graphics/LineParameters.h"
#include "Runtime/Graphics/LineRibbon.h"
#include "Runtime/Graphics/Mesh/StaticVertexFormat.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"
#include "Runtime/Graphics/TrailRenderer.h"

namespace
{
// Trail nodes of one camera handled with pointers on the stack.
constexpr int kStackNodes = 249;
// Ribbon positions built on the stack by a job.
constexpr uint32_t kStackPositions = 166;

// These channels have to describe the vertex the line builder writes, 24 bytes each as in
// kVertexStride; DrawTrail takes its vertex declaration from here.
StaticVertexFormat s_TrailRibbonFormat((1u << kVertexChannelPosition) | (1u << kVertexChannelColor) |
                                       (1u << kVertexChannelTexCoord0));

// What one job reads; it holds a reference to the parameters and the point storage.
struct TrailJob
{
    LineParameters* parameters;
    TrailRenderer::TrailPoints* points;
    // Copied when the job is set up, so the job never has to read the transform.
    Vector3f head;
    int32_t pointCount;
    int32_t oldest;
    // Takes world positions into the space the ribbon is built in; outputMatrix takes the built
    // vertices back to world space.
    Matrix4x4f buildMatrix;
    Matrix4x4f outputMatrix;
};

// One allocation: the device's header, then its items, then one record per job.
struct TrailJobBlock
{
    // Has to stay the first member: the device gets the block as an untyped pointer and reads this
    // header at its start.
    DynamicVBOGeometryJobData header;
    TrailJob* jobs;
};

// Rounds up to a multiple of 16: 40 becomes 48, while 48 stays 48.
size_t Align16(size_t bytes)
{
    return (bytes + 15) & ~size_t(15);
}

// The count is an upper limit. Trails that need no job leave the tail of both arrays unused, and
// items[i] and jobs[i] describe the same trail. Freeing the block's address frees all three parts.
TrailJobBlock* AllocateTrailJobBlock(int count)
{
    const size_t itemsOffset = Align16(sizeof(TrailJobBlock));
    const size_t jobsOffset = Align16(itemsOffset + sizeof(DynamicVBOGeometryJobItem) * size_t(count));
    auto* memory = static_cast<uint8_t*>(
        VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, jobsOffset + sizeof(TrailJob) * size_t(count), 16));
    auto* block = new (memory) TrailJobBlock();
    block->header.items = reinterpret_cast<DynamicVBOGeometryJobItem*>(memory + itemsOffset);
    block->jobs = reinterpret_cast<TrailJob*>(memory + jobsOffset);
    return block;
}

void TrailGeometryJob(void* data, unsigned index)
{
    auto* block = static_cast<TrailJobBlock*>(data);
    const DynamicVBOGeometryJobItem& item = block->header.items[index];
    TrailJob& job = block->jobs[index];
    // Without vertex memory the ribbon is skipped, but the references below are still given back;
    // returning early here would leak them.
    if (item.vertexPointer != nullptr)
    {
        // The head, then the points from the newest back to the oldest.
        const auto count = static_cast<uint32_t>(job.pointCount) + 1;
        // The head counts too, so up to 165 points stay on the stack and 166 or more go to the
        // heap.
        Vector3f stackPositions[kStackPositions];
        Vector3f* positions =
            count <= kStackPositions
                ? stackPositions
                : static_cast<Vector3f*>(VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, sizeof(Vector3f) * count, 16));
        const dynamic_array<TrailRenderer::TrailPoint>& ring = job.points->points;
        const auto ringSize = static_cast<int32_t>(ring.size());
        positions[0] = job.head;
        for (int32_t k = 0; k < job.pointCount; ++k)
        {
            // Walks back from the newest point and wraps at the ring's end. With oldest 6, 4
            // points and a ring of 8, the indices are 1, 0, 7, 6. The sum never drops below
            // oldest, so the remainder is not negative.
            const TrailRenderer::TrailPoint& p =
                ring[static_cast<size_t>((job.oldest + job.pointCount - 1 - k) % ringSize)];
            positions[k + 1] = Vector3f(p.x, p.y, p.z);
        }
        auto* cursor = static_cast<LineRibbonVertex*>(item.vertexPointer);
        // The builder moves the cursor past what it writes. That amount has to equal the vertex
        // count put in the item, or the ribbon would run into the next trail's part of the chunk.
        BuildLineRibbon(cursor, *job.parameters, job.buildMatrix, job.outputMatrix, positions, count);
        if (positions != stackPositions)
            VANTO_FREE(kMemTempJobAlloc, positions);
    }
    // Pairs with the AddRef calls in PrepareGeometryJobs. If the trail has moved to its own copy
    // meanwhile, these may be the last references.
    job.points->Release();
    job.parameters->Release();
}

void FreeTrailJobBlock(void* data)
{
    VANTO_FREE(kMemTempJobAlloc, data);
}

// An exact comparison without tolerance: the slightest camera move counts as a new view, and a NaN
// element never matches, which forces a rebuild.
bool SameMatrix(const Matrix4x4f& a, const Matrix4x4f& b)
{
    for (int i = 0; i < 16; ++i)
        if (!(a.m_Data[i] == b.m_Data[i]))
            return false;
    return true;
}

void DrawTrail(GfxDevice& device, const RenderNode& node, const uint32_t* channels)
{
    const auto* data = static_cast<const TrailRenderNodeData*>(node.customData);
    DynamicVBO* vbo = device.GetDynamicVBO();
    VertexFormat* format = s_TrailRibbonFormat.GetFormat();
    // A chunk from an earlier frame fails the handle check, so a trail that was not prepared this
    // frame draws nothing instead of reading reused memory.
    if (data == nullptr || data->vertexCount == 0 || vbo == nullptr || format == nullptr ||
        !vbo->IsHandleValid(data->chunk))
        return;
    if (node.settings.propertyBlock != nullptr)
        device.SetShaderPropertiesShared(node.settings.propertyBlock);
    const uint32_t requested = channels != nullptr ? channels[0] : 0;
    // The byte offset selects this trail's strip within the chunk its whole batch shares.
    const DynamicVBOChunkRange range{TrailRenderer::kVertexStride, static_cast<uint32_t>(data->vertexByteOffset),
                                     data->vertexCount, 0, 0};
    vbo->DrawChunk(data->chunk, channels, format->GetAvailableChannels(),
                   format->GetVertexDeclaration(device, requested), &range, 1);
}
} // namespace

void TrailRenderer::PrepareGeometryJobs(BaseRenderer* const* renderers, int count, Camera* camera,
                                        const Matrix4x4f& worldToCamera)
{
    if (camera == nullptr || count <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    DynamicVBO* vbo = device.GetDynamicVBO();
    const Matrix4x4f& worldToClip = camera->GetWorldToClipMatrix();
    const auto cullingMask = static_cast<int32_t>(camera->GetCullingMask());
    Matrix4x4f cameraToWorld;
    if (!worldToCamera.InvertAffine(cameraToWorld))
        cameraToWorld = Matrix4x4f::identity;

    // Remembers which trails got a job, since their chunk handle is known only after scheduling.
    TrailRenderer* stackQueued[kStackNodes];
    TrailRenderer** queued =
        count <= kStackNodes ? stackQueued
                             : static_cast<TrailRenderer**>(VANTO_MALLOC(kMemTempAlloc, sizeof(void*) * size_t(count)));
    TrailJobBlock* block = AllocateTrailJobBlock(count);
    int jobCount = 0;
    int32_t vertexBytes = 0;
    for (int k = 0; k < count; ++k)
    {
        auto* trail = static_cast<TrailRenderer*>(renderers[k]);
        GeometryCache& cache = trail->m_Cache;
        // The handle check ties reuse to the current frame; the mask and both matrices tie it to
        // the same view.
        if (vbo != nullptr && vbo->IsHandleValid(cache.chunk) && cache.cullingMask == cullingMask &&
            SameMatrix(cache.worldToCamera, worldToCamera) && SameMatrix(cache.worldToClip, worldToClip))
            continue;
        if (trail->m_Count <= 0)
            continue;
        // Taken before the job is scheduled. While the job holds them, a write to the parameters
        // or points goes to a copy, so the job reads unchanged data.
        trail->m_Parameters->AddRef();
        trail->m_Points->AddRef();
        TrailJob& job = block->jobs[jobCount];
        job.parameters = trail->m_Parameters;
        job.points = trail->m_Points;
        job.head = trail->GetWorldMatrix().GetPosition();
        job.pointCount = trail->m_Count;
        job.oldest = trail->m_Oldest;
        if (trail->m_Parameters->alignment == LineParameters::kFaceView)
        {
            job.buildMatrix = worldToCamera;
            job.outputMatrix = cameraToWorld;
        }
        else
        {
            // The trail's own axes with its Z axis for origin: the ribbon lies in that XY plane.
            Matrix4x4f facing = trail->GetWorldMatrix();
            facing.SetPosition(facing.GetAxisZ());
            job.outputMatrix = facing;
            // A world matrix with a zero scale has no inverse.
            if (!facing.InvertAffine(job.buildMatrix))
                job.buildMatrix = Matrix4x4f::identity;
        }
        const uint32_t vertices = trail->GetVertexCount();
        block->header.items[jobCount] = DynamicVBOGeometryJobItem{nullptr, nullptr, vertices, 0, kVertexStride, 0};
        // Offsets follow the item order: if the first trail has 8 vertices, the second starts at
        // byte 8 × 24 = 192. Skipped trails take no space, so this has to stay in step with
        // jobCount.
        cache.vertexByteOffset = vertexBytes;
        vertexBytes += static_cast<int32_t>(kVertexStride * vertices);
        cache.worldToCamera = worldToCamera;
        cache.worldToClip = worldToClip;
        cache.cullingMask = cullingMask;
        queued[jobCount++] = trail;
    }
    // Nothing was scheduled and no reference was taken, so the block is the only thing to give
    // back.
    if (jobCount == 0)
        FreeTrailJobBlock(block);
    else
    {
        block->header.jobHandle = device.AllocateGeometryJobHandle();
        // Copied out because the block may already be freed once the jobs are scheduled; the
        // header must not be read after that.
        const uint32_t handle = block->header.jobHandle;
        DynamicVBOChunkHandle chunk;
        // From here the jobs own the block and their references; the release function frees the block.
        device.ScheduleDynamicVBOGeometryJobs(&TrailGeometryJob, &FreeTrailJobBlock, block, jobCount,
                                              kPrimitiveTriangleStrip, &chunk);
        // Every trail of the batch gets the same chunk; vertexByteOffset tells them apart.
        for (int k = 0; k < jobCount; ++k)
            queued[k]->m_Cache.chunk = chunk;
        device.EndGeometryJob(handle);
    }
    if (queued != stackQueued)
        VANTO_FREE(kMemTempAlloc, queued);
}

void DrawTrailRenderNode(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int)
{
    GfxDevice& device = GetGfxDevice();
    // The ribbon was written in world space.
    SetWorldMatrixAndTypeOnDevice(Matrix4x4f::identity, 0);
    DrawTrail(device, nodes[nodeIndex], channels);
}

void DrawTrailRenderNodes(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels)
{
    GfxDevice& device = GetGfxDevice();
    // Set once for the batch, since no trail brings a world matrix of its own.
    SetWorldMatrixAndTypeOnDevice(Matrix4x4f::identity, 0);
    for (int n = 0; n < batch.count; ++n)
        DrawTrail(device, nodes[batch.items[n].nodeIndex], channels);
}
