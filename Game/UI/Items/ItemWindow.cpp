/*
 * Puts the item window into its panel manager slot and opens whatever live item window that slot
 * holds on a given key.
 */
#include "Game/UI/Items/ItemWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/ManagedCasts.h"

namespace Game
{
void ItemWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetItemWindow(this);
}

void ItemWindow::OpenByKey(scriptrt::String* key)
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = panels != nullptr ? VantoEngine::TryCast<ItemWindow>(panels->GetItemWindow()) : nullptr;
    if (!VantoEngine::IsAlive(window))
        return;
    // Set before Show, so the key is in place when the window appears.
    window->shownKey = key;
    window->Show();
}

SCRIPTRT_CLASS(ItemWindow, "Game.dll", "Game", "ItemWindow", GameWindowBase) {}
} // namespace Game
