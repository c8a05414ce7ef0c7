#pragma once

// The window of the game screen's two action rings (the nation ring and the province ring): it puts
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

    void RegisterWithPanelManager() override;
};
} // namespace Game
