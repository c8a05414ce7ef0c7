/*
 * Keeps the nation whose record is shown, brings the window up through the queue and passes the
 * player's choice on to that nation.
 */
#include "Game/UI/Nation/NationRecordWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Model/Nations/Nation.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/WindowQueue.h"
#include "Game/UI/Nation/NationLevelWindow.h"

namespace Game
{
namespace
{
PanelManager& RecordPanels()
{
    return Checked::Ref(PanelManager::GetInstance(), "the panel manager");
}
} // namespace

void NationRecordWindow::RegisterWithPanelManager()
{
    RecordPanels().SetNationRecordWindow(this);
}

void NationRecordWindow::ShowWithCallback(WindowCloseCallback* callback)
{
    GameWindowBase::ShowWithCallback(callback);
    RefreshItems();
}

void NationRecordWindow::ShowNation(Nation* nation)
{
    // Stored before anything else, so that a window already waiting in the queue refreshes for the
    // new nation when its turn comes.
    recordNation = nation;
    if (IsShown())
        RefreshItems();
    else if (!Checked::Ref(RecordPanels().GetWindowQueue(), "the window queue").HasWindow(this))
        Show();
}

void NationRecordWindow::ApplyAndClose(int32_t kind)
{
    if (Nation::IsAlive(recordNation) && recordNation->HasPendingChoice())
    {
        recordNation->ApplyPendingChoice(kind);
        // Answered here, the decision waiting behind this window would come up over a question gone.
        auto* level = dynamic_cast<NationLevelWindow*>(RecordPanels().GetNationLevelWindow());
        // The level window is closed only when it asks about this same nation; a question open for
        // another one stays.
        if (VantoEngine::IsAlive(level) && level->GetNation() == recordNation)
            level->ClosePeriodChoice();
    }
    Hide();
}

SCRIPTRT_CLASS(NationRecordWindow, "Game.dll", "Game", "NationRecordWindow", GameWindowBase) {}
} // namespace Game
