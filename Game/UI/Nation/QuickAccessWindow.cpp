#include "Game/UI/Nation/QuickAccessWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Blocs/BlocWindow.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/ManagedCasts.h"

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
    Nation* player = Checked::Ref(GameSession::GetCurrent(), "the game session").GetPlayerNation();
    Bloc* bloc = Nation::IsAlive(player) ? player->GetBloc() : nullptr;
    if (bloc == nullptr)
        return;
    auto& window = Checked::Ref(VantoEngine::TryCast<BlocWindow>(Panels().GetBlocWindow()), "the bloc window");
    window.SetBloc(bloc);
    window.Show();
}

SCRIPTRT_CLASS(QuickAccessWindow, "Game.dll", "Game", "QuickAccessWindow", GameWindowBase)
{
    c.AddMethod<&QuickAccessWindow::OpenManagerListWindow>("OpenManagerListWindow");
    c.AddMethod<&QuickAccessWindow::OpenListItemDetailWindow>("OpenListItemDetailWindow");
    c.AddMethod<&QuickAccessWindow::OpenBlocWindow>("OpenBlocWindow");
}
} // namespace Game
