#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Screen orientations as the scripts and the shell number them. 1..4 equal the shell's interface
// orientations, so orientation n is bit n in the shell's supported-orientations mask.
enum ScreenOrientation : int32_t
{
    kOrientationUnknown = 0,
    kPortrait = 1,
    kPortraitUpsideDown = 2,
    kLandscapeRight = 3,
    kLandscapeLeft = 4,
    kAutoRotation = 5, // only as a requested orientation
};

struct ScreenResolution
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

// The engine's view of the device screen: the size and orientation the shell reports, the
// orientation and resolution the game requests, the cursor state the player changes when it pauses.
// One per process, main thread only. The size follows the device: a resolution request only changes
// what the game is told.
// The screen's graphics-side record: the texture identifier through which the display copy samples
// the engine's off-screen rendering (0 until the copy first runs), and that rendering's size.
struct ScreenGraphicsResources
{
    uint32_t textureID = 0;
    int32_t width = 0;
    int32_t height = 0;
    float texelWidth = 0.0f;
    float texelHeight = 0.0f;
};

class ScreenManager
{
public:
    virtual ~ScreenManager() = default;
    virtual void SetCursorInsideWindow(bool inside) { m_CursorInsideWindow = inside; }
    // Withdrawing the permission also unlocks the cursor where the platform can lock it.
    virtual void SetAllowCursorLock(bool allow) { m_AllowCursorLock = allow; }
    bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }

    // Records the pending request, then fits the requested size to the requested (or current)
    // orientation.
    virtual void RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate);
    // False when nothing is pending; else completes the request from the current state, applies it and
    // clears it. An application that succeeds sets the full-screen state.
    bool ApplyRequestedResolution();
    virtual bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate);
    ScreenResolution GetCurrentResolution() const { return GetCurrentResolutionImpl(); }
    virtual ScreenResolution GetCurrentResolutionImpl() const;
    // Requests the pending resolution again, unset fields taken from the current state.
    void RefreshRequestedResolution();
    bool IsFullScreen() const { return m_FullScreen; }
    // The pending full-screen request: 0 or 1, -1 when none is pending.
    int32_t GetRequestedFullScreen() const { return m_PendingFullScreen; }
    void RequestSetFullscreen(bool fullScreen) { m_PendingFullScreen = fullScreen ? 1 : 0; }
    // The modes the main screen's display offers, in its order; where it reports none (headless), the
    // one virtual mode of the current resolution.
    std::vector<ScreenResolution> GetResolutions() const;
    int32_t GetCursorLockState() const { return 0; }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    // Seconds before the screen dims: -1 when sleeping is disabled, else the platform's fixed 15.
    int32_t GetSleepTimeout() const { return m_ScreenSleepEnabled ? 15 : -1; }
    // Also sets the platform's idle timer.
    void SetSleepTimeout(int32_t seconds);
    bool IsScreenSleepEnabled() const { return m_ScreenSleepEnabled; }
    float GetDPI() const { return m_DPI; }
    void SetDPI(float dpi) { m_DPI = dpi; }

    void SetRequestedOrientation(int32_t orientation);
    // The orientation follows the device here: this only reports the misuse.
    void SetScreenOrientation(int32_t orientation);
    int32_t GetScreenOrientation() const { return m_CurrentOrientation; }
    // The requested orientation when one was ever requested, else the current one.
    int32_t GetRequestedOrientation() const;
    bool WasOrientationRequested() const { return m_OrientationWasRequested; }
    bool IsAutorotating() const { return m_Autorotating; }
    // Set by every orientation request until the shell has carried it out.
    bool HasPendingOrientationRequest() const { return m_OrientationRequestPending; }
    void ClearOrientationRequest() { m_OrientationRequestPending = false; }

    void SetAllowedAutorotation(int32_t orientation, bool allowed);
    // Bit (orientation - 1) of the allowed-autorotation mask.
    bool IsOrientationAllowed(int32_t orientation) const;
    int32_t GetAllowedAutorotationMask() const { return m_AllowedAutorotation; }

    // A size and orientation reported by the shell; answers the orientation corrected to the size
    // (a portrait orientation with a landscape size is landscape, and the other way round).
    int32_t UpdateScreenOrientationAndSize(int32_t width, int32_t height, int32_t orientation);
    // The rendering surface's size, once it was recreated.
    void SetScreenSize(int32_t width, int32_t height);
    int32_t GetRequestedWidth() const { return m_RequestedWidth; }
    int32_t GetRequestedHeight() const { return m_RequestedHeight; }

    // Made once, when graphics start; later calls answer the same record.
    ScreenGraphicsResources& CreateGraphicsResources();
    // Null before graphics start.
    ScreenGraphicsResources* GetGraphicsResources() const { return m_GraphicsResources.get(); }

private:
    void FitRequestedSizeToOrientation(int32_t orientation);

    std::unique_ptr<ScreenGraphicsResources> m_GraphicsResources;

    bool m_CursorInsideWindow = true;
    bool m_AllowCursorLock = true;
    bool m_FullScreen = false;
    bool m_ScreenSleepEnabled = true;
    bool m_OrientationWasRequested = false;
    bool m_Autorotating = false;
    bool m_OrientationRequestPending = false;
    float m_DPI = 0.0f;
    int32_t m_AllowedAutorotation = 0;
    // The pending request; -1 where unset.
    int32_t m_PendingWidth = -1;
    int32_t m_PendingHeight = -1;
    int32_t m_PendingFullScreen = -1;
    int32_t m_PendingRefreshRate = -1;
    int32_t m_ReportedWidth = 0;
    int32_t m_ReportedHeight = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_CurrentOrientation = kOrientationUnknown;
    // 0 or less: no request.
    int32_t m_RequestedWidth = 0;
    int32_t m_RequestedHeight = 0;
    int32_t m_RequestedOrientation = kOrientationUnknown;
};

// Null until the shell registers one. The shell owns it.
ScreenManager* GetScreenManagerPtr();
void SetScreenManager(ScreenManager* screenManager);

// Lifecycle and display events the shell raises between frames; the frame delivers them.
void MarkDisplayListChanged();
void MarkWillResignActive();
void MarkDidBecomeActive();
// A keyboard the scripts created is shown at the next frame, never inside the script call.
void MarkKeyboardShowPending();
using ShowKeyboardHandler = void (*)();
void SetShowKeyboardHandler(ShowKeyboardHandler handler);
// Once per frame before the player loop: shows a pending keyboard through the shell's handler.
void ShowPendingKeyboard();
