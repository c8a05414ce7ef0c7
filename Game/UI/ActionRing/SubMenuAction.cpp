/*
 * Swaps one ring for another on a click: the centre is read before the own ring hides, and the
 * second ring then opens on that same point.
 */
#include "Game/UI/ActionRing/SubMenuAction.h"

#include "Game/UI/ActionRing/MapActionMenu.h"

namespace Game
{
void SubMenuAction::OnClick()
{
    if (!VantoEngine::IsAlive(subRing) || !VantoEngine::IsAlive(menu))
        return;
    const VantoEngine::Vector3 centre = menu->GetCentre();
    menu->HideAll();
    subRing->OpenAt(centre.x, centre.y, centre.z);
}

SCRIPTRT_CLASS(SubMenuAction, "Game.dll", "Game", "SubMenuAction", MapActionButton)
{
    using Self = SubMenuAction;
    c.AddField("subRing", &Self::subRing);
    c.AddMethod<&Self::OnClick>("OnClick");
}
} // namespace Game
