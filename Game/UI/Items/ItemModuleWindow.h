#pragma once

// The window of the player's item list: fills the list the first time it shows and sorts and prunes it
// on every later show; its column headers sort by their key (the same header again flips the
// direction).

#include "Game/UI/Foundation/GameWindowBase.h"

namespace Game
{
class ItemModuleList;

class ItemModuleWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(ItemModuleWindow)
public:
    // Scene data.
    ItemModuleList* list = nullptr;
    // State.
    bool filled = false;

    void RegisterWithPanelManager() override;
    void OnShowing() override;
    void OnDestroy() override;

    void SortByName();
    void SortByFirstFigure();
    void SortBySecondFigure();
    void SortByNationValue();

    ItemModuleList* GetList() const { return list; }
};
} // namespace Game
