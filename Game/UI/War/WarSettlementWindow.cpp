/*
 * Hands this window to the panel manager, whose instance passes through Checked::Ref before the
 * window is set on it.
 */
#include "Game/UI/War/WarSettlementWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void WarSettlementWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetWarSettlementWindow(this);
}

SCRIPTRT_CLASS(WarSettlementWindow, "Game.dll", "Game", "WarSettlementWindow", GameWindowBase) {}
} // namespace Game
