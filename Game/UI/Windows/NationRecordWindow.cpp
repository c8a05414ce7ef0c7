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
    clockKeptStopped = false;
    Show();
    RefreshItems();
}

void NationRecordWindow::ShowPeriodChoice(Nation* nation)
{
    GameClock& clock = RecordClock();
    // Shown again over its own stop (a second call while it is up), the stop is still its own.
    const bool keptStopped = clock.IsPaused() && (!IsShown() || clockKeptStopped);
    ShowNation(nation);
    clockKeptStopped = keptStopped;
    clock.Pause();
    // The period choice holds the time bar off until the window hides.
    HoldTimeButtons();
}

void NationRecordWindow::OnHiding()
{
    GameWindowBase::OnHiding();
    ReleaseTimeButtons();
}

void NationRecordWindow::ClosePeriodChoice()
{
    if (!holdsTimeButtons)
        return;
    clockKeptStopped = false;
    Hide();
}

void NationRecordWindow::ApplyAndClose(int32_t kind)
{
    if (Nation::IsAlive(recordNation) && recordNation->HasPendingChoice())
    {
        if (!clockKeptStopped)
            RecordClock().Resume();
        clockKeptStopped = false;
        recordNation->ApplyPendingChoice(kind);
    }
    Hide();
}

SCRIPTRT_CLASS(NationRecordWindow, "Game.dll", "Game", "NationRecordWindow", GameWindowBase) {}
} // namespace Game
