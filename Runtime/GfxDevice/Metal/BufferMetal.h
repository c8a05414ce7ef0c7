#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/GfxDevice/GfxBuffer.h"

class GPUBuffer;
class GPUDevice;

// A vertex or index buffer of the phone GPU back-end. The CPU writes shared memory that a command buffer
// in flight may still read, so a dynamic buffer keeps four versions and moves to the next one for a new
// frame's write; a version still stamped with an unfinished frame is replaced by a copy, never rewritten.
class BufferMetal : public GfxBuffer
{
public:
    static constexpr int kVersionCount = 4;

    struct Version
    {
        GPUBuffer* buffer = nullptr; // retained
        int64_t writeOffset = -1;    // of the open write, -1 when none
        int64_t writeLength = -1;
        uint32_t frameStamp = 0; // the frame counter when this version was last taken for writing
    };

    explicit BufferMetal(GfxBufferKind bufferKind) : GfxBuffer(bufferKind) {}
    ~BufferMetal() override;

    // Replaces the current version's buffer with a new uninitialised one of the buffer's size.
    void Recreate(GPUDevice& device);
    // Fills every version a write may take (four for a dynamic buffer, one for a static one). Usage 0 always
    // makes a new buffer; the others reuse a version of the same length and usage.
    void Update(GPUDevice* device, int newUsage, int newMode, size_t newSize, const void* data);
    // The writable bytes at `offset`, or null when the buffer has no storage.
    void* BeginWrite(GPUDevice* device, size_t offset, size_t length);
    void EndWrite();

    GPUBuffer* GetCurrentBuffer() const { return m_Versions[m_Current].buffer; }
    int GetCurrentVersion() const { return m_Current; }
    const Version& GetVersion(int index) const { return m_Versions[index]; }
    bool IsDynamic() const { return m_Dynamic; }

private:
    Version m_Versions[kVersionCount];
    bool m_Dynamic = false;
    int32_t m_Current = 0;
    uint32_t m_LastWriteFrame = 0;
};
