#include "Runtime/Platform/ScreenManager.h"

#include <memory>
#include <utility>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Platform/ApplicationEvents.h"
#include "Runtime/Platform/PlatformQueries.h"
#include "Shims/OS/Views.h"

namespace
{
ScreenManager* s_ScreenManager = nullptr;
bool s_KeyboardShowPending = false;
ShowKeyboardHandler s_ShowKeyboard = nullptr;

bool IsPortrait(int32_t orientation)
{
    return orientation == kPortrait || orientation == kPortraitUpsideDown;
}

bool IsLandscape(int32_t orientation)
{
    return orientation == kLandscapeRight || orientation == kLandscapeLeft;
}
} // namespace

void ScreenManager::SetSleepTimeout(int32_t seconds)
{
    m_ScreenSleepEnabled = seconds != -1;
    ::SetScreenSleepEnabled(m_ScreenSleepEnabled);
}

void ScreenManager::RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate)
{
    m_PendingWidth = width;
    m_PendingHeight = height;
    m_PendingFullScreen = fullScreen ? 1 : 0;
    m_PendingRefreshRate = refreshRate;
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    FitRequestedSizeToOrientation(m_OrientationWasRequested ? m_RequestedOrientation : m_CurrentOrientation);
}

bool ScreenManager::ApplyRequestedResolution()
{
    if (m_PendingWidth == -1 && m_PendingHeight == -1 && m_PendingFullScreen == -1 && m_PendingRefreshRate == -1)
        return false;
    const ScreenResolution current = GetCurrentResolution();
    const int32_t width = m_PendingWidth != -1 ? m_PendingWidth : current.width;
    const int32_t height = m_PendingHeight != -1 ? m_PendingHeight : current.height;
    const bool fullScreen = m_PendingFullScreen != -1 ? m_PendingFullScreen != 0 : m_FullScreen;
    const int32_t refreshRate = m_PendingRefreshRate != -1 ? m_PendingRefreshRate : current.refreshRate;
    // An applied request is the screen's state from then on: the full-screen state reads back as set.
    if (SetResolutionImmediate(width, height, fullScreen, refreshRate))
        m_FullScreen = fullScreen;
    m_PendingWidth = m_PendingHeight = m_PendingFullScreen = m_PendingRefreshRate = -1;
    return true;
}

bool ScreenManager::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    return true;
}

ScreenResolution ScreenManager::GetCurrentResolutionImpl() const
{
    return {m_Width, m_Height, 60};
}

std::vector<ScreenResolution> ScreenManager::GetResolutions() const
{
    std::vector<ScreenResolution> modes;
    for (const osshim::DisplayMode& mode : osshim::GetMainScreenModes())
        modes.push_back({mode.width, mode.height, mode.refreshRate});
    if (modes.empty())
        modes.push_back(GetCurrentResolution());
    return modes;
}

void ScreenManager::RefreshRequestedResolution()
{
    const ScreenResolution current = GetCurrentResolution();
    RequestResolution(m_PendingWidth != -1 ? m_PendingWidth : current.width,
                      m_PendingHeight != -1 ? m_PendingHeight : current.height,
                      m_PendingFullScreen != -1 ? m_PendingFullScreen != 0 : m_FullScreen,
                      m_PendingRefreshRate != -1 ? m_PendingRefreshRate : current.refreshRate);
}

void ScreenManager::SetRequestedOrientation(int32_t orientation)
{
    m_RequestedOrientation = orientation;
    m_Autorotating = orientation == kAutoRotation;
    m_OrientationWasRequested = true;
    m_OrientationRequestPending = true;
    FitRequestedSizeToOrientation(orientation);
}

void ScreenManager::SetScreenOrientation(int32_t)
{
    PrintfConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

int32_t ScreenManager::GetRequestedOrientation() const
{
    return m_OrientationWasRequested ? m_RequestedOrientation : m_CurrentOrientation;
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

int32_t ScreenManager::UpdateScreenOrientationAndSize(int32_t width, int32_t height, int32_t orientation)
{
    m_ReportedWidth = width;
    m_ReportedHeight = height;
    m_CurrentOrientation = orientation;
    if (orientation == kOrientationUnknown)
        return kOrientationUnknown;
    // Compared unsigned, as the shell's sizes are.
    const auto w = static_cast<uint32_t>(width);
    const auto h = static_cast<uint32_t>(height);
    if (h < w && IsPortrait(orientation))
        orientation = orientation == kPortrait ? kLandscapeRight : kLandscapeLeft;
    else if (w < h && IsLandscape(orientation))
        orientation = orientation == kLandscapeRight ? kPortraitUpsideDown : kPortrait;
    m_CurrentOrientation = orientation;
    FitRequestedSizeToOrientation(orientation);
    if (m_RequestedOrientation != kAutoRotation)
        m_RequestedOrientation = orientation;
    m_Width = m_RequestedWidth > 0 ? m_RequestedWidth : m_ReportedWidth;
    m_Height = m_RequestedHeight > 0 ? m_RequestedHeight : m_ReportedHeight;
    return orientation;
}

ScreenGraphicsResources& ScreenManager::CreateGraphicsResources()
{
    if (m_GraphicsResources == nullptr)
        m_GraphicsResources = std::make_unique<ScreenGraphicsResources>();
    return *m_GraphicsResources;
}

void ScreenManager::SetScreenSize(int32_t width, int32_t height)
{
    m_Width = width;
    m_Height = height;
}

void ScreenManager::FitRequestedSizeToOrientation(int32_t orientation)
{
    if (m_RequestedWidth < 1 || m_RequestedHeight < 1)
        return;
    if ((IsPortrait(orientation) && m_RequestedHeight < m_RequestedWidth) ||
        (IsLandscape(orientation) && m_RequestedWidth < m_RequestedHeight))
        std::swap(m_RequestedWidth, m_RequestedHeight);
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
