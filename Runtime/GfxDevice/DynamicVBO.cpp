/*
 * Gives out chunks of vertex and index memory that last one frame, and draws them. The base class
 * runs the protocol: opening a chunk stamps its handle and fills a record, releasing it fixes the
 * final counts and rewrites quads where the device has none, and drawing turns byte ranges into
 * device ranges. GenericDynamicVBO supplies the memory from device buffers it reuses in later
 * frames. Frame numbers, chunk counters and record tables are shared by all instances; a frame
 * ends with BeginFrame, whose return value then goes to BeginRenderFrame.
 */
#include "Runtime/GfxDevice/DynamicVBO.h"

#include <algorithm>
#include <atomic>
#include <bit>

#include "Runtime/Core/Threads/ThreadId.h"
#include "Runtime/GfxDevice/DynamicVBOChunkRecords.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
// Frame numbers use 31 bits and wrap from 0x7FFFFFFF to 0, which leaves bit 31 of a stamp free for
// kOffThreadStampBit.
constexpr uint32_t kFrameMask = 0x7FFFFFFFu;

// Chunk ids come from an atomic counter so several threads of one kind may fill chunks in one frame; the
// frame numbers are advanced once per frame by the frame renderer (main) and the device (render).
std::atomic<uint32_t> s_MainChunkCounter{0};
std::atomic<uint32_t> s_RenderChunkCounter{0};
constinit uint32_t s_MainFrame = 0;
constinit uint32_t s_RenderFrame = 0;

// While this is null, DrawRecord binds the chunk's own vertex stream and nothing else.
constinit DynamicVBODefaultStreamsFunc s_DefaultStreamsFunc = nullptr;

// Main-thread records by frame parity (the finished frame's records are forgotten while the next frame fills the
// other table) and the records of off-main-thread handles.
struct ChunkRecordTables
{
    DynamicVBOChunkRecords main[2];
    DynamicVBOChunkRecords render;
};

ChunkRecordTables& GetChunkRecordTables()
{
    static ChunkRecordTables tables;
    return tables;
}

DynamicVBOChunkRecords& RecordsFor(uint32_t stamp)
{
    // Bit 31 is tested first, because the parity below has a meaning for main-thread stamps only.
    // Frame 6 uses main[0] and frame 7 main[1].
    ChunkRecordTables& tables = GetChunkRecordTables();
    if ((stamp & DynamicVBO::kOffThreadStampBit) != 0)
        return tables.render;
    return tables.main[stamp & 1u];
}

uint32_t AlignUp(uint32_t offset, uint32_t stride)
{
    // Strides need not be powers of two, so this divides instead of masking: offset 10 with stride
    // 24 gives 24, and 24 stays 24. The stride 0 test comes first to keep the modulo from dividing
    // by zero.
    if (stride == 0 || offset % stride == 0)
        return offset;
    return (offset / stride + 1) * stride;
}

uint32_t NextPowerOfTwo(uint32_t value)
{
    // 3 MiB becomes 4 MiB, and a power of two stays as it is. std::bit_ceil is undefined when the
    // result does not fit, so callers must not pass more than 0x80000000.
    return value <= 1 ? 1 : std::bit_ceil(value);
}
} // namespace

void SetDynamicVBODefaultStreamsFunc(DynamicVBODefaultStreamsFunc func)
{
    s_DefaultStreamsFunc = func;
}

DynamicVBO::DynamicVBO() : DynamicVBO(!CurrentThread::IsMainThread()) {}

DynamicVBO::DynamicVBO(bool offMainThread) : m_QuadIndices(kMemTempAlloc), m_OffMainThread(offMainThread) {}

DynamicVBO::~DynamicVBO() = default;

uint32_t DynamicVBO::BeginFrame()
{
    // Ids start again at 0 each frame, which keeps them dense and below the record table's limit.
    // Relaxed order is enough, since the counter only has to give out distinct numbers.
    s_MainChunkCounter.store(0, std::memory_order_relaxed);
    const uint32_t previous = s_MainFrame;
    s_MainFrame = (s_MainFrame + 1) & kFrameMask;
    return previous;
}

