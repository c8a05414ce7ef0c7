#include <cstdio>
#include <cstring>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/GfxDevice/Metal/GfxDeviceMetal.h"
#include "Runtime/GfxDevice/Metal/MetalShell.h"
#include "Shims/GPU/GPUCommands.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
constexpr unsigned kComputeBufferCounterFlags = 2 | 4; // append and counter buffers
constexpr uint32_t kComputeBufferCounterSize = 4;
constexpr int kBufferParamVertexStage = 1;
constexpr int kBufferParamFragmentStage = 2;

void ReleaseComputeBuffer(MetalComputeBuffer* record)
{
    GPURelease(record->buffer);
    GPURelease(record->pendingRead);
    GPURelease(record->pendingWrite);
    delete record;
}
} // namespace

void GfxDeviceMetal::CreateComputeBuffer(ComputeBufferID id, int count, int stride, unsigned flags)
{
    if (m_ComputeBuffers.find(id) != m_ComputeBuffers.end())
        return;
    size_t size = count > 0 && stride > 0 ? static_cast<size_t>(count) * static_cast<size_t>(stride) : 0;
    if (size == 0)
    {
        PrintConsoleLog("Metal: compute buffer with 0 size was requested\n");
        size = 1;
    }
    auto* record = new MetalComputeBuffer;
    if ((flags & kComputeBufferCounterFlags) != 0)
    {
        record->counterSize = kComputeBufferCounterSize;
        size += kComputeBufferCounterSize;
    }
    record->buffer = GetMetalShellDevice()->newBufferWithLength(size, 0);
    if (record->buffer != nullptr)
    {
        char label[32];
        std::snprintf(label, sizeof(label), "Compute_%d", static_cast<int>(id));
        record->buffer->setLabel(label);
        std::memset(record->buffer->contents(), 0, record->buffer->length());
    }
    m_ComputeBuffers.emplace(id, record);
}

void GfxDeviceMetal::DestroyComputeBuffer(ComputeBufferID id)
{
    const auto found = m_ComputeBuffers.find(id);
    if (found == m_ComputeBuffers.end())
        return;
    ReleaseComputeBuffer(found->second);
    m_ComputeBuffers.erase(found);
}

MetalComputeBuffer* GfxDeviceMetal::FindComputeBuffer(ComputeBufferID id) const
{
    const auto found = m_ComputeBuffers.find(id);
    return found != m_ComputeBuffers.end() ? found->second : nullptr;
}

void GfxDeviceMetal::BindComputeBufferForStage(ComputeBufferID id, int bindIndex, int stage)
{
    const MetalComputeBuffer* record = FindComputeBuffer(id);
    if (record == nullptr)
        return;
    BindBuffer(stage == kBufferParamVertexStage ? kBufferParamVertexStage : kBufferParamFragmentStage, record->buffer,
               record->counterSize, bindIndex);
}

void GfxDeviceMetal::ReleaseComputeBuffers()
{
    for (auto& entry : m_ComputeBuffers)
        ReleaseComputeBuffer(entry.second);
    m_ComputeBuffers.clear();
}
