/*
 * Keeps a HUD button's visibility in step with the player's standing and turns its press into the
 * record window on the player's nation. The tooltip timer's update drives Refresh, which asks
 * IsAvailable again each time. OnPress looks up the filter, the mode, the panels and the player
 * afresh and gives up quietly when one is absent.
 */
#include "Game/UI/Nation/NationActionButton.h"

#include "Game/Diplomacy/Blocs/Bloc.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Rules/Map/MapModeController.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Map/MapModeFilter.h"
#include "Game/UI/Nation/NationRecordWindow.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
bool NationActionButton::IsAvailable()
{
    Nation* player = GameSession::GetPlayerNationStatic();
    if (player == nullptr)
        return false;
    const Bloc* bloc = player->GetBloc();
    // A leader passes with a single province. Otherwise the count decides: 1 gives false, 2 gives
    // true.
    if (bloc != nullptr && bloc->GetLeader() == player)
        return true;
    return player->GetProvinces().size() > 1;
}

void NationActionButton::Refresh()
{
    if (VantoEngine::IsAlive(target))
        SetActiveIfChanged(target, IsAvailable());
}

void NationActionButton::UpdateTooltipTimer()
{
    NationComponent::UpdateTooltipTimer();
    Refresh();
}

void NationActionButton::OnPress()
{
    MapModeFilter* filter = GetMapModeFilter();
    const MapModeController* modes = MapModeController::GetCurrent();
    if (!VantoEngine::IsAlive(filter) || modes == nullptr || !filter->IsActiveInMode(modes->GetMode()))
        return;
    PanelManager* panels = PanelManager::GetInstance();
    // The cast yields null for a panel of another type, which the liveness check below then
    // rejects.
    auto* window = panels != nullptr ? dynamic_cast<NationRecordWindow*>(panels->GetNationRecordWindow()) : nullptr;
    if (Nation* player = GameSession::GetPlayerNationStatic(); VantoEngine::IsAlive(window) && player != nullptr)
        window->ShowNation(player);
}

SCRIPTRT_CLASS(NationActionButton, "Game.dll", "Game", "NationActionButton", NationComponent)
{
    c.AddField("target", &NationActionButton::target);
    c.AddMethod<&NationActionButton::OnPress>("OnPress");
}
} // namespace Game
