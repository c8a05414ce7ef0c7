#pragma once

#include <cstdint>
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

class LowerResBlitTexture;

struct ScreenResolution
{
    int32_t width = 0;
    int32_t height = 0;
    int32_t refreshRate = 0;
};

// The engine's one object that answers questions about the screen and takes requests to change it: the
// scripts' Screen and Cursor go straight to it. This base holds the pending requests and the state every
// platform shares and gives the default answers; the platform's subclass supplies the size and overrides
// what the platform knows. One per process, main thread only.
class ScreenManager
{
public:
    ScreenManager() = default;
    ScreenManager(const ScreenManager&) = delete;
    ScreenManager& operator=(const ScreenManager&) = delete;
    // Destroys the blit texture when it is still alive.
    virtual ~ScreenManager();

    // Stores the pending request; nothing changes until ApplyRequestedResolution.
    virtual void RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate);
    // False when nothing is pending; else completes the request from the current state, hands it to
    // SetResolutionImmediate and clears it; a request carried out sets the full-screen state. The player loop
    // calls it once a frame.
    virtual bool ApplyRequestedResolution();
    virtual bool SetResolutionImmediate(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate);
    // The frame renderer selects each display before drawing it, and display 0 at the end of the frame.
    virtual void SelectDisplay(int32_t displayIndex);
    virtual std::vector<ScreenResolution> GetResolutions() const;
    virtual ScreenResolution GetCurrentResolution() const;
    virtual bool GetShowCursor() const;
    virtual void SetShowCursor(bool show);
    // 1: locked.
    virtual int32_t GetCursorLockState() const;
    virtual void SetLockCursor(int32_t mode);
    virtual int32_t GetSleepTimeout() const;
    virtual void SetSleepTimeout(int32_t seconds);
    bool GetCursorInsideWindow() const { return m_CursorInsideWindow; }
    // Shows or hides the platform's cursor for the pointer's position without changing the show-cursor
    // setting: hidden while it is locked.
    virtual void SetCursorInsideWindow(bool inside);
    virtual int32_t GetWidth() const = 0;
    virtual int32_t GetHeight() const = 0;
    // Requests the pending resolution again, unset fields taken from the current state; clears nothing.
    virtual void RefreshRequestedResolution();
    virtual float GetDPI() const;
    virtual bool IsFullScreen() const { return m_FullScreen; }
    // When true the frame renderer draws every display once per eye.
    virtual bool IsStereoscopic() const;
    virtual void SetRequestedOrientation(int32_t orientation);
    virtual int32_t GetScreenOrientation() const { return m_ScreenOrientation; }
    virtual void SetScreenOrientation(int32_t orientation);
    virtual void SetAllowedAutorotation(int32_t orientation, bool allowed);

    // The pending full-screen request: 0 or 1, -1 when none is pending.
    int32_t GetRequestedFullScreen() const { return m_PendingFullScreen; }
    // Only the full-screen state: the size and refresh rate are the current ones when it applies.
    void RequestSetFullscreen(bool fullScreen) { m_PendingFullScreen = fullScreen ? 1 : 0; }
    // The scripts' full-screen setter: a request only when it differs from what is pending or current.
    void SetFullScreenIfChanged(bool fullScreen);
    // Withdrawing the permission also unlocks the cursor.
    void SetAllowCursorLock(bool allow);
    bool GetAllowCursorLock() const { return m_AllowCursorLock; }
    bool GetShowCursorSetting() const { return m_ShowCursor; }
    // The orientation last asked for (kOrientationUnknown before any request).
    int32_t GetLastRequestedOrientation() const { return m_RequestedOrientation; }
    // Bit (orientation - 1) of the allowed-autorotation mask.
    bool IsOrientationAllowed(int32_t orientation) const;
    int32_t GetAllowedAutorotationMask() const { return m_AllowedAutorotation; }
    // The player settings' four autorotation switches, and their default orientation (0..3 the fixed
    // orientations in the settings' order; 4, automatic rotation, is the start-up's to request).
    void InitAllowedOrientationsFromPlayerSettings();
    void SetOrientationFromPlayerSettings(int32_t defaultOrientation);

    // The texture through which the shell copies its own colour surface to the screen: made on the first
    // call (when graphics start, on the real device), the same one after.
    LowerResBlitTexture& GetLowerResBlitTexture();
    // Null before the first GetLowerResBlitTexture.
    LowerResBlitTexture* FindLowerResBlitTexture() const;

protected:
    // The settings the subclass keeps for the platform's own answers.
    bool m_ShowCursor = true;
    bool m_FullScreen = false;
    int32_t m_ScreenOrientation = kPortrait;
    int32_t m_RequestedOrientation = kOrientationUnknown;

private:
    // The pending request with unset fields taken from the current state.
    ScreenResolution CompleteRequest(bool& fullScreen) const;

    // The pending request; -1 where unset.
    int32_t m_PendingWidth = -1;
    int32_t m_PendingHeight = -1;
    int32_t m_PendingFullScreen = -1;
    int32_t m_PendingRefreshRate = -1;
    bool m_AllowCursorLock = true;
    bool m_CursorInsideWindow = false;
    int32_t m_AllowedAutorotation = 0;
    // By instance id: the engine's shutdown destroys every object before the screen manager goes.
    int32_t m_LowerResBlitTexture = 0;
};

// The process's screen manager: InitScreenManager makes the shell's (before graphics start),
// CleanupScreenManager destroys it at shutdown.
void InitScreenManager();
void CleanupScreenManager();
ScreenManager& GetScreenManager();
// Null until InitScreenManager, or while a test has put in its own (which it owns).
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
