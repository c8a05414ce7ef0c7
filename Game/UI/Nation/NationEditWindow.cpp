#include "Game/UI/Nation/NationEditWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void NationEditWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetNationEditWindow(this);
}

SCRIPTRT_CLASS(NationEditWindow, "Game.dll", "Game", "NationEditWindow", GameWindowBase) {}
} // namespace Game
