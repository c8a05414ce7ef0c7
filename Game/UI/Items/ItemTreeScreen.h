#pragma once

// The kit item tree screen's window: the scrolling container of the scenario's item trees as
// collapsible panels of rows. It holds its panel registry slot; the item tree window's Rows button
// opens it. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"
#include "ScriptingAPI/Core/NovaBehaviour.h"

namespace Game
{
class ItemTreeContainer;
class ItemUpkeepLabel;

class ItemTreeScreen : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeScreen)
public:
    // Scene data.
    ItemTreeContainer* container = nullptr;
    ItemUpkeepLabel* upkeepLabel = nullptr;

    void RegisterWithPanelManager() override;
    // The rows and the upkeep follow the items each time the screen opens.
    void OnShowing() override;
};

// Opens the kit item tree screen, closing the window it sits in first.
class ItemTreeScreenButton : public VantoEngine::NovaBehaviour
{
    SCRIPTRT_MANAGED_CLASS(ItemTreeScreenButton)
public:
    void OnClick();
};
} // namespace Game
