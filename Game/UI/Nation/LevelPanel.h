#pragma once

// The level panel: one page per level module of the player's nation (its name and its bars), shown
// one at a time. The level bars panels open it on their module's page; the level they pass does not
// pick anything, the page is the module's.

#include <cstdint>

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Shims/ScriptRuntime/CoreLibrary.h"

namespace Game
{
class PageSwitcher;

class LevelPanel : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(LevelPanel)
public:
    // Scene data: the first, second and third module's pages, ids 0, 1 and 2.
    PageSwitcher* pageSwitcher = nullptr;
    // State.
    int32_t shownPage = -1;

    void RegisterWithPanelManager() override;

    void ShowModuleA(int32_t level);
    void ShowModuleB(int32_t level);
    void ShowModuleC(int32_t level);
    // Shows the window with that page alone; a page outside the list shows none.
    void ShowPage(int32_t page);
    int32_t GetShownPage() const { return shownPage; }
};
} // namespace Game
