/*
 * Puts this window into the panel manager's bloc map slot, reaching the manager through
 * Checked::Ref under a readable name.
 */
#include "Game/UI/Blocs/BlocMapWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void BlocMapWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetBlocMapWindow(this);
}

SCRIPTRT_CLASS(BlocMapWindow, "Game.dll", "Game", "BlocMapWindow", GameWindowBase) {}
} // namespace Game
