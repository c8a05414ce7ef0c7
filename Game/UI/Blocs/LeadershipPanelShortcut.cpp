#include "Game/UI/Blocs/LeadershipPanelShortcut.h"

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
bool LeadershipPanelShortcut::Open()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = panels != nullptr ? panels->GetIntegrationWindow() : nullptr;
    if (!VantoEngine::IsAlive(window))
        return false;
    if (window->IsShown())
        return true;
    // Hidden, a toggle shows it; a window held back (a locked queue) stays hidden and says so.
    window->Toggle();
    return window->IsShown();
}

SCRIPTRT_CLASS(LeadershipPanelShortcut, "Game.dll", "Game", "LeadershipPanelShortcut", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&LeadershipPanelShortcut::OnClick>("OnClick");
}
} // namespace Game
