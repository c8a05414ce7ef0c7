#pragma once

// The council window's list of the votes under way: one row each with its title (a repeal's marked),
// its days left, its support against the share it needs (green once it would pass), the player's
// support toggle (for a member that is not the vote's party) and a mark on the player's own vote. A row
// whose vote ended hands a selection over to the list where its resolution now stands. Main thread only.

#include "Game/UI/Council/ResolutionListBase.h"

namespace VantoEngine::UI
{
class Text;
class Toggle;
} // namespace VantoEngine::UI

namespace Game
{
class Resolution;
class ResolutionManager;
class ResolutionView;

class ActiveResolutionRow : public ResolutionRowBase
{
    SCRIPTRT_MANAGED_CLASS(ActiveResolutionRow)
public:
    static constexpr const char* kSupportFormat = "{0}% / {1}%";

    // Scene data.
    VantoEngine::UI::Text* titleLabel = nullptr;
    VantoEngine::UI::Text* daysLabel = nullptr;
    VantoEngine::UI::Text* supportLabel = nullptr;
    VantoEngine::UI::Toggle* supportToggle = nullptr;
    VantoEngine::GameObject* ownMarker = nullptr;
    // State.
    Resolution* resolution = nullptr;
    bool usedInRebuild = false;
    scriptrt::String* daysText = nullptr;
    scriptrt::String* repealTitleText = nullptr;

    // Reads the days and repeal texts as it wakes.
    void SetUp() override;
    void SetResolution(Resolution* shown);
    void Refresh() override;
    void RefreshToggle();
    // The player's own tap on the toggle (a refresh sets it without calling this).
    void OnToggle(bool on);
};

class ActiveResolutionList : public ResolutionListBase
{
    SCRIPTRT_MANAGED_CLASS(ActiveResolutionList)
public:
    // Scene data.
    ResolutionView* detailView = nullptr;
    // State.
    scriptrt::String* pendingSelection = nullptr; // the key of the vote to select again
    ResolutionManager* listenedTo = nullptr;

    // While enabled (its window up) the list follows the council's change event: a vote opened, ended
    // or withdrawn shows at once, not at the next day's refresh.
    void OnEnable();
    void OnDisable();
    void OnCouncilChanged();
    void Rebuild();
    void Refresh() override { Rebuild(); }
    bool ShowRow(ResolutionRowBase* row) override;
    void SetPendingSelection(const Resolution* resolution);
    void Reselect(ActiveResolutionRow* row);
    // A selected row whose vote ended: its resolution is selected next where it stands now, the
    // proposable list for a failed proposal or a passed repeal, the list in force otherwise.
    static void HandOverSelection(ActiveResolutionRow* row);
};
} // namespace Game
