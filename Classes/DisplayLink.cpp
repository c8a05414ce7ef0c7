/*
 * Decides when a frame's action runs. Refresh counts screen refreshes and WaitAndFire sleeps to a
 * deadline; both end in Fire, which calls the action only while the link is valid and not paused.
 * They share the frame interval but keep separate progress.
 */
#include "Classes/DisplayLink.h"

#include <cerrno>
#include <ctime>
#include <utility>

namespace
{
constexpr int64_t kNsPerSecond = 1000000000;

int64_t MonotonicNow()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<int64_t>(now.tv_sec) * kNsPerSecond + now.tv_nsec;
}
} // namespace

DisplayLink::DisplayLink(std::function<void()> action) : m_Action(std::move(action)) {}

void DisplayLink::Refresh()
{
    if (!m_Valid)
        return;
    if (++m_RefreshCount < m_FrameInterval)
        return;
    m_RefreshCount = 0;
    Fire();
}

void DisplayLink::Fire()
{
    if (m_Valid && !m_Paused && m_Action)
        m_Action();
}

void DisplayLink::WaitAndFire()
{
    // Interval 2 gives 33333333 ns.
    const int64_t period = kNsPerSecond * m_FrameInterval / kRefreshRate;
    const int64_t now = MonotonicNow();
    if (m_NextDeadlineNs == 0 || m_NextDeadlineNs + period < now)
        m_NextDeadlineNs = now; // first firing, or we fell behind: do not try to catch up
    m_NextDeadlineNs += period;
    timespec deadline{};
    deadline.tv_sec = static_cast<time_t>(m_NextDeadlineNs / kNsPerSecond);
    deadline.tv_nsec = static_cast<long>(m_NextDeadlineNs % kNsPerSecond);
    // A signal ends the sleep early; the deadline is absolute, so sleeping again adds no delay.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR)
    {
    }
    Fire();
}

int FrameIntervalForRate(int framesPerSecond)
{
    if (framesPerSecond < 1)
        return 1;
    // 25 gives 2.4, cut to 2; 120 gives 0, raised to 1.
    const int interval = static_cast<int>(60.0f / static_cast<float>(framesPerSecond));
    return interval < 1 ? 1 : interval;
}
