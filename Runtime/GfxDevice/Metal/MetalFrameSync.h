#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>

// A counting semaphore whose count never rises above its maximum: extra signals are dropped.
class CappedSemaphore
{
public:
    explicit CappedSemaphore(int maximum) : m_Maximum(maximum) {}
    void WaitForSignal();
    void Signal();
    int GetCount() const;

private:
    mutable std::mutex m_Mutex;
    std::condition_variable m_Signalled;
    int m_Count = 0;
    const int m_Maximum;
};

// The frame number, 1 at load, raised with a full barrier when a frame begins; it stamps constant-buffer
// blocks and dynamic buffers.
std::atomic<uint32_t>& MetalFrameCounter();
// The newest frame whose command buffer completed. The completion handler stores it (release) on the
// GPU's thread; buffer and ring reuse load it (acquire) on the device thread, so that whatever the GPU
// finished with is visible before its memory is written again.
std::atomic<uint32_t>& MetalLastCompletedFrame();
// Whether memory stamped with `frame` may be written again.
inline bool IsMetalFrameCompleted(uint32_t frame)
{
    return static_cast<int32_t>(MetalLastCompletedFrame().load(std::memory_order_acquire) - frame) >= 0;
}
