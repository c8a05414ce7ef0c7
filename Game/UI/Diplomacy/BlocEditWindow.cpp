/*
 * Enters this window in the panel manager's registry; the manager must exist first. Everything
 * else comes from GameWindowBase.
 */
#include "Game/UI/Diplomacy/BlocEditWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void BlocEditWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetBlocEditWindow(this);
}

SCRIPTRT_CLASS(BlocEditWindow, "Game.dll", "Game", "BlocEditWindow", GameWindowBase) {}
} // namespace Game
