/*
 * Opens the Stages screen and brings it up to date. StagesWindowButton finds the window through
 * the panel manager, where RegisterWithPanelManager puts it, and shows it; OnShowing then
 * refreshes the figures and the cards.
 */
#include "Game/UI/Nation/StagesWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Nation/StageListPanel.h"
#include "Game/UI/Nation/StageSummaryPanel.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void StagesWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetStagesWindow(this);
}

void StagesWindow::OnShowing()
{
    if (VantoEngine::IsAlive(summary))
        summary->Refresh();
    // FollowPlayer and not Refresh, since the player or the item module may have changed while the
    // window was closed; it refreshes the cards too.
    if (VantoEngine::IsAlive(ladder))
        ladder->FollowPlayer();
}

void StagesWindowButton::OnClick()
{
    PanelManager* panels = PanelManager::GetInstance();
    GameWindowBase* window = VantoEngine::IsAlive(panels) ? panels->GetStagesWindow() : nullptr;
    // Checked before anything is hidden, so the holding window stays open when there is no screen
    // to replace it.
    if (!VantoEngine::IsAlive(window))
        return;
    GameWindowBase::HideWindowHolding(*this, window);
    if (!window->IsShown())
        window->Show();
}

SCRIPTRT_CLASS(StagesWindow, "Game.dll", "Game", "StagesWindow", GameWindowBase)
{
    c.AddField("summary", &StagesWindow::summary);
    c.AddField("ladder", &StagesWindow::ladder);
}

SCRIPTRT_CLASS(StagesWindowButton, "Game.dll", "Game", "StagesWindowButton", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&StagesWindowButton::OnEnable>("OnEnable");
    c.AddMethod<&StagesWindowButton::OnClick>("OnClick");
}
} // namespace Game
