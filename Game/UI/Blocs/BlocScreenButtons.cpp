#include "Game/UI/Blocs/BlocScreenButtons.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void BlocScreenButtons::OpenBlocWindow()
{
    BlocWindow::OpenForPlayer();
}

void BlocScreenButtons::ToggleIntegrationWindow()
{
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    GameWindowBase& window = Checked::Ref(panels.GetIntegrationWindow(), "the integration window");
    if (window.IsShown())
        window.Hide();
    else
        window.Show();
}

SCRIPTRT_CLASS(BlocScreenButtons, "Game.dll", "Game", "BlocScreenButtons", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&BlocScreenButtons::OpenBlocWindow>("OpenBlocWindow");
    c.AddMethod<&BlocScreenButtons::ToggleIntegrationWindow>("ToggleIntegrationWindow");
}
} // namespace Game
