/*
 * Shows the customisation window registered with the panel manager when the button is clicked.
 */
#include "Game/UI/Nation/OpenNationCustomisationButton.h"

#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Nation/NationEditWindow.h"

namespace Game
{
void OpenNationCustomisationButton::OnClick()
{
    PanelManager* panels = PanelManager::GetInstance();
    // Both the manager and the window must be alive; otherwise the click has no effect.
    if (GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetNationEditWindow() : nullptr;
        VantoEngine::IsAlive(window))
        window->Show();
}

SCRIPTRT_CLASS(OpenNationCustomisationButton, "Game.dll", "Game", "OpenNationCustomisationButton",
               VantoEngine::NovaBehaviour)
{
    c.AddMethod<&OpenNationCustomisationButton::OnClick>("OnClick");
}
} // namespace Game
