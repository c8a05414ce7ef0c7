/*
 * Carries dynamic geometry from the recording thread to the real device's buffer. GetChunk hands
 * out CPU arrays, ReleaseChunk records their contents and frees them, and DrawChunk records a draw
 * that names the chunk by its handle. The two replay functions read those commands back and must
 * consume exactly what was written, in the same order. When the client is not recording, the same
 * three calls are forwarded to the real buffer.
 */
#include "Runtime/GfxDevice/ThreadedDynamicVBO.h"

#include <algorithm>

#include "Runtime/GfxDevice/GfxCommandStream.h"
#include "Runtime/GfxDevice/GfxDeviceClient.h"
#include "Runtime/GfxDevice/ThreadedVertexDeclarationCache.h"

namespace
{
// Keeps the byte size of the recorded ranges within 32 bits: 8,388,607 ranges of 20 bytes make
// 167,772,140 bytes.
constexpr int kMaxRecordedRanges = 0x7FFFFF;

struct ReleaseChunkHead
{
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    int32_t topology = 0;
    DynamicVBOChunkHandle chunk;
};
static_assert(sizeof(ReleaseChunkHead) == 40);

// Copied into the stream as raw bytes. The members add up to 44 bytes, and the pointer's 8-byte
// alignment pads the record to 48.
struct DrawChunkHead
{
    uint32_t channels = 0;
    uint32_t availableChannels = 0;
    VertexDeclaration* declaration = nullptr;
    DynamicVBOChunkHandle chunk;
    uint32_t rangeCount = 0;
};
static_assert(sizeof(DrawChunkHead) == 48);
static_assert(sizeof(DynamicVBOChunkRange) == 20);
} // namespace

// The handles are stamped with the main frame counter, which the worker's buffer follows through the recorded
// frame ends, so a handle made here names the same chunk there.
ThreadedDynamicVBO::ThreadedDynamicVBO(GfxDeviceClient& client) : DynamicVBO(false), m_Client(client) {}

ThreadedDynamicVBO::~ThreadedDynamicVBO() = default;

DynamicVBO* ThreadedDynamicVBO::RealBuffer() const
{
    GfxDevice* real = m_Client.GetAttachedRealDevice();
    return real != nullptr ? real->GetDynamicVBO() : nullptr;
}

void ThreadedDynamicVBO::FreeArrays()
{
    m_Vertices.clear_dealloc();
    m_Indices.clear_dealloc();
}

bool ThreadedDynamicVBO::GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology,
                                  DynamicVBOChunkHandle& handle)
{
    if (!m_Client.IsSerializing())
    {
        DynamicVBO* real = RealBuffer();
        // Without a real device the request simply fails, and the handle is left as the caller
        // passed it.
        const bool result = real != nullptr && real->GetChunk(stride, vertexCount, indexCount, topology, handle);
        SetLastChunkResult(result);
        return result;
    }
    m_Stride = stride;
    m_Topology = topology;
    NewHandle(handle);
    // A chunk still open is abandoned: its memory goes with it.
    FreeArrays();
    // The product is taken in 64 bits: a stride of 65,536 with 65,536 vertices gives
    // 4,294,967,296, which 32 bits would turn into 0.
    const uint64_t vertexBytes = uint64_t(stride) * vertexCount;
    // Sizes past 32 bits could not travel (the recorded byte counts are 32-bit) and would wrap.
    bool ok = vertexBytes <= 0xFFFFFFFFu && uint64_t(indexCount) * 2 <= 0xFFFFFFFFu;
    if (ok && vertexBytes != 0)
    {
        m_Vertices.resize_uninitialized(static_cast<size_t>(vertexBytes), true);
        handle.vertexPointer = m_Vertices.data();
        ok = handle.vertexPointer != nullptr;
    }
    if (ok && indexCount != 0)
    {
        m_Indices.resize_uninitialized(indexCount, true);
        handle.indexPointer = m_Indices.data();
        ok = handle.indexPointer != nullptr;
    }
    // If either array fails, both are dropped, so a failed chunk has no memory and a later release
    // clamps its counts to zero.
    if (!ok)
    {
        FreeArrays();
        handle.vertexPointer = nullptr;
        handle.indexPointer = nullptr;
    }
    SetLastChunkResult(ok);
    return ok;
}

