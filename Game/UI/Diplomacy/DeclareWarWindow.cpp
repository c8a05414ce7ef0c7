/*
 * Hands this window to the panel manager through a checked reference, and registers its type with
 * the script runtime.
 */
#include "Game/UI/Diplomacy/DeclareWarWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void DeclareWarWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetDeclareWarWindow(this);
}

SCRIPTRT_CLASS(DeclareWarWindow, "Game.dll", "Game", "DeclareWarWindow", GameWindowBase) {}
} // namespace Game
