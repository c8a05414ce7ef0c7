/*
 * Finds the tree window through the panel manager, closes the window the button sits in, then
 * shows the tree; without a live manager or tree the click does nothing.
 */
#include "Game/UI/Items/ItemTreeWindowButton.h"

#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemTreeWindow.h"

namespace Game
{
void ItemTreeWindowButton::OnClick()
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* tree =
        VantoEngine::IsAlive(panels) ? VantoEngine::TryCast<ItemTreeWindow>(panels->GetItemMapWindow()) : nullptr;
    if (!VantoEngine::IsAlive(tree))
        return;
    GameWindowBase::HideWindowHolding(*this, tree);
    // A tree already up is not shown a second time.
    if (!tree->IsShown())
        tree->Show();
}

SCRIPTRT_CLASS(ItemTreeWindowButton, "Game.dll", "Game", "ItemTreeWindowButton", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&ItemTreeWindowButton::OnEnable>("OnEnable");
    c.AddMethod<&ItemTreeWindowButton::OnClick>("OnClick");
}
} // namespace Game
