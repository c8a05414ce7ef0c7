#pragma once

// The council window's list of the resolutions the player may propose: a header saying why the player
// cannot propose now (no seat, a cooldown or a vote of its own running, or the election too near), then
// one row per kind the game offers, a kind in force or under vote leaving its row hidden in its place.
// A row the player cannot propose is grey unless selected. Main thread only.

#include "Game/UI/Council/ResolutionListBase.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ProposalPanel;
class ResolutionDefinition;

class ProposableResolutionRow : public ResolutionRowBase
{
    SCRIPTRT_MANAGED_CLASS(ProposableResolutionRow)
public:
    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    // State.
    ResolutionDefinition* resolution = nullptr;
    bool cannotPropose = false;

    void Setup(ResolutionDefinition* shown);
    void ClearHighlight() override;
};

class ProposableResolutionList : public ResolutionListBase
{
    SCRIPTRT_MANAGED_CLASS(ProposableResolutionList)
public:
    // Scene data.
    ProposalPanel* detailPanel = nullptr;
    VantoEngine::GameObject* notMemberNotice = nullptr;
    VantoEngine::GameObject* stateNotice = nullptr;
    VantoEngine::UI::Text* stateLabel = nullptr;
    scriptrt::String* electionKey = nullptr;
    scriptrt::String* cooldownKey = nullptr;
    // State.
    scriptrt::String* electionText = nullptr;
    scriptrt::String* cooldownText = nullptr;
    scriptrt::String* pendingSelection = nullptr; // the key of the kind to select again

    void Start();
    void Refresh() override;
    bool ShowRow(ResolutionRowBase* row) override;
    void SetPendingSelection(const ResolutionDefinition* resolution);
    void SelectIfPending(ProposableResolutionRow* row);
    // The first row shown; none when every row is hidden.
    ProposableResolutionRow* FirstShownRow() const;

private:
    void RefreshHeader(const ResolutionManager& council);
    void RefreshRows(ResolutionManager& council);
};
} // namespace Game
