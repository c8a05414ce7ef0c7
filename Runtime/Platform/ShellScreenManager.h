#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Platform/ScreenManager.h"

// The screen as the shell's front end reports it: headless, the fixed size it launches with; in a window,
// the window's drawable size, again after every resize. The orientation follows the reported size, and a
// resolution request only changes what the game is told (the size it renders at), never the window.
class ShellScreenManager : public ScreenManager
{
public:
    // Unknown until the shell first reports.
    ShellScreenManager() { m_ScreenOrientation = kOrientationUnknown; }

    // Records the pending request, then fits the requested size to the requested (or current)
    // orientation.
    void RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override;
    // The size was taken at RequestResolution: only the full-screen state asked for is recorded, so that
    // asking again for the same state requests nothing.
    bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate) override;
    ScreenResolution GetCurrentResolution() const override { return {m_Width, m_Height, 60}; }
    // The modes the main screen's display offers, in its order; where it reports none (headless), the
    // one virtual mode of the current resolution.
    std::vector<ScreenResolution> GetResolutions() const override;

    int32_t GetWidth() const override { return m_Width; }
    int32_t GetHeight() const override { return m_Height; }
    // Seconds before the screen dims: -1 when sleeping is disabled, else the platform's fixed 15.
    int32_t GetSleepTimeout() const override { return m_ScreenSleepEnabled ? 15 : -1; }
    // Also sets the platform's idle timer.
    void SetSleepTimeout(int32_t seconds) override;
    bool IsScreenSleepEnabled() const { return m_ScreenSleepEnabled; }
    float GetDPI() const override { return m_DPI; }
    void SetDPI(float dpi) { m_DPI = dpi; }

    void SetRequestedOrientation(int32_t orientation) override;
    // The orientation follows the device here: this only reports the misuse.
    void SetScreenOrientation(int32_t orientation) override;
    // The requested orientation when one was ever requested, else the current one.
    int32_t GetRequestedOrientation() const;
    bool WasOrientationRequested() const { return m_OrientationWasRequested; }
    bool IsAutorotating() const { return m_Autorotating; }
    // Set by every orientation request until the shell has carried it out.
    bool HasPendingOrientationRequest() const { return m_OrientationRequestPending; }
    void ClearOrientationRequest() { m_OrientationRequestPending = false; }

    // A size and orientation reported by the shell; answers the orientation corrected to the size
    // (a portrait orientation with a landscape size is landscape, and the other way round).
    int32_t UpdateScreenOrientationAndSize(int32_t width, int32_t height, int32_t orientation);
    // The rendering surface's size, once it was recreated.
    void SetScreenSize(int32_t width, int32_t height);
    int32_t GetRequestedWidth() const { return m_RequestedWidth; }
    int32_t GetRequestedHeight() const { return m_RequestedHeight; }

private:
    void FitRequestedSizeToOrientation(int32_t orientation);

    bool m_ScreenSleepEnabled = true;
    bool m_OrientationWasRequested = false;
    bool m_Autorotating = false;
    bool m_OrientationRequestPending = false;
    float m_DPI = 0.0f;
    int32_t m_ReportedWidth = 0;
    int32_t m_ReportedHeight = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    // 0 or less: no request.
    int32_t m_RequestedWidth = 0;
    int32_t m_RequestedHeight = 0;
};

// The shell's screen manager; null when a test has put in a screen of another kind, or none.
ShellScreenManager* GetShellScreenManagerPtr();
