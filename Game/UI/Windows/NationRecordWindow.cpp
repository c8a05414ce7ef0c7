#include "Game/UI/Windows/NationRecordWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
void NationRecordWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetNationRecordWindow(this);
}

void NationRecordWindow::ShowNation(Nation* nation)
{
    recordNation = nation;
    Show();
    RefreshItems();
}

void NationRecordWindow::ApplyAndClose(int32_t kind)
{
    if (Nation::IsAlive(recordNation) && recordNation->HasPendingChoice())
    {
        Checked::Ref(Checked::Ref(GameSession::GetCurrent(), "the game session").GetClock(), "the clock").Resume();
        recordNation->ApplyPendingChoice(kind);
    }
    Hide();
}

SCRIPTRT_CLASS(NationRecordWindow, "Game.dll", "Game", "NationRecordWindow", GameWindowBase) {}
} // namespace Game
