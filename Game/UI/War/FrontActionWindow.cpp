/*
 * Shows a front side's available operations in a pool of reusable rows and passes on the order for
 * the one selected. Open stores the side, fills the rows and selects the first active one;
 * SelectRow sends that row's action to both stock panels, and ApplySelected leaves the ordering to
 * the row's own Confirm. The game object's active flag is the open state. holdsClock records the
 * clock hold apart from it, so closing and destruction can both release the hold without giving it
 * back twice. Construct has to run before any fill, since it makes the row list.
 */
#include "Game/UI/War/FrontActionWindow.h"

#include <algorithm>
#include <utility>

#include "Game/Diplomacy/Wars/WarFront.h"
#include "Game/Diplomacy/Wars/WarOperation.h"
#include "Game/Model/Base/Checked.h"
#include "Game/Model/Session/GameSession.h"
#include "Game/Model/Time/GameClock.h"
#include "Game/UI/Foundation/ModalBackdrop.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/War/FrontActionRow.h"
#include "Game/UI/War/SideStockPanel.h"
#include "Game/UI/War/WarWindow.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
namespace
{
// Used for taking the hold, where a session and its clock are required. Giving the hold back goes
// through the lenient lookup below, which may find neither.
GameClock& ActionWindowClock()
{
    GameSession& session = Checked::Ref(GameSession::GetCurrent(), "the game session");
    return Checked::Ref(session.GetClock(), "the game clock");
}

// The hold goes back to the session's clock only while that clock lives.
GameClock* ActionWindowLiveClock()
{
    GameSession* session = GameSession::GetCurrent();
    return session != nullptr && VantoEngine::IsAlive(session->GetClock()) ? session->GetClock() : nullptr;
}

// Null when there is no panel manager or its backdrop is no longer alive; Open and Close then skip
// the backdrop step.
ModalBackdrop* ActionWindowBackdrop()
{
    PanelManager* panels = PanelManager::GetInstance();
    ModalBackdrop* backdrop = panels != nullptr ? panels->GetModalBackdrop() : nullptr;
    return VantoEngine::IsAlive(backdrop) ? backdrop : nullptr;
}

// The operations running on the side's front, either side's.
bool ActionInProgress(const FrontSide* side, const WarOperationDefinition* action)
{
    // The cast gives both entries one type, which the braced list needs for its deduction. A side
    // without an opponent puts a null in the list, which is skipped; side itself must not be null.
    for (const FrontSide* running : {side, static_cast<const FrontSide*>(side->GetOpponent())})
    {
        const WarOperation* operation = running != nullptr ? running->GetActiveOperation() : nullptr;
        if (operation != nullptr && operation->GetDefinition() == action)
            return true;
    }
    return false;
}
} // namespace

void FrontActionWindow::Construct()
{
    rows = scriptrt::List<FrontActionRow*>::New();
}

void FrontActionWindow::Open(FrontSide* record)
{
    // Opened again while open it only shows the new side: the clock, the backdrop and the lock were
    // taken by the first opening and are given back once.
    const bool opening = !IsOpen();
    if (opening)
    {
        // The flag is tested and set in one step, so this window owns at most one hold, even if
        // its object was switched off without Close and is then opened again.
        if (!std::exchange(holdsClock, true))
            ActionWindowClock().TakeHold();
        get_gameObject()->SetActive(true);
    }
    side = record;
    FillRows();
    if (opening)
    {
        if (ModalBackdrop* backdrop = ActionWindowBackdrop())
            backdrop->Open();
        if (VantoEngine::IsAlive(warWindow))
            warWindow->SetLocked(true);
    }
    // Without a side the window still opens, but the rows, stock panels and selection stay as they
    // were.
    if (record == nullptr)
        return;
    for (SideStockPanel* panel : {ownStockPanel, otherStockPanel})
    {
        if (!VantoEngine::IsAlive(panel))
            continue;
        panel->SetLink(record->GetFront());
        panel->Refresh();
    }
    // The rows were refilled: the row kept selected from the last opening may hold another action now.
    if (VantoEngine::IsAlive(selectedRow))
        selectedRow->SetHighlighted(false);
    // With the selection cleared, SelectRow cannot take its early return for the same row object,
    // so the title and stock panels follow the row's new action. It stays null when no row is
    // active.
    selectedRow = nullptr;
    for (int32_t i = 0; i < rows->Count(); ++i)
    {
        if ((*rows)[i]->get_gameObject()->get_activeSelf())
        {
            SelectRow((*rows)[i]);
            return;
        }
    }
}

