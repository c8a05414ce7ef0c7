/*
 * Binds the war window's panels to one front and guards when the window may close. ShowFront hands
 * the front to the deployment panels, and RefreshContent then reads each side's active operation
 * into its order panel. Locking makes the deployment panels read-only, and unlocking refreshes a
 * shown window.
 */
#include "Game/UI/Windows/WarWindow.h"

#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Windows/FrontActionWindow.h"
#include "Game/UI/Windows/FrontOrderPanel.h"
#include "Game/UI/Windows/UnitDeploymentPanel.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace Game
{
WarWindow* WarWindow::Find(bool shownOnly)
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = VantoEngine::IsAlive(panels) ? dynamic_cast<WarWindow*>(panels->GetWarWindow()) : nullptr;
    // A registered window that has been destroyed, or is of another type, counts as none.
    return VantoEngine::IsAlive(window) && (!shownOnly || window->IsShown()) ? window : nullptr;
}

void WarWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetWarWindow(this);
}

void WarWindow::ShowFront(WarFront* front)
{
    link = front;
    // The deployment panels get their front only here; RefreshContent updates just the order
    // panels.
    for (UnitDeploymentPanel* panel : {firstDeploymentPanel, secondDeploymentPanel})
        if (VantoEngine::IsAlive(panel))
            panel->SetLink(front);
    if (VantoEngine::IsAlive(actionWindow))
        actionWindow->SetWarWindow(this);
    Show();
    RefreshContent();
}

void WarWindow::RefreshContent()
{
    // Without a front the order panels stay as they are.
    if (link == nullptr)
        return;
    SetPanelOrder(firstOrderPanel, link->GetFirstSide()->GetActiveOperation(), true);
    // A front may have no second side; its order panel then gets null and is switched off.
    SetPanelOrder(secondOrderPanel,
                  link->GetSecondSide() != nullptr ? link->GetSecondSide()->GetActiveOperation() : nullptr, true);
}

void WarWindow::SetPanelOrder(FrontOrderPanel* panel, WarOperation* order, bool show)
{
    if (!VantoEngine::IsAlive(panel))
        return;
    NationComponent::SetActiveIfChanged(panel->get_gameObject(), order != nullptr && show);
    // A null order is passed on too, so a hidden panel doesn't keep a finished operation. An
    // unchanged order is only refreshed, because its details may have moved on.
    if (panel->GetOrder() != order)
        panel->SetOrder(order);
    else
        panel->Refresh();
}

void WarWindow::SetLocked(bool value)
{
    locked = value;
    for (UnitDeploymentPanel* panel : {firstDeploymentPanel, secondDeploymentPanel})
    {
        if (!VantoEngine::IsAlive(panel))
            continue;
        panel->SetReadOnly(value);
        // An amount window left open would still offer a change that the read-only panel no longer
        // allows.
        if (value)
            panel->HideAmountWindow();
    }
    // What was decided while locked (an order given, an order cancelled) shows at once.
    if (!value && IsShown())
        RefreshContent();
}

void WarWindow::HideAmountWindows()
{
    for (UnitDeploymentPanel* panel : {firstDeploymentPanel, secondDeploymentPanel})
        if (VantoEngine::IsAlive(panel))
            panel->HideAmountWindow();
}

void WarWindow::CloseIfAllowed()
{
    // These conditions bind only this way of closing; a direct Hide skips them.
    if (locked || busy || (VantoEngine::IsAlive(actionWindow) && actionWindow->IsOpen()))
        return;
    Hide();
}

void WarWindow::OpenActions()
{
    const GameSession* session = GameSession::GetCurrent();
    // The side is null without a front or a session, or when the player's nation has no side in
    // this front; the action window then stays closed.
    FrontSide* side = link != nullptr && session != nullptr ? link->GetSideOf(session->GetPlayerNation()) : nullptr;
    if (side == nullptr || !VantoEngine::IsAlive(actionWindow) || actionWindow->IsOpen())
        return;
    // Set before Open, so the action window knows its war window from the start.
    actionWindow->SetWarWindow(this);
    actionWindow->Open(side);
}

SCRIPTRT_CLASS(WarWindow, "Game.dll", "Game", "WarWindow", GameWindowBase)
{
    using Self = WarWindow;
    c.AddField("firstDeploymentPanel", &Self::firstDeploymentPanel);
    c.AddField("secondDeploymentPanel", &Self::secondDeploymentPanel);
    c.AddField("firstOrderPanel", &Self::firstOrderPanel);
    c.AddField("secondOrderPanel", &Self::secondOrderPanel);
    c.AddField("actionWindow", &Self::actionWindow);
    c.AddMethod<&Self::OpenActions>("OpenActions");
    c.AddMethod<&Self::CloseIfAllowed>("CloseIfAllowed");
}
} // namespace Game
