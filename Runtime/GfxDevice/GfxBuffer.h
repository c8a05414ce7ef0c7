#pragma once

#include <cstdint>

enum GfxBufferKind : uint32_t
{
    kGfxBufferVertex = 0,
    kGfxBufferIndex = 1,
};

// Head of every vertex and index buffer object; back ends and the client derive their buffers from
// it. The device keeps the live ones of each kind in a list (GfxDevice::LinkBuffer).
class GfxBuffer
{
public:
    explicit GfxBuffer(GfxBufferKind bufferKind) : kind(bufferKind) {}
    virtual ~GfxBuffer() = default;
    GfxBuffer(const GfxBuffer&) = delete;
    GfxBuffer& operator=(const GfxBuffer&) = delete;

    bool IsLinked() const { return prevLink != nullptr; }

    GfxBuffer* next = nullptr;
    GfxBuffer** prevLink = nullptr; // the link that points at this buffer; null when in no list
    GfxBufferKind kind;
    int32_t usage = 0; // as given to UpdateBuffer
    int32_t mode = 0;  // the second setting given to UpdateBuffer
    uint64_t size = 0; // bytes
};

// A back end's bone matrices for skinning on the GPU.
struct GPUSkinPoseBuffer
{
    virtual int GetBoneCount() const = 0;
    virtual ~GPUSkinPoseBuffer() = default;
};
