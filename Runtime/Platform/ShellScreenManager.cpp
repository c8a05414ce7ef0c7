/*
 * Keeps three sizes apart: what the shell last reported, what the game requested, and the
 * effective size that queries return. A request is only stored and turned to match the
 * orientation; it becomes the effective size at the next report from the shell. That report also
 * corrects the orientation to the reported shape. SetScreenSize bypasses this path and overwrites
 * the effective size directly.
 */
#include "Runtime/Platform/ShellScreenManager.h"

#include <utility>

#include "Runtime/Core/Log/LogAssert.h"
#include "Runtime/Platform/PlatformQueries.h"
#include "Shims/OS/Views.h"

namespace
{
bool IsPortrait(int32_t orientation)
{
    return orientation == kPortrait || orientation == kPortraitUpsideDown;
}

bool IsLandscape(int32_t orientation)
{
    return orientation == kLandscapeRight || orientation == kLandscapeLeft;
}
} // namespace

void ShellScreenManager::SetSleepTimeout(int32_t seconds)
{
    // Only -1 disables sleeping; other values, 0 included, enable it and are not stored, so after
    // 60 GetSleepTimeout answers 15.
    m_ScreenSleepEnabled = seconds != -1;
    ::SetScreenSleepEnabled(m_ScreenSleepEnabled);
}

void ShellScreenManager::RequestResolution(int32_t width, int32_t height, bool fullScreen, int32_t refreshRate)
{
    ScreenManager::RequestResolution(width, height, fullScreen, refreshRate);
    m_RequestedWidth = width;
    m_RequestedHeight = height;
    // Must follow the two assignments, since it may swap them: 1080x1920 requested under a
    // landscape orientation is kept as 1920x1080.
    FitRequestedSizeToOrientation(GetRequestedOrientation());
}

bool ShellScreenManager::SetResolutionImmediate(int32_t, int32_t, bool, int32_t)
{
    // The shell's size follows the window: the request is carried out, and the base records its full-screen state.
    return true;
}

std::vector<ScreenResolution> ShellScreenManager::GetResolutions() const
{
    std::vector<ScreenResolution> modes;
    for (const osshim::DisplayMode& mode : osshim::GetMainScreenModes())
        modes.push_back({mode.width, mode.height, mode.refreshRate});
    if (modes.empty())
        modes.push_back(GetCurrentResolution());
    return modes;
}

void ShellScreenManager::SetRequestedOrientation(int32_t orientation)
{
    ScreenManager::SetRequestedOrientation(orientation);
    m_Autorotating = orientation == kAutoRotation;
    m_OrientationWasRequested = true;
    m_OrientationRequestPending = true;
    FitRequestedSizeToOrientation(orientation);
}

void ShellScreenManager::SetScreenOrientation(int32_t)
{
    PrintfConsole("DO NOT CALL ScreenManagerIPhone::SetScreenOrientation\n");
}

int32_t ShellScreenManager::GetRequestedOrientation() const
{
    return m_OrientationWasRequested ? m_RequestedOrientation : m_ScreenOrientation;
}

int32_t ShellScreenManager::UpdateScreenOrientationAndSize(int32_t width, int32_t height, int32_t orientation)
{
    m_ReportedWidth = width;
    m_ReportedHeight = height;
    m_ScreenOrientation = orientation;
    // An unknown orientation stops here: the reported size is recorded, but the effective size and
    // the requested orientation stay as they were.
    if (orientation == kOrientationUnknown)
        return kOrientationUnknown;
    // Compared unsigned, as the shell's sizes are.
    const auto w = static_cast<uint32_t>(width);
    const auto h = static_cast<uint32_t>(height);
    // The size wins over the orientation: 800x600 reported as kPortrait becomes kLandscapeRight. A
    // square size contradicts neither, so its orientation stands.
    if (h < w && IsPortrait(orientation))
        orientation = orientation == kPortrait ? kLandscapeRight : kLandscapeLeft;
    else if (w < h && IsLandscape(orientation))
        orientation = orientation == kLandscapeRight ? kPortraitUpsideDown : kPortrait;
    m_ScreenOrientation = orientation;
    FitRequestedSizeToOrientation(orientation);
    // Autorotation must survive a report; a fixed request is replaced by the orientation actually
    // in force.
    if (m_RequestedOrientation != kAutoRotation)
        m_RequestedOrientation = orientation;
    m_Width = m_RequestedWidth > 0 ? m_RequestedWidth : m_ReportedWidth;
    m_Height = m_RequestedHeight > 0 ? m_RequestedHeight : m_ReportedHeight;
    return orientation;
}

void ShellScreenManager::SetScreenSize(int32_t width, int32_t height)
{
    m_Width = width;
    m_Height = height;
}

void ShellScreenManager::FitRequestedSizeToOrientation(int32_t orientation)
{
    // Both sides must be positive, because 0 or less means no request and has no shape to compare.
    if (m_RequestedWidth < 1 || m_RequestedHeight < 1)
        return;
    if ((IsPortrait(orientation) && m_RequestedHeight < m_RequestedWidth) ||
        (IsLandscape(orientation) && m_RequestedWidth < m_RequestedHeight))
        std::swap(m_RequestedWidth, m_RequestedHeight);
}

ShellScreenManager* GetShellScreenManagerPtr()
{
    return dynamic_cast<ShellScreenManager*>(GetScreenManagerPtr());
}
