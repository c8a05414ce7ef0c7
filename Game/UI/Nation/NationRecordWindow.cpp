#include "Game/UI/Nation/NationRecordWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"

namespace Game
{
namespace
{
GameClock& RecordClock()
{
    return Checked::Ref(Checked::Ref(GameSession::GetCurrent(), "the game session").GetClock(), "the clock");
}

WindowQueue& RecordQueue()
{
    PanelManager& panels = Checked::Ref(PanelManager::GetInstance(), "the panel manager");
    return Checked::Ref(panels.GetWindowQueue(), "the window queue");
}
} // namespace

void NationRecordWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetNationRecordWindow(this);
}

bool NationRecordWindow::IsUp()
{
    return IsShown() || RecordQueue().HasWindow(this);
}

void NationRecordWindow::ShowWithCallback(WindowCloseCallback* callback)
{
    GameWindowBase::ShowWithCallback(callback);
    RefreshItems();
}

void NationRecordWindow::ShowNation(Nation* nation)
{
    recordNation = nation;
    clockKeptStopped = false;
    if (IsShown())
        RefreshItems();
    else if (!RecordQueue().HasWindow(this))
        Show();
}

void NationRecordWindow::ShowPeriodChoice(Nation* nation)
{
    GameClock& clock = RecordClock();
    // Shown again over its own stop (a second call while it is up), the stop is still its own.
    const bool keptStopped = clock.IsPaused() && (!IsUp() || clockKeptStopped);
    ShowNation(nation);
    clockKeptStopped = keptStopped;
    // Stopped now, in the period's first day step: the queue brings the window up in its next frame
    // step, and not one more day may pass before the choice.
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
    if (!IsShown())
        RecordQueue().RemoveWaitingWindow(this);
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
