#include "Game/UI/Nation/NationRecordWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"

namespace Game
{
namespace
{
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
    if (IsShown())
        RefreshItems();
    else if (!RecordQueue().HasWindow(this))
        Show();
}

void NationRecordWindow::ShowPeriodChoice(Nation* nation)
{
    ShowNation(nation);
    // Held now, in the period's first day step: the queue brings the window up in its next frame step,
    // and not one more day may pass before the choice. The time bar stays off until the window hides.
    HoldClock();
    HoldTimeButtons();
}

void NationRecordWindow::OnHiding()
{
    GameWindowBase::OnHiding();
    ReleaseClock();
    ReleaseTimeButtons();
}

void NationRecordWindow::ClosePeriodChoice()
{
    if (!HoldsClock())
        return;
    if (!IsShown())
        RecordQueue().RemoveWaitingWindow(this);
    Hide();
}

void NationRecordWindow::ApplyAndClose(int32_t kind)
{
    if (Nation::IsAlive(recordNation) && recordNation->HasPendingChoice())
    {
        // The hold goes back before the nation takes the choice, which may open a window of its own.
        ReleaseClock();
        recordNation->ApplyPendingChoice(kind);
    }
    Hide();
}

SCRIPTRT_CLASS(NationRecordWindow, "Game.dll", "Game", "NationRecordWindow", GameWindowBase) {}
} // namespace Game