uint32_t DynamicVBO::GetMainThreadFrame()
{
    return s_MainFrame;
}

uint32_t DynamicVBO::CurrentFrame() const
{
    return m_OffMainThread ? s_RenderFrame : s_MainFrame;
}

bool DynamicVBO::IsHandleValid(const DynamicVBOChunkHandle& handle) const
{
    // A fresh handle has stamp 0, which equals the very first frame's number, so the id of -1 is
    // what rejects it. The thread bit is masked off before the frame numbers are compared.
    return handle.chunkId != -1 && (handle.stamp & kFrameMask) == CurrentFrame();
}

void DynamicVBO::NewHandle(DynamicVBOChunkHandle& handle) const
{
    std::atomic<uint32_t>& counter = m_OffMainThread ? s_RenderChunkCounter : s_MainChunkCounter;
    // The atomic add gives each caller its own id, even when several buffers are filled on
    // different threads.
    handle.chunkId = static_cast<int32_t>(counter.fetch_add(1, std::memory_order_relaxed));
    handle.stamp = CurrentFrame() | (m_OffMainThread ? kOffThreadStampBit : 0u);
    handle.vertexPointer = nullptr;
    handle.indexPointer = nullptr;
}

bool DynamicVBO::HasNativeQuads() const
{
    return GetGraphicsCaps().hasNativeQuad;
}

bool DynamicVBO::GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology,
                          DynamicVBOChunkHandle& handle)
{
    // A handle that is still valid keeps its id, so filling it again in the same frame overwrites
    // its record instead of using up another one.
    if (!IsHandleValid(handle))
        NewHandle(handle);
    // Null means that the record table refused the id or that the implementation keeps no records;
    // the handle then gets no memory.
    DynamicVBOChunk* record = GetChunkRecord(handle, true);
    if (record == nullptr)
    {
        handle.vertexPointer = nullptr;
        handle.indexPointer = nullptr;
        m_LastChunkResult = false;
        return false;
    }
    // The record may hold an earlier fill of this chunk, so the buffers are reset as well:
    // EndChunk and DrawRecord take a non-null buffer as one this fill was given.
    record->hasIndices = indexCount != 0;
    record->stride = stride;
    record->vertexCount = vertexCount;
    record->indexCount = indexCount;
    record->topology = topology;
    record->vertexBuffer = nullptr;
    record->indexBuffer = nullptr;
    handle.vertexPointer = nullptr;
    handle.indexPointer = nullptr;

    // Sizes past 32 bits would wrap into a small chunk that the caller then overruns.
    const uint64_t vertexBytes = uint64_t(stride) * vertexCount;
    // 65536 vertices of 65536 bytes are exactly 2^32 bytes, which would become 0 in 32 bits.
    // Indices take two bytes each.
    bool failed = vertexBytes > 0xFFFFFFFFu || uint64_t(indexCount) * 2 > 0xFFFFFFFFu;
    uint32_t indexBytes = failed ? 0 : 2 * indexCount;
    if (!failed && topology == kPrimitiveQuads && !HasNativeQuads())
    {
        // The quads become triangles at release; until then the caller writes its indices here.
        m_QuadIndices.resize_uninitialized(indexCount);
        handle.indexPointer = indexCount != 0 ? m_QuadIndices.data() : nullptr;
        // Zero skips the index allocation below; ReleaseChunk asks for the triangle indices once
        // the number of quads is known.
        indexBytes = 0;
    }

    // A chunk without vertex bytes is no failure: it succeeds with a null vertex pointer.
    if (!failed && vertexBytes != 0)
    {
        handle.vertexPointer = AllocateVertices(static_cast<uint32_t>(vertexBytes), handle);
        failed = handle.vertexPointer == nullptr;
    }
    if (!failed && indexBytes != 0)
    {
        handle.indexPointer = AllocateIndices(indexBytes, handle);
        failed = handle.indexPointer == nullptr;
    }
    if (failed)
    {
        // Closed with counts 0 in the record too: the handle stays valid this frame, and a caller that redraws
        // valid handles must draw nothing rather than an indexed range without its index buffer.
        record->vertexCount = 0;
        record->indexCount = 0;
        // The vertex write may already have begun when the index space is refused, so the chunk is
        // still ended. Counts of 0 leave both write offsets where they were.
        EndChunk(handle, 0, 0);
        handle.vertexPointer = nullptr;
        handle.indexPointer = nullptr;
        m_QuadIndices.clear_dealloc();
    }
    m_LastChunkResult = !failed;
    return !failed;
}

void DynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    DynamicVBOChunk* record = GetChunkRecord(handle, false);
    if (record == nullptr)
    {
        // The chunk's frame passed before it ended: its quad indices are not needed, but the scratch it wrote
        // them into must not outlive it.
        if (handle.indexPointer != nullptr && handle.indexPointer == m_QuadIndices.data())
            m_QuadIndices.clear_dealloc();
        return;
    }
    // The counts actually written replace those asked for in GetChunk, and may be smaller.
    record->vertexCount = vertexCount;
    record->indexCount = indexCount;
    if (record->topology == kPrimitiveQuads && !HasNativeQuads())
    {
        // Never more quad indices than the chunk handed out (a failed chunk handed out none).
        const uint32_t n = record->hasIndices
                               ? static_cast<uint32_t>(std::min<size_t>(indexCount, m_QuadIndices.size()))
                               : vertexCount;
        // Vertices or indices left over after the last full quad are dropped: 10 vertices give 2
        // quads.
        const uint32_t quads = n / 4;
        if (n != 0)
        {
            // Each quad becomes 6 indices of 2 bytes, so 2 quads ask for 24 bytes. The product is
            // checked in 64 bits before it is passed on as 32.
            uint16_t* out =
                quads != 0 && uint64_t(quads) * 12 <= 0xFFFFFFFFu ? AllocateIndices(12 * quads, handle) : nullptr;
            if (quads != 0 && out == nullptr)
            {
                // No index space for the triangles: the chunk closes empty and draws nothing.
                record->vertexCount = 0;
                record->indexCount = 0;
                record->hasIndices = true;
                record->topology = kPrimitiveTriangles;
                m_QuadIndices.clear_dealloc();
                EndChunk(handle, 0, 0);
                return;
            }
            for (uint32_t k = 0; k < quads; ++k)
            {
                uint16_t q[4];
                for (uint32_t c = 0; c < 4; ++c)
                    q[c] = record->hasIndices ? m_QuadIndices[4 * k + c] : static_cast<uint16_t>(4 * k + c);
                uint16_t* tri = out + 6 * k;
                // Both triangles share the diagonal from corner 0 to corner 2 and keep the quad's
                // winding: corners 4, 5, 6, 7 give 4, 5, 6 and 4, 6, 7.
                tri[0] = q[0];
                tri[1] = q[1];
                tri[2] = q[2];
                tri[3] = q[0];
                tri[4] = q[2];
                tri[5] = q[3];
            }
            // With 1 to 3 vertices there is no full quad, so this is 0; together with hasIndices
            // it makes DrawChunk skip the chunk.
            record->indexCount = 6 * quads;
            record->topology = kPrimitiveTriangles;
            record->hasIndices = true;
        }
        m_QuadIndices.clear_dealloc();
    }
    // The counts come from the record, not from the parameters, because the conversion above may
    // have replaced the index count.
    EndChunk(handle, record->vertexCount, record->indexCount);
}

void DynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, const uint32_t* channels, uint32_t availableChannels,
                           VertexDeclaration* declaration, const DynamicVBOChunkRange* ranges, int rangeCount)
{
    if (!IsHandleValid(handle))
        return;
    const DynamicVBOChunk* record = GetChunkRecord(handle, false);
    if (record == nullptr || (record->hasIndices && record->indexCount == 0) || record->vertexCount == 0)
        return;
    // Its byte offsets stay 0, so it covers the chunk from its start.
    DynamicVBOChunkRange whole;
    if (ranges == nullptr || rangeCount <= 0)
    {
        whole.stride = record->stride;
        whole.vertexCount = record->vertexCount;
        whole.indexCount = record->indexCount;
        ranges = &whole;
        rangeCount = 1;
    }
    DrawBuffersRange stackRanges[kMaxStackRanges];
    dynamic_array<DrawBuffersRange> heapRanges(kMemTempAlloc);
    DrawBuffersRange* out = stackRanges;
    // 62 ranges still fit on the stack; 63 take temporary memory, which is freed when heapRanges
    // goes out of scope.
    if (rangeCount > kMaxStackRanges)
    {
        heapRanges.resize_initialized(static_cast<size_t>(rangeCount), DrawBuffersRange());
        out = heapRanges.data();
    }
    for (int i = 0; i < rangeCount; ++i)
    {
        DrawBuffersRange range;
        range.topology = record->topology;
        range.vertexCount = ranges[i].vertexCount;
        if (record->hasIndices)
        {
            // These fields carry byte offsets within the chunk for now. DrawRecord adds the
            // chunk's place in its buffer and turns the vertex offsets into vertex numbers.
            range.firstIndex = ranges[i].indexByteOffset;
            range.indexCount = ranges[i].indexCount;
            range.baseVertex = static_cast<int32_t>(ranges[i].vertexByteOffset);
        }
        else
            range.firstVertex = ranges[i].vertexByteOffset;
        out[i] = range;
    }
    // One stride serves the whole draw, that of the first range, so ranges drawn together must
    // share it.
    DrawRecord(handle, channels, availableChannels, declaration, out, rangeCount, ranges[0].stride);
}

void DynamicVBO::AdvanceRenderFrame(uint32_t frame)
{
    s_RenderChunkCounter.store(0, std::memory_order_relaxed);
    // The argument is the number of the finished frame: after BeginFrame returned 5, both sides
    // stand at 6 and handles stamped 6 are accepted.
    s_RenderFrame = (frame + 1) & kFrameMask;
}

void DynamicVBO::BeginRenderFrame(uint32_t frame)
{
    AdvanceRenderFrame(frame);
}

// The base class has no storage. Its null record makes GetChunk fail, and the allocation defaults
// below report no space in the same way.
DynamicVBOChunk* DynamicVBO::GetChunkRecord(const DynamicVBOChunkHandle&, bool)
{
    return nullptr;
}

void* DynamicVBO::AllocateVertices(uint32_t, const DynamicVBOChunkHandle&)
{
    return nullptr;
}

uint16_t* DynamicVBO::AllocateIndices(uint32_t, const DynamicVBOChunkHandle&)
{
    return nullptr;
}

void DynamicVBO::DrawRecord(const DynamicVBOChunkHandle&, const uint32_t*, uint32_t, VertexDeclaration*,
                            const DrawBuffersRange*, int, uint32_t)
{
}

void DynamicVBO::EndChunk(const DynamicVBOChunkHandle&, uint32_t, uint32_t) {}

GenericDynamicVBO::GenericDynamicVBO(GfxDevice& device, int usage, uint32_t minVertexBytes, uint32_t minIndexBytes)
    : m_Device(device), m_Usage(usage), m_VertexBuffers(kMemDefault), m_IndexBuffers(kMemDefault),
      m_MinVertexBytes(minVertexBytes), m_MinIndexBytes(minIndexBytes)
{
    // Only room for the pointers is reserved; device buffers are created by the first chunks that
    // need them.
    m_VertexBuffers.reserve(8);
    m_IndexBuffers.reserve(8);
}

GenericDynamicVBO::~GenericDynamicVBO()
{
    // The buffers are given back through the device, so the device must outlive this object.
    for (GfxBuffer* buffer : m_VertexBuffers)
        m_Device.DeleteBuffer(buffer);
    for (GfxBuffer* buffer : m_IndexBuffers)
        m_Device.DeleteBuffer(buffer);
    ChunkRecordTables& tables = GetChunkRecordTables();
    for (DynamicVBOChunkRecords* records : {&tables.main[0], &tables.main[1], &tables.render})
        records->Free();
}

