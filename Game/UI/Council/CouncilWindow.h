#pragma once

// The council window: the resolutions the player may propose, the votes under way and the resolutions
// in force, the first and last beside their detail panels; one row of the three lists holds the
// selection (highlighted, its panel shown). The lists refresh as the window shows, every day it is up,
// after the player's proposals and whenever the council's lists change while it is up; a selection
// survives a refresh while its vote runs, or when a list took it over during the refresh or the change
// before it (the vote ended), and otherwise gives way to the first proposable row.
// The HUD's council button and the council's notices open it. Main thread only.

#include "Game/UI/Foundation/GameWindowBase.h"

namespace VantoEngine::UI
{
class Scrollbar;
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class ActiveResolutionList;
class CouncilMembersPanel;
class InForceResolutionList;
class ProposableResolutionList;
class Resolution;
class ResolutionListBase;
class ResolutionRowBase;

class CouncilWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(CouncilWindow)
public:
    // Scene data: the scroll bar of the lists on offer, the lists, their detail panels' objects, and the line
    // shown while nothing is in force.
    VantoEngine::UI::Scrollbar* scrollbar = nullptr;
    ProposableResolutionList* proposableList = nullptr;
    InForceResolutionList* inForceList = nullptr;
    ActiveResolutionList* activeList = nullptr;
    CouncilMembersPanel* membersPanel = nullptr;
    VantoEngine::GameObject* proposalPanel = nullptr;
    VantoEngine::GameObject* inForcePanel = nullptr;
    VantoEngine::GameObject* voteView = nullptr;
    VantoEngine::GameObject* noneLine = nullptr;
    // State.
    ResolutionListBase* selectedList = nullptr;
    ResolutionRowBase* selectedRow = nullptr;

    void RegisterWithPanelManager() override;
    void RefreshContent() override;

    // Highlights the row (the last selected one cleared), marks its list and shows its panel.
    void SelectRow(ResolutionListBase* list, ResolutionRowBase* row);
    ResolutionRowBase* GetSelectedRow() const { return selectedRow; }
    // The vote to select once the list of votes rebuilds (the player's proposal).
    void SetVotePendingSelection(const Resolution* resolution);
    void RefreshLists();
    // The council's change event while the window is up: the lists refresh, and a selection a list took
    // over in it (a vote that ended) also survives the next full refresh, as if it came then.
    void RefreshOnCouncilChange();
    void SelectFirstRow();
    // Opens the window, then sets its scroll bar to 0 (the end of the lists on offer in view) at the end of
    // each of the next three frames: the lists lay their rows out over the frames after opening, and each
    // layout moves the bar.
    void OpenAndResetScroll();
    scriptrt::Enumerator ResetScrollRoutine();

    // The panel registry's council window; none before it registered.
    static CouncilWindow* GetCurrent();
    // The names shown in the list in force, in the council's order.
    int32_t GetRowCount() const;
    VantoEngine::UI::Text* GetRow(int32_t index) const;

private:
    void Wire();
    bool m_SelectedByList = false;
    bool m_HandedOverOnChange = false;
};
} // namespace Game
