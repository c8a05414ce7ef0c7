#pragma once

// A small window whose buttons open other windows: the manager list, the list item detail and the
// bloc window on the player's bloc. Each window is shown through its own queue mode.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class QuickAccessWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(QuickAccessWindow)
public:
    // Each needs the panel registry and the window in its slot.
    void OpenManagerListWindow();
    void OpenListItemDetailWindow();
    // Nothing while the player's nation has no bloc.
    void OpenBlocWindow();
};
} // namespace Game
