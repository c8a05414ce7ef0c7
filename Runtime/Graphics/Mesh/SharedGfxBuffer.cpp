/*
 * Ties the life of one device buffer to a reference count: Create wraps a fresh buffer, Unshare
 * gives a writer one no other holder reads, and the last Release deletes it.
 */
#include "Runtime/Graphics/Mesh/SharedGfxBuffer.h"

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/GfxDevice/GfxBuffer.h"
#include "Runtime/GfxDevice/GfxDevice.h"

SharedGfxBuffer::SharedGfxBuffer(GfxBuffer* buffer) : ThreadSharedObject(kMemGeometry), m_Buffer(buffer) {}

SharedGfxBuffer::~SharedGfxBuffer()
{
    // With the device gone there is nothing left to delete the buffer through.
    if (m_Buffer != nullptr && IsGfxDeviceCreated())
        GetGfxDevice().DeleteBuffer(m_Buffer);
}

SharedGfxBuffer* SharedGfxBuffer::Create(bool index)
{
    GfxDevice& device = GetGfxDevice();
    GfxBuffer* buffer = index ? device.CreateIndexBuffer() : device.CreateVertexBuffer();
    return buffer != nullptr ? VANTO_NEW(SharedGfxBuffer, kMemGeometry)(buffer) : nullptr;
}

SharedGfxBuffer* SharedGfxBuffer::Unshare()
{
    if (GetRefCount() == 1)
        return this;
    // Without a new buffer the caller has none: it must not write into the one others read.
    SharedGfxBuffer* copy = Create(m_Buffer != nullptr && m_Buffer->kind == kGfxBufferIndex);
    // Comes after the read of m_Buffer: once this reference is gone, the other holders may delete
    // the record.
    Release();
    return copy;
}
