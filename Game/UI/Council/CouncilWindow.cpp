/*
 * Keeps one selection across three lists and decides at each refresh whether it survives. The full
 * refresh and the council's change event both go through RefreshLists, during which a list may
 * call SelectRow to take the selection over. Two flags carry that news: one tells of a selection
 * made during the current refresh, the other holds a takeover from a change event until the next
 * full refresh. If nothing justifies keeping the selection, the full refresh moves it to the first
 * proposable row.
 */
#include "Game/UI/Council/CouncilWindow.h"

#include "Game/Model/Base/Checked.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/ActiveResolutionList.h"
#include "Game/UI/Council/CouncilMembersPanel.h"
#include "Game/UI/Council/InForceResolutionList.h"
#include "Game/UI/Council/ProposableResolutionList.h"
#include "Game/UI/Foundation/NationComponent.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/YieldInstructions.h"
#include "UILibrary/Controls/Scrollbar.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
// Takes the panel manager's rule list slot, which GetCurrent reads back.
void CouncilWindow::RegisterWithPanelManager()
{
    Checked::Ref(PanelManager::GetInstance(), "the panel manager").SetRuleListPanel(this);
}

// The cast gives null when the slot is empty or holds another type of panel, so callers get a
// council window or nothing.
CouncilWindow* CouncilWindow::GetCurrent()
{
    PanelManager* panels = PanelManager::GetInstance();
    return panels != nullptr ? dynamic_cast<CouncilWindow*>(panels->GetRuleListPanel()) : nullptr;
}

// Runs at the start of each RefreshLists, so the lists know their window before they rebuild and
// may select a row.
void CouncilWindow::Wire()
{
    for (ResolutionListBase* list :
         {static_cast<ResolutionListBase*>(proposableList), static_cast<ResolutionListBase*>(activeList),
          static_cast<ResolutionListBase*>(inForceList)})
        if (list != nullptr)
            list->window = this;
}

void CouncilWindow::RefreshContent()
{
    // The flag is read and cleared at once, so a takeover protects the selection for one full
    // refresh. Say a vote ends in a change event and the list in force selects its row: the next
    // full refresh keeps that row, and the one after moves to the first proposable row unless a
    // list selects again.
    const bool handedOver = m_HandedOverOnChange;
    m_HandedOverOnChange = false;
    m_SelectedByList = false;
    RefreshLists();
    // Null for no selection and for a row of another list, so voting is true just for a shown row
    // whose vote is still open.
    auto* vote = dynamic_cast<ActiveResolutionRow*>(selectedRow);
    const bool voting = vote != nullptr && vote->get_gameObject()->get_activeSelf() && vote->resolution != nullptr &&
                        vote->resolution->IsVoteOpen();
    const bool kept = handedOver && selectedRow != nullptr && selectedRow->get_gameObject()->get_activeSelf();
    if (!m_SelectedByList && !voting && !kept)
        SelectFirstRow();
}

void CouncilWindow::RefreshOnCouncilChange()
{
    m_SelectedByList = false;
    RefreshLists();
    // Joined with the old value, so a second change that moves nothing does not lose a takeover
    // from the first.
    m_HandedOverOnChange = m_HandedOverOnChange || m_SelectedByList;
}

void CouncilWindow::RefreshLists()
{
    Wire();
    // The votes first: a vote that ended hands its selection to the list it now belongs to, which picks
    // it up in the same refresh.
    if (activeList != nullptr)
        activeList->Rebuild();
    if (proposableList != nullptr)
        proposableList->Refresh();
    if (inForceList != nullptr)
        inForceList->Refresh();
    if (membersPanel != nullptr)
        membersPanel->Refresh();
    // Counted after the list in force has refreshed, since the count depends on which of its rows
    // are active.
    NationComponent::SetActiveIfChanged(noneLine, GetRowCount() == 0);
    // The selected row may stay the same while its data changed, so its details are shown again.
    if (selectedList != nullptr && selectedRow != nullptr && selectedRow->get_gameObject()->get_activeSelf())
        selectedList->ShowRow(selectedRow);
}

