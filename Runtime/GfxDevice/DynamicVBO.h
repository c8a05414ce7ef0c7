#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/DrawBuffersRange.h"

class GfxBuffer;
class GfxDevice;
struct VertexDeclaration;

// What a caller holds for one chunk. Initialise with both pointers null and chunk id -1; the handle may be
// kept across frames and is refilled when its frame has passed.
struct DynamicVBOChunkHandle
{
    void* vertexPointer = nullptr;
    uint16_t* indexPointer = nullptr;
    int32_t chunkId = -1;
    // Frame number in bits 0-30; bit 31 for handles of a buffer living off the main thread.
    uint32_t stamp = 0;
};

// The implementation's record of one chunk of the frame.
struct DynamicVBOChunk
{
    bool hasIndices = false;
    uint32_t stride = 0;
    uint32_t vertexCount = 0;
    uint32_t indexCount = 0;
    int32_t topology = -1;
    GfxBuffer* vertexBuffer = nullptr;
    GfxBuffer* indexBuffer = nullptr;
    uint32_t vertexByteOffset = 0;
    uint32_t indexByteOffset = 0;
};

// One part of a chunk to draw; offsets are bytes within the chunk.
struct DynamicVBOChunkRange
{
    uint32_t stride = 0;
    uint32_t vertexByteOffset = 0;
    uint32_t vertexCount = 0;
    uint32_t indexByteOffset = 0;
    uint32_t indexCount = 0;
};

// Geometry rebuilt every frame lives in chunks of this buffer: GetChunk, write through the handle's
// pointers, ReleaseChunk with the counts written, then DrawChunk as often as wanted until the frame
// advances. `channels` everywhere is the channel set a pass apply returned: its first value is the mask of
// channels the programs read.
class DynamicVBO
{
public:
    static constexpr uint32_t kOffThreadStampBit = 0x80000000u;
    // Ranges up to this many are assembled on the stack.
    static constexpr int kMaxStackRanges = 62;

    DynamicVBO();
    virtual ~DynamicVBO();
    DynamicVBO(const DynamicVBO&) = delete;
    DynamicVBO& operator=(const DynamicVBO&) = delete;

    // Ends the main thread's frame: chunk counter 0, frame number +1. Returns the previous frame number,
    // which the device passes on to BeginRenderFrame.
    static uint32_t BeginFrame();
    static uint32_t GetMainThreadFrame();
    // The render side of the frame end without a buffer: the next buffer made off the main thread stamps and
    // accepts the handles of the main frame that follows `frame`.
    static void AdvanceRenderFrame(uint32_t frame);

    bool IsHandleValid(const DynamicVBOChunkHandle& handle) const;

    // False when the chunk does not fit: both pointers are null then and nothing may be written or drawn.
    virtual bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology,
                          DynamicVBOChunkHandle& handle);
    virtual void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount);
    // `ranges` null or `rangeCount` 0 draws the whole chunk.
    virtual void DrawChunk(const DynamicVBOChunkHandle& handle, const uint32_t* channels, uint32_t availableChannels,
                           VertexDeclaration* declaration, const DynamicVBOChunkRange* ranges, int rangeCount);
    // The device's side of the frame end: chunks of frame `frame` are forgotten.
    virtual void BeginRenderFrame(uint32_t frame);

    bool GetLastChunkResult() const { return m_LastChunkResult; }
    bool IsOffMainThread() const { return m_OffMainThread; }

protected:
    // `offMainThread` picks the frame counter the handles are stamped with, whatever thread makes the buffer.
    explicit DynamicVBO(bool offMainThread);

    virtual DynamicVBOChunk* GetChunkRecord(const DynamicVBOChunkHandle& handle, bool create);
    virtual void* AllocateVertices(uint32_t bytes, const DynamicVBOChunkHandle& handle);
    virtual uint16_t* AllocateIndices(uint32_t bytes, const DynamicVBOChunkHandle& handle);
    virtual void DrawRecord(const DynamicVBOChunkHandle& handle, const uint32_t* channels, uint32_t availableChannels,
                            VertexDeclaration* declaration, const DrawBuffersRange* ranges, int rangeCount,
                            uint32_t stride);
    virtual void EndChunk(const DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount);

    void NewHandle(DynamicVBOChunkHandle& handle) const;
    void SetLastChunkResult(bool result) { m_LastChunkResult = result; }
    uint32_t CurrentFrame() const;
    // Whether the device draws quads itself; without, ReleaseChunk turns them into triangles.
    virtual bool HasNativeQuads() const;

private:
    // Per-thread temporary memory: freed at every chunk's end, so a buffer made on one thread and destroyed on
    // another never hands it to the wrong thread's allocator.
    dynamic_array<uint16_t> m_QuadIndices;
    bool m_LastChunkResult = false;
    bool m_OffMainThread = false;
};

// Appends the device's default streams for the required channels the geometry lacks; the graphics area
// fills it in, since the default streams are made there. Returns the new stream count.
using DynamicVBODefaultStreamsFunc = int (*)(GfxDevice& device, struct VertexStreamSource* streams, int streamCount,
                                             uint32_t vertexCount, uint32_t required, uint32_t available);
void SetDynamicVBODefaultStreamsFunc(DynamicVBODefaultStreamsFunc func);

// The dynamic VBO on device vertex and index buffers. Usage 1: each chunk of a frame gets its own buffer
// sized exactly; usage 2: chunks are packed into shared buffers that grow in powers of two (4 resizes like
// 1 when the size differs, like 2 otherwise).
class GenericDynamicVBO : public DynamicVBO
{
public:
    GenericDynamicVBO(GfxDevice& device, int usage, uint32_t minVertexBytes, uint32_t minIndexBytes);
    ~GenericDynamicVBO() override;

    void BeginRenderFrame(uint32_t frame) override;

    // For tests and statistics.
    int GetUsage() const { return m_Usage; }
    uint32_t GetMinVertexBytes() const { return m_MinVertexBytes; }
    uint32_t GetMinIndexBytes() const { return m_MinIndexBytes; }
    const dynamic_array<GfxBuffer*>& GetVertexBuffers() const { return m_VertexBuffers; }
    const dynamic_array<GfxBuffer*>& GetIndexBuffers() const { return m_IndexBuffers; }
    const DynamicVBOChunk* FindChunkRecord(const DynamicVBOChunkHandle& handle) const;

protected:
    DynamicVBOChunk* GetChunkRecord(const DynamicVBOChunkHandle& handle, bool create) override;
    void* AllocateVertices(uint32_t bytes, const DynamicVBOChunkHandle& handle) override;
    uint16_t* AllocateIndices(uint32_t bytes, const DynamicVBOChunkHandle& handle) override;
    void DrawRecord(const DynamicVBOChunkHandle& handle, const uint32_t* channels, uint32_t availableChannels,
                    VertexDeclaration* declaration, const DrawBuffersRange* ranges, int rangeCount,
                    uint32_t stride) override;
    void EndChunk(const DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) override;
    bool HasNativeQuads() const override;

private:
    void* Allocate(uint32_t bytes, const DynamicVBOChunkHandle& handle, bool indices);

    GfxDevice& m_Device;
    int m_Usage;
    dynamic_array<GfxBuffer*> m_VertexBuffers;
    dynamic_array<GfxBuffer*> m_IndexBuffers;
    uint32_t m_VertexWriteOffset = 0;
    uint32_t m_IndexWriteOffset = 0;
    int32_t m_VertexBufferPosition = -1;
    int32_t m_IndexBufferPosition = -1;
    uint32_t m_MinVertexBytes;
    uint32_t m_MinIndexBytes;
};
