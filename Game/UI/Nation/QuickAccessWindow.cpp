/*
 * Turns each button press into the showing of another window. Two handlers take their window out
 * of a panel manager slot, checking first the manager and then the slot on every press, while the
 * third leaves the whole job to the bloc window's own static opener.
 */
#include "Game/UI/Nation/QuickAccessWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
namespace
{
PanelManager& Panels()
{
    return Checked::Ref(PanelManager::GetInstance(), "the panel manager");
}
} // namespace

void QuickAccessWindow::OpenManagerListWindow()
{
    Checked::Ref(Panels().GetManagerListWindow(), "the manager list window").Show();
}

void QuickAccessWindow::OpenListItemDetailWindow()
{
    Checked::Ref(Panels().GetListItemDetailWindow(), "the list item detail window").Show();
}

void QuickAccessWindow::OpenBlocWindow()
{
    BlocWindow::OpenForPlayer();
}

SCRIPTRT_CLASS(QuickAccessWindow, "Game.dll", "Game", "QuickAccessWindow", GameWindowBase)
{
    c.AddMethod<&QuickAccessWindow::OpenManagerListWindow>("OpenManagerListWindow");
    c.AddMethod<&QuickAccessWindow::OpenListItemDetailWindow>("OpenListItemDetailWindow");
    c.AddMethod<&QuickAccessWindow::OpenBlocWindow>("OpenBlocWindow");
}
} // namespace Game
