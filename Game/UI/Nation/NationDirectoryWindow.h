#pragma once

// The window that lists every nation still in the world and the player's item entries that are shown,
// available and named. Both lists fill when the window starts and follow their models (the world
// registry's nations, the player's item module) from then on. Shown, it clears the nation list's rows
// and dims what lies under it; its close callback runs once. Main thread only.

#include "Game/UI/Foundation/GameButton.h"
#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class ItemModuleList;
class NationTableList;

class NationDirectoryWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(NationDirectoryWindow)
public:
    // Scene data.
    NationTableList* nationList = nullptr;
    ItemModuleList* itemList = nullptr;
    // State: the window holds one opening of the dimmed backdrop while it is up.
    bool holdsBackdrop = false;

    void RegisterWithPanelManager() override;
    void OnStart() override;
    void OnShowing() override;
    void OnHiding() override;
    void OnDestroy() override;
};

// The relations page's button: opens the directory, closing the window it sits in first; a map that
// picks provinces keeps the click.
class NationDirectoryButton : public GameButton
{
    SCRIPTRT_MANAGED_CLASS(NationDirectoryButton)
public:
    void OnClick();
};
} // namespace Game
