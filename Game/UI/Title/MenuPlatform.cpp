/*
 * Answers the menus' questions about the machine by asking the engine anew at each call, and opens
 * the save and load window by message, keeping no state.
 */
#include "Game/UI/Title/MenuPlatform.h"

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/SendMessageOptions.h"
#include "ScriptingAPI/Logging/Application.h"
#include "ScriptingAPI/Settings/SystemInfo.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game::MenuPlatform
{
int32_t RuntimePlatformCode()
{
    return static_cast<int32_t>(VantoEngine::Application::get_platform());
}

int32_t DeviceType()
{
    return VantoEngine::SystemInfo::get_isDesktopStandIn() ? kDesktopDevice : VantoEngine::SystemInfo::get_deviceType();
}

void OpenSaveLoadWindow(bool forSave)
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = panels != nullptr ? panels->GetSaveLoadWindow() : nullptr;
    // Covers a missing registry, an empty slot and a window already destroyed.
    if (!VantoEngine::IsAlive(window))
        return;
    // Without this option, a window lacking the named method would log an error.
    window->SendMessage(scriptrt::StringNew(forSave ? "OpenForSave" : "OpenForLoad"),
                        VantoEngine::SendMessageOptions::DontRequireReceiver);
}
} // namespace Game::MenuPlatform
