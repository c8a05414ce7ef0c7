#include "Game/UI/Items/ItemTreeWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void ItemTreeWindow::RegisterWithPanelManager()
{
    // The registry's zoomable item view is this window.
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetItemMapWindow(this);
}

void ItemTreeWindow::FocusOnKey(scriptrt::String* key)
{
    focusedKey = key;
    Show();
}

SCRIPTRT_CLASS(ItemTreeWindow, "Game.dll", "Game", "ItemTreeWindow", GameWindowBase) {}
} // namespace Game
