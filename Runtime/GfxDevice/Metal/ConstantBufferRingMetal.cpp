#include "Runtime/GfxDevice/Metal/ConstantBufferRingMetal.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Runtime/GfxDevice/Metal/MetalFrameSync.h"
#include "Shims/GPU/GPUDevice.h"
#include "Shims/GPU/GPUResources.h"

namespace
{
constexpr uint32_t kBlockAlignment = 64;

uint32_t CurrentFrame()
{
    return MetalFrameCounter().load(std::memory_order_acquire);
}
} // namespace

void ConstantBufferRing::Reset()
{
    for (int slot = 0; slot < kMaxSlots; ++slot)
    {
        GPURelease(m_Buffers[slot]);
        m_Stamps[slot] = 0;
    }
    m_CurrentSlot = 0;
    m_Mapped = nullptr;
    m_SlotCount = kInitialSlots;
    m_UsedBytes = 0;
    std::memset(m_Offsets, 0, sizeof(m_Offsets));
    m_BlockSize = 0;
    m_FramesSinceTrim = 0;
    m_FewestReusable = kMaxSlots;
}

bool ConstantBufferRing::IsSlotReusable(int slot) const
{
    return m_Buffers[slot] != nullptr && IsMetalFrameCompleted(m_Stamps[slot]);
}

void ConstantBufferRing::NextBuffer()
{
    const int next = (m_CurrentSlot + 1) % m_SlotCount;
    if (!IsSlotReusable(next))
    {
        // A slot still in use keeps its buffer: a fresh one goes in before it. An empty slot is filled where it
        // is (inserting before it too would leave the empty slots ahead of the current one for ever, and the
        // ring would grow by one every frame). With all 64 slots in use the buffer is replaced; the command
        // buffers in flight keep the old one alive.
        if (m_Buffers[next] != nullptr && m_SlotCount < kMaxSlots)
        {
            std::move_backward(m_Buffers + next, m_Buffers + m_SlotCount, m_Buffers + m_SlotCount + 1);
            std::move_backward(m_Stamps + next, m_Stamps + m_SlotCount, m_Stamps + m_SlotCount + 1);
            m_Buffers[next] = nullptr;
            ++m_SlotCount;
        }
        GPURelease(m_Buffers[next]);
        if (m_Device != nullptr)
        {
            m_Buffers[next] = m_Device->newBufferWithLength(kBufferSize, 0);
            char label[32];
            std::snprintf(label, sizeof(label), "ConstBuffer_%u", CurrentFrame());
            m_Buffers[next]->setLabel(label);
        }
    }
    m_CurrentSlot = next;
    m_Stamps[next] = CurrentFrame();
    m_Mapped = m_Buffers[next] != nullptr ? static_cast<uint8_t*>(m_Buffers[next]->contents()) : nullptr;
    m_UsedBytes = 0;
}

void ConstantBufferRing::BeginBlock()
{
    m_UsedBytes += m_BlockSize;
    std::memset(m_Offsets, 0, sizeof(m_Offsets));
    m_BlockSize = 0;
}

void ConstantBufferRing::AddConstantBuffer(int stage, int size, int bindIndex)
{
    if (stage < 0 || stage >= kStageCount || bindIndex < 0 || bindIndex >= kBindIndexCount || size < 0)
        return;
    m_Offsets[stage][bindIndex] = m_BlockSize;
    m_BlockSize = (m_BlockSize + static_cast<uint32_t>(size) + kBlockAlignment - 1) & ~(kBlockAlignment - 1);
}

void ConstantBufferRing::FinishLayout()
{
    m_BlockSize = (m_BlockSize + kBlockAlignment - 1) & ~(kBlockAlignment - 1);
    if (m_UsedBytes + m_BlockSize > kBufferSize)
        NextBuffer();
}

void ConstantBufferRing::CloseBlock()
{
    if (m_BlockSize == 0)
        return;
    GPUBuffer* oldBuffer = GPURetain(GetCurrentBuffer()); // alive until the copy is done
    const uint8_t* from = m_Mapped != nullptr ? m_Mapped + m_UsedBytes : nullptr;
    m_UsedBytes += m_BlockSize;
    if (m_UsedBytes + m_BlockSize > kBufferSize)
        NextBuffer();
    if (from != nullptr && m_Mapped != nullptr && m_BlockSize <= kBufferSize)
        std::memmove(m_Mapped + m_UsedBytes, from, m_BlockSize);
    GPURelease(oldBuffer);
}

void ConstantBufferRing::FrameMaintenance()
{
    int reusable = 0;
    for (int slot = 0; slot < m_SlotCount; ++slot)
        reusable += IsSlotReusable(slot) ? 1 : 0;
    m_FewestReusable = std::min(m_FewestReusable, reusable);
    if (++m_FramesSinceTrim < kFramesPerTrim)
        return;
    if (m_FewestReusable >= 2)
    {
        const int removals = std::max(1, (m_FewestReusable - 1) / 3);
        for (int i = 0; i < removals && m_SlotCount > 1; ++i)
        {
            const int victim = (m_CurrentSlot + 1) % m_SlotCount;
            GPURelease(m_Buffers[victim]);
            std::move(m_Buffers + victim + 1, m_Buffers + m_SlotCount, m_Buffers + victim);
            std::move(m_Stamps + victim + 1, m_Stamps + m_SlotCount, m_Stamps + victim);
            --m_SlotCount;
            m_Buffers[m_SlotCount] = nullptr;
            m_Stamps[m_SlotCount] = 0;
            if (victim < m_CurrentSlot)
                --m_CurrentSlot;
        }
    }
    m_FramesSinceTrim = 0;
    m_FewestReusable = kMaxSlots;
}

uint8_t* ConstantBufferRing::BlockData(int stage, int bindIndex) const
{
    // A block larger than a whole buffer has no storage: its values are dropped rather than written past the end.
    if (m_Mapped == nullptr || stage < 0 || stage >= kStageCount || bindIndex < 0 || bindIndex >= kBindIndexCount ||
        m_UsedBytes + m_BlockSize > kBufferSize)
        return nullptr;
    return m_Mapped + m_UsedBytes + m_Offsets[stage][bindIndex];
}
