/*
 * After its own refresh, a shown window passes the refresh on to the list window held in the
 * registry's slot.
 */
#include "Game/UI/Foundation/PanelRefreshWindow.h"

#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void PanelRefreshWindow::RefreshContent()
{
    GameWindowBase::RefreshContent();
    if (!IsShown())
        return;
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* list = panels != nullptr ? panels->GetItemListWindow() : nullptr;
    // The slot may hold a destroyed window, or this very window, which would then refresh itself
    // without end.
    if (VantoEngine::IsAlive(list) && list != this)
        list->RefreshItems();
}

SCRIPTRT_CLASS(PanelRefreshWindow, "Game.dll", "Game", "PanelRefreshWindow", GameWindowBase) {}
} // namespace Game
