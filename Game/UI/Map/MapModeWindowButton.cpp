/*
 * Opens the map-mode window through the panel manager when the inherited CanUse allows it; without
 * a live manager or window a click does nothing. OnClick is registered by name for button
 * bindings.
 */
#include "Game/UI/Map/MapModeWindowButton.h"

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void MapModeWindowButton::OnClick()
{
    if (!CanUse())
        return;
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetMapModeWindow() : nullptr;
    if (VantoEngine::IsAlive(window))
        window->Show();
}

SCRIPTRT_CLASS(MapModeWindowButton, "Game.dll", "Game", "MapModeWindowButton", MapModeShortcut)
{
    c.AddMethod<&MapModeWindowButton::OnClick>("OnClick");
}
} // namespace Game
