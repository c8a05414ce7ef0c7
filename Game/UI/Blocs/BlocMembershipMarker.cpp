/*
 * Polls the player's nation whenever the tooltip timer is updated, after the base class has done
 * its own timer work. hadBloc carries the last answer from one call to the next.
 */
#include "Game/UI/Blocs/BlocMembershipMarker.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "UILibrary/Layout/LayoutGroup.h"
#include "UILibrary/Layout/LayoutRebuildJob.h"

namespace Game
{
void BlocMembershipMarker::Refresh()
{
    if (!VantoEngine::IsAlive(marker))
        return;
    const Nation* player = GameSession::GetPlayerNationStatic();
    const bool hasBloc = player != nullptr && player->GetBloc() != nullptr;
    // Switched before the rebuild below, so that the layout is computed with the mark's new state.
    SetActiveIfChanged(marker, hasBloc);
    if (hasBloc == hadBloc)
        return;
    // Stored before the parent is examined, so a parent without a layout group also counts as
    // handled and isn't searched again until membership next changes.
    hadBloc = hasBloc;
    VantoEngine::Transform* parent = marker->get_transform()->get_parent();
    if (parent == nullptr || !VantoEngine::IsAlive(parent->GetComponent<VantoEngine::UI::LayoutGroup>()))
        return;
    VantoEngine::UI::LayoutRebuildJob::RebuildNow(static_cast<VantoEngine::RectTransform*>(parent));
}

void BlocMembershipMarker::UpdateTooltipTimer()
{
    NationComponent::UpdateTooltipTimer();
    Refresh();
}

SCRIPTRT_CLASS(BlocMembershipMarker, "Game.dll", "Game", "BlocMembershipMarker", NationComponent)
{
    c.AddField("marker", &BlocMembershipMarker::marker);
    c.AddField("hadBloc", &BlocMembershipMarker::hadBloc);
}
} // namespace Game
