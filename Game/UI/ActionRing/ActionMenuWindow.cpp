/*
 * Publishes the action menu window and its nation and province rings through the panel manager,
 * and describes its three ring fields to the script runtime.
 */
#include "Game/UI/ActionRing/ActionMenuWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/ActionRing/MapActionMenu.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void ActionMenuWindow::RegisterWithPanelManager()
{
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    panels.SetActionMenuWindow(this);
    // Rings are passed as they stand, null if unassigned; contextRing gets no slot here, as the
    // rings' "More" buttons hold it as subRing.
    panels.SetNationRing(nationRing);
    panels.SetProvinceRing(provinceRing);
}

SCRIPTRT_CLASS(ActionMenuWindow, "Game.dll", "Game", "ActionMenuWindow", GameWindowBase)
{
    c.AddField("nationRing", &ActionMenuWindow::nationRing);
    c.AddField("provinceRing", &ActionMenuWindow::provinceRing);
    c.AddField("contextRing", &ActionMenuWindow::contextRing);
}
} // namespace Game
