/*
 * Fills the list of kinds the player may propose. Refresh looks the council up anew, writes the
 * header notices, then matches row i to offered kind i, making rows when there are too few. Setup
 * leaves in each row a barred flag from which the row's resting colour is drawn. A key left by
 * SetPendingSelection waits until a refresh meets a shown row with that key, which is then
 * selected through the base list. ShowRow passes a row on to the detail panel.
 */
#include "Game/UI/Council/ProposableResolutionList.h"

#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/CouncilTheme.h"
#include "Game/UI/Council/ProposalPanel.h"
#include "Game/UI/Council/ResolutionEffectIcon.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Graphic.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void ProposableResolutionRow::Setup(ResolutionDefinition* shown)
{
    resolution = shown;
    if (nameLabel != nullptr)
        nameLabel->set_text(shown->Name);
    ResolutionEffectIcon::FillEffectIcons(shown->InfoLines, icons, iconPrefab, iconContent);
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    Nation* player = ownerList != nullptr ? ownerList->GetNation() : GetNation();
    // Barred without a council, else unless the council lets the player propose and the primary
    // cost can be paid; the treasury cost is not asked. Set before ClearHighlight below, which
    // picks the colour from it.
    cannotPropose = council == nullptr || !(council->CanPropose(player) && shown->CanAffordPrimary(player));
    // The list's selected row is not repainted, so a refresh leaves its highlight in place.
    if (ownerList == nullptr || ownerList->selectedRow != this)
        ClearHighlight();
}

void ProposableResolutionRow::ClearHighlight()
{
    if (background != nullptr)
        background->set_color(cannotPropose ? Authoring::Theme::kCouncilRowBarredColour
                                            : Authoring::Theme::kCouncilRowColour);
}

void ProposableResolutionList::Start()
{
    // Both texts come before Refresh, whose header formats its numbers into them.
    electionText = CouncilScreenText::Display(electionKey);
    cooldownText = CouncilScreenText::Display(cooldownKey);
    Refresh();
}

void ProposableResolutionList::Refresh()
{
    ResolutionManager* council = GetCouncil();
    if (council == nullptr)
        return;
    RefreshHeader(*council);
    RefreshRows(*council);
}

void ProposableResolutionList::RefreshHeader(const ResolutionManager& council)
{
    Nation* player = GetNation();
    // Without a seat only the membership notice shows, and the days and cooldown are not looked
    // at.
    if (!council.IsMember(player))
    {
        NationComponent::SetActiveIfChanged(stateNotice, false);
        NationComponent::SetActiveIfChanged(notMemberNotice, true);
        return;
    }
    const int32_t toElection = council.TermDaysLeft;
    const bool hasActive = council.HasOpenVote(player);
    const int32_t cooldown = council.GetCooldown(player);
    // Strictly less: with votes of 10 days, 11 days to the election is open and 10 is not.
    const bool open = council.GetVoteDuration() < toElection;
    NationComponent::SetActiveIfChanged(stateNotice, cooldown > 0 || !open || hasActive);
    NationComponent::SetActiveIfChanged(notMemberNotice, false);
    if (open && cooldown <= 0 && !hasActive)
        return;
    if (stateLabel == nullptr)
        return;
    // A near election goes before a cooldown: when both hold, the label gives the days to the
    // election.
    if (!open)
    {
        stateLabel->set_text(CouncilScreenText::Formatted(electionText, toElection));
        return;
    }
    // The days until the player may propose again: what is left of its cooldown, of its running vote,
    // and the cooldown that vote's end starts.
    int32_t days = cooldown;
    if (const Resolution* running = council.GetOpenVote(player))
        days += running->VoteDaysLeft;
    // A player with cooldown 0, a vote with 4 days left and a proposal cooldown of 10 reads 0 + 4
    // + 10 = 14 days.
    if (hasActive)
        days += council.ProposalCooldownDays;
    stateLabel->set_text(CouncilScreenText::Formatted(cooldownText, days));
}

void ProposableResolutionList::RefreshRows(ResolutionManager& council)
{
    const GameList<ResolutionDefinition*>& offered = council.GetAvailableDefinitions();
    // A negative difference makes nothing, so the pool never shrinks: 5 kinds over 3 rows makes 2
    // more, while 3 kinds over 5 rows makes none and the loop hides the last 2.
    EnsureRows(static_cast<int32_t>(offered.size()) - static_cast<int32_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto* row = dynamic_cast<ProposableResolutionRow*>(rows[i]);
        if (row == nullptr)
            return;
        ResolutionDefinition* definition = i < offered.size() ? offered[i] : nullptr;
        // A kind in force or under vote keeps its place, hidden.
        const bool shown = definition != nullptr && !council.IsKindInUse(definition);
        NationComponent::SetActiveIfChanged(row->get_gameObject(), shown);
        if (!shown)
            continue;
        // Filled first, since the pending key is compared with the resolution that Setup stores in
        // the row.
        row->Setup(definition);
        SelectIfPending(row);
    }
}

bool ProposableResolutionList::ShowRow(ResolutionRowBase* row)
{
    // A row of another type casts to null, which the panel answers with false.
    return detailPanel != nullptr && detailPanel->Show(dynamic_cast<ProposableResolutionRow*>(row));
}

void ProposableResolutionList::SetPendingSelection(const ResolutionDefinition* resolution)
{
    // Only the key is kept, so the match is by text and does not depend on a row or definition
    // object. Null drops a selection still waiting.
    pendingSelection = resolution != nullptr ? resolution->Key : nullptr;
}

void ProposableResolutionList::SelectIfPending(ProposableResolutionRow* row)
{
    if (pendingSelection == nullptr || row == nullptr || row->resolution == nullptr ||
        !scriptrt::StringEquals(pendingSelection, row->resolution->Key))
        return;
    // Cleared before Select, so that a refresh reached from the selection finds nothing pending
    // and does not select again.
    pendingSelection = nullptr;
    Select(row);
}

ProposableResolutionRow* ProposableResolutionList::FirstShownRow() const
{
    // Goes by the active flags that RefreshRows sets, so the answer is as fresh as the last
    // refresh.
    for (ResolutionRowBase* row : rows)
        if (row != nullptr && row->get_gameObject()->get_activeSelf())
            return dynamic_cast<ProposableResolutionRow*>(row);
    return nullptr;
}

SCRIPTRT_CLASS(ProposableResolutionRow, "Game.dll", "Game", "ProposableResolutionRow", ResolutionRowBase)
{
    c.AddField("nameLabel", &ProposableResolutionRow::nameLabel);
}

SCRIPTRT_CLASS(ProposableResolutionList, "Game.dll", "Game", "ProposableResolutionList", ResolutionListBase)
{
    using Self = ProposableResolutionList;
    c.AddMethod<&Self::Start>("Start");
    c.AddField("detailPanel", &Self::detailPanel);
    c.AddField("notMemberNotice", &Self::notMemberNotice);
    c.AddField("stateNotice", &Self::stateNotice);
    c.AddField("stateLabel", &Self::stateLabel);
    c.AddField("electionKey", &Self::electionKey);
    c.AddField("cooldownKey", &Self::cooldownKey);
}
} // namespace Game
