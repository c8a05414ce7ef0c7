/*
 * Hands the nation detail window to the panel manager and declares its class to the script
 * runtime, adding no members.
 */
#include "Game/UI/Nation/NationDetailWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void NationDetailWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetNationDetailWindow(this);
}

SCRIPTRT_CLASS(NationDetailWindow, "Game.dll", "Game", "NationDetailWindow", GameWindowBase) {}
} // namespace Game
