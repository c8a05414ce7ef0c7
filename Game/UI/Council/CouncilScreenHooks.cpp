// The council's messages as popups, and its window opened for its notices.

#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/LobbyResultWindow.h"
#include "Game/UI/Council/RuleListButton.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/ScreenHookFamilies.h"

namespace Game::ScreenHooks
{
// The functions capture nothing and look their windows up when called, so a window need not exist
// yet at installation and may be replaced later.
void InstallCouncil()
{
    // The third argument is dropped; title, message and icon are passed on.
    ResolutionManager::Screens.showMessage = [](scriptrt::String* title, scriptrt::String* message, int32_t,
                                                int32_t icon) { Message(nullptr, title, message, icon); };
    ResolutionManager::Screens.openCouncilPanel = []
    {
        if (GameWindowBase* panel = RuleListButton::GetRuleListPanel())
            panel->Show();
    };
    ResolutionManager::Screens.openLobbyPanel = [](Resolution* resolution)
    {
        // The cast gives null for a missing window or one of another type, and the result is then
        // not shown.
        if (auto* window = dynamic_cast<LobbyResultWindow*>(
                Checked::Ref(PanelManager::GetInstance(), "the panel manager").GetLobbyResultWindow()))
            window->ShowResult(resolution);
    };
}

// Resets each hook that InstallCouncil sets; a hook added there needs its line here.
void ClearCouncil()
{
    ResolutionManager::Screens.showMessage = nullptr;
    ResolutionManager::Screens.openCouncilPanel = nullptr;
    ResolutionManager::Screens.openLobbyPanel = nullptr;
}
} // namespace Game::ScreenHooks
