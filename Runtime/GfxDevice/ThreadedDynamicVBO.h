#pragma once

#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/DynamicVBO.h"

class GfxDeviceClient;

// The client's dynamic vertex buffer. While the client records, chunks are CPU memory on the calling thread:
// a release copies what was written into the command stream and the worker fills a chunk of the real
// device's own buffer with it under the same handle, which the recorded draws then name. Otherwise every
// call goes straight to the real device's buffer.
class ThreadedDynamicVBO final : public DynamicVBO
{
public:
    explicit ThreadedDynamicVBO(GfxDeviceClient& client);
    ~ThreadedDynamicVBO() override;

    bool GetChunk(uint32_t stride, uint32_t vertexCount, uint32_t indexCount, int topology,
                  DynamicVBOChunkHandle& handle) override;
    // The chunk's memory is valid only until this returns: the arrays are freed.
    void ReleaseChunk(DynamicVBOChunkHandle& handle, uint32_t vertexCount, uint32_t indexCount) override;
    void DrawChunk(const DynamicVBOChunkHandle& handle, const uint32_t* channels, uint32_t availableChannels,
                   VertexDeclaration* declaration, const DynamicVBOChunkRange* ranges, int rangeCount) override;

    // A handle of this frame for a chunk that the worker takes and fills itself (geometry jobs).
    void NewChunkHandle(DynamicVBOChunkHandle& handle) const { NewHandle(handle); }

    uint32_t GetReleasedVertexCount() const { return m_ReleasedVertices; }
    uint32_t GetReleasedIndexCount() const { return m_ReleasedIndices; }

private:
    // The real device's buffer, for the calls that are not recorded; null without a real device.
    DynamicVBO* RealBuffer() const;
    void FreeArrays();

    GfxDeviceClient& m_Client;
    dynamic_array<uint8_t, 32> m_Vertices{kMemTempAlloc};
    dynamic_array<uint16_t, 32> m_Indices{kMemTempAlloc};
    uint32_t m_ReleasedVertices = 0;
    uint32_t m_ReleasedIndices = 0;
    uint32_t m_Stride = 0;
    int32_t m_Topology = 0;
};

// The worker's side of the two chunk commands, on the real device (`reader` stands after the command id).
namespace GfxStream
{
class Reader;
}
class GfxDevice;
void ReplayDynamicVBOReleaseChunk(GfxStream::Reader& reader, GfxDevice& realDevice);
void ReplayDynamicVBODrawChunk(GfxStream::Reader& reader, GfxDevice& realDevice);
