#pragma once

// The council window: the resolutions the player may propose and those in force, each list beside its
// detail panel; one row of the two lists holds the selection (highlighted, its panel shown). The lists
// refresh as the window shows and after the player's proposals. The HUD's council button and the
// council's notices open it. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class InForceResolutionList;
class ProposableResolutionList;
class Resolution;
class ResolutionListBase;
class ResolutionRowBase;

class CouncilWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(CouncilWindow)
public:
    // Scene data: the two lists, their detail panels' objects, and the line shown while nothing is in
    // force.
    ProposableResolutionList* proposableList = nullptr;
    InForceResolutionList* inForceList = nullptr;
    VantoEngine::GameObject* proposalPanel = nullptr;
    VantoEngine::GameObject* inForcePanel = nullptr;
    VantoEngine::GameObject* noneLine = nullptr;
    // State.
    ResolutionListBase* selectedList = nullptr;
    ResolutionRowBase* selectedRow = nullptr;
    // The key of the player's last proposal, to be selected among the votes.
    scriptrt::String* votePendingSelection = nullptr;

    void RegisterWithPanelManager() override;
    void OnShowing() override;

    // Highlights the row (the last selected one cleared), marks its list and shows its panel.
    void SelectRow(ResolutionListBase* list, ResolutionRowBase* row);
    ResolutionRowBase* GetSelectedRow() const { return selectedRow; }
    void SetVotePendingSelection(const Resolution* resolution);
    void RefreshLists();

    // The panel registry's council window; none before it registered.
    static CouncilWindow* GetCurrent();
    // The names shown in the list in force, in the council's order.
    int32_t GetRowCount() const;
    VantoEngine::UI::Text* GetRow(int32_t index) const;

private:
    void Wire();
};
} // namespace Game
