#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Core/Containers/dynamic_array.h"
#include "Runtime/GfxDevice/GfxBuffer.h"

class DataBufferGLES;

// A vertex or index buffer of the GLES device: its GL store comes from the pool and is exchanged
// rather than rewritten while the GPU may read it.
class DrawBufferGLES : public GfxBuffer
{
public:
    explicit DrawBufferGLES(GfxBufferKind bufferKind);
    ~DrawBufferGLES() override;

    // The pool usage of an engine buffer usage.
    static int DataUsageFor(GfxBufferKind kind, int usage);

    void Update(int usage, int mode, size_t size, const void* data);
    void* BeginWrite(size_t offset, size_t length);
    void EndWrite(size_t bytesWritten);
    // After a context loss: the GL buffer died with its context, its name is forgotten (no GL call)...
    void ForgetLostStore();
    // ...and, in the new context, a zeroed store of the same size takes its place, so draws until the
    // owner fills it again read zeros rather than a dead name.
    void ZeroFillLostStore();

    DataBufferGLES* GetData() const { return m_Data; }
    int GetDataUsage() const { return m_DataUsage; }
    bool HasShadow() const { return m_Shadow.size() != 0; }

private:
    // Keeps the data buffer when large enough and not in flight; else takes another from the pool.
    void EnsureDataBuffer(size_t size);

    DataBufferGLES* m_Data = nullptr;
    int32_t m_DataUsage;
    dynamic_array<uint8_t> m_Shadow{kMemGfxDevice};
    bool m_Mapped = false;
    size_t m_WriteOffset = 0;
};
