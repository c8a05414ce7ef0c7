// Compute buffers and random-write targets of the OpenGL ES device. They exist only where the capabilities report
// compute: at the levels without it the creating call makes nothing and the other calls find nothing.
#include <algorithm>
#include <cstdint>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/GLES/DataBufferGLES.h"
#include "Runtime/GfxDevice/GLES/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"

namespace
{
constexpr unsigned kComputeCounterBits = 2 | 4; // append, counter
constexpr int kRandomWriteSlots = 8;

bool ReportedRandomWriteIndex(int index)
{
    if (index >= 0 && index < kRandomWriteSlots)
        return false;
    ReportLogMessage("Random write target index out of bounds", 0, "", __LINE__, kLogModeWarning, 0, 0, 0);
    return true;
}
} // namespace

void GfxDeviceGLES::CreateComputeBuffer(ComputeBufferID buffer, int count, int stride, unsigned flags)
{
    if (!GetGraphicsCaps().supportsComputeShaders || buffer == 0 || count < 0 || stride < 0 ||
        static_cast<int64_t>(count) * stride > INT32_MAX)
        return;
    DestroyComputeBuffer(buffer);
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    ComputeBufferGLES record;
    record.count = count;
    record.stride = stride;
    record.flags = static_cast<int32_t>(flags);
    record.data = pool.AcquireBuffer(count * stride, kDataCompute);
    record.data->EnsureSize(count * stride);
    if ((flags & kComputeCounterBits) != 0)
    {
        record.counter = pool.AcquireBuffer(4, kDataCompute, true);
        record.counter->EnsureSize(4);
    }
    m_ComputeBuffers[buffer] = record;
}

void GfxDeviceGLES::DestroyComputeBuffer(ComputeBufferID buffer)
{
    const auto found = m_ComputeBuffers.find(buffer);
    if (found == m_ComputeBuffers.end())
        return;
    BufferManagerGLES& pool = BufferManagerGLES::Get();
    pool.ReleaseBuffer(found->second.data);
    if (found->second.counter != nullptr)
        pool.ReleaseBuffer(found->second.counter);
    m_ComputeBuffers.erase(found);
}

void GfxDeviceGLES::ReleaseComputeBuffers()
{
    while (!m_ComputeBuffers.empty())
        DestroyComputeBuffer(m_ComputeBuffers.begin()->first);
}

// A store the GPU may still read, or one too small, is replaced rather than waited for.
void GfxDeviceGLES::SetComputeBufferData(ComputeBufferID buffer, const void* data, size_t size)
{
    const auto found = m_ComputeBuffers.find(buffer);
    if (found == m_ComputeBuffers.end() || data == nullptr || size == 0)
        return;
    const int bytes = static_cast<int>(std::min<size_t>(size, static_cast<size_t>(INT32_MAX)));
    DataBufferGLES*& store = found->second.data;
    if (store->IsInFlight() || store->GetSize() < bytes)
    {
        BufferManagerGLES& pool = BufferManagerGLES::Get();
        pool.ReleaseBuffer(store);
        store = pool.AcquireBuffer(bytes, kDataCompute);
        store->EnsureSize(bytes);
    }
    store->Upload(0, bytes, data);
}

void* GfxDeviceGLES::GetNativeComputeBufferPointer(ComputeBufferID buffer)
{
    const auto found = m_ComputeBuffers.find(buffer);
    if (buffer == 0 || found == m_ComputeBuffers.end() || found->second.data == nullptr)
        return nullptr;
    return reinterpret_cast<void*>(static_cast<uintptr_t>(found->second.data->GetName()));
}

void GfxDeviceGLES::SetRandomWriteTargetTexture(int index, TextureID texture)
{
    if (ReportedRandomWriteIndex(index))
        return;
    m_State.randomWriteHighest = std::max(m_State.randomWriteHighest, index);
    m_State.randomWriteTextures[index] = texture;
    m_State.randomWriteBuffers[index] = 0;
}

void GfxDeviceGLES::SetRandomWriteTargetBuffer(int index, ComputeBufferID buffer)
{
    if (ReportedRandomWriteIndex(index))
        return;
    m_State.randomWriteHighest = std::max(m_State.randomWriteHighest, index);
    m_State.randomWriteBuffers[index] = buffer;
    m_State.randomWriteTextures[index] = TextureID();
}

void GfxDeviceGLES::ClearRandomWriteTargets()
{
    for (int i = 0; i <= m_State.randomWriteHighest; ++i)
    {
        m_State.randomWriteTextures[i] = TextureID();
        m_State.randomWriteBuffers[i] = 0;
    }
    m_State.randomWriteHighest = -1;
}

bool GfxDeviceGLES::HasRandomWriteTargets() const
{
    return m_State.randomWriteHighest != -1;
}