// Fits the pool to the side's operations: missing rows are instantiated, surplus ones hidden, none
// destroyed. Five actions after seven leave rows 5 and 6 switched off and set the first five
// again.
void FrontActionWindow::FillRows()
{
    if (side == nullptr)
        return;
    // A copy: the side's list is refilled by each availability query.
    const GameList<WarOperationDefinition*> actions = side->GetAvailableOperations();
    const int32_t count = static_cast<int32_t>(actions.size());
    while (rows->Count() < count)
    {
        auto* row = VantoEngine::Object::Instantiate<FrontActionRow>(rowPrefab);
        row->get_transform()->SetParent(rowParent->get_transform());
        row->get_transform()->set_localScale({1.0f, 1.0f, 1.0f});
        rows->Add(row);
    }
    for (int32_t j = 0; j < rows->Count(); ++j)
    {
        FrontActionRow* row = (*rows)[j];
        if (j >= count)
        {
            SetActiveIfChanged(row->get_gameObject(), false);
            continue;
        }
        WarOperationDefinition* action = actions[static_cast<size_t>(j)];
        SetActiveIfChanged(row->get_gameObject(), true);
        row->Set(action, side, this);
        // An operation the opponent is running counts as in progress too, so its row shows the
        // detail as well.
        row->SetDetailVisible(ActionInProgress(side, action) && !action->holdsStacks);
        row->ShowDetail();
    }
    const WarFront* front = side->GetFront();
    const int32_t balance = front != nullptr ? front->GetBalanceFor(side) : 0;
    const bool fighting = front != nullptr && front->GetState() == FrontState::Fighting;
    // From this side's view a balance of -10 hides the control and 0 shows it. Without a front the
    // balance falls back to 0, but fighting is false, so the control is hidden.
    SetActiveIfChanged(applyObject, fighting && balance >= 0 && side->GetActiveOperation() == nullptr);
}

void FrontActionWindow::RefreshRows()
{
    if (side != nullptr)
        FillRows();
}

// The old highlight goes before the new one comes, so the window lights one row at a time. Null
// clears the selection and leaves the title and stock panels as they are.
void FrontActionWindow::SelectRow(FrontActionRow* row)
{
    if (row == selectedRow)
        return;
    if (VantoEngine::IsAlive(selectedRow))
        selectedRow->SetHighlighted(false);
    if (row != nullptr)
    {
        row->SetHighlighted(true);
        if (VantoEngine::IsAlive(titleLabel) && row->action != nullptr)
            titleLabel->set_text(row->action->displayName);
    }
    selectedRow = row;
    if (row == nullptr || row->action == nullptr)
        return;
    for (SideStockPanel* panel : {ownStockPanel, otherStockPanel})
        if (VantoEngine::IsAlive(panel))
            panel->ShowAction(row->action, side);
}

void FrontActionWindow::ApplySelected()
{
    if (VantoEngine::IsAlive(selectedRow))
        selectedRow->Confirm();
}

void FrontActionWindow::Close()
{
    // A closed window has nothing to give back: a second close must not resume a clock the player
    // paused since, or free a backdrop or lock another window holds.
    if (!IsOpen())
        return;
    // Switched off first, so that a further Close arriving during the steps below finds the window
    // closed and returns.
    get_gameObject()->SetActive(false);
    ReleaseClock();
    if (ModalBackdrop* backdrop = ActionWindowBackdrop())
        backdrop->Close();
    if (VantoEngine::IsAlive(warWindow))
        warWindow->SetLocked(false);
}

// The flag is cleared even when no live clock is found: the hold is then dropped and cannot be
// given to a later session's clock.
void FrontActionWindow::ReleaseClock()
{
    if (std::exchange(holdsClock, false))
        if (GameClock* clock = ActionWindowLiveClock())
            clock->GiveHold();
}

void FrontActionWindow::OnDestroy()
{
    // Gone while open, it gives the clock back.
    ReleaseClock();
}

bool FrontActionWindow::IsOpen()
{
    return get_gameObject()->get_activeSelf();
}

SCRIPTRT_CLASS(FrontActionWindow, "Game.dll", "Game", "FrontActionWindow", NationComponent)
{
    using Self = FrontActionWindow;
    c.AddField("rowParent", &Self::rowParent);
    c.AddField("rowPrefab", &Self::rowPrefab);
    c.AddField("applyObject", &Self::applyObject);
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("ownStockPanel", &Self::ownStockPanel);
    c.AddField("otherStockPanel", &Self::otherStockPanel);
    c.AddField("warWindow", &Self::warWindow);
    c.AddMethod<&Self::Construct>(".ctor");
    c.AddMethod<&Self::ApplySelected>("ApplySelected");
    c.AddMethod<&Self::Close>("Close");
    c.AddMethod<&Self::OnDestroy>("OnDestroy");
}
} // namespace Game
