// The council's messages as popups, and its window opened for its notices.

#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/RuleListButton.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
void InstallCouncil()
{
    ResolutionManager::Screens.showMessage = [](scriptrt::String* title, scriptrt::String* message, int32_t,
                                                int32_t icon) { Message(nullptr, title, message, icon); };
    ResolutionManager::Screens.openCouncilPanel = []
    {
        if (GameWindowBase* panel = RuleListButton::GetRuleListPanel())
            panel->Show();
    };
}

void ClearCouncil()
{
    ResolutionManager::Screens.showMessage = nullptr;
    ResolutionManager::Screens.openCouncilPanel = nullptr;
}
} // namespace Game::ScreenHooks