void CouncilWindow::SelectFirstRow()
{
    ProposableResolutionRow* first = proposableList != nullptr ? proposableList->FirstShownRow() : nullptr;
    if (first != nullptr)
        proposableList->Select(first);
    else
        SelectRow(nullptr, nullptr);
}

// A null row clears the selection: the markers and all three panels are hidden.
void CouncilWindow::SelectRow(ResolutionListBase* list, ResolutionRowBase* row)
{
    // Clearing does not count as a takeover, so a refresh that ends with no selection still falls
    // back to the first row.
    m_SelectedByList = row != nullptr;
    // The last row may have been destroyed by a rebuild, so it is checked before its highlight is
    // cleared.
    if (selectedRow != nullptr && selectedRow != row && VantoEngine::IsAlive(selectedRow))
        selectedRow->ClearHighlight();
    selectedList = list;
    selectedRow = row;
    for (ResolutionListBase* each :
         {static_cast<ResolutionListBase*>(proposableList), static_cast<ResolutionListBase*>(activeList),
          static_cast<ResolutionListBase*>(inForceList)})
        if (each != nullptr)
            NationComponent::SetActiveIfChanged(each->selectionMarker, each == list && row != nullptr);
    // Both are required because a null list would compare equal to a list that is not set, and its
    // panel would show.
    const bool shown = list != nullptr && row != nullptr;
    NationComponent::SetActiveIfChanged(proposalPanel, shown && list == proposableList);
    NationComponent::SetActiveIfChanged(inForcePanel, shown && list == inForceList);
    NationComponent::SetActiveIfChanged(voteView, shown && list == activeList);
    if (!shown)
        return;
    row->SetHighlight();
    list->ShowRow(row);
}

void CouncilWindow::SetVotePendingSelection(const Resolution* resolution)
{
    if (activeList != nullptr)
        activeList->SetPendingSelection(resolution);
}

int32_t CouncilWindow::GetRowCount() const
{
    if (inForceList == nullptr)
        return 0;
    int32_t shown = 0;
    for (ResolutionRowBase* row : inForceList->rows)
        if (row->get_gameObject()->get_activeSelf())
            ++shown;
    return shown;
}

// The index counts shown rows, as it drops only when a row is active. With rows hidden, A, B and
// index 1, the hidden row is skipped, A lowers it to 0 and B is returned. An index past the end
// gives null. The list in force must be set.
VantoEngine::UI::Text* CouncilWindow::GetRow(int32_t index) const
{
    for (ResolutionRowBase* row : inForceList->rows)
        if (row->get_gameObject()->get_activeSelf() && index-- == 0)
            return static_cast<InForceResolutionRow*>(row)->nameLabel;
    return nullptr;
}

void CouncilWindow::OpenAndResetScroll()
{
    Show();
    StartCoroutine(ResetScrollRoutine());
}

scriptrt::Enumerator CouncilWindow::ResetScrollRoutine()
{
    co_yield VantoEngine::WaitForEndOfFrame::New();
    // Sets the bar at frames 0, 1 and 2, then returns without another wait. The bar is checked
    // each time because it may be destroyed between frames.
    for (int32_t frame = 0;; ++frame)
    {
        if (VantoEngine::IsAlive(scrollbar))
            scrollbar->set_value(0.0f);
        if (frame > 1)
            co_return;
        co_yield VantoEngine::WaitForEndOfFrame::New();
    }
}

// Registers the scene fields and Hide; the selection is run-time state and starts out null.
SCRIPTRT_CLASS(CouncilWindow, "Game.dll", "Game", "CouncilWindow", GameWindowBase)
{
    using Self = CouncilWindow;
    c.AddField("scrollbar", &Self::scrollbar);
    c.AddField("proposableList", &Self::proposableList);
    c.AddField("inForceList", &Self::inForceList);
    c.AddField("activeList", &Self::activeList);
    c.AddField("membersPanel", &Self::membersPanel);
    c.AddField("proposalPanel", &Self::proposalPanel);
    c.AddField("inForcePanel", &Self::inForcePanel);
    c.AddField("voteView", &Self::voteView);
    c.AddField("noneLine", &Self::noneLine);
    c.AddMethod<&Self::Hide>("Hide");
}
} // namespace Game
