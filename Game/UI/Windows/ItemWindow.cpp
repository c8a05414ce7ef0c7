/*
 * Enters the item window in its panel manager slot, which needs the panel manager to exist by
 * then.
 */
#include "Game/UI/Windows/ItemWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void ItemWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetItemWindow(this);
}

SCRIPTRT_CLASS(ItemWindow, "Game.dll", "Game", "ItemWindow", GameWindowBase) {}
} // namespace Game
