#pragma once

// The council window's list of the resolutions in force: one row each, with its days left when timed and
// a mark when a repeal may be called on it. Main thread only.

#include "Game/UI/Council/ResolutionListBase.h"

namespace VantoEngine::UI
{
class Text;
} // namespace VantoEngine::UI

namespace Game
{
class InForceResolutionPanel;
class Resolution;

class InForceResolutionRow : public ResolutionRowBase
{
    SCRIPTRT_MANAGED_CLASS(InForceResolutionRow)
public:
    // Scene data.
    VantoEngine::UI::Text* nameLabel = nullptr;
    VantoEngine::UI::Text* durationLabel = nullptr;
    VantoEngine::GameObject* timedMarker = nullptr;
    VantoEngine::GameObject* repealMarker = nullptr;
    // State.
    Resolution* resolution = nullptr;
    scriptrt::String* daysText = nullptr;

    // Reads the days text as it wakes.
    void SetUp() override;
    void Setup(Resolution* shown);
};

class InForceResolutionList : public ResolutionListBase
{
    SCRIPTRT_MANAGED_CLASS(InForceResolutionList)
public:
    // Scene data.
    InForceResolutionPanel* detailPanel = nullptr;
    // State.
    scriptrt::String* pendingSelection = nullptr; // the key of the resolution to select again

    void Refresh() override;
    bool ShowRow(ResolutionRowBase* row) override;
    void SetPendingSelection(const Resolution* resolution);
    void SelectIfPending(InForceResolutionRow* row);
    // A row selected in the window whose resolution goes to the vote (its repeal): the window's list of
    // votes selects it after its next rebuild.
    static void HandOverSelection(InForceResolutionRow* row);
};
} // namespace Game
