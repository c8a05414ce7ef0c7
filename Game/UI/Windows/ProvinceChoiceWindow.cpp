/*
 * Enters the province choice window in its own panel manager slot; the panel manager must exist
 * before this runs.
 */
#include "Game/UI/Windows/ProvinceChoiceWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void ProvinceChoiceWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetProvinceChoiceWindow(this);
}

SCRIPTRT_CLASS(ProvinceChoiceWindow, "Game.dll", "Game", "ProvinceChoiceWindow", GameWindowBase) {}
} // namespace Game
