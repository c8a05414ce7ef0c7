// The drawing machinery every device shares: immediate mode, geometry jobs and dynamic batching.
#include <algorithm>
#include <bit>
#include <chrono>
#include <cstddef>
#include <cstring>
#include <numeric>
#include <optional>

#include "Runtime/Core/Jobs/JobBatchDispatcher.h"
#include "Runtime/Core/Jobs/JobSystem.h"
#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Core/Math/BatchVertexTransform.h"
#include "Runtime/Core/Math/Matrix4x4f.h"
#include "Runtime/Core/Math/TransformVertices.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GeometryJobs.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/VertexDeclarationCache.h"

namespace
{
// Room for this many entries is set aside before the first job is recorded, so a table that stays
// within it never moves while it grows.
constexpr uint32_t kGeometryJobTableReserve = 128;
constexpr int kGeometryJobBatchSize = 64;

// Host time in nanoseconds from a monotonic clock. The start point is arbitrary, so a value has
// meaning only as the difference between two calls, as in the batching statistics.
int64_t HostTicks()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Immediate vertices carry every channel; a primitive's declaration names those of its mask.
ChannelInfoArray ImmediateLayoutForMask(unsigned mask)
{
    using Vertex = GfxDevice::ImmediateVertexState;
    // ImmediateVertex copies kImmediateStride bytes straight out of this struct and steps the
    // write pointer by the same amount, so a field added to the struct has to change the constant
    // with it.
    static_assert(sizeof(Vertex) == GfxDevice::kImmediateStride);
    ChannelInfoArray layout{};
    const auto set = [&](int channel, size_t offset, uint8_t dimension)
    {
        // A channel outside the mask keeps its zeroed entry. Offsets come from the full struct, so
        // leaving out the normal does not move the colour. The offset is narrowed to eight bits
        // and must stay below 256.
        if ((mask & (1u << channel)) != 0)
            layout.channels[channel] = {0, static_cast<uint8_t>(offset), 0, dimension};
    };
    set(kVertexChannelPosition, offsetof(Vertex, position), 3);
    set(kVertexChannelNormal, offsetof(Vertex, normal), 3);
    set(kVertexChannelColor, offsetof(Vertex, color), 4);
    // The four texture coordinate channels must be consecutive, since the unit is added to the
    // first of them, in the same order as the texCoords array.
    for (int unit = 0; unit < 4; ++unit)
        set(kVertexChannelTexCoord0 + unit, offsetof(Vertex, texCoords) + unit * sizeof(Vector3f), 3);
    return layout;
}

// The twelve faces of a regular dodecahedron on the unit sphere, as indices into its twenty vertices.
struct Dodecahedron
{
    // Stored ring by ring, five to a ring: 0 to 4 at the top, then 5 to 9, 10 to 14, and 15 to 19
    // at the bottom. The face tables rely on this numbering.
    Vector3f vertices[20];
    int faces[12][5];
};

// Built on the first call and shared afterwards. Initialisation of a function-local static is
// thread-safe, and callers get a const reference that stays valid for the rest of the program.
const Dodecahedron& UnitDodecahedron()
{
    static const Dodecahedron shape = []
    {
        Dodecahedron d{};
        // Four rings of five, from the top down.
        const float rings[4][5][2] = {
            {{0.607f, 0.0f}, {0.188f, 0.577f}, {-0.491f, 0.357f}, {-0.491f, -0.357f}, {0.188f, -0.577f}},
            {{0.982f, 0.0f}, {0.304f, 0.934f}, {-0.795f, 0.577f}, {-0.795f, -0.577f}, {0.304f, -0.934f}},
            {{0.795f, 0.577f}, {-0.304f, 0.934f}, {-0.982f, 0.0f}, {-0.304f, -0.934f}, {0.795f, -0.577f}},
            {{0.491f, 0.357f}, {-0.188f, 0.577f}, {-0.607f, 0.0f}, {-0.188f, -0.577f}, {0.491f, -0.357f}},
        };
        // Each height completes its ring's radius to unit length. For the top ring, 0.607 squared
        // plus 0.795 squared is about 1.
        const float heights[4] = {0.795f, 0.188f, -0.188f, -0.795f};
        for (int ring = 0; ring < 4; ++ring)
            for (int i = 0; i < 5; ++i)
                d.vertices[ring * 5 + i] = Vector3f(rings[ring][i][0], rings[ring][i][1], heights[ring]);
        // Top and bottom caps, then the ten side faces, each wound counter-clockwise seen from outside.
        int face = 0;
        d.faces[face][0] = 0;
        for (int i = 0; i < 5; ++i)
            d.faces[face][i] = i;
        ++face;
        // The bottom cap runs backwards, as 19, 18, 17, 16, 15, because it is seen from below,
        // where the ring's own order would appear clockwise.
        for (int i = 0; i < 5; ++i)
            d.faces[face][i] = 15 + (4 - i) % 5;
        ++face;
        for (int i = 0; i < 5; ++i)
        {
            // The last side wraps to the first vertex of each ring. For i = 4, next is 0, which
            // gives the upper face 4, 9, 14, 5, 0 and the lower face 14, 19, 15, 10, 5.
            const int next = (i + 1) % 5;
            // Upper side face: two top-ring vertices, the middle-upper vertex between them and both ends.
            const int upper[5] = {i, 5 + i, 10 + i, 5 + next, next};
            std::copy(std::begin(upper), std::end(upper), d.faces[face++]);
            const int lower[5] = {10 + i, 15 + i, 15 + next, 10 + next, 5 + next};
            std::copy(std::begin(lower), std::end(lower), d.faces[face++]);
        }
        return d;
    }();
    return shape;
}

void RunForEachInline(DynamicVBOGeometryJobFunc function, DynamicVBOCombineFunc combine, void* data, int count)
{
    for (int i = 0; i < count; ++i)
        function(data, static_cast<unsigned>(i));
    if (combine != nullptr && count > 0)
        combine(data);
}
} // namespace

