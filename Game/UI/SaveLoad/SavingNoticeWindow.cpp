/*
 * Places the saving notice in the panel manager's own slot for it, so other code can fetch the
 * window from there.
 */
#include "Game/UI/SaveLoad/SavingNoticeWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void SavingNoticeWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetSavingNoticeWindow(this);
}

SCRIPTRT_CLASS(SavingNoticeWindow, "Game.dll", "Game", "SavingNoticeWindow", GameWindowBase) {}
} // namespace Game
