/*
 * Turns queued billboard nodes into draws from the device's dynamic vertex buffer. Attaching gives
 * a node its scales, a counted reference to the geometry and the callbacks; releasing drops that
 * reference. A node drawn alone is written straight into a chunk at the origin, under the world
 * matrix already on the device. A list of several is sorted into batches of one geometry each,
 * whose vertices are written in world space by geometry jobs. Those jobs hold their own references
 * to the geometry and the instance array, so both may outlive the call that scheduled them.
 */
#include "Runtime/Graphics/BillboardRendering.h"

#include <cmath>
#include <cstring>
#include <new>

#include "Runtime/Core/Math/AABB.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertySheet.h"
#include "Runtime/Graphics/BaseRenderer.h"
#include "Runtime/Graphics/Mesh/VertexData.h"
#include "Runtime/Graphics/Mesh/VertexFormat.h"

namespace
{
constexpr float kBillboardTwoPi = 6.28318530717958647692f;
constexpr uint32_t kBillboardStride = sizeof(BillboardVertex);
constexpr int kBillboardJobInstances = 512;
constexpr uint32_t kBillboardChannels =
    (1u << kVertexChannelPosition) | (1u << kVertexChannelTexCoord0) | (1u << kVertexChannelTexCoord1);

struct BillboardNames
{
    FastPropertyName info;
    FastPropertyName size;
    FastPropertyName imageTexCoords;
    ChannelInfoArray layout;
};

// Resolved once: the names never change, and the layout is the default one with the second texture
// coordinate widened to four floats.
const BillboardNames& BillboardDrawNames()
{
    // Built on the first call; the language makes this initialization safe when several threads
    // arrive together.
    static const BillboardNames names = []
    {
        BillboardNames n;
        n.info = FastPropertyName("vanto_BillboardInfo");
        n.size = FastPropertyName("vanto_BillboardSize");
        n.imageTexCoords = FastPropertyName("vanto_BillboardImageTexCoords");
        VertexChannelFormats formats = GetDefaultVertexFormats();
        // Position, outline and this coordinate take 12 + 8 + 16 = 36 bytes, which has to match
        // BillboardVertex and the stride given to the buffer.
        formats[kVertexChannelTexCoord1].dimension = 4;
        n.layout = ChannelInfoArray();
        BuildVertexChannels(kBillboardChannels, formats, n.layout);
        return n;
    }();
    return names;
}

// Returns null both for a node without data and for one already released, whose geometry pointer
// has been cleared, so callers need one test.
const BillboardNodeData* NodeData(const RenderNode& node)
{
    const auto* data = static_cast<const BillboardNodeData*>(node.customData);
    return data != nullptr && data->geometry != nullptr ? data : nullptr;
}

// Written as "above zero" so that a NaN size is rejected along with zero and negative ones.
bool Drawn(const BillboardNodeData& data)
{
    return data.width > 0.0f && data.height > 0.0f;
}

// Without a channel mask from the caller, the declaration covers the three channels of
// BillboardVertex.
uint32_t RequestedChannels(const uint32_t* channels)
{
    return channels != nullptr ? channels[0] : kBillboardChannels;
}

VertexFormat& BillboardFormat()
{
    return GetVertexFormatCache().GetOrCreate(BillboardDrawNames().layout);
}

// Writes one instance on the calling thread. Width and height are passed as 1 because the world
// matrix already scales the billboard; using the node's scales here would apply them twice.
void DrawBillboardNode(GfxDevice& device, const BillboardNodeData& data, const uint32_t* channels)
{
    if (!Drawn(data))
        return;
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    const BillboardRenderData& geometry = *data.geometry;
    const auto vc = static_cast<uint32_t>(geometry.vertices.size());
    const auto ic = static_cast<uint32_t>(geometry.indices.size());
    DynamicVBOChunkHandle chunk;
    if (!vbo->GetChunk(kBillboardStride, vc, ic, kPrimitiveTriangles, chunk))
        return;
    // The node's world matrix is already on the device: the instance sits at its origin.
    const BillboardInstance instance{data.geometry, 0.0f, 0.0f, 0.0f, 1.0f, 1.0f, data.rotation, data.fourth};
    FillBillboardGeometry(static_cast<BillboardVertex*>(chunk.vertexPointer), chunk.indexPointer, geometry, &instance,
                          0, 1, 0);
    // The chunk is closed with the counts really written, the same as requested, before it is
    // drawn.
    vbo->ReleaseChunk(chunk, vc, ic);
    ShaderPropertySheet sheet(kMemTempAlloc);
    SetBillboardShaderProperties(sheet, geometry);
    device.SetShaderPropertiesCopied(sheet);
    VertexFormat& format = BillboardFormat();
    vbo->DrawChunk(chunk, channels, format.GetAvailableChannels(),
                   format.GetVertexDeclaration(device, RequestedChannels(channels)), nullptr, 0);
}

// The instances of one batched draw, shared by reference with its geometry jobs.
class BillboardInstanceArray : public ThreadSharedObject
{
public:
    // The memory is raw and holds no instances until the batching loop writes them; count says how
    // many are valid.
    BillboardInstanceArray(MemLabelIdentifier label, int capacity)
        : ThreadSharedObject(label),
          instances(static_cast<BillboardInstance*>(VANTO_MALLOC(label, sizeof(BillboardInstance) * capacity)))
    {
    }

