#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <map>
#include <vector>

#include "Runtime/GfxDevice/GLES/GLESIncludes.h"

class BufferManagerGLES;

// What a GL buffer object holds, which decides its GL usage hint and the pool's free list.
enum DataBufferUsageGLES : int32_t
{
    kDataStaticVertex = 0,
    kDataDynamicVertex = 1,
    kDataStreamVertex = 2,
    kDataGPUVertex = 3, // written by the GPU (skinning output)
    kDataStaticIndex = 4,
    kDataDynamicIndex = 5,
    kDataStreamIndex = 6,
    kDataOtherStatic = 7,
    kDataConstant = 8,
    kDataCompute = 9,
    kDataCounterStaging = 10,
    kDataUsageCount = 11,
};

// The GL usage hint of a usage; "ERROR: Invalid DataBufferGLES usage: %d" and GL_DYNAMIC_DRAW for
// one outside the table.
GLenum GetDataBufferUsageHintGLES(int usage);

// One GL buffer object, taken from and returned to the pool.
class DataBufferGLES
{
public:
    DataBufferGLES(BufferManagerGLES& owner, int size, int usage, bool createNow);
    ~DataBufferGLES();
    DataBufferGLES(const DataBufferGLES&) = delete;
    DataBufferGLES& operator=(const DataBufferGLES&) = delete;

    void Recreate(int size, const void* data);
    void EnsureSize(int size);
    void Upload(int offset, int size, const void* data);
    void* Map(int offset, int length, GLbitfield access);
    void FlushMappedRange(int offset, int length);
    void Unmap();
    void CopySubData(DataBufferGLES& source, int sourceOffset, int destinationOffset, int size);
    void RecordRender();
    void RecordUpdate();
    void Release();
    // Zeroes the store (a whole number of 32-bit words).
    void ZeroFill();
    // Forgets the GL name and its store without deleting it (they died with their context).
    void ForgetName()
    {
        m_Name = 0;
        m_Allocated = false;
    }

    bool IsInFlight() const;
    GLuint GetName() const { return m_Name; }
    int GetSize() const { return m_Size; }
    int GetUsage() const { return m_Usage; }
    bool IsAllocated() const { return m_Allocated; }
    uint32_t GetLastRenderFrame() const { return m_LastRenderFrame; }
    uint32_t GetLastWriteFrame() const { return m_LastWriteFrame; }

private:
    int UpdateTarget() const;

    BufferManagerGLES* m_Owner;
    GLuint m_Name = 0;
    int32_t m_Size;
    int32_t m_Usage;
    GLenum m_Hint;
    bool m_Allocated = false;
    bool m_MappedReadOnly = false;
    uint32_t m_StoreFrame = 0;
    uint32_t m_LastWriteFrame = 0;
    uint32_t m_LastRenderFrame = 0;
};

// The process-wide pool of GL buffers: free buffers by usage and size, buffers the GPU may still read,
// and the frame fences that tell when it is done with them.
class BufferManagerGLES
{
public:
    static constexpr uint32_t kFirstFrame = 4;

    // The pool, made on first use.
    static BufferManagerGLES& Get();
    static BufferManagerGLES* GetIfCreated();
    // Destroys every pooled buffer and the pool.
    static void Destroy();

    DataBufferGLES* AcquireBuffer(int size, int usage, bool zeroFill = false);
    void ReleaseBuffer(DataBufferGLES* buffer);
    void AdvanceFrame();
    // Context loss: every pooled buffer goes without deleting its GL name.
    void InvalidateAll();

    uint32_t GetFrame() const { return m_Frame; }
    uint32_t GetCompletedFrame() const { return m_CompletedFrame; }
    size_t FreeCount(int usage) const { return m_Free[usage].size(); }
    size_t InFlightCount() const { return m_InFlight.size(); }
    size_t FenceCount() const { return m_Fences.size(); }

    BufferManagerGLES() = default;
    ~BufferManagerGLES();
    BufferManagerGLES(const BufferManagerGLES&) = delete;
    BufferManagerGLES& operator=(const BufferManagerGLES&) = delete;

private:
    struct Fence
    {
        GLsync sync;
        uint32_t frame;
    };

    void PromoteCompletedBuffers();
    void PruneFreeBuffers();

    uint32_t m_Frame = kFirstFrame;
    std::vector<DataBufferGLES*> m_InFlight;
    std::multimap<int, DataBufferGLES*> m_Free[kDataUsageCount];
    std::list<Fence> m_Fences;
    uint32_t m_CompletedFrame = 0;
};
