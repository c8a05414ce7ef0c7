/*
 * Gives an engine vertex or index buffer its GL store from the pool. Before new contents go in,
 * EnsureDataBuffer swaps a store that is too small or in flight for another, so the CPU need not
 * wait for the GPU. Writes come either whole through Update or as a BeginWrite and EndWrite pair,
 * which maps the store or, without range mapping, goes through a CPU shadow copy.
 */
#include "Runtime/GfxDevice/GLES/DrawBufferGLES.h"

#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

DrawBufferGLES::DrawBufferGLES(GfxBufferKind bufferKind)
    : GfxBuffer(bufferKind), m_DataUsage(bufferKind == kGfxBufferIndex ? kDataStaticIndex : kDataStaticVertex)
{
}

DrawBufferGLES::~DrawBufferGLES()
{
    if (m_Data != nullptr)
        m_Data->Release();
}

// An index usage of 2 gives 4 + 2 = kDataStreamIndex; vertex usages 0 to 3 match the pool's
// numbers directly. Anything else is treated as dynamic.
int DrawBufferGLES::DataUsageFor(GfxBufferKind kind, int usage)
{
    if (kind == kGfxBufferIndex)
        return usage >= 0 && usage <= 2 ? kDataStaticIndex + usage : kDataDynamicIndex;
    return usage >= 0 && usage <= 3 ? usage : kDataDynamicVertex;
}

// A swap does not carry the old contents over.
void DrawBufferGLES::EnsureDataBuffer(size_t size)
{
    if (m_Data != nullptr && static_cast<size_t>(m_Data->GetSize()) >= size && !m_Data->IsInFlight())
        return;
    if (m_Data != nullptr)
        m_Data->Release();
    m_Data = BufferManagerGLES::Get().AcquireBuffer(static_cast<int>(size), m_DataUsage);
    // The GPU fills this kind itself, so no Upload would come along to allocate the store.
    if (m_DataUsage == kDataGPUVertex)
        m_Data->EnsureSize(static_cast<int>(size));
}

void DrawBufferGLES::Update(int newUsage, int newMode, size_t newSize, const void* data)
{
    mode = newMode;
    if (newUsage != usage)
    {
        usage = newUsage;
        m_DataUsage = DataUsageFor(kind, newUsage);
        // The pool files buffers by usage, so one of the old usage cannot be kept.
        if (m_Data != nullptr)
            m_Data->Release();
        m_Data = nullptr;
    }
    size = newSize;
    EnsureDataBuffer(newSize);
    m_Data->Upload(0, static_cast<int>(newSize), data);
}

void* DrawBufferGLES::BeginWrite(size_t offset, size_t length)
{
    // A zero length means the rest of the buffer from offset on.
    if (length == 0)
        length = size > offset ? size - offset : 0;
    if (GetGraphicsCaps().glesHasMapBufferRange)
    {
        void* mapped = nullptr;
        if (usage == 1)
        {
            EnsureDataBuffer(offset + length);
            mapped = m_Data->Map(static_cast<int>(offset), static_cast<int>(length),
                                 GL_MAP_WRITE_BIT | GL_MAP_INVALIDATE_BUFFER_BIT | GL_MAP_FLUSH_EXPLICIT_BIT |
                                     GL_MAP_UNSYNCHRONIZED_BIT);
        }
        else if (usage == 2)
        {
            // Streaming appends: later chunks go into the same store, and only a write at offset 0
            // starts over and may swap it. Unsynchronized mapping relies on callers not rewriting
            // a range already drawn from.
            if (offset == 0 || m_Data == nullptr)
                EnsureDataBuffer(size);
            mapped = m_Data->Map(static_cast<int>(offset), static_cast<int>(length),
                                 GL_MAP_WRITE_BIT | GL_MAP_FLUSH_EXPLICIT_BIT | GL_MAP_UNSYNCHRONIZED_BIT);
        }
        m_Mapped = mapped != nullptr;
        m_WriteOffset = offset;
        return mapped;
    }
    m_Shadow.resize_uninitialized(size);
    m_WriteOffset = offset;
    return m_Shadow.data() + offset;
}

void DrawBufferGLES::EndWrite(size_t bytesWritten)
{
    if (m_Mapped)
    {
        // The flush offset counts from the start of the mapped range, not of the buffer.
        m_Data->FlushMappedRange(0, static_cast<int>(bytesWritten));
        m_Data->Unmap();
        m_Mapped = false;
        return;
    }
    if (m_Shadow.size() == 0)
        return;
    EnsureDataBuffer(m_WriteOffset + bytesWritten);
    m_Data->Upload(static_cast<int>(m_WriteOffset), static_cast<int>(bytesWritten), m_Shadow.data() + m_WriteOffset);
    if (usage == 0)
        m_Shadow.clear_dealloc();
}

void DrawBufferGLES::ForgetLostStore()
{
    // The mapping went with the context, so a following EndWrite must not flush or unmap it.
    m_Mapped = false;
    if (m_Data != nullptr)
        m_Data->ForgetName();
}

void DrawBufferGLES::ZeroFillLostStore()
{
    // A store that has been filled again since the loss is left alone.
    if (m_Data != nullptr && !m_Data->IsAllocated())
        m_Data->ZeroFill();
}
