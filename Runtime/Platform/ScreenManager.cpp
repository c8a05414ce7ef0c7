#include "Runtime/Platform/ScreenManager.h"

#include <memory>

#include "Runtime/Core/Memory/MemoryManager.h"
#include "Runtime/Graphics/LowerResBlitTexture.h"
#include "Runtime/Objects/AwakeFromLoadMode.h"
#include "Runtime/Objects/ObjectRegistry.h"
#include "Runtime/Platform/ApplicationEvents.h"
#include "Runtime/Platform/ShellScreenManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Settings/PlayerSettings.h"

namespace
{
ScreenManager* s_ScreenManager = nullptr;
bool s_KeyboardShowPending = false;
ShowKeyboardHandler s_ShowKeyboard = nullptr;

ScreenManager* s_OwnScreenManager = nullptr;
} // namespace

void ScreenManager::RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate)
{
    m_PendingWidth = width;
    m_PendingHeight = height;
    m_PendingFullScreen = fullScreen ? 1 : 0;
    m_PendingRefreshRate = refreshRate;
}

ScreenResolution ScreenManager::CompleteRequest(bool& fullScreen) const
{
    const ScreenResolution current = GetCurrentResolution();
    fullScreen = m_PendingFullScreen != -1 ? m_PendingFullScreen == 1 : IsFullScreen();
    return {m_PendingWidth != -1 ? m_PendingWidth : GetWidth(), m_PendingHeight != -1 ? m_PendingHeight : GetHeight(),
            m_PendingRefreshRate != -1 ? m_PendingRefreshRate : current.refreshRate};
}

bool ScreenManager::ApplyRequestedResolution()
{
    if (m_PendingWidth == -1 && m_PendingHeight == -1 && m_PendingFullScreen == -1 && m_PendingRefreshRate == -1)
        return false;
    bool fullScreen = false;
    const ScreenResolution request = CompleteRequest(fullScreen);
    // An applied request is the screen's state from then on, whichever screen carried it out.
    if (SetResolutionImmediate(request.width, request.height, fullScreen, request.refreshRate))
        m_FullScreen = fullScreen;
    m_PendingWidth = m_PendingHeight = m_PendingFullScreen = m_PendingRefreshRate = -1;
    return true;
}

void ScreenManager::RefreshRequestedResolution()
{
    bool fullScreen = false;
    const ScreenResolution request = CompleteRequest(fullScreen);
    RequestResolution(request.width, request.height, fullScreen, request.refreshRate);
}

bool ScreenManager::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    return false;
}

void ScreenManager::SelectDisplay(int32_t) {}

std::vector<ScreenResolution> ScreenManager::GetResolutions() const
{
    return {};
}

ScreenResolution ScreenManager::GetCurrentResolution() const
{
    return {GetWidth(), GetHeight(), 0};
}

bool ScreenManager::GetShowCursor() const
{
    return true;
}

void ScreenManager::SetShowCursor(bool) {}

int32_t ScreenManager::GetCursorLockState() const
{
    return 0;
}

void ScreenManager::SetLockCursor(int32_t) {}

int32_t ScreenManager::GetSleepTimeout() const
{
    return -1;
}

void ScreenManager::SetSleepTimeout(int32_t) {}

void ScreenManager::SetCursorInsideWindow(bool inside)
{
    m_CursorInsideWindow = inside;
    // The platform's cursor follows the pointer; the setting stays what the game chose.
    const bool setting = m_ShowCursor;
    SetShowCursor(GetShowCursor() && GetCursorLockState() != 1);
    m_ShowCursor = setting;
}

float ScreenManager::GetDPI() const
{
    return 0.0f;
}

bool ScreenManager::IsStereoscopic() const
{
    return false;
}

void ScreenManager::SetRequestedOrientation(int32_t orientation)
{
    m_RequestedOrientation = orientation;
}

void ScreenManager::SetScreenOrientation(int32_t orientation)
{
    m_ScreenOrientation = orientation;
}

void ScreenManager::SetAllowedAutorotation(int32_t orientation, bool allowed)
{
    if (orientation < kPortrait || orientation > kLandscapeLeft)
        return;
    const int32_t bit = 1 << (orientation - 1);
    m_AllowedAutorotation = allowed ? (m_AllowedAutorotation | bit) : (m_AllowedAutorotation & ~bit);
}

