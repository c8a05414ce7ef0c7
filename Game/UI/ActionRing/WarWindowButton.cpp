/*
 * Refresh looks up the war between the player and the focused nation and keeps it; OnClick acts on
 * that kept war and does not search again, so a click depends on the last Refresh.
 */
#include "Game/UI/ActionRing/WarWindowButton.h"

#include "Game/Diplomacy/Wars/War.h"
#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarManager.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/War/WarWindow.h"

namespace Game
{
void WarWindowButton::Refresh()
{
    const WarManager* wars = session != nullptr ? session->GetWarManager() : nullptr;
    Nation* player = GetPlayerNation();
    Nation* focused = GetFocusedNation();
    war = wars != nullptr && player != nullptr && focused != nullptr ? wars->FindWar(player, focused) : nullptr;
    const WarFront* link = war != nullptr ? war->GetLink() : nullptr;
    visible = link != nullptr && link->GetState() != FrontState::Closed;
}

void WarWindowButton::OnClick()
{
    // The sound comes before the checks, so a locked button clicks audibly too.
    PlayClickSound();
    if (locked || war == nullptr)
        return;
    WarFront* link = war->GetLink();
    if (link == nullptr)
    {
        // This click ends with the link made; showing the window takes another click, on a front
        // that is fighting.
        war->CreateLink(0);
        return;
    }
    if (link->GetState() != FrontState::Fighting)
        return;
    if (WarWindow* window = WarWindow::Find(false))
        window->ShowLink(link);
}

SCRIPTRT_CLASS(WarWindowButton, "Game.dll", "Game", "WarWindowButton", MapActionButton)
{
    using Self = WarWindowButton;
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