// ---- Geometry jobs ----

uint32_t GfxDevice::AllocateGeometryJobHandle()
{
    return m_GeometryJobHandles.Allocate();
}

// A handle is only an index into m_GeometryJobs plus whatever the allocator uses to tell handles
// apart, so validity is asked of the allocator and not of the table. A valid handle may have no
// table entry until something is scheduled on it.
bool GfxDevice::IsGeometryJobHandleValid(uint32_t handle) const
{
    return m_GeometryJobHandles.IsValid(handle);
}

void GfxDevice::ReserveGeometryJobTable()
{
    if (m_GeometryJobs.capacity() < kGeometryJobTableReserve)
        m_GeometryJobs.reserve(kGeometryJobTableReserve);
}

// Returns the entry for an index and grows the table when needed: index 5 in a table of two
// entries resizes it to six, the new ones in their default state. Growth past the capacity moves
// the entries, so do not hold the reference across another call that may grow the table.
GfxDevice::GeometryJobEntry& GfxDevice::GeometryJobEntryAt(uint32_t index)
{
    if (index >= m_GeometryJobs.size())
        m_GeometryJobs.resize_initialized(index + 1, GeometryJobEntry());
    return m_GeometryJobs[index];
}

// Maps the buffers each instruction names, hands the addresses to its output record and runs or
// queues the job on that record. The mappings stay open until FinishGeometryJobEntry syncs the
// fence and ends the writes. The job receives the output pointer itself, so the record must
// outlive the job.
void GfxDevice::ScheduleGeometryJobs(GeometryJobFunc jobFunction, const GeometryJobInstruction* instructions, int count)
{
    if (jobFunction == nullptr || instructions == nullptr || count <= 0)
        return;
    ReserveGeometryJobTable();
    std::optional<JobBatchDispatcher> batch;
    // With no job queue the optional stays empty, and that is what selects the inline path further
    // down.
    if (HasJobQueue())
        batch.emplace(kJobScheduleQueued, kGeometryJobBatchSize);
    for (int i = 0; i < count; ++i)
    {
        const GeometryJobInstruction& instruction = instructions[i];
        GeometryJobOutput* output = instruction.output;
        if (output == nullptr)
            continue;
        // The table is addressed by the index bits alone, so a new handle that reuses a slot meets
        // the entry of the previous one.
        const uint32_t index = instruction.handle & HandleAllocator::kIndexMask;
        // A job still on this entry is finished first, so that its buffers are never left mapped; it may be
        // waiting in this very batch, which therefore starts before the wait.
        if (index < m_GeometryJobs.size())
        {
            if (batch.has_value() && m_GeometryJobs[index].fence.group != nullptr)
                batch->KickJobs();
            FinishGeometryJobEntry(index);
        }
        // Fetched only after the old job is finished, because the finish clears the buffer and
        // chunk fields that are filled in again below.
        GeometryJobEntry& entry = GeometryJobEntryAt(index);

        void* vertexData = nullptr;
        if (instruction.vertexBuffer != nullptr)
            vertexData = BeginBufferWrite(instruction.vertexBuffer, instruction.vertexOffset, instruction.vertexSize);
        // Only a write that really began is recorded, so EndBufferWrite is never called for a
        // buffer that could not be mapped.
        if (vertexData != nullptr)
        {
            entry.vertexBuffer = instruction.vertexBuffer;
            entry.vertexBytes = instruction.vertexSize;
        }
        // The pointer may be null while the size is still the requested one. The job is started
        // either way, so it has to test the pointer and not the size.
        output->vertexData = vertexData;
        output->vertexSize = instruction.vertexSize;

        void* indexData = nullptr;
        if (instruction.indexBuffer != nullptr)
            indexData = BeginBufferWrite(instruction.indexBuffer, instruction.indexOffset, instruction.indexSize);
        if (indexData != nullptr)
        {
            entry.indexBuffer = instruction.indexBuffer;
            entry.indexBytes = instruction.indexSize;
        }
        output->indexData = indexData;
        output->indexSize = instruction.indexSize;

        // The job's fence is kept in the table entry, and that is where a later finish waits for
        // it. The output's own dependency holds the job back until its inputs are ready.
        if (batch.has_value())
            batch->ScheduleJobDepends(entry.fence, jobFunction, output, output->dependency);
        else
        {
            // Without workers the job runs here, after what it depends on.
            SyncFenceNoClear(output->dependency);
            jobFunction(output);
        }
    }
    // The batch starts when it goes out of scope.
}

