/*
 * Rebuilds the rows and the upkeep figure whenever the screen is about to show, and gives a button
 * that swaps the window it sits in for this screen, found through the slot the screen takes in the
 * panel manager.
 */
#include "Game/UI/Items/ItemTreeScreen.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Items/ItemTreePanel.h"
#include "Game/UI/Items/ItemUpkeepLabel.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void ItemTreeScreen::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetItemTreeScreen(this);
}

void ItemTreeScreen::OnShowing()
{
    if (VantoEngine::IsAlive(container))
        container->RefreshRows();
    if (VantoEngine::IsAlive(upkeepLabel))
        upkeepLabel->Refresh();
}

void ItemTreeScreenButton::OnClick()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetItemTreeScreen() : nullptr;
    // Checked before anything is hidden: with no live screen to open, the click leaves the
    // button's own window up.
    if (!VantoEngine::IsAlive(window))
        return;
    GameWindowBase::HideWindowHolding(*this, window);
    if (!window->IsShown())
        window->Show();
}

SCRIPTRT_CLASS(ItemTreeScreen, "Game.dll", "Game", "ItemTreeScreen", GameWindowBase)
{
    c.AddField("container", &ItemTreeScreen::container);
    c.AddField("upkeepLabel", &ItemTreeScreen::upkeepLabel);
}

SCRIPTRT_CLASS(ItemTreeScreenButton, "Game.dll", "Game", "ItemTreeScreenButton", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&ItemTreeScreenButton::OnClick>("OnClick");
}
} // namespace Game
