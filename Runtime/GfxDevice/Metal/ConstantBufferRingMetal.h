#pragma once

#include <cstddef>
#include <cstdint>

class GPUBuffer;
class GPUDevice;

// Every draw's constant values go into a block of their own inside large shared buffers. A buffer is
// reused only once the GPU completed the frame that last took it; while the next one is still in use the
// ring grows (up to 64 buffers), and it shrinks slowly when buffers stay idle.
class ConstantBufferRing
{
public:
    static constexpr int kMaxSlots = 64;
    static constexpr int kInitialSlots = 4;
    static constexpr int kStageCount = 6;
    static constexpr int kBindIndexCount = 31;
    static constexpr uint32_t kBufferSize = 524288;
    static constexpr int kFramesPerTrim = 60;

    ConstantBufferRing() = default;
    ~ConstantBufferRing() { Reset(); }
    ConstantBufferRing(const ConstantBufferRing&) = delete;
    ConstantBufferRing& operator=(const ConstantBufferRing&) = delete;

    void SetDevice(GPUDevice* device) { m_Device = device; }
    // Releases every buffer and starts over with four empty slots.
    void Reset();

    // Moves to the next slot, inserting a fresh buffer when that one is empty or still in use.
    void NextBuffer();
    // The previous block ends; the new one has no constant buffers yet.
    void BeginBlock();
    void AddConstantBuffer(int stage, int size, int bindIndex);
    // Rounds the block up to 64 bytes and moves to the next buffer when it would cross the end.
    void FinishLayout();
    // Copies the block forward, so that the next draw starts from the same values.
    void CloseBlock();
    // Once a frame: every 60 calls, gives back up to a third of the slots that stayed reusable.
    void FrameMaintenance();

    // Where the stage's constant buffer at `bindIndex` lives in the current block.
    uint8_t* BlockData(int stage, int bindIndex) const;
    uint32_t BufferOffset(int stage, int bindIndex) const { return m_UsedBytes + m_Offsets[stage][bindIndex]; }
    GPUBuffer* GetCurrentBuffer() const { return m_Buffers[m_CurrentSlot]; }
    GPUBuffer* GetSlotBuffer(int slot) const { return m_Buffers[slot]; }
    uint32_t GetSlotStamp(int slot) const { return m_Stamps[slot]; }
    int GetSlotCount() const { return m_SlotCount; }
    int GetCurrentSlot() const { return m_CurrentSlot; }
    uint32_t GetUsedBytes() const { return m_UsedBytes; }
    uint32_t GetBlockSize() const { return m_BlockSize; }

private:
    bool IsSlotReusable(int slot) const;

    GPUDevice* m_Device = nullptr;
    uint32_t m_UsedBytes = 0;
    uint32_t m_Offsets[kStageCount][kBindIndexCount] = {};
    uint32_t m_BlockSize = 0;
    GPUBuffer* m_Buffers[kMaxSlots] = {}; // retained
    int m_SlotCount = kInitialSlots;
    uint8_t* m_Mapped = nullptr;
    int m_CurrentSlot = 0;
    uint32_t m_Stamps[kMaxSlots] = {};
    int m_FramesSinceTrim = 0;
    int m_FewestReusable = kMaxSlots;
};