// Places the output of several job items in one chunk of the dynamic VBO. A first pass totals the
// space, the chunk is requested, a second pass gives each item its pointers, and then the items
// run as one for-each with an optional combine step. jobData must stay alive until the job is
// done, since the items are read through it.
void GfxDevice::ScheduleDynamicVBOGeometryJobs(DynamicVBOGeometryJobFunc jobFunction,
                                               DynamicVBOCombineFunc combineFunction, void* jobData, int count,
                                               int topology, DynamicVBOChunkHandle* chunk)
{
    if (jobFunction == nullptr || jobData == nullptr || count <= 0 || chunk == nullptr)
        return;
    ReserveGeometryJobTable();
    auto* data = static_cast<DynamicVBOGeometryJobData*>(jobData);
    DynamicVBOGeometryJobItem* items = data->items;

    // One stride every item's vertices can start on: their least common multiple.
    uint32_t stride = 1;
    for (int i = 0; i < count; ++i)
        if (items[i].vertexStride != 0)
            stride = std::lcm(stride, items[i].vertexStride);
    uint64_t bytes = 0;
    uint64_t indexTotal = 0;
    for (int i = 0; i < count; ++i)
    {
        // An item with stride zero counts as stride one here, which avoids a division by zero, and
        // it adds no bytes.
        const uint32_t itemStride = std::max(items[i].vertexStride, 1u);
        // Each item starts on a multiple of its own stride, so its start can be expressed as a
        // whole vertex number. Three vertices of stride 12 end at byte 36, and a following item of
        // stride 16 starts at 48; with two vertices it ends at 80.
        bytes = (bytes + itemStride - 1) / itemStride * itemStride;
        bytes += uint64_t(items[i].vertexCount) * items[i].vertexStride;
        indexTotal += items[i].indexCount;
    }
    // Bytes are rounded up to whole strides of the common size. In the case of strides 12 and 16
    // the common stride is 48, and 80 bytes need (48 + 80 - 1) / 48 = 2 chunk vertices.
    const uint64_t chunkVertices = (stride + bytes - 1) / stride;

    // The dynamic VBO keeps one chunk open at a time and the table one chunk record: a job still holding them
    // (this handle's or another's) is finished and its chunk given back before a new one is asked for, else
    // the new chunk would overlap it and the old job's end would release the new chunk under running jobs.
    const uint32_t index = data->jobHandle & HandleAllocator::kIndexMask;
    for (uint32_t held = 0; held < m_GeometryJobs.size(); ++held)
        if (held == index || m_GeometryJobs[held].chunkVertexCount != 0 || m_GeometryJobs[held].chunkIndexCount != 0)
            FinishGeometryJobEntry(held);

    bool haveChunk = false;
    // No chunk is requested when the items produce neither vertices nor indices. The jobs still
    // run, with null pointers.
    DynamicVBO* vbo = (bytes != 0 || indexTotal != 0) ? GetDynamicVBO() : nullptr;
    // The totals are kept in 64 bits so that they can be tested before being narrowed for
    // GetChunk. A total that does not fit takes the same path as a chunk that could not be had.
    if (vbo != nullptr && chunkVertices <= 0xFFFFFFFFu && indexTotal <= 0xFFFFFFFFu)
        haveChunk = vbo->GetChunk(stride, static_cast<uint32_t>(chunkVertices), static_cast<uint32_t>(indexTotal),
                                  topology, *chunk);
    // The device keeps its own copy of the handle, since FinishGeometryJobEntry has to release the
    // chunk later without the caller's.
    m_GeometryJobChunk = *chunk;
    GeometryJobEntry& entry = GeometryJobEntryAt(index);
    if (haveChunk)
    {
        // These counts mark the entry as the chunk's holder. At least one is nonzero whenever a
        // chunk was obtained, which is what the finishing code tests.
        entry.chunkVertexCount = static_cast<uint32_t>(chunkVertices);
        entry.chunkIndexCount = static_cast<uint32_t>(indexTotal);
    }

    auto* vertexBase = haveChunk ? static_cast<uint8_t*>(chunk->vertexPointer) : nullptr;
    uint16_t* indexBase = haveChunk ? chunk->indexPointer : nullptr;
    uint64_t offset = 0;
    uint64_t indicesBefore = 0;
    for (int i = 0; i < count; ++i)
    {
        DynamicVBOGeometryJobItem& item = items[i];
        const uint32_t itemStride = std::max(item.vertexStride, 1u);
        // This must round exactly as the sizing pass did. If the two differ, the last item can run
        // past the space that was reserved.
        offset = (offset + itemStride - 1) / itemStride * itemStride;
        // An item gets null for whatever it has none of, and for everything when there is no
        // chunk, so the job function must check both pointers.
        item.vertexPointer = (vertexBase != nullptr && item.vertexCount != 0) ? vertexBase + offset : nullptr;
        item.indexPointer = (indexBase != nullptr && item.indexCount != 0) ? indexBase + indicesBefore : nullptr;
        offset += uint64_t(item.vertexCount) * item.vertexStride;
        indicesBefore += item.indexCount;
    }

    if (HasJobQueue())
        ScheduleJobForEachWithCombine(entry.fence, jobFunction, jobData, count, JobFence(), combineFunction);
    else
        RunForEachInline(jobFunction, combineFunction, jobData, count);
}