bool ScreenManager::IsOrientationAllowed(int32_t orientation) const
{
    if (orientation < kPortrait || orientation > kLandscapeLeft)
        return false;
    return (m_AllowedAutorotation & (1 << (orientation - 1))) != 0;
}

void ScreenManager::SetFullScreenIfChanged(bool fullScreen)
{
    const bool wish = m_PendingFullScreen == 1 || (m_PendingFullScreen == -1 && IsFullScreen());
    if (wish != fullScreen)
        RequestSetFullscreen(fullScreen);
}

void ScreenManager::SetAllowCursorLock(bool allow)
{
    m_AllowCursorLock = allow;
    if (!allow)
        SetLockCursor(0);
}

// The settings name the landscape orientations after the device's turn, the shell after the interface's:
// the settings' landscape-right is orientation 4 here, its landscape-left orientation 3.
void ScreenManager::InitAllowedOrientationsFromPlayerSettings()
{
    const PlayerSettings* settings = GetPlayerSettingsPtr();
    if (settings == nullptr)
        return;
    SetAllowedAutorotation(kPortrait, settings->allowedAutorotateToPortrait);
    SetAllowedAutorotation(kPortraitUpsideDown, settings->allowedAutorotateToPortraitUpsideDown);
    SetAllowedAutorotation(kLandscapeLeft, settings->allowedAutorotateToLandscapeRight);
    SetAllowedAutorotation(kLandscapeRight, settings->allowedAutorotateToLandscapeLeft);
}

void ScreenManager::SetOrientationFromPlayerSettings(int32_t defaultOrientation)
{
    constexpr int32_t kRequested[] = {kPortrait, kPortraitUpsideDown, kLandscapeLeft, kLandscapeRight};
    if (defaultOrientation >= 0 && defaultOrientation <= 3)
        SetRequestedOrientation(kRequested[defaultOrientation]);
}

ScreenManager::~ScreenManager()
{
    if (LowerResBlitTexture* texture = FindLowerResBlitTexture())
        DestroyAndFreeObject(texture);
}

LowerResBlitTexture& ScreenManager::GetLowerResBlitTexture()
{
    if (LowerResBlitTexture* texture = FindLowerResBlitTexture())
        return *texture;
    auto* texture = static_cast<LowerResBlitTexture*>(
        Object::AssignNewInstanceID(VANTO_NEW(LowerResBlitTexture, kMemBaseObject)(kMemBaseObject)));
    texture->Reset();
    texture->AwakeFromLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    texture->SetHideFlags(61);
    m_LowerResBlitTexture = texture->GetInstanceID();
    return *texture;
}

LowerResBlitTexture* ScreenManager::FindLowerResBlitTexture() const
{
    return m_LowerResBlitTexture != 0 ? dynamic_cast<LowerResBlitTexture*>(ResolvePPtr(m_LowerResBlitTexture))
                                      : nullptr;
}

void InitScreenManager()
{
    if (s_OwnScreenManager != nullptr)
        return;
    s_OwnScreenManager = VANTO_NEW(ShellScreenManager, kMemManager)();
    s_ScreenManager = s_OwnScreenManager;
}

void CleanupScreenManager()
{
    if (s_OwnScreenManager == nullptr)
        return;
    if (s_ScreenManager == s_OwnScreenManager)
        s_ScreenManager = nullptr;
    VantoDelete(s_OwnScreenManager, kMemManager);
    s_OwnScreenManager = nullptr;
}

ScreenManager& GetScreenManager()
{
    return *s_ScreenManager;
}

ScreenManager* GetScreenManagerPtr()
{
    return s_ScreenManager;
}

void SetScreenManager(ScreenManager* screenManager)
{
    s_ScreenManager = screenManager;
}

void MarkDisplayListChanged()
{
    RaiseApplicationEvent(kApplicationDisplaysChanged);
}

void MarkWillResignActive()
{
    RaiseApplicationEvent(kApplicationWillResignActive);
}

void MarkDidBecomeActive()
{
    RaiseApplicationEvent(kApplicationDidBecomeActive);
}

void MarkKeyboardShowPending()
{
    s_KeyboardShowPending = true;
}

void SetShowKeyboardHandler(ShowKeyboardHandler handler)
{
    s_ShowKeyboard = handler;
}

void ShowPendingKeyboard()
{
    if (!s_KeyboardShowPending)
        return;
    s_KeyboardShowPending = false;
    if (s_ShowKeyboard != nullptr)
        s_ShowKeyboard();
}
