#pragma once

// The nation picker: the candidates an opener gives, one row each (flag and name), a tap picking or
// dropping a nation up to the opener's limit (0: any number), and confirm (while something is picked)
// or cancel; either shows the opener's window again, confirm first handing it the picked nations.
// Main thread only.

#include <cstdint>

#include "Game/Model/Base/GameList.h"
#include "Game/UI/Foundation/GameWindowBase.h"
#include "Game/UI/Foundation/NationComponent.h"

namespace VantoEngine::UI
{
class Button;
class Graphic;
} // namespace VantoEngine::UI

namespace Game
{
class NationFlagLabel;
class NationPickerWindow;

class NationPickerRow : public NationComponent
{
    SCRIPTRT_MANAGED_CLASS(NationPickerRow)
public:
    // Scene data.
    NationFlagLabel* flag = nullptr;
    VantoEngine::UI::Graphic* background = nullptr;
    // State.
    NationPickerWindow* picker = nullptr;
    Nation* shown = nullptr;

    void OnClick();
    void ShowPicked(bool picked);
};

class NationPickerWindow : public GameWindowBase
{
    SCRIPTRT_MANAGED_CLASS(NationPickerWindow)
public:
    using Picked = void (*)(const GameList<Nation*>& picked, void* context);

    // Scene data.
    VantoEngine::GameObject* rowParent = nullptr;
    NationPickerRow* rowPrefab = nullptr;
    VantoEngine::UI::Button* confirmButton = nullptr;
    // State.
    GameList<NationPickerRow*> rows;
    GameList<Nation*> picked;
    int32_t limit = 0;
    Picked onPicked = nullptr;
    void* pickedContext = nullptr;
    GameWindowBase* showAgain = nullptr;

    void RegisterWithPanelManager() override;
    void Open(const GameList<Nation*>& candidates, Picked callback, void* context, int32_t pickLimit,
              GameWindowBase* windowToShowAgain);
    // Picks the row's nation, or drops it when picked; a pick over the limit is refused.
    void Toggle(NationPickerRow* row);
    void Confirm();
    void Cancel();

private:
    void Close();
    void RefreshConfirm();
};
} // namespace Game
