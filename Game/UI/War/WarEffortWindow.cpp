/*
 * Keeps the war-effort window reachable through the panel registry and passes refreshes on to its
 * panels. Showing and hiding it sets and clears the covered state of the war window, so the two
 * handlers must stay paired. The button finds the window through the same registry, closes the
 * window it sits in and then toggles the target.
 */
#include "Game/UI/War/WarEffortWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/PlayerPanelBase.h"
#include "Game/UI/War/WarWindow.h"
#include "Shims/ScriptRuntime/ScriptRuntime.h"

namespace Game
{
void WarEffortWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetWarEffortWindow(this);
}

WarEffortWindow* WarEffortWindow::Find()
{
    PanelManager* panels = PanelManager::GetInstance();
    // The registry slot is read as a GameWindowBase by the button below, so the cast yields null
    // if another kind of window is held there.
    auto* window =
        VantoEngine::IsAlive(panels) ? dynamic_cast<WarEffortWindow*>(panels->GetWarEffortWindow()) : nullptr;
    return VantoEngine::IsAlive(window) ? window : nullptr;
}

void WarEffortWindow::RefreshContent()
{
    // A missing list ends the loop at once, and entries that are null or destroyed are skipped, so
    // one lost panel does not stop the others from refreshing.
    for (int32_t i = 0; panels != nullptr && i < panels->Count(); ++i)
        if (PlayerPanelBase* panel = (*panels)[i]; VantoEngine::IsAlive(panel))
            panel->RefreshIfActive();
}

void WarEffortWindow::OnShowing()
{
    if (WarWindow* war = WarWindow::Find(true))
        war->SetCovered(true);
}

void WarEffortWindow::OnHiding()
{
    if (WarWindow* war = WarWindow::Find(false))
        war->SetCovered(false);
}

void WarEffortButton::OnClick()
{
    PanelManager* registry = PanelManager::GetInstance();
    GameWindowBase* window = registry != nullptr ? registry->GetWarEffortWindow() : nullptr;
    // Checked before anything is hidden, so a click without a target window leaves the current one
    // open.
    if (!VantoEngine::IsAlive(window))
        return;
    GameWindowBase::HideWindowHolding(*this, window);
    // A second click closes the window again, since this toggles rather than shows.
    window->Toggle();
}

SCRIPTRT_CLASS(WarEffortWindow, "Game.dll", "Game", "WarEffortWindow", GameWindowBase)
{
    c.AddField("panels", &WarEffortWindow::panels);
    c.AddField("rankingList", &WarEffortWindow::rankingList);
}

SCRIPTRT_CLASS(WarEffortButton, "Game.dll", "Game", "WarEffortButton", VantoEngine::NovaBehaviour)
{
    c.AddMethod<&WarEffortButton::OnClick>("OnClick");
}
} // namespace Game
