#pragma once

// The player nation's option choice on the HUD: a master toggle switches the choice on (the first
// option becomes active) or off (none is), and while it is on one toggle per option of the nation, in
// the nation's order and in one toggle group, picks the active option. A game whose session has no
// option templates hides the chooser. Refreshed every frame: an active option cleared elsewhere switches
// the master off, and a new player nation (a new game, a load) gets its own rows.

#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Toggle;
class ToggleGroup;
} // namespace VantoEngine::UI

namespace Game
{
class NationOption;
class NationOptionToggle;

class NationOptionChooser : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NationOptionChooser)
public:
    // Scene data.
    NationOptionToggle* rowPrefab = nullptr;
    VantoEngine::UI::Toggle* masterToggle = nullptr;
    VantoEngine::GameObject* onObject = nullptr;
    VantoEngine::GameObject* offObject = nullptr;
    VantoEngine::UI::Text* stateLabel = nullptr;
    scriptrt::String* onKey = nullptr;
    scriptrt::String* offKey = nullptr;
    // Where the rows go (laid out by its layout group); the chooser itself when unset.
    VantoEngine::GameObject* rowParent = nullptr;
    // State.
    VantoEngine::UI::ToggleGroup* group = nullptr;
    NationOption* lastOption = nullptr;
    scriptrt::List<NationOptionToggle*>* rows = nullptr;
    Nation* nation = nullptr;
    scriptrt::Dictionary<NationOption*, NationOptionToggle*>* rowsByOption = nullptr;
    scriptrt::String* onText = nullptr;
    scriptrt::String* offText = nullptr;

    // Engine message: the tooltip timer, then Refresh.
    void Update();

    // The base's start-up, the lists and the group, then the rows for the player nation.
    void SetUp() override;
    void ApplyMasterState();
    void RefreshStateTexts();
    void Refresh() override;
    void ShowRows(bool show);
    void OnResetClicked();

    NationOptionToggle* RowOf(NationOption* option);

private:
    // One row per option of the session's player nation, when the session has option templates; the
    // chooser hidden when it has none. Rows of an earlier nation are destroyed first.
    void BuildRows();
};
} // namespace Game