    BillboardInstance* const instances;
    int count = 0;

private:
    // Private, so the array goes away through Release alone, whichever of the drawing code and the
    // jobs lets go last.
    ~BillboardInstanceArray() override { VANTO_FREE(GetMemLabel(), instances); }
};

struct BillboardJob
{
    // This and the array pointer below each stand for a reference taken in DrawBillboardBatch and
    // dropped in BillboardGeometryJob.
    BillboardRenderData* geometry;
    BillboardInstanceArray* instances;
    int first;
    int end;
    // Vertices of the same batch that earlier jobs write, added to this job's indices.
    uint32_t baseVertex;
};

// One allocation: the device's header, its items, then one record per job.
struct BillboardJobBlock
{
    // Stays the first member, since the scheduler is handed just the block's address.
    DynamicVBOGeometryJobData header;
    BillboardJob* jobs;
};

BillboardJobBlock* AllocateBillboardJobBlock(int jobCount)
{
    // Rounds up to a multiple of 16, so 40 becomes 48 and 48 stays. The items and the job records
    // each start on such a boundary inside the one allocation.
    const size_t itemsOffset = (sizeof(BillboardJobBlock) + 15) & ~size_t(15);
    const size_t jobsOffset = (itemsOffset + sizeof(DynamicVBOGeometryJobItem) * size_t(jobCount) + 15) & ~size_t(15);
    auto* memory = static_cast<uint8_t*>(
        VANTO_MALLOC_ALIGNED(kMemTempJobAlloc, jobsOffset + sizeof(BillboardJob) * size_t(jobCount), 16));
    auto* block = new (memory) BillboardJobBlock();
    block->header.items = reinterpret_cast<DynamicVBOGeometryJobItem*>(memory + itemsOffset);
    for (int i = 0; i < jobCount; ++i)
        new (&block->header.items[i]) DynamicVBOGeometryJobItem();
    // The records are left unset here; DrawBillboardBatch assigns each one before scheduling.
    block->jobs = reinterpret_cast<BillboardJob*>(memory + jobsOffset);
    return block;
}

void BillboardGeometryJob(void* data, unsigned index)
{
    auto* block = static_cast<BillboardJobBlock*>(data);
    const DynamicVBOGeometryJobItem& item = block->header.items[index];
    BillboardJob& job = block->jobs[index];
    // Without memory to write to, the job skips the fill but still drops its references below;
    // returning early would leak both objects.
    if (item.vertexPointer != nullptr && item.indexPointer != nullptr)
        FillBillboardGeometry(static_cast<BillboardVertex*>(item.vertexPointer), item.indexPointer, *job.geometry,
                              job.instances->instances, job.first, job.end, job.baseVertex);
    job.geometry->Release();
    job.instances->Release();
}

// Items and records lie inside the block, so a single free returns everything. The references were
// already dropped by the jobs.
void FreeBillboardJobBlock(void* data)
{
    VANTO_FREE(kMemTempJobAlloc, data);
}

// Draws instances [first, end), which must share one geometry and must not be empty, as the first
// entry supplies the geometry. The caller guarantees this: a batch is opened by a node that is
// itself drawn.
void DrawBillboardBatch(GfxDevice& device, BillboardInstanceArray& array, int first, int end, const uint32_t* channels)
{
    BillboardRenderData& geometry = *array.instances[first].geometry;
    const auto vc = static_cast<uint32_t>(geometry.vertices.size());
    const auto ic = static_cast<uint32_t>(geometry.indices.size());
    const int n = end - first;
    const int jobCount = GetBillboardJobCount(n);
    const int perJob = n / jobCount;
    BillboardJobBlock* block = AllocateBillboardJobBlock(jobCount);
    for (int j = 0; j < jobCount; ++j)
    {
        const int jobFirst = first + j * perJob;
        // The last job takes the remainder: 1537 instances make three jobs of 512, 512 and 513.
        const int jobEnd = j == jobCount - 1 ? end : jobFirst + perJob;
        // Taken before scheduling, one pair per job, because a job may finish after the caller has
        // released the array.
        geometry.AddRef();
        array.AddRef();
        // The base counts from the start of the batch, not of the array, since each batch has its
        // own chunk. With four vertices per billboard, a job starting 512 instances in gets base
        // 2048.
        block->jobs[j] =
            BillboardJob{&geometry, &array, jobFirst, jobEnd, static_cast<uint32_t>(jobFirst - first) * vc};
        DynamicVBOGeometryJobItem& item = block->header.items[j];
        item.vertexCount = static_cast<uint32_t>(jobEnd - jobFirst) * vc;
        item.indexCount = static_cast<uint32_t>(jobEnd - jobFirst) * ic;
        item.vertexStride = kBillboardStride;
    }
    block->header.jobHandle = device.AllocateGeometryJobHandle();
    // Kept in a local because the block may already be freed once the jobs are scheduled.
    const unsigned handle = block->header.jobHandle;
    DynamicVBOChunkHandle chunk;
    // From here the jobs own the block and their references; the combine step frees the block.
    device.ScheduleDynamicVBOGeometryJobs(&BillboardGeometryJob, &FreeBillboardJobBlock, block, jobCount,
                                          kPrimitiveTriangles, &chunk);
    device.EndGeometryJob(handle);

    ShaderPropertySheet sheet(kMemTempAlloc);
    // The jobs may have dropped their references by now; the geometry is still valid here through
    // the references of the nodes being drawn.
    SetBillboardShaderProperties(sheet, geometry);
    device.SetShaderPropertiesCopied(sheet);
    DynamicVBO* vbo = device.GetDynamicVBO();
    if (vbo == nullptr)
        return;
    VertexFormat& format = BillboardFormat();
    const DynamicVBOChunkRange range{kBillboardStride, 0, static_cast<uint32_t>(n) * vc, 0,
                                     static_cast<uint32_t>(n) * ic};
    vbo->DrawChunk(chunk, channels, format.GetAvailableChannels(),
                   format.GetVertexDeclaration(device, RequestedChannels(channels)), &range, 1);
}

void DrawBillboardNodesBatched(GfxDevice& device, const RenderNode* nodes, const RenderNodeBatch& batch,
                               const uint32_t* channels)
{
    // Instance positions are already in world space, so a node's matrix left on the device would
    // move them a second time.
    device.SetWorldMatrixAndType(Matrix4x4f::identity, 0);
    // Capacity for the whole list is enough, as each entry is placed at most once.
    auto* array = VANTO_NEW(BillboardInstanceArray, kMemTempJobAlloc)(kMemTempJobAlloc, batch.count);

    // Batches in list order, each of one geometry and up to its limit; a batch's entries are stored together.
    dynamic_array<uint8_t> placed(kMemTempAlloc);
    placed.resize_initialized(static_cast<size_t>(batch.count), 0);
    dynamic_array<int> batchEnds(kMemTempAlloc);
    // With geometries A, B, A and room in the batch, the first pass stores both A entries and the
    // second stores B, giving batch ends 2 and 3.
    for (int start = 0; start < batch.count; ++start)
    {
        if (placed[start] != 0)
            continue;
        placed[start] = 1;
        const BillboardNodeData* head = NodeData(nodes[batch.items[start].nodeIndex]);
        if (head == nullptr || !Drawn(*head))
            continue;
        // Entries beyond the limit stay unplaced and open a later batch. With four vertices each,
        // 20000 nodes split into 16383 and 3617.
        const int limit = GetBillboardBatchLimit(*head->geometry);
        int taken = 0;
        for (int k = start; k < batch.count && taken < limit; ++k)
        {
            // The head is already marked as placed, so it is let through explicitly.
            if (k != start && placed[k] != 0)
                continue;
            const RenderNode& node = nodes[batch.items[k].nodeIndex];
            const BillboardNodeData* data = NodeData(node);
            if (data == nullptr || data->geometry != head->geometry)
                continue;
            // Marked before the size test, so a node too small to draw is not looked at again and
            // does not use up the limit.
            placed[k] = 1;
            if (!Drawn(*data))
                continue;
            const Vector3f position = node.worldMatrix.GetPosition();
            array->instances[array->count++] =
                BillboardInstance{data->geometry, position.x,   position.y,     position.z,
                                  data->width,    data->height, data->rotation, data->fourth};
            ++taken;
        }
        batchEnds.push_back(array->count);
    }

    int first = 0;
    for (int end : batchEnds)
    {
        DrawBillboardBatch(device, *array, first, end, channels);
        first = end;
    }
    // Drops this function's own reference; jobs still running keep the array alive.
    array->Release();
}
} // namespace

