#include "Classes/DisplayManager.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/Assert.h"
#include "Runtime/Platform/DisplayExtents.h"
#include "Runtime/Player/EngineEntryPoints.h"
#include "Shims/OS/NotificationCenter.h"
#include "Shims/OS/Views.h"

namespace
{
constexpr const char* kDisplayManagerSource = "Classes/Vanto/DisplayManager";

// Process-wide shell state outlives static destruction, so an exit mid-run cannot free it twice.
std::unique_ptr<DisplayManager>& DisplayManagerInstanceSlot()
{
    static auto* const slot = new std::unique_ptr<DisplayManager>();
    return *slot;
}

int32_t DisplayManagerPixels(double points, double scale)
{
    return static_cast<int32_t>(points * scale);
}

// The scripts' default display carries no pointer and stands for the main display.
const DisplayConnection* DisplayManagerConnectionFor(void* nativeDisplay)
{
    const DisplayManager* manager = DisplayManager::Existing();
    if (manager == nullptr)
        return nullptr;
    if (nativeDisplay == nullptr)
        return manager->GetMainDisplay();
    return manager->GetDisplay(static_cast<const osshim::Screen*>(nativeDisplay));
}

// A display that is gone (or never was) has no size.
void DisplayManagerSystemExtents(void* nativeDisplay, int32_t* width, int32_t* height)
{
    if (const DisplayConnection* display = DisplayManagerConnectionFor(nativeDisplay))
        display->GetSystemSize(width, height);
    else
        *width = *height = 0;
}

void DisplayManagerRenderingExtents(void* nativeDisplay, int32_t* width, int32_t* height)
{
    if (const DisplayConnection* display = DisplayManagerConnectionFor(nativeDisplay))
        display->GetRenderingSize(width, height);
    else
        *width = *height = 0;
}

int32_t DisplayManagerDisplayCount()
{
    const DisplayManager* manager = DisplayManager::Existing();
    return manager != nullptr ? static_cast<int32_t>(manager->GetDisplayCount()) : 0;
}
} // namespace

void DisplayConnection::CreateWithWindowAndView(osshim::Window* window, osshim::View* view)
{
    m_Window = window;
    m_View = view;
}

void DisplayConnection::GetSystemSize(int32_t* width, int32_t* height) const
{
    if (m_View != nullptr)
    {
        const double scale = m_View->contentScaleFactor;
        *width = DisplayManagerPixels(std::round(m_View->bounds.width), scale);
        *height = DisplayManagerPixels(std::round(m_View->bounds.height), scale);
        return;
    }
    *width = DisplayManagerPixels(m_Screen->bounds.width, m_Screen->scale);
    *height = DisplayManagerPixels(m_Screen->bounds.height, m_Screen->scale);
}

void DisplayConnection::GetRenderingSize(int32_t* width, int32_t* height) const
{
    GetSystemSize(width, height);
    if (!osshim::IsMainScreen(m_Screen))
        return;
    int32_t requestedWidth = 0;
    int32_t requestedHeight = 0;
    GetRequestedRenderingSize(&requestedWidth, &requestedHeight);
    if (requestedWidth > 0 && requestedHeight > 0)
    {
        *width = requestedWidth;
        *height = requestedHeight;
    }
}

DisplayManager::DisplayManager()
{
    osshim::NotificationCenter& center = osshim::GetDefaultNotificationCenter();
    center.AddObserver(this, osshim::kScreenDidConnectNotification,
                       [this](const osshim::Notification& notification) { ScreenDidConnect(notification); });
    center.AddObserver(this, osshim::kScreenDidDisconnectNotification,
                       [this](const osshim::Notification& notification) { ScreenDidDisconnect(notification); });
    for (osshim::Screen* screen : osshim::GetScreens())
        RegisterScreen(screen);
    m_MainDisplay = GetDisplay(osshim::GetScreenAt(0));

    DisplayExtentsHandlers handlers;
    handlers.systemExtents = &DisplayManagerSystemExtents;
    handlers.renderingExtents = &DisplayManagerRenderingExtents;
    handlers.displayCount = &DisplayManagerDisplayCount;
    SetDisplayExtentsHandlers(handlers);
}

DisplayManager::~DisplayManager()
{
    SetDisplayExtentsHandlers(DisplayExtentsHandlers());
    osshim::GetDefaultNotificationCenter().RemoveObserver(this);
}

void DisplayManager::Initialize()
{
    if (Existing() != nullptr)
    {
        AssertFailed("[DisplayManager Initialize] called after creating handler", kDisplayManagerSource, __LINE__);
        return;
    }
    DisplayManagerInstanceSlot().reset(new DisplayManager());
}

DisplayManager& DisplayManager::Instance()
{
    if (Existing() == nullptr)
        DisplayManagerInstanceSlot().reset(new DisplayManager());
    return *Existing();
}

DisplayManager* DisplayManager::Existing()
{
    return DisplayManagerInstanceSlot().get();
}

void DisplayManager::Destroy()
{
    DisplayManagerInstanceSlot().reset();
}

DisplayConnection* DisplayManager::GetDisplay(const osshim::Screen* screen) const
{
    for (const auto& [known, connection] : m_Connections)
        if (known == screen)
            return connection.get();
    return nullptr;
}

DisplayConnection& DisplayManager::RegisterScreen(osshim::Screen* screen)
{
    if (DisplayConnection* existing = GetDisplay(screen))
        return *existing;
    return *m_Connections.emplace_back(screen, std::make_unique<DisplayConnection>(screen)).second;
}

void DisplayManager::UpdateDisplayListInVanto()
{
    std::vector<void*> available;
    for (osshim::Screen* screen : osshim::GetScreens())
        if (IsDisplayAvailable(screen))
            available.push_back(screen);
    SendDisplayListToScripts(available.data(), available.size());
}

void DisplayManager::ScreenDidConnect(const osshim::Notification& notification)
{
    // The platform's notification carries the screen as its sender; one without a screen changes nothing.
    auto* screen = static_cast<osshim::Screen*>(const_cast<void*>(notification.object));
    if (screen == nullptr)
        return;
    RegisterScreen(screen);
    UpdateDisplayListInVanto();
}

void DisplayManager::ScreenDidDisconnect(const osshim::Notification& notification)
{
    const auto* screen = static_cast<const osshim::Screen*>(notification.object);
    // Nothing renders to a screen other than the main one yet, so no camera has a target to lose.
    const auto gone = std::find_if(m_Connections.begin(), m_Connections.end(),
                                   [screen](const auto& entry) { return entry.first == screen; });
    if (gone != m_Connections.end() && gone->second.get() != m_MainDisplay)
        m_Connections.erase(gone);
    UpdateDisplayListInVanto();
}
