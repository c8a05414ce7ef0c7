#include "Game/UI/Blocs/BlocWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void BlocWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetBlocWindow(this);
}

void BlocWindow::SetBloc(Bloc* bloc)
{
    shownBloc = bloc;
    RefreshItems();
}

SCRIPTRT_CLASS(BlocWindow, "Game.dll", "Game", "BlocWindow", GameWindowBase) {}
} // namespace Game
