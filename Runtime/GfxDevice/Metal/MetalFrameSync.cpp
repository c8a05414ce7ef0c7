/*
 * Provides a capped counting semaphore and two process-wide frame counters.
 */
#include "Runtime/GfxDevice/Metal/MetalFrameSync.h"

void CappedSemaphore::WaitForSignal()
{
    std::unique_lock lock(m_Mutex);
    m_Signalled.wait(lock, [this] { return m_Count > 0; });
    --m_Count;
}

void CappedSemaphore::Signal()
{
    {
        std::lock_guard lock(m_Mutex);
        if (m_Count >= m_Maximum)
            return;
        ++m_Count;
    }
    m_Signalled.notify_one();
}

int CappedSemaphore::GetCount() const
{
    std::lock_guard lock(m_Mutex);
    return m_Count;
}

std::atomic<uint32_t>& MetalFrameCounter()
{
    static std::atomic<uint32_t> counter{1};
    return counter;
}

std::atomic<uint32_t>& MetalLastCompletedFrame()
{
    // Starts one behind the frame counter, so frame 1 counts as unfinished: 0 - 1 is negative.
    static std::atomic<uint32_t> frame{0};
    return frame;
}
