#include "Game/UI/Windows/NationRecordWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/PanelManager.h"

namespace Game
{
namespace
{
GameClock& RecordClock()
{
    return Checked::Ref(Checked::Ref(GameSession::GetCurrent(), "the game session").GetClock(), "the clock");
}
} // namespace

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

void NationRecordWindow::ShowPeriodChoice(Nation* nation)
{
    GameClock& clock = RecordClock();
    // Shown again while it holds the clock (a load over the open window), it still holds it.
    if (!clockHeld || !IsShown())
        clockHeld = !clock.IsPaused();
    ShowNation(nation);
    clock.Pause();
}

void NationRecordWindow::ApplyAndClose(int32_t kind)
{
    if (Nation::IsAlive(recordNation) && recordNation->HasPendingChoice())
    {
        if (clockHeld)
            RecordClock().Resume();
        clockHeld = false;
        recordNation->ApplyPendingChoice(kind);
    }
    Hide();
}

SCRIPTRT_CLASS(NationRecordWindow, "Game.dll", "Game", "NationRecordWindow", GameWindowBase) {}
} // namespace Game
