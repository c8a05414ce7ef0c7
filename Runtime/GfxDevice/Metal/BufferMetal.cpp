/*
 * Fills and hands out CPU-writable storage for a vertex or index buffer. Update sizes the versions
 * and decides whether the buffer is dynamic, and BeginWrite relies on that flag to choose between
 * rotating through the versions and writing version 0 in place. The version BeginWrite picks stays
 * current until a later write moves on, and EndWrite clears the range recorded on it.
 */
#include "Runtime/GfxDevice/Metal/BufferMetal.h"

#include <cstring>

#include "Runtime/GfxDevice/Metal/MetalFrameSync.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
constexpr int kUsageStatic = 0;
constexpr int kUsageDynamic = 1;
constexpr int kUsageStream = 2;

GPUBuffer* NewBuffer(GPUDevice* device, const void* data, size_t size)
{
    if (device == nullptr)
        return nullptr;
    return data != nullptr ? device->newBufferWithBytes(data, size, 0) : device->newBufferWithLength(size, 0);
}
} // namespace

BufferMetal::~BufferMetal()
{
    for (Version& version : m_Versions)
        GPURelease(version.buffer);
}

void BufferMetal::Recreate(GPUDevice& device)
{
    Version& version = m_Versions[m_Current];
    GPURelease(version.buffer);
    version.buffer = device.newBufferWithLength(static_cast<size_t>(size), 0);
}

void BufferMetal::Update(GPUDevice* device, int newUsage, int newMode, size_t newSize, const void* data)
{
    m_Dynamic = newUsage != kUsageStatic;
    const int versions = m_Dynamic ? kVersionCount : 1;
    const bool reusable = newUsage == kUsageDynamic || newUsage == kUsageStream;
    for (int i = 0; i < versions; ++i)
    {
        Version& version = m_Versions[i];
        // The comparison needs the previous usage, so the field is stored only after the loop.
        // Going from usage 1 to 2 at the same 64 bytes still makes new buffers.
        if (version.buffer == nullptr || version.buffer->length() != newSize || !reusable || newUsage != usage)
        {
            GPURelease(version.buffer);
            version.buffer = NewBuffer(device, data, newSize);
        }
        else if (data != nullptr)
        {
            std::memcpy(version.buffer->contents(), data, newSize);
        }
        // Taken from the buffer itself, so it falls to 0 when there was no device to make one.
        size = version.buffer != nullptr ? version.buffer->length() : 0;
    }
    if (!m_Dynamic)
    {
        // A static buffer writes version 0 alone, so the other three give up their storage and the
        // current index returns to the one version filled above.
        for (int i = 1; i < kVersionCount; ++i)
            GPURelease(m_Versions[i].buffer);
        m_Current = 0;
    }
    usage = newUsage;
    mode = newMode;
}

void* BufferMetal::BeginWrite(GPUDevice* device, size_t offset, size_t length)
{
    if (m_Dynamic)
    {
        const uint32_t frame = MetalFrameCounter().load(std::memory_order_acquire);
        // Writes at other offsets in the same frame share a version, so a frame can fill it piece
        // by piece: 16 then 32 stay together, while 0 starts the next.
        if (offset == 0 || frame != m_LastWriteFrame)
        {
            m_Current = (m_Current + 1) % kVersionCount;
            m_LastWriteFrame = frame;
            Version& version = m_Versions[m_Current];
            if (version.buffer != nullptr && !IsMetalFrameCompleted(version.frameStamp))
            {
                // The GPU may still read this version: the write goes to a copy, and the command buffer keeps the
                // old one alive.
                GPUBuffer* copy = NewBuffer(device, version.buffer->contents(), version.buffer->length());
                GPURelease(version.buffer);
                version.buffer = copy;
            }
            else if (version.buffer == nullptr)
            {
                version.buffer = NewBuffer(device, nullptr, static_cast<size_t>(size));
            }
            version.frameStamp = frame;
        }
    }
    Version& version = m_Versions[m_Current];
    // With 32 bytes of storage, offset 24 and length 16 end at 40 and give null; the recorded
    // range is then left as it was.
    if (version.buffer == nullptr || offset + length > version.buffer->length())
        return nullptr;
    version.writeOffset = static_cast<int64_t>(offset);
    version.writeLength = static_cast<int64_t>(length);
    return static_cast<uint8_t*>(version.buffer->contents()) + offset;
}

void BufferMetal::EndWrite()
{
    m_Versions[m_Current].writeOffset = -1;
    m_Versions[m_Current].writeLength = -1;
}