// Ends one job early, before the frame does. A stale handle, such as one kept past
// EndGeometryJobFrame, is ignored, so it cannot finish a job that has since taken over the same
// index.
void GfxDevice::EndGeometryJob(unsigned jobHandle)
{
    if (!m_GeometryJobHandles.IsValid(jobHandle))
        return;
    m_GeometryJobHandles.Free(jobHandle);
    FinishGeometryJobEntry(jobHandle & HandleAllocator::kIndexMask);
}

// Waits for the entry's job, then ends its buffer writes or gives back its chunk, and clears the
// fields so that a second call does nothing more. An entry holds either buffers or a chunk, not
// both, because both scheduling paths finish it before filling it in.
void GfxDevice::FinishGeometryJobEntry(uint32_t index)
{
    if (index >= m_GeometryJobs.size())
        return;
    GeometryJobEntry& entry = m_GeometryJobs[index];
    if (entry.vertexBuffer != nullptr || entry.indexBuffer != nullptr)
    {
        // The wait comes first: the job writes through the mapped pointers, which must not be used
        // once the write has ended.
        SyncFence(entry.fence);
        if (entry.vertexBuffer != nullptr)
            EndBufferWrite(entry.vertexBuffer, entry.vertexBytes);
        if (entry.indexBuffer != nullptr)
            EndBufferWrite(entry.indexBuffer, entry.indexBytes);
        entry.vertexBuffer = nullptr;
        entry.indexBuffer = nullptr;
        entry.vertexBytes = 0;
        entry.indexBytes = 0;
    }
    else if (entry.chunkVertexCount != 0 || entry.chunkIndexCount != 0)
    {
        SyncFence(entry.fence);
        DynamicVBO* vbo = m_DynamicVBO;
        // The chunk record is shared by the whole table, so its handle is checked before the
        // release and its id set to -1 afterwards. A later finish then cannot release the same
        // chunk again.
        if (vbo != nullptr && vbo->IsHandleValid(m_GeometryJobChunk))
        {
            vbo->ReleaseChunk(m_GeometryJobChunk, entry.chunkVertexCount, entry.chunkIndexCount);
            m_GeometryJobChunk.chunkId = -1;
        }
        entry.chunkVertexCount = 0;
        entry.chunkIndexCount = 0;
    }
    // A job that mapped nothing still has to be done before its record is reused.
    SyncFence(entry.fence);
}

// Finishes every entry before freeing the handles. In the other order an index could be handed out
// again while its old job was still writing.
void GfxDevice::EndGeometryJobFrame()
{
    for (uint32_t index = 0; index < m_GeometryJobs.size(); ++index)
        FinishGeometryJobEntry(index);
    m_GeometryJobHandles.FreeAll();
}

// ---- Immediate mode ----

VertexDeclaration* GfxDevice::ImmediateDeclaration(unsigned channelMask)
{
    return GetVertexDeclaration(ImmediateLayoutForMask(channelMask));
}

// Opens a fresh chunk for the current primitive. The state is cleared first, so after a failure
// the write pointer is null, which the other immediate calls take to mean that no primitive is
// open.
bool GfxDevice::ImmediateTakeChunk()
{
    m_Immediate.writePointer = nullptr;
    m_Immediate.vertexCount = 0;
    m_Immediate.chunk.chunkId = -1;
    DynamicVBO* vbo = GetDynamicVBO();
    if (vbo == nullptr ||
        !vbo->GetChunk(kImmediateStride, kImmediateChunkVertices, 0, m_Immediate.topology, m_Immediate.chunk))
        return false;
    m_Immediate.writePointer = static_cast<uint8_t*>(m_Immediate.chunk.vertexPointer);
    return m_Immediate.writePointer != nullptr;
}

