/*
 * Shows the panel manager's province choice window on a click, without setting nations or kind,
 * and does nothing while the button is inactive, the click is not allowed or the window is gone.
 */
#include "Game/UI/Provinces/OpenWindowButton.h"

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void OpenWindowButton::OnClick()
{
    if (!IsActive() || !IsClickAllowed())
        return;
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetProvinceChoiceWindow() : nullptr;
    if (VantoEngine::IsAlive(window))
        window->Show();
}

SCRIPTRT_CLASS(OpenWindowButton, "Game.dll", "Game", "OpenWindowButton", GameButton)
{
    c.AddMethod<&OpenWindowButton::OnClick>("OnClick");
}
} // namespace Game