AABB GetBillboardLocalBounds(const BillboardRenderData& geometry)
{
    return AABB(Vector3f(0.0f, geometry.bottom + geometry.height * 0.5f, 0.0f),
                Vector3f(geometry.width * 0.5f, geometry.height * 0.5f, geometry.width * 0.5f));
}

void SetBillboardShaderProperties(ShaderPropertySheet& sheet, const BillboardRenderData& geometry)
{
    const BillboardNames& names = BillboardDrawNames();
    const size_t views = geometry.imageTexCoords.size();
    sheet.Reserve(views + 2);
    // The second value turns an angle in radians into a view number: with 8 views it is about
    // 1.27, so half a turn, π, gives 4.
    sheet.SetVector(names.info,
                    Vector4f(static_cast<float>(views), static_cast<float>(views) / kBillboardTwoPi, 0.0f, 0.0f), 0);
    sheet.SetVector(names.size, Vector4f(geometry.width, geometry.height, geometry.bottom, 0.0f), 0);
    if (views != 0)
        sheet.SetArrayProperty(names.imageTexCoords, kShaderPropVector, geometry.imageTexCoords.data(),
                               sizeof(Vector4f), views);
}

// Both pointers must already point at this job's share of the chunk, with room for end - first
// copies, while first and end index the whole instance array.
void FillBillboardGeometry(BillboardVertex* vertices, uint16_t* indices, const BillboardRenderData& geometry,
                           const BillboardInstance* instances, int first, int end, uint32_t baseVertex)
{
    const auto vc = static_cast<uint32_t>(geometry.vertices.size());
    const size_t ic = geometry.indices.size();
    const uint16_t* source = geometry.indices.data();
    uint32_t base = baseVertex;
    for (int k = first; k < end; ++k)
    {
        // Two indices at a time, as one 32-bit word each.
        for (size_t i = 0; i + 1 < ic; i += 2)
        {
            // The first index goes into the low half: indices 0 and 1 with base 4 give 0x00050004,
            // which little-endian memory holds as 4, 5. The cast to 16 bits loses nothing as long
            // as the batch keeps to GetBillboardBatchLimit.
            const uint32_t pair =
                (uint32_t(uint16_t(source[i] + base))) | (uint32_t(uint16_t(source[i + 1] + base)) << 16);
            // The destination is only known to be aligned for 16-bit values, so the word is copied
            // rather than stored through a 32-bit pointer.
            std::memcpy(indices, &pair, sizeof(pair));
            indices += 2;
        }
        base += vc;
    }
    for (int k = first; k < end; ++k)
    {
        const BillboardInstance& instance = instances[k];
        for (uint32_t v = 0; v < vc; ++v)
        {
            const Vector2f& outline = geometry.vertices[v];
            *vertices++ = BillboardVertex{instance.x,     instance.y,      instance.z,        outline.x,      outline.y,
                                          instance.width, instance.height, instance.rotation, instance.fourth};
        }
    }
}

