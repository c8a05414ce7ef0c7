/*
 * Keeps one row per resolution in force and carries the selection across rebuilds. Refresh matches
 * the rows to the council's list by index, fills them, and lets each one claim the pending
 * selection. That selection is held as a resolution's key, because a row may show another
 * resolution after the next refresh. When a repeal is called, HandOverSelection passes the
 * selected resolution on to the window for its list of votes.
 */
#include "Game/UI/Council/InForceResolutionList.h"

#include "Game/Data/Keys.h"
#include "Game/Rules/Council/Resolution.h"
#include "Game/Rules/Council/ResolutionManager.h"
#include "Game/UI/Council/CouncilScreenText.h"
#include "Game/UI/Council/CouncilWindow.h"
#include "Game/UI/Council/InForceResolutionPanel.h"
#include "Game/UI/Council/ResolutionEffectIcon.h"
#include "Game/UI/Foundation/PanelManager.h"
#include "Game/UI/Foundation/ScreenText.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UILibrary/Graphics/Text.h"

namespace Game
{
void InForceResolutionRow::SetUp()
{
    NationComponent::SetUp();
    daysText = CouncilScreenText::Display(CouncilScreenText::kDaysLeftKey);
}

void InForceResolutionRow::Setup(Resolution* shown)
{
    resolution = shown;
    if (nameLabel != nullptr)
        nameLabel->set_text(shown->Name);
    ResolutionEffectIcon::FillEffectIcons(shown->InfoLines, icons, iconPrefab, iconContent);
    const bool timed = shown->HasDuration;
    NationComponent::SetActiveIfChanged(timedMarker, timed);
    // An untimed resolution leaves the old text in the label.
    if (timed && durationLabel != nullptr)
        durationLabel->set_text(CouncilScreenText::TwoPart(daysText, ScreenText::Number(shown->DaysLeft)));
    // Without a council the repeal mark is hidden.
    const ResolutionManager* council = ResolutionListBase::GetCouncil();
    NationComponent::SetActiveIfChanged(repealMarker, council != nullptr && council->CanStartRepeal(shown));
}

void InForceResolutionList::Refresh()
{
    ResolutionManager* council = GetCouncil();
    if (council == nullptr)
        return;
    const GameList<Resolution*>& inForce = council->InForce;
    // Both sizes are made signed before the subtraction, as unsigned values would wrap: 2
    // resolutions and 5 rows give -3. Surplus rows are hidden in the loop below.
    EnsureRows(static_cast<int32_t>(inForce.size()) - static_cast<int32_t>(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i)
    {
        auto* row = dynamic_cast<InForceResolutionRow*>(rows[i]);
        if (row == nullptr)
            return;
        Resolution* resolution = i < inForce.size() ? inForce[i] : nullptr;
        NationComponent::SetActiveIfChanged(row->get_gameObject(), resolution != nullptr);
        if (resolution == nullptr)
            continue;
        row->Setup(resolution);
        // Rows are reused, so a highlight may be left from an earlier selection; the selected row
        // keeps its own.
        if (row != selectedRow)
            row->ClearHighlight();
        // This has to follow Setup, since the row is matched by the key of the resolution it has
        // just been given.
        SelectIfPending(row);
    }
}

bool InForceResolutionList::ShowRow(ResolutionRowBase* row)
{
    // A row of another type becomes null in the cast, and the panel answers false for null.
    return detailPanel != nullptr && detailPanel->Show(dynamic_cast<InForceResolutionRow*>(row));
}

void InForceResolutionList::SetPendingSelection(const Resolution* resolution)
{
    // Null drops a selection that is still waiting.
    pendingSelection = resolution != nullptr ? resolution->Key : nullptr;
}

void InForceResolutionList::SelectIfPending(InForceResolutionRow* row)
{
    if (pendingSelection == nullptr || row == nullptr || row->resolution == nullptr ||
        !scriptrt::StringEquals(pendingSelection, row->resolution->Key))
        return;
    // Cleared before Select, so the request is used once and can't match again if selecting leads
    // to another refresh.
    pendingSelection = nullptr;
    Select(row);
}

void InForceResolutionList::HandOverSelection(InForceResolutionRow* row)
{
    PanelManager* panels = PanelManager::GetInstance();
    auto* window = panels != nullptr ? dynamic_cast<CouncilWindow*>(panels->GetRuleListPanel()) : nullptr;
    // A hidden row still points to its last resolution, as Refresh skips Setup for it, hence the
    // test for an active object. The row must also be the window's selected one, or the votes list
    // would select something the player hadn't chosen.
    if (window == nullptr || row == nullptr || !row->get_gameObject()->get_activeSelf() || row->resolution == nullptr ||
        window->GetSelectedRow() != row)
        return;
    window->SetVotePendingSelection(row->resolution);
}

SCRIPTRT_CLASS(InForceResolutionRow, "Game.dll", "Game", "InForceResolutionRow", ResolutionRowBase)
{
    using Self = InForceResolutionRow;
    c.AddField("nameLabel", &Self::nameLabel);
    c.AddField("durationLabel", &Self::durationLabel);
    c.AddField("timedMarker", &Self::timedMarker);
    c.AddField("repealMarker", &Self::repealMarker);
}

SCRIPTRT_CLASS(InForceResolutionList, "Game.dll", "Game", "InForceResolutionList", ResolutionListBase)
{
    c.AddField("detailPanel", &InForceResolutionList::detailPanel);
}
} // namespace Game