// Closes the current chunk and draws what it holds. The chunk is released with the number of
// vertices actually written, and that happens even when they make up no whole primitive; only the
// draw is skipped then.
void GfxDevice::ImmediateFinishChunk()
{
    DynamicVBO* vbo = m_DynamicVBO;
    if (vbo != nullptr && m_Immediate.chunk.chunkId != -1)
    {
        const int primitives = GetPrimitiveCount(static_cast<int>(m_Immediate.vertexCount), m_Immediate.topology);
        vbo->ReleaseChunk(m_Immediate.chunk, m_Immediate.vertexCount, 0);
        if (primitives > 0)
        {
            const uint32_t channels = m_Immediate.channelMask;
            vbo->DrawChunk(m_Immediate.chunk, &channels, kImmediateDefaultChannelMask,
                           ImmediateDeclaration(m_Immediate.channelMask), nullptr, 0);
        }
    }
    // Leaves the state closed. ImmediateVertex opens another chunk itself when the primitive has
    // to go on.
    m_Immediate.chunk.chunkId = -1;
    m_Immediate.writePointer = nullptr;
    m_Immediate.vertexCount = 0;
}

void GfxDevice::ImmediateBegin(int topology, const unsigned* channelMask)
{
    // A begin inside an open primitive is ignored, and the first one's topology and channel mask
    // stay in force.
    if (m_Immediate.writePointer != nullptr)
        return;
    m_Immediate.channelMask = channelMask != nullptr ? *channelMask : kImmediateDefaultChannelMask;
    m_Immediate.topology = topology;
    ImmediateTakeChunk();
    // Attributes start from their defaults for each primitive, so a normal, colour or texture
    // coordinate set before the begin is lost.
    m_ImmediateVertex = ImmediateVertexState();
}

// Emits one vertex. The position completes the current attributes and the whole record is copied
// out, so attributes carry over from vertex to vertex until they are changed.
void GfxDevice::ImmediateVertex(float x, float y, float z)
{
    if (m_Immediate.writePointer == nullptr)
        return;
    m_ImmediateVertex.position = Vector3f(x, y, z);
    std::memcpy(m_Immediate.writePointer, &m_ImmediateVertex, kImmediateStride);
    m_Immediate.writePointer += kImmediateStride;
    ++m_Immediate.vertexCount;
    const bool strip = m_Immediate.topology == kPrimitiveTriangleStrip;
    // Keeps the second to last vertex of the chunk. When the chunk fills with the next one, that
    // last vertex is still in m_ImmediateVertex, so both can be repeated without reading back from
    // the chunk.
    if (strip && m_Immediate.vertexCount == kImmediateChunkVertices - 1)
        m_Immediate.savedStripVertex = m_ImmediateVertex;
    if (m_Immediate.vertexCount < kImmediateChunkVertices)
        return;
    // A full chunk is drawn and the primitive goes on in a new one; a strip repeats its last two vertices
    // there so that no triangle is lost across the break.
    ImmediateFinishChunk();
    // If no new chunk can be had, the write pointer is null and the remaining vertices of the
    // primitive are dropped. Topologies other than strips start the new chunk empty.
    if (!ImmediateTakeChunk() || !strip)
        return;
    std::memcpy(m_Immediate.writePointer, &m_Immediate.savedStripVertex, kImmediateStride);
    std::memcpy(m_Immediate.writePointer + kImmediateStride, &m_ImmediateVertex, kImmediateStride);
    m_Immediate.writePointer += 2 * kImmediateStride;
    // The two repeated vertices count as written, so the next vertex goes third and forms the
    // triangle that spans the break.
    m_Immediate.vertexCount = 2;
}

void GfxDevice::ImmediateNormal(float x, float y, float z)
{
    m_ImmediateVertex.normal = Vector3f(x, y, z);
}

void GfxDevice::ImmediateColor(float r, float g, float b, float a)
{
    m_ImmediateVertex.color = ColorRGBAf(r, g, b, a);
}

void GfxDevice::ImmediateTexCoordAll(float u, float v, float w)
{
    for (Vector3f& coordinate : m_ImmediateVertex.texCoords)
        coordinate = Vector3f(u, v, w);
}

void GfxDevice::ImmediateTexCoord(int unit, float u, float v, float w)
{
    if (unit >= 0 && unit < 4)
        m_ImmediateVertex.texCoords[unit] = Vector3f(u, v, w);
}

void GfxDevice::ImmediateEnd()
{
    if (m_Immediate.writePointer == nullptr)
        return;
    ImmediateFinishChunk();
}