void GenericDynamicVBO::BeginRenderFrame(uint32_t frame)
{
    DynamicVBO::BeginRenderFrame(frame);
    ChunkRecordTables& tables = GetChunkRecordTables();
    // When frame 6 ends, main[0] is emptied while the main thread may already be adding frame 7's
    // records to main[1].
    tables.main[frame & 1u].Clear();
    tables.render.Clear();
    // Shared buffers (usage 2) continue at buffer 0; per-chunk buffers advance before each chunk, so they
    // go back to -1 for the frame's first chunk to take buffer 0 again.
    const int32_t restart = m_Usage == 2 ? 0 : -1;
    // A position of -1 means that no buffer has been used yet, and Allocate handles that case
    // itself.
    if (m_VertexBufferPosition != -1)
        m_VertexBufferPosition = restart;
    if (m_IndexBufferPosition != -1)
        m_IndexBufferPosition = restart;
    m_VertexWriteOffset = 0;
    m_IndexWriteOffset = 0;
}

DynamicVBOChunk* GenericDynamicVBO::GetChunkRecord(const DynamicVBOChunkHandle& handle, bool create)
{
    if (handle.chunkId < 0)
        return nullptr;
    DynamicVBOChunkRecords& records = RecordsFor(handle.stamp);
    const auto id = static_cast<uint32_t>(handle.chunkId);
    return create ? records.FindOrCreate(id) : records.Find(id);
}

const DynamicVBOChunk* GenericDynamicVBO::FindChunkRecord(const DynamicVBOChunkHandle& handle) const
{
    return handle.chunkId < 0 ? nullptr : RecordsFor(handle.stamp).Find(static_cast<uint32_t>(handle.chunkId));
}

bool GenericDynamicVBO::HasNativeQuads() const
{
    return DynamicVBO::HasNativeQuads();
}

void* GenericDynamicVBO::Allocate(uint32_t bytes, const DynamicVBOChunkHandle& handle, bool indices)
{
    DynamicVBOChunk* record = GetChunkRecord(handle, false);
    if (record == nullptr)
        return nullptr;
    // Vertices and indices follow the same steps; the references pick which buffer list, position
    // and write offset this call changes.
    dynamic_array<GfxBuffer*>& buffers = indices ? m_IndexBuffers : m_VertexBuffers;
    int32_t& position = indices ? m_IndexBufferPosition : m_VertexBufferPosition;
    uint32_t& offset = indices ? m_IndexWriteOffset : m_VertexWriteOffset;
    const uint32_t minimum = indices ? m_MinIndexBytes : m_MinVertexBytes;

    if (m_Usage != 2)
    {
        ++position;
        offset = 0;
    }
    else if (position == -1)
        position = 0;
    else
    {
        // DrawRecord expresses the chunk's start as a whole number of vertices, so the start has
        // to be a multiple of the stride.
        offset = AlignUp(offset, record->stride);
        const uint64_t current = static_cast<size_t>(position) < buffers.size() ? buffers[position]->size : 0;
        // A chunk that would end exactly at the buffer's end moves on too: in a 1 MiB buffer at
        // offset 16, a request of 1 MiB - 16 bytes goes to the next buffer.
        if (uint64_t(offset) + bytes >= current)
        {
            ++position;
            offset = 0;
        }
    }
    if (static_cast<size_t>(position) >= buffers.size())
    {
        GfxBuffer* created = indices ? m_Device.CreateIndexBuffer() : m_Device.CreateVertexBuffer();
        if (created == nullptr)
            return nullptr;
        buffers.push_back(created);
    }
    GfxBuffer* buffer = buffers[position];
    const uint64_t request = std::max(bytes, minimum);
    uint64_t size = buffer->size;
    // Usage 2 never shrinks a buffer, and neither does usage 4 when the size already matches. In
    // the other cases the buffer takes exactly the requested size, which may be smaller than
    // before.
    const bool growOnly = m_Usage == 2 || (m_Usage == 4 && size == request);
    if (!growOnly)
        size = request;
    else if (size < request)
        size = NextPowerOfTwo(static_cast<uint32_t>(std::min<uint64_t>(request, 0x80000000u)));
    if (size != buffer->size)
        m_Device.UpdateBuffer(buffer, m_Usage, 1, static_cast<size_t>(size), nullptr, false);
    // Checked after the resize, because the size may still fall short: the power of two is capped
    // at 2 GiB, and the device may not have provided the size asked for.
    if (buffer->size < request || uint64_t(offset) + bytes > buffer->size)
        return nullptr;
    if (indices)
        record->indexBuffer = buffer;
    else
        record->vertexBuffer = buffer;
    return m_Device.BeginBufferWrite(buffer, offset, bytes);
}

