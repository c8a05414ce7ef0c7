/*
 * Enters the province picker window in its own panel manager slot; the panel manager must exist
 * before this runs.
 */
#include "Game/UI/Windows/ProvincePickerWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void ProvincePickerWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetProvincePickerWindow(this);
}

SCRIPTRT_CLASS(ProvincePickerWindow, "Game.dll", "Game", "ProvincePickerWindow", GameWindowBase) {}
} // namespace Game