// Draws a solid around a centre: shape 0 is a cube, shape 1 a dodecahedron, and other values only
// log an error. The size is a half extent, so a cube of size 2 has edges 4 long.
void GfxDevice::ImmediateShape(int shape, float centerX, float centerY, float centerZ, float size)
{
    if (shape == 0)
    {
        ImmediateBegin(kPrimitiveQuads, nullptr);
        // Set after the begin, because the begin resets the attributes.
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        const float l = centerX - size, r = centerX + size;
        const float b = centerY - size, t = centerY + size;
        const float n = centerZ - size, f = centerZ + size;
        const float faces[6][4][3] = {
            {{l, b, f}, {r, b, f}, {r, t, f}, {l, t, f}}, // +z
            {{r, b, n}, {l, b, n}, {l, t, n}, {r, t, n}}, // -z
            {{r, b, f}, {r, b, n}, {r, t, n}, {r, t, f}}, // +x
            {{l, b, n}, {l, b, f}, {l, t, f}, {l, t, n}}, // -x
            {{l, t, f}, {r, t, f}, {r, t, n}, {l, t, n}}, // +y
            {{l, b, n}, {r, b, n}, {r, b, f}, {l, b, f}}, // -y
        };
        for (const auto& face : faces)
            for (const auto& corner : face)
                ImmediateVertex(corner[0], corner[1], corner[2]);
        ImmediateEnd();
        return;
    }
    if (shape == 1)
    {
        // The circumradius of a dodecahedron whose faces touch the sphere of radius `size`.
        const float radius = size * 1.258408f;
        const Dodecahedron& d = UnitDodecahedron();
        ImmediateBegin(kPrimitiveTriangles, nullptr);
        ImmediateNormal(0.0f, 0.0f, 0.0f);
        const auto emit = [&](int vertex)
        {
            const Vector3f& p = d.vertices[vertex];
            ImmediateVertex(centerX + radius * p.x, centerY + radius * p.y, centerZ + radius * p.z);
        };
        // Each five-sided face is split as a fan around its first vertex: corners 0 1 2, 0 2 3 and
        // 0 3 4. Twelve faces give 36 triangles, or 108 vertices.
        for (const auto& face : d.faces)
            for (int k = 1; k < 4; ++k)
            {
                emit(face[0]);
                emit(face[k]);
                emit(face[k + 1]);
            }
        ImmediateEnd();
        return;
    }
    ErrorString("Unknown ImmediateShape");
}

// ---- Dynamic batching ----

bool GfxDevice::CanDynamicBatchMesh(const DynamicBatchMeshInfo& mesh, unsigned channelMask, unsigned vertexCount)
{
    if (vertexCount > kDynamicBatchMaxVertices || !mesh.hasIndexData)
        return false;
    // The cost grows with the attributes to transform, so the limit applies to channels times
    // vertices: a mask with three bits set and 200 vertices counts as 600. The product is formed
    // in 64 bits so that it cannot wrap.
    if (uint64_t(std::popcount(channelMask)) * vertexCount > kDynamicBatchMaxAttributes)
        return false;
    return mesh.layoutBatchable;
}

// Opens a batch and reserves its chunk. DynamicBatchAddMesh then appends meshes and
// EndDynamicBatching draws them in one call. If no chunk can be had, inBatch stays false and both
// of those return without doing anything.
void GfxDevice::BeginDynamicBatching(const ChannelAssignments* channels, unsigned channelMask, unsigned stride,
                                     VertexDeclaration* declaration, unsigned maxVertices, unsigned maxIndices,
                                     int topology)
{
    DynamicBatchState& batch = m_DynamicBatch;
    batch.startTicks = HostTicks();
    batch.channelWord = channels != nullptr ? channels->requiredMask : channelMask;
    batch.channelMask = channelMask;
    batch.stride = stride;
    batch.declaration = declaration;
    batch.maxVertices = maxVertices;
    // Quads are stored as triangles, so four indices become six. Ten indices hold two whole quads
    // and reserve 12; the remaining two are dropped, just as they are when a mesh is added.
    batch.indexCapacity = topology == kPrimitiveQuads ? maxIndices / 4 * 6 : maxIndices;
    batch.topology = topology;
    batch.indexCount = 0;
    batch.vertexCount = 0;
    batch.meshCount = 0;
    batch.chunk = DynamicVBOChunkHandle();
    DynamicVBO* vbo = GetDynamicVBO();
    const int chunkTopology = topology == kPrimitiveQuads ? kPrimitiveTriangles : topology;
    batch.inBatch = vbo != nullptr && stride != 0 &&
                    vbo->GetChunk(stride, maxVertices, batch.indexCapacity, chunkTopology, batch.chunk);
    batch.vertexWrite = batch.inBatch ? static_cast<uint8_t*>(batch.chunk.vertexPointer) : nullptr;
    batch.indexWrite = batch.inBatch ? batch.chunk.indexPointer : nullptr;
}

