/*
 * Refreshes the widgets of the Economy screen and opens the level decision for the player's
 * nation.
 */
#include "Game/UI/Nation/EconomyPanel.h"

#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ShownNationWidget.h"
#include "Game/UI/Nation/NationLevelWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/ManagedCasts.h"

namespace Game
{
void EconomyPanel::RefreshWidgets()
{
    // Reaches only widgets below this object, so a row placed elsewhere would not be refreshed.
    ShownNationWidget::RefreshAllBelow(*this);
}

void EconomyPanel::OpenLevelDecision()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window =
        panels != nullptr ? VantoEngine::TryCast<NationLevelWindow>(panels->GetNationLevelWindow()) : nullptr;
    Nation* player = GameSession::GetPlayerNationStatic();
    // The session's player nation is used, whichever nation the screen shows. Without it or a live
    // window the click does nothing.
    if (VantoEngine::IsAlive(window) && player != nullptr)
        window->ShowNation(player);
}

SCRIPTRT_CLASS(EconomyPanel, "Game.dll", "Game", "EconomyPanel", NationComponent)
{
    c.AddMethod<&EconomyPanel::OnEnable>("OnEnable");
    c.AddMethod<&EconomyPanel::OpenLevelDecision>("OpenLevelDecision");
}
} // namespace Game
