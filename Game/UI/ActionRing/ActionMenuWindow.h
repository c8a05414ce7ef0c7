#pragma once

// The window of the game screen's action rings (the nation ring, the province ring and their context menu): it puts
// itself and both rings in their panel registry slots when it wakes.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class MapActionMenu;

class ActionMenuWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ActionMenuWindow)
public:
    // Scene data.
    MapActionMenu* nationRing = nullptr;
    MapActionMenu* provinceRing = nullptr;
    // The context menu both rings open through their "more" button: the registry's actions toward the
    // focused nation and the buildings of the player's own province.
    MapActionMenu* contextRing = nullptr;

    void RegisterWithPanelManager() override;
};
} // namespace Game
