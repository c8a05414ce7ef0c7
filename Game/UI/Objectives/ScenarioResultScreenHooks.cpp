// The end of a scenario in the result window.

#include "Game/Data/ScenarioEnding.h"
#include "Game/UI/Objectives/ScenarioResultWindow.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
void InstallScenarioResult()
{
    ScenarioEnding::Screens.showResult = [](ScenarioEnding* ending, bool won, bool checkAchievements)
    {
        if (ScenarioResultWindow* window = ScenarioResultWindow::Registered())
            window->Show(ending, won, checkAchievements);
    };
}

void ClearScenarioResult()
{
    ScenarioEnding::Screens.showResult = nullptr;
}
} // namespace Game::ScreenHooks