// Four vertices allow 16383 instances, or 65532 vertices, with 65531 as the highest index. An
// empty outline avoids a division by zero, and an outline above 65535 vertices still gets a limit
// of 1, so the batching loop always advances.
int GetBillboardBatchLimit(const BillboardRenderData& geometry)
{
    const size_t vc = geometry.vertices.size();
    return vc == 0 ? 65535 : std::max(1, static_cast<int>(65535 / vc));
}

// 1023 instances still make one job and 1024 make two. The minimum of one matters because
// DrawBillboardBatch divides by the result.
int GetBillboardJobCount(int instances)
{
    return std::max(1, instances / kBillboardJobInstances);
}

// Relies on the caller having set the node's world matrix, unlike the list version, which sets it
// itself.
void BillboardRenderNodeDraw(const RenderNode* nodes, int nodeIndex, const uint32_t* channels, int)
{
    const RenderNode& node = nodes[nodeIndex];
    const BillboardNodeData* data = NodeData(node);
    if (data == nullptr)
        return;
    GfxDevice& device = GetGfxDevice();
    if (node.settings.propertyBlock != nullptr)
        device.SetShaderPropertiesShared(node.settings.propertyBlock);
    DrawBillboardNode(device, *data, channels);
}

void BillboardRenderNodeDrawList(const RenderNode* nodes, const RenderNodeBatch& batch, const uint32_t* channels)
{
    if (batch.count <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const RenderNode& first = nodes[batch.items[0].nodeIndex];
    // The first node's property block serves the whole list, so nodes batched together need to
    // agree on it.
    if (first.settings.propertyBlock != nullptr)
        device.SetShaderPropertiesShared(first.settings.propertyBlock);
    if (batch.count > 1)
    {
        DrawBillboardNodesBatched(device, nodes, batch, channels);
        return;
    }
    const BillboardNodeData* data = NodeData(first);
    if (data == nullptr)
        return;
    // A lone node is drawn at the origin with unit scales, so its matrix has to be on the device
    // first.
    SetWorldMatrixAndTypeOnDevice(first.worldMatrix, first.transformType);
    DrawBillboardNode(device, *data, channels);
}

void BillboardRenderNodeRelease(RenderNode* nodes, int nodeIndex)
{
    auto* data = static_cast<BillboardNodeData*>(nodes[nodeIndex].customData);
    if (data == nullptr || data->geometry == nullptr)
        return;
    data->geometry->Release();
    // Clearing the pointer makes a second release do nothing and makes the draw callbacks skip the
    // node. The data's memory is not freed here.
    data->geometry = nullptr;
}

int AttachBillboardNodeData(RenderNodeQueue& queue, const RenderNodeCullEntry& entry, int index,
                            BillboardRenderData& geometry, float width, float height, float rotation, uint32_t fourth)
{
    auto* data = static_cast<BillboardNodeData*>(ReserveNodeDrawData(queue, entry, index, sizeof(BillboardNodeData)));
    // Fails before the reference is taken, so there is nothing to give back.
    if (data == nullptr)
        return -1;
    // The node holds its own reference: the asset may change its geometry or go while the node is queued.
    geometry.AddRef();
    new (data) BillboardNodeData{&geometry, width, height, rotation, fourth};
    RenderNode& node = queue.GetNode(index);
    node.customData = data;
    node.drawCallback = &BillboardRenderNodeDraw;
    node.batchedDrawCallback = &BillboardRenderNodeDrawList;
    node.cleanupCallback = &BillboardRenderNodeRelease;
    node.batchFlags = 1;
    return index;
}
