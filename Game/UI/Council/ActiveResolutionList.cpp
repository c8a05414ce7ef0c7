/*
 * Shows the council's open votes as a pool of reused rows and lets the player support them. While
 * enabled, the list is registered with one council, held in listenedTo, and a change there leads
 * to Rebuild either directly or through the window. Rebuild first assigns votes to rows by index,
 * then walks the rows to refresh those in use and hide the rest. A selection travels between lists
 * as a resolution key: HandOverSelection leaves it with another list, and Reselect picks up the
 * one left here. A tap on a row's toggle changes the vote in the model first, and the row is then
 * redrawn from it.
 */
#include "Game/UI/Council/ActiveResolutionList.h"

#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Game/UI/Council/InForceResolutionList.h"
#include "Game/UI/Council/ProposableResolutionList.h"
#include "Game/UI/Council/ProposalPanel.h"
#include "Game/UI/Council/ResolutionEffectIcon.h"
#include "Game/UI/Council/ResolutionView.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Controls/Toggle.h"
#include "UILibrary/Graphics/Text.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace Game
{
namespace
{
// A plain function, so that the same pointer can be given when adding and when removing the
// listener. The alive check ignores a call that arrives for a destroyed list.
void ActiveListCouncilChanged(scriptrt::ManagedObject* listener)
{
    if (auto* list = static_cast<ActiveResolutionList*>(listener); VantoEngine::IsAlive(list))
        list->OnCouncilChanged();
}
} // namespace

void ActiveResolutionRow::SetUp()
{
    NationComponent::SetUp();
    daysText = CouncilScreenText::Display(CouncilScreenText::kDaysKey);
    repealTitleText = CouncilScreenText::Display(CouncilScreenText::kRepealTitleKey);
}

void ActiveResolutionRow::SetResolution(Resolution* shown)
{
    // Stores the vote only; the row's labels change at the next Refresh.
    resolution = shown;
}

void ActiveResolutionRow::Refresh()
{
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    if (resolution == nullptr || council == nullptr)
        return;
    if (titleLabel != nullptr)
        titleLabel->set_text(resolution->IsRepealVote ? CouncilScreenText::TwoPart(repealTitleText, resolution->Name)
                                                      : resolution->Name);
    if (daysLabel != nullptr)
        daysLabel->set_text(CouncilScreenText::TwoPart(ScreenText::Number(resolution->VoteDaysLeft), daysText));
    const float support = council->GetSupportPercent(resolution);
    if (supportLabel != nullptr)
    {
        // The label rounds but the colour below compares the exact values: support of 49.6 against
        // 50 reads "50% / 50%" and still has the short colour.
        supportLabel->set_text(
            ScreenText::Fill(kSupportFormat, ScreenText::Utf16(std::to_string(std::lround(support))),
                             ScreenText::Utf16(std::to_string(std::lround(resolution->RequiredSupport)))));
        supportLabel->set_color(support >= resolution->RequiredSupport ? Authoring::Theme::kCouncilPassingColour
                                                                       : Authoring::Theme::kCostShortColour);
    }
    RefreshToggle();
    ResolutionEffectIcon::FillEffectIcons(resolution->InfoLines, icons, iconPrefab, iconContent);
    Nation* player = ProposalPanel::GetPlayerNation();
    const bool own = resolution->IsPlayerParty();
    // The toggle is hidden on the player's own vote and for a player outside the council, the same
    // cases OnToggle turns away.
    if (supportToggle != nullptr)
        NationComponent::SetActiveIfChanged(supportToggle->get_gameObject(), !own && council->IsMember(player));
    NationComponent::SetActiveIfChanged(ownMarker, own);
}

void ActiveResolutionRow::RefreshToggle()
{
    // The false keeps this from counting as a tap; otherwise a redraw would call OnToggle and
    // change votes.
    if (supportToggle != nullptr && resolution != nullptr)
        supportToggle->Set(resolution->HasVotedYes(ProposalPanel::GetPlayerNation()), false);
}

void ActiveResolutionRow::OnToggle(bool on)
{
    ResolutionManager* council = ResolutionListBase::GetCouncil();
    Nation* player = ProposalPanel::GetPlayerNation();
    if (resolution == nullptr || council == nullptr || resolution->IsPlayerParty() || !council->IsMember(player))
        return;
    if (on)
    {
        // Support can be added only while the vote is open. Taking it back is not tied to that
        // check here.
        if (resolution->IsVoteOpen())
            resolution->AddYesVote(player);
    }
    else
        resolution->RemoveYesVote(player, resolution->IsRepealVote);
    // Sets the toggle back to what the model recorded, so a tap that came after the vote closed
    // does not leave it switched on.
    Refresh();
}

void ActiveResolutionList::OnEnable()
{
    ResolutionManager* council = GetCouncil();
    // Enabling again with the same council must not register a second time, or each change would
    // be handled twice.
    if (council == listenedTo)
        return;
    // Drops the registration with the previous council before taking the new one.
    OnDisable();
    if (council != nullptr)
        council->AddChangedListener(this, &ActiveListCouncilChanged);
    listenedTo = council;
}

void ActiveResolutionList::OnDisable()
{
    HandleDisable();
    if (listenedTo != nullptr)
        listenedTo->RemoveChangedListener(this, &ActiveListCouncilChanged);
    // Cleared so that the next OnEnable registers again even when the council is the same;
    // otherwise its early return would leave the list deaf.
    listenedTo = nullptr;
}

void ActiveResolutionList::OnCouncilChanged()
{
    // Every list of the window: a vote that ended hands its selection to another of them.
    if (window != nullptr && window->IsShown())
        window->RefreshOnCouncilChange();
    else
        Rebuild();
}

void ActiveResolutionList::Rebuild()
{
    ResolutionManager* council = GetCouncil();
    if (council == nullptr)
        return;
    const GameList<OpenVote>& votes = council->OpenVotes;
    // Both sizes are made signed before subtracting: 3 votes and 5 rows give -2, where unsigned
    // arithmetic would wrap to a huge count.
    EnsureRows(static_cast<int32_t>(votes.size()) - static_cast<int32_t>(rows.size()));
    // Bounded by the rows as well, in case fewer exist than there are votes.
    for (size_t i = 0; i < votes.size() && i < rows.size(); ++i)
    {
        auto* row = dynamic_cast<ActiveResolutionRow*>(rows[i]);
        if (row == nullptr)
            return;
        row->SetResolution(votes[i].resolution);
        row->usedInRebuild = true;
    }
    for (ResolutionRowBase* each : rows)
    {
        auto* row = dynamic_cast<ActiveResolutionRow*>(each);
        if (row == nullptr)
            return;
        // A row needs an assigned vote that is still open; one whose vote has closed is treated
        // like a spare row.
        if (row->usedInRebuild && row->resolution != nullptr && row->resolution->IsVoteOpen())
        {
            NationComponent::SetActiveIfChanged(row->get_gameObject(), true);
            row->Refresh();
            // Rows are reused for other votes, so a highlight left from earlier is removed unless
            // the row is the selected one.
            if (row != selectedRow)
                row->ClearHighlight();
            // Comes after activation and Refresh, so a row that gets selected is already visible
            // and up to date.
            Reselect(row);
        }
        else
        {
            // Must run before the row is switched off, because HandOverSelection ignores inactive
            // rows.
            HandOverSelection(row);
            NationComponent::SetActiveIfChanged(row->get_gameObject(), false);
        }
        // Reset for the next Rebuild, which relies on every row starting unmarked.
        row->usedInRebuild = false;
    }
}

bool ActiveResolutionList::ShowRow(ResolutionRowBase* row)
{
    return detailView != nullptr && detailView->Show(dynamic_cast<ActiveResolutionRow*>(row));
}

void ActiveResolutionList::SetPendingSelection(const Resolution* resolution)
{
    // Passing null cancels a pending selection. A key that is set waits until a rebuild shows a
    // row with an equal key.
    pendingSelection = resolution != nullptr ? resolution->Key : nullptr;
}

void ActiveResolutionList::Reselect(ActiveResolutionRow* row)
{
    if (pendingSelection == nullptr || row == nullptr || row->resolution == nullptr ||
        !scriptrt::StringEquals(pendingSelection, row->resolution->Key))
        return;
    // Cleared before Select, so that a rebuild set off by the selection would not select the row
    // again.
    pendingSelection = nullptr;
    Select(row);
}

void ActiveResolutionList::HandOverSelection(ActiveResolutionRow* row)
{
    CouncilWindow* window = CouncilWindow::GetCurrent();
    // Only the window's selected row, while still active, passes anything on; other ended votes
    // leave the selection alone.
    if (window == nullptr || row == nullptr || !row->get_gameObject()->get_activeSelf() || row->resolution == nullptr ||
        window->GetSelectedRow() != row)
        return;
    Resolution* resolution = row->resolution;
    // A passed proposal or a failed repeal stands in force; a failed proposal or a passed repeal is a kind
    // on offer again. Asked of the council rather than of the vote's flags: a failed repeal's flag is
    // cleared as it ends.
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    // Compares pointers, so it looks for this very resolution object. Without a council it counts
    // as not in force and goes to the proposable list.
    const bool inForce = council != nullptr && std::find(council->InForce.begin(), council->InForce.end(),
                                                         resolution) != council->InForce.end();
    if (inForce)
    {
        if (window->inForceList != nullptr)
            window->inForceList->SetPendingSelection(resolution);
    }
    else if (window->proposableList != nullptr)
        window->proposableList->SetPendingSelection(resolution);
}

SCRIPTRT_CLASS(ActiveResolutionRow, "Game.dll", "Game", "ActiveResolutionRow", ResolutionRowBase)
{
    using Self = ActiveResolutionRow;
    c.AddField("titleLabel", &Self::titleLabel);
    c.AddField("daysLabel", &Self::daysLabel);
    c.AddField("supportLabel", &Self::supportLabel);
    c.AddField("supportToggle", &Self::supportToggle);
    c.AddField("ownMarker", &Self::ownMarker);
    c.AddMethod<&Self::OnToggle>("OnToggle");
}

SCRIPTRT_CLASS(ActiveResolutionList, "Game.dll", "Game", "ActiveResolutionList", ResolutionListBase)
{
    using Self = ActiveResolutionList;
    c.AddField("detailView", &Self::detailView);
    c.AddMethod<&Self::OnEnable>("OnEnable");
    c.AddMethod<&Self::OnDisable>("OnDisable");
}
} // namespace Game
