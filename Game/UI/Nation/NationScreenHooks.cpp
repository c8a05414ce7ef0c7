// The player's nation before the player: its stage period's choice in the level decision window, and
// its module window refreshed by an event's report.

#include "Game/Diplomacy/Events/EventReport.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Nation/NationLevelWindow.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
namespace
{
NationLevelWindow* LevelWindow()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window =
        dynamic_cast<NationLevelWindow*>(VantoEngine::IsAlive(panels) ? panels->GetNationLevelWindow() : nullptr);
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

// The player's stage period waiting for its answer: the level decision over the player, the clock stopped
// until an answer.
void ShowPeriodChoice(Nation* nation)
{
    if (NationLevelWindow* window = LevelWindow())
        window->ShowNation(nation);
}

void ClosePeriodChoice()
{
    if (NationLevelWindow* window = LevelWindow())
        window->ClosePeriodChoice();
}
} // namespace

void InstallNation()
{
    Nation::Screens.showPeriodChoice = &ShowPeriodChoice;
    Nation::Screens.closePeriodChoice = &ClosePeriodChoice;
    EventReport::Screens.refreshPanel = []
    {
        PanelManager* panels = PanelManager::GetInstance();
        GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetNationModuleWindow() : nullptr;
        if (VantoEngine::IsAlive(window))
            window->RefreshItems();
    };
}

void ClearNation()
{
    Nation::Screens.showPeriodChoice = nullptr;
    Nation::Screens.closePeriodChoice = nullptr;
    EventReport::Screens.refreshPanel = nullptr;
}
} // namespace Game::ScreenHooks