// Transforms one mesh's vertices into the open chunk and appends its indices, rebased to the
// batch. All checks come before the first write, so a mesh that is turned away leaves the batch as
// it was.
void GfxDevice::DynamicBatchAddMesh(const Matrix4x4f& transform, const VertexDataSource& vertices, unsigned firstVertex,
                                    unsigned vertexCount, const uint16_t* indices, unsigned indexCount,
                                    int transformFlags)
{
    DynamicBatchState& batch = m_DynamicBatch;
    if (!batch.inBatch || batch.vertexWrite == nullptr)
        return;

    // Quads go in as two triangles each.
    dynamic_array<uint16_t> quadIndices(kMemTempAlloc);
    if (batch.topology == kPrimitiveQuads)
    {
        // The quad 0 1 2 3 becomes the triangles 0 1 2 and 0 2 3. The converted list must live
        // until the copy below, since indices points into it from here on.
        const unsigned quads = indexCount / 4;
        quadIndices.resize_uninitialized(quads * 6);
        for (unsigned q = 0; q < quads; ++q)
        {
            const uint16_t* in = indices + 4 * q;
            uint16_t* out = quadIndices.data() + 6 * q;
            out[0] = in[0];
            out[1] = in[1];
            out[2] = in[2];
            out[3] = in[0];
            out[4] = in[2];
            out[5] = in[3];
        }
        indices = quadIndices.data();
        indexCount = quads * 6;
    }
    const bool strip = batch.topology == kPrimitiveTriangleStrip;
    const bool joint = strip && batch.indexCount != 0 && indexCount != 0;
    // Two indices bridge the strips and one more pads an odd strip, so a joined strip of five
    // indices takes eight. The capacity check has to count exactly what is written below.
    const unsigned extraIndices = joint ? 2 + (indexCount % 2) : 0;

    // A mesh that does not fit the chunk is left out rather than written past it, and so is one whose rebased
    // 16-bit indices would wrap round onto the batch's first vertices.
    const bool knownSource = vertices.vertices != nullptr && vertices.stride != 0 && vertices.extraBytes % 4 == 0 &&
                             vertices.extraBytes <= uint32_t(kTransformVerticesMaxExtraBytes);
    // The last vertex of the batch must still be reachable with 16 bits. With 65000 vertices
    // present, 536 more end at index 65535 and pass this limit, while 537 do not.
    if (!knownSource || batch.vertexCount + vertexCount > batch.maxVertices ||
        uint64_t(batch.vertexCount) + vertexCount > 0x10000u ||
        batch.indexCount + indexCount + extraIndices > batch.indexCapacity)
        return;

    const bool normals = (batch.channelMask & (1u << kVertexChannelNormal)) != 0;
    const bool tangents = (batch.channelMask & (1u << kVertexChannelTangent)) != 0 && vertices.tangentOffset >= 0;
    const auto* first = static_cast<const uint8_t*>(vertices.vertices) + size_t(firstVertex) * vertices.stride;
    // An offset of -1 marks an attribute that is not there. Normals are expected right after the
    // three position floats, at byte 12, while the tangent offset comes from the source.
    BatchVertexSource source{first, vertices.stride, normals ? 12 : -1, tangents ? vertices.tangentOffset : -1};
    if (vertices.extraBytes != 0)
    {
        source.extras = first + vertices.extraOffset;
        source.extraBytes = vertices.extraBytes;
        source.extraStride = vertices.stride;
    }
    const uint32_t flags = static_cast<uint32_t>(transformFlags);
    const uint32_t outStride = GetBatchVertexStride(source, flags);
    // A vertex wider than the chunk's is left out with its mesh.
    if (outStride > batch.stride)
        return;

    // Source indices count from the mesh's own buffer, but only the range from firstVertex on is
    // copied. With 100 vertices in the batch and firstVertex 40 the offset is 60, so index 40
    // becomes 100. The offset can be negative.
    const int indexOffset = int(batch.vertexCount) - int(firstVertex);
    uint16_t* out = batch.indexWrite;
    if (joint)
    {
        // Degenerate triangles join the strips; an odd strip repeats its last index to keep the winding.
        const uint16_t last = out[-1];
        out[0] = last;
        out[1] = static_cast<uint16_t>(indices[0] + indexOffset);
        out += 2;
    }
    for (unsigned i = 0; i < indexCount; ++i)
        *out++ = static_cast<uint16_t>(indices[i] + indexOffset);
    if (joint && indexCount % 2 != 0)
    {
        out[0] = out[-1];
        ++out;
    }

    // When the packed output fills the chunk's stride exactly, the whole mesh goes through in one
    // call.
    if (outStride == batch.stride)
        TransformBatchVertices(batch.vertexWrite, transform, vertexCount, source, flags);
    else
    {
        // Each vertex on its own when the chunk's layout is wider than the packed output.
        BatchVertexSource one = source;
        for (unsigned v = 0; v < vertexCount; ++v)
        {
            one.positions = first + size_t(v) * vertices.stride;
            // Positions and extras advance together by the source stride, as both lie in the same
            // interleaved vertex.
            if (one.extras != nullptr)
                one.extras = static_cast<const uint8_t*>(source.extras) + size_t(v) * vertices.stride;
            TransformBatchVertices(batch.vertexWrite + size_t(v) * batch.stride, transform, 1, one, flags);
        }
    }

    batch.vertexWrite += size_t(vertexCount) * batch.stride;
    // Taken from the pointer difference, so joining and padding indices are included and the count
    // matches what was written.
    batch.indexCount += static_cast<unsigned>(out - batch.indexWrite);
    batch.indexWrite = out;
    batch.vertexCount += vertexCount;
    ++batch.meshCount;
}

