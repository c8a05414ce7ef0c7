/*
 * Turns a tap into one AddStandardFunds call on the player nation's state set, once the button's
 * own checks have passed. Without a session, a living player nation or a state set the tap does
 * nothing.
 */
#include "Game/UI/Nation/StandardFundsButton.h"

#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Nations/NationStateSet.h"
#include "Game/Model/Session/GameSession.h"

namespace Game
{
void StandardFundsButton::OnClick()
{
    if (!IsActive() || !IsClickAllowed())
        return;
    GameSession* session = GameSession::GetCurrent();
    Nation* player = session != nullptr ? session->GetPlayerNation() : nullptr;
    NationStateSet* set = Nation::IsAlive(player) ? player->GetStateSet() : nullptr;
    if (set != nullptr)
        set->AddStandardFunds();
}

SCRIPTRT_CLASS(StandardFundsButton, "Game.dll", "Game", "StandardFundsButton", GameButton)
{
    c.AddMethod<&StandardFundsButton::OnClick>("OnClick");
}
} // namespace Game
