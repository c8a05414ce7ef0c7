// The save manager's screens: the saving notice while a game is written, and a load closing the screens
// of the game it replaces.

#include "Game/Data/Saves/SaveGameManager.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemCostPanel.h"
#include "Game/UI/Items/ItemRequestWindow.h"
#include "Game/UI/Popups/ScenarioEventPopup.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
namespace
{
GameWindowBase* SavingNotice()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetSavingNoticeWindow() : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

// A load replaces the game every open screen shows: they close over it, the loaded game's start puts
// its own questions up again.
void CloseGameScreens()
{
    if (PanelManager* panels = PanelManager::GetInstance(); VantoEngine::IsAlive(panels))
    {
        // The HUD's cost dialog stands outside the windows: its requests go with the game.
        if (auto* requests = dynamic_cast<ItemRequestWindow*>(panels->GetItemRequestWindow());
            VantoEngine::IsAlive(requests) && VantoEngine::IsAlive(requests->costPanel))
            requests->costPanel->DropRequests();
        panels->CloseGameWindows();
    }
    if (ScenarioEventPopupHolder* holder = ScenarioEventPopupHolder::GetCurrent();
        holder != nullptr && VantoEngine::IsAlive(holder->popup))
        holder->popup->Close();
}
} // namespace

void InstallSaveLoad()
{
    SaveGameManager::Screens.showSavingNotice = []
    {
        if (GameWindowBase* window = SavingNotice())
            window->Show();
    };
    SaveGameManager::Screens.hideSavingNotice = []
    {
        if (GameWindowBase* window = SavingNotice())
            window->Hide();
    };
    SaveGameManager::Screens.closeGameScreens = &CloseGameScreens;
}

void ClearSaveLoad()
{
    SaveGameManager::Screens.showSavingNotice = nullptr;
    SaveGameManager::Screens.hideSavingNotice = nullptr;
    SaveGameManager::Screens.closeGameScreens = nullptr;
}
} // namespace Game::ScreenHooks