void ThreadedDynamicVBO::ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount)
{
    if (!m_Client.IsSerializing())
    {
        if (DynamicVBO* real = RealBuffer())
            real->ReleaseChunk(handle, vertexCount, indexCount);
        return;
    }
    // Counts beyond what the chunk handed out would copy memory that was never the caller's.
    if (m_Stride != 0)
        vertexCount = static_cast<uint32_t>(std::min<size_t>(vertexCount, m_Vertices.size() / m_Stride));
    else
        vertexCount = 0;
    // The array holds 16-bit elements, so its size is already an index count: with 300 allocated,
    // a claim of 500 becomes 300.
    indexCount = static_cast<uint32_t>(std::min<size_t>(indexCount, m_Indices.size()));
    // The clamped counts are kept even if nothing is recorded below; DrawChunk consults the vertex
    // count when it gets no ranges.
    m_ReleasedVertices = vertexCount;
    m_ReleasedIndices = indexCount;
    // A chunk that asked for indices but released none is not recorded, while one that never had
    // an index array goes out with vertices alone.
    if (vertexCount != 0 && (indexCount != 0 || m_Indices.empty()))
    {
        ThreadedStreamBuffer& stream = *m_Client.GetCommandStream();
        GfxStream::Writer writer(stream);
        writer.Command(kGfxCmd_DynamicVBOReleaseChunk);
        ReleaseChunkHead head;
        head.stride = m_Stride;
        head.vertexCount = vertexCount;
        head.indexCount = indexCount;
        head.topology = m_Topology;
        head.chunk = handle;
        writer.Item(head);
        // This product cannot wrap, because the count was clamped to an array that GetChunk
        // limited to 32 bits of bytes.
        writer.Streamed(m_Vertices.data(), vertexCount * m_Stride);
        if (indexCount != 0)
            writer.Streamed(m_Indices.data(), indexCount * 2u);
        writer.Submit();
    }
    FreeArrays();
}

void ThreadedDynamicVBO::DrawChunk(const DynamicVBOChunkHandle& handle, const uint32_t* channels,
                                   uint32_t availableChannels, VertexDeclaration* declaration,
                                   const DynamicVBOChunkRange* ranges, int rangeCount)
{
    if (!m_Client.IsSerializing())
    {
        GfxDevice* realDevice = m_Client.GetAttachedRealDevice();
        if (realDevice == nullptr)
            return;
        // The caller passes the client's declaration, so it has to be swapped for the real
        // device's own on this path too.
        realDevice->GetDynamicVBO()->DrawChunk(handle, channels, availableChannels,
                                               GetRealVertexDeclaration(declaration, *realDevice), ranges, rangeCount);
        return;
    }
    m_Client.BeforeDrawCall();
    if (ranges == nullptr || rangeCount <= 0)
    {
        // No ranges means the whole chunk, recorded as a count of zero; there is nothing to draw
        // if the last release left no vertices.
        if (m_ReleasedVertices == 0)
            return;
        rangeCount = 0;
    }
    else if (ranges[0].vertexCount == 0)
        return;
    rangeCount = std::min(rangeCount, kMaxRecordedRanges);
    ThreadedStreamBuffer& stream = *m_Client.GetCommandStream();
    GfxStream::Writer writer(stream);
    writer.Command(kGfxCmd_DynamicVBODrawChunk);
    DrawChunkHead head;
    // The word is stored by value, so the caller's pointer need not outlive this call; the replay
    // passes the address of its own copy.
    head.channels = channels != nullptr ? *channels : 0;
    head.availableChannels = availableChannels;
    // The client's declaration travels as a pointer and is resolved to the real one during replay,
    // so it must still exist then.
    head.declaration = declaration;
    head.chunk = handle;
    head.rangeCount = static_cast<uint32_t>(rangeCount);
    writer.Item(head);
    if (rangeCount != 0)
        writer.Bytes(ranges, static_cast<uint32_t>(rangeCount) * uint32_t(sizeof(DynamicVBOChunkRange)));
    writer.Submit();
}

void ReplayDynamicVBOReleaseChunk(GfxStream::Reader& reader, GfxDevice& realDevice)
{
    // A mutable copy, because GetChunk takes the handle by reference and the copies below write
    // through the pointers in it.
    ReleaseChunkHead head = reader.Item<ReleaseChunkHead>();
    DynamicVBO* vbo = realDevice.IsDeviceValid() ? realDevice.GetDynamicVBO() : nullptr;
    const bool filled =
        vbo != nullptr && vbo->GetChunk(head.stride, head.vertexCount, head.indexCount, head.topology, head.chunk);
    // The blocks are always consumed, so the stream stays in step when the chunk is discarded.
    (void)reader.Streamed(filled ? head.chunk.vertexPointer : nullptr, head.vertexCount * head.stride);
    if (head.indexCount != 0)
        (void)reader.Streamed(filled ? head.chunk.indexPointer : nullptr, head.indexCount * 2u);
    if (filled)
        vbo->ReleaseChunk(head.chunk, head.vertexCount, head.indexCount);
    reader.Stream().ReleaseRead();
}

void ReplayDynamicVBODrawChunk(GfxStream::Reader& reader, GfxDevice& realDevice)
{
    const DrawChunkHead head = reader.Item<DrawChunkHead>();
    // The ranges are read before the device check, so an invalid device still leaves the stream at
    // the next command.
    const auto* ranges = head.rangeCount != 0 ? static_cast<const DynamicVBOChunkRange*>(reader.Bytes(
                                                    head.rangeCount * uint32_t(sizeof(DynamicVBOChunkRange))))
                                              : nullptr;
    if (realDevice.IsDeviceValid())
    {
        VertexDeclaration* declaration = GetRealVertexDeclaration(head.declaration, realDevice);
        realDevice.GetDynamicVBO()->DrawChunk(head.chunk, &head.channels, head.availableChannels, declaration, ranges,
                                              static_cast<int>(head.rangeCount));
    }
    reader.Stream().ReleaseRead();
}