void* GenericDynamicVBO::AllocateVertices(uint32_t bytes, const DynamicVBOChunkHandle& handle)
{
    return Allocate(bytes, handle, false);
}

uint16_t* GenericDynamicVBO::AllocateIndices(uint32_t bytes, const DynamicVBOChunkHandle& handle)
{
    return static_cast<uint16_t*>(Allocate(bytes, handle, true));
}

void GenericDynamicVBO::EndChunk(const DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    DynamicVBOChunk* record = GetChunkRecord(handle, false);
    if (record == nullptr)
        return;
    const uint32_t vertexBytes = record->stride * vertexCount;
    // Until this point the write offset is the start of the open chunk, so one chunk must end
    // before this buffer opens the next. It then moves by the bytes written, not those reserved:
    // 100 vertices asked for and 3 released at stride 12 advance it by 36.
    record->vertexByteOffset = m_VertexWriteOffset;
    m_VertexWriteOffset += vertexBytes;
    record->indexByteOffset = m_IndexWriteOffset;
    m_IndexWriteOffset += 2 * indexCount;
    if (record->vertexBuffer != nullptr)
        m_Device.EndBufferWrite(record->vertexBuffer, vertexBytes);
    if (record->indexBuffer != nullptr)
        m_Device.EndBufferWrite(record->indexBuffer, 2 * indexCount);
}

void GenericDynamicVBO::DrawRecord(const DynamicVBOChunkHandle& handle, const uint32_t* channels,
                                   uint32_t availableChannels, VertexDeclaration* declaration,
                                   const DrawBuffersRange* ranges, int rangeCount, uint32_t stride)
{
    const DynamicVBOChunk* record = GetChunkRecord(handle, false);
    // The stride is a divisor below, so 0 must not get past this line.
    if (record == nullptr || record->vertexBuffer == nullptr || stride == 0)
        return;
    // Slot 0 is the chunk itself; the other seven are room for the default streams function to add
    // to.
    VertexStreamSource streams[8];
    int streamCount = 1;
    streams[0] = {record->vertexBuffer, stride};
    DrawBuffersRange stackRanges[kMaxStackRanges];
    dynamic_array<DrawBuffersRange> heapRanges(kMemTempAlloc);
    DrawBuffersRange* out = stackRanges;
    if (rangeCount > kMaxStackRanges)
    {
        heapRanges.resize_initialized(static_cast<size_t>(rangeCount), DrawBuffersRange());
        out = heapRanges.data();
    }
    uint32_t needed = 0;
    for (int i = 0; i < rangeCount; ++i)
    {
        DrawBuffersRange range = ranges[i];
        if (record->hasIndices)
        {
            range.firstIndex += record->indexByteOffset;
            // Byte offsets become a vertex number, rounded up: with stride 24, a chunk at byte 24
            // and a range at byte 48 give (23 + 72) / 24 = 3.
            range.baseVertex =
                static_cast<int32_t>((stride - 1 + record->vertexByteOffset + uint32_t(ranges[i].baseVertex)) / stride);
        }
        else
            range.firstVertex = (stride - 1 + record->vertexByteOffset + ranges[i].firstVertex) / stride;
        // The largest vertex end over the ranges tells the default streams function how many
        // vertices its streams have to cover.
        needed = std::max(needed, uint32_t(range.baseVertex) + range.firstVertex + range.vertexCount);
        out[i] = range;
    }
    const uint32_t required = channels != nullptr ? channels[0] : 0;
    if (s_DefaultStreamsFunc != nullptr)
        streamCount = s_DefaultStreamsFunc(m_Device, streams, streamCount, needed, required, availableChannels);
    m_Device.DrawBuffers(record->hasIndices ? record->indexBuffer : nullptr, streams, streamCount, out, rangeCount,
                         declaration, nullptr);
}