// Releases the chunk with the amounts actually used, draws it and adds the batch to the
// statistics. Without an open batch it does nothing, so nothing is counted for a begin that
// failed.
void GfxDevice::EndDynamicBatching(unsigned transformType)
{
    DynamicBatchState& batch = m_DynamicBatch;
    if (!batch.inBatch)
        return;
    batch.inBatch = false;
    DynamicVBO* vbo = GetDynamicVBO();
    vbo->ReleaseChunk(batch.chunk, batch.vertexCount, batch.indexCount);
    Matrix4x4f identity;
    identity.SetIdentity();
    // The vertices were transformed as each mesh was added, so the draw uses an identity world
    // matrix. Any other matrix would transform them twice.
    SetWorldMatrixAndType(identity, transformType);
    const uint32_t channels = batch.channelWord;
    vbo->DrawChunk(batch.chunk, &channels, batch.channelMask, batch.declaration, nullptr, 0);
    batch.chunk = DynamicVBOChunkHandle();

    // Quads are counted as the triangles they were stored as: 12 indices give 4 primitives. For
    // strips the count is taken from the joined index list.
    const int primitives = batch.topology == kPrimitiveQuads
                               ? static_cast<int>(batch.indexCount / 6 * 2)
                               : GetPrimitiveCount(static_cast<int>(batch.indexCount), batch.topology);
    GfxDeviceStats::DrawCounters& draws = m_Stats.draws;
    ++draws.dynamicBatches;
    draws.dynamicBatchedMeshes += static_cast<int32_t>(batch.meshCount);
    draws.dynamicBatchedPrimitives += primitives;
    draws.dynamicBatchedVertices += static_cast<int32_t>(batch.vertexCount);
    // The time spans everything since the begin, including the caller's work between adding
    // meshes.
    draws.dynamicBatchingTicks += HostTicks() - batch.startTicks;
    batch.vertexWrite = nullptr;
    batch.indexWrite = nullptr;
}

// Transforms one mesh into caller-owned memory and moves both output pointers past what was
// written, so repeated calls pack meshes one after another. There is no capacity check here: the
// caller must have reserved room for the vertices and indices.
void GfxDevice::AppendTransformedGeometry(uint8_t*& vertexOut, uint16_t*& indexOut, unsigned flags, const void* source,
                                          const Matrix4x4f& transform, unsigned vertexCount, const uint16_t* indices,
                                          unsigned indexCount, unsigned indexOffset)
{
    const bool normals = (flags & (1u << 1)) != 0;
    // Tangents count only together with normals. The tangent bit on its own selects the
    // position-only transform.
    const bool tangents = normals && (flags & (1u << 7)) != 0;
    const int kind = tangents ? kTransformVerticesPositionNormalTangent
                              : (normals ? kTransformVerticesPositionNormal : kTransformVerticesPosition);
    // Colour and one texture coordinate travel as they are.
    constexpr int kExtraBytes = 12;
    // The same stride is used to read and to write, so the source must be packed just like the
    // output: position, then the normal if there is one, the 12 extra bytes, and the tangent last.
    const int stride = GetTransformVerticesOutputStride(kind, kExtraBytes);
    const auto* in = static_cast<const uint8_t*>(source);
    // With normals the extras start at byte 24 and a tangent follows at 36. Without normals they
    // start at byte 12.
    const int extraOffset = normals ? 24 : 12;
    TransformVerticesTable[GetTransformVerticesIndex(kind, kExtraBytes)](
        in, in + size_t(vertexCount) * stride, in + extraOffset, transform, vertexOut, stride,
        tangents ? in + extraOffset + kExtraBytes : nullptr);
    vertexOut += size_t(vertexCount) * stride;
    // With no offset the indices are already right and are copied as a block. Otherwise each is
    // rebased and cut to 16 bits, so the caller must keep index plus offset below 65536.
    if (indexOffset == 0)
        std::memcpy(indexOut, indices, size_t(indexCount) * sizeof(uint16_t));
    else
        for (unsigned i = 0; i < indexCount; ++i)
            indexOut[i] = static_cast<uint16_t>(indices[i] + indexOffset);
    indexOut += indexCount;
}
