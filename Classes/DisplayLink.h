#pragma once

#include <cstdint>
#include <functional>

// The frame driver's clock: a 60 Hz refresh of which every frame-interval-th one fires the action.
// Paced mode sleeps to each refresh on the monotonic clock; manual mode (tests) fires on demand with
// no sleeping.
class DisplayLink
{
public:
    static constexpr int kRefreshRate = 60;

    explicit DisplayLink(std::function<void()> action);

    void SetFrameInterval(int interval) { m_FrameInterval = interval < 1 ? 1 : interval; }
    int GetFrameInterval() const { return m_FrameInterval; }
    // A paused link skips its firings; the controller pauses it while a firing runs.
    void SetPaused(bool paused) { m_Paused = paused; }
    bool IsPaused() const { return m_Paused; }
    void Invalidate() { m_Valid = false; }
    bool IsValid() const { return m_Valid; }

    // One refresh of the screen; fires the action on every frame-interval-th refresh.
    void Refresh();
    // Fires the action once now, whatever the interval (manual frames).
    void Fire();
    // Sleeps until the next refresh of the interval (monotonic, absolute deadlines so that pacing does
    // not drift), then fires.
    void WaitAndFire();

private:
    std::function<void()> m_Action;
    int m_FrameInterval = 1;
    int m_RefreshCount = 0;
    bool m_Paused = false;
    bool m_Valid = true;
    int64_t m_NextDeadlineNs = 0;
};

// The display link's interval for a frame rate: 1 below 1, else 60 / rate truncated, at least 1.
int FrameIntervalForRate(int framesPerSecond);
