// Compute buffers of the phone GPU back-end: kept by identifier, bound for draws and dispatches, and read and
// written on the CPU after the command buffers that use them on the GPU have completed.
#include <algorithm>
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
constexpr int kComputeBufferStage = 0;
constexpr int kBufferParamVertexStage = 1;
constexpr int kBufferParamFragmentStage = 2;

// Drops the record's references without waiting for the GPU.
void ReleaseComputeBuffer(MetalComputeBuffer* record)
{
    GPURelease(record->buffer);
    GPURelease(record->pendingRead);
    GPURelease(record->pendingWrite);
    delete record;
}
} // namespace

// An identifier already in use keeps its present buffer and the call is ignored. Otherwise a
// record is stored even if the device makes no buffer, so users have to test both the record and
// its buffer.
void GfxDeviceMetal::CreateComputeBuffer(ComputeBufferID id, int count, int stride, unsigned flags)
{
    if (m_ComputeBuffers.find(id) != m_ComputeBuffers.end())
        return;
    // Zero or negative counts and strides give 0 here instead of a huge unsigned product.
    size_t size = count > 0 && stride > 0 ? static_cast<size_t>(count) * static_cast<size_t>(stride) : 0;
    if (size == 0)
    {
        PrintConsoleLog("Metal: compute buffer with 0 size was requested\n");
        // One byte keeps a real buffer behind the identifier, as the device cannot make one of
        // length 0.
        size = 1;
    }
    auto* record = new MetalComputeBuffer;
    if ((flags & kComputeBufferCounterFlags) != 0)
    {
        record->counterSize = kComputeBufferCounterSize;
        // The counter sits in front of the data: 4 items of 4 bytes make a buffer of 20, with the
        // data from byte 4.
        size += kComputeBufferCounterSize;
    }
    record->buffer = GetMetalShellDevice()->newBufferWithLength(size, 0);
    if (record->buffer != nullptr)
    {
        char label[32];
        std::snprintf(label, sizeof(label), "Compute_%d", static_cast<int>(id));
        record->buffer->setLabel(label);
        // Data and counter both start at zero.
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

// Draws see the buffer from its data on, past the counter, whereas BindComputeBuffer binds from
// byte 0. Any stage other than vertex is taken as fragment.
void GfxDeviceMetal::BindComputeBufferForStage(ComputeBufferID id, int bindIndex, int stage)
{
    const MetalComputeBuffer* record = FindComputeBuffer(id);
    if (record == nullptr)
        return;
    BindBuffer(stage == kBufferParamVertexStage ? kBufferParamVertexStage : kBufferParamFragmentStage, record->buffer,
               record->counterSize, bindIndex);
}

// Returns once the CPU may touch the buffer. The command buffer passed in is the record's
// pendingRead or pendingWrite; its reference is given up at the end.
void GfxDeviceMetal::WaitForGpu(MetalComputeBuffer& buffer, GPUCommandBuffer*& commandBuffer)
{
    if (commandBuffer != nullptr)
    {
        // The device's current command buffer: submit what it holds so far and go on in a new one.
        if (commandBuffer->status() < kGPUCommandBufferCommitted)
        {
            // Cleared first because this commit submits the work that set it. Otherwise the last
            // step would commit the new command buffer as well.
            buffer.dirty = false;
            EndActiveRenderPass();
            m_Commands.Commit(false);
            m_Commands.NewCommandBuffer(GetMetalCommandQueueForFrame());
        }
        // Covers work submitted just now and work submitted earlier, such as at the end of a
        // frame. One that has already completed costs no wait.
        if (commandBuffer->status() < kGPUCommandBufferCompleted)
            commandBuffer->waitUntilCompleted();
    }
    // Still dirty when the tracked command buffer was submitted elsewhere, or when the use was
    // noted in the other member: a counter buffer bound just for reading sets pendingWrite, and
    // SetComputeBufferData passes pendingRead, which may be null.
    if (buffer.dirty)
    {
        EndActiveRenderPass();
        m_Commands.Commit(true);
        m_Commands.NewCommandBuffer(GetMetalCommandQueueForFrame());
        buffer.dirty = false;
    }
    GPURelease(commandBuffer);
}

// Writes from the start of the data and leaves the counter alone. Input longer than the data part
// is cut to it.
void GfxDeviceMetal::SetComputeBufferData(ComputeBufferID id, const void* data, size_t size)
{
    MetalComputeBuffer* record = FindComputeBuffer(id);
    if (record == nullptr || record->buffer == nullptr || data == nullptr)
        return;
    // The wait comes before the copy, or the GPU could still be using the bytes that are
    // overwritten.
    WaitForGpu(*record, record->pendingRead);
    const size_t room = record->buffer->length() - record->counterSize;
    std::memcpy(static_cast<uint8_t*>(record->buffer->contents()) + record->counterSize, data, std::min(size, room));
}

void GfxDeviceMetal::GetComputeBufferData(ComputeBufferID id, void* destination, size_t size)
{
    MetalComputeBuffer* record = FindComputeBuffer(id);
    if (record == nullptr || record->buffer == nullptr || destination == nullptr)
        return;
    WaitForGpu(*record, record->pendingRead);
    const size_t room = record->buffer->length() - record->counterSize;
    std::memcpy(destination, static_cast<const uint8_t*>(record->buffer->contents()) + record->counterSize,
                std::min(size, room));
}

// Ignored for buffers without a counter. It waits on pendingWrite, which BindComputeBuffer sets at
// every binding of a counter buffer.
void GfxDeviceMetal::SetComputeBufferCounterValue(ComputeBufferID id, unsigned value)
{
    MetalComputeBuffer* record = FindComputeBuffer(id);
    if (record == nullptr || record->buffer == nullptr || record->counterSize == 0)
        return;
    WaitForGpu(*record, record->pendingWrite);
    const uint32_t word = value;
    std::memcpy(record->buffer->contents(), &word, sizeof(word));
}

// The copy is encoded for the GPU, so it takes the count as it stands at that point of the command
// buffer. The offset is relative to the destination's data: 8 becomes byte 12 when the destination
// has a counter.
void GfxDeviceMetal::CopyComputeBufferCount(ComputeBufferID source, ComputeBufferID destination,
                                            unsigned destinationOffset)
{
    MetalComputeBuffer* from = FindComputeBuffer(source);
    MetalComputeBuffer* to = FindComputeBuffer(destination);
    if (from == nullptr || to == nullptr || from->buffer == nullptr || to->buffer == nullptr ||
        m_Commands.commandBuffer == nullptr)
        return;
    // A source without a counter has no count: its first word is data. A blit past the end of the destination is
    // a GPU fault, not a short copy.
    if (from->counterSize == 0 ||
        static_cast<uint64_t>(destinationOffset) + to->counterSize + kComputeBufferCounterSize > to->buffer->length())
        return;
    // The blit needs an encoder of its own, which cannot open while the render pass has one.
    EndActiveRenderPass();
    GPUAutoreleasePool pool;
    GPUBlitCommandEncoder* blit = m_Commands.commandBuffer->blitCommandEncoder();
    blit->copyFromBuffer(from->buffer, 0, to->buffer, destinationOffset + to->counterSize, kComputeBufferCounterSize);
    blit->endEncoding();
    // Marks the destination as written by the GPU, so the next read or write of its data from the
    // CPU waits for this copy.
    to->dirty = true;
    GPURelease(to->pendingRead);
    to->pendingRead = GPURetain(m_Commands.commandBuffer);
}

// Binds from byte 0, so a kernel sees the counter as the first word. It also notes the current
// command buffer, for WaitForGpu to wait on later.
void GfxDeviceMetal::BindComputeBuffer(ComputeBufferID id, int bindIndex, bool written)
{
    MetalComputeBuffer* record = FindComputeBuffer(id);
    if (record == nullptr)
        return;
    BindBuffer(kComputeBufferStage, record->buffer, 0, bindIndex);
    if (m_Commands.commandBuffer == nullptr)
        return;
    // pendingRead is what CPU access to the data waits for, so a binding that does not write
    // leaves it as it was.
    if (written)
    {
        record->dirty = true;
        GPURelease(record->pendingRead);
        record->pendingRead = GPURetain(m_Commands.commandBuffer);
    }
    // A kernel may change the counter even through a binding not marked as written, so each
    // binding counts as a use.
    if (record->counterSize != 0)
    {
        record->dirty = true;
        GPURelease(record->pendingWrite);
        record->pendingWrite = GPURetain(m_Commands.commandBuffer);
    }
}

void GfxDeviceMetal::ReleaseComputeBuffers()
{
    for (auto& entry : m_ComputeBuffers)
        ReleaseComputeBuffer(entry.second);
    m_ComputeBuffers.clear();
}
